// The saved-wheels store's rollback journal: any bytes lying beside a good store as its journal
// must end, when the store opens, in the journal gone and a store that reads and takes changes,
// without a crash, a hang, a file grown past what the journal holds or a huge allocation.
#include "core/savedwheels.h"
#include "core/storejournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

// On a memory-backed folder when there is one: every open syncs.
QTemporaryDir &Folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_storejournal-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_storejournal-XXXXXX"));
    return dir;
}

tFilteredWheel Wheel(int pick, int n, int power, int first)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = n;
    def.PowerCount = power;
    def.RangeTop = 49;
    def.Numbers[0] = static_cast<uint8_t>(n);
    for (int j = 1; j <= n; ++j)
        def.Numbers[static_cast<size_t>(j)] = static_cast<uint8_t>(first + j - 1);
    return tFilteredWheel(def);
}

// The store the journal lies beside: three wheels, a filtered one among them, and the gap of a
// deleted one, saved at fixed times so that the seeds' journals fit it.
const QByteArray &GoodStore()
{
    static const QByteArray bytes = [] {
        const QString path = QDir(Folder().path()).filePath(QStringLiteral("good.sw"));
        {
            tSavedWheels store(path);
            double now = 45000;
            store.SetClock([&now] { return now += 0.25; });
            tFilteredWheel a = Wheel(6, 10, 0, 1);
            tFilteredWheel b = Wheel(5, 9, 1, 20);
            tFilterRecord r;
            r.Kind = 3;
            r.Counter1 = 7;
            b.SetFilterRecords({r});
            b.SetKeptRanks({2, 5, 40, 99});
            b.SetReference(QStringLiteral("filtered"));
            tFilteredWheel c = Wheel(4, 8, 0, 30);
            tFilteredWheel d = Wheel(6, 12, 0, 5);
            store.Add(a);
            store.Add(b);
            store.Add(c);
            store.Add(d);
            store.Delete(0);
        }
        QFile file(path);
        QByteArray read = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        QFile::remove(path);
        return read;
    }();
    return bytes;
}

bool WriteFile(const QString &path, const char *data, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data, size) == size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray &good = GoodStore();
    if (good.isEmpty())
        __builtin_trap();
    QDir dir(Folder().path());
    const QString path = dir.filePath(QStringLiteral("store.sw"));
    if (!WriteFile(path, good.constData(), good.size())
        || !WriteFile(path + QStringLiteral("-journal"), reinterpret_cast<const char *>(data),
                      static_cast<qint64>(size)))
        return 0;
    int32_t count = -1;
    {
        tSavedWheels store(path);
        if (!store.IsOpen())
            __builtin_trap(); // a journal, whatever its bytes, never keeps a regular store shut
        if (QFileInfo::exists(store.JournalPath()))
            __builtin_trap();
        // What is put back is at most what the journal holds, over the store as it was.
        if (QFileInfo(path).size() > good.size() + static_cast<qint64>(size))
            __builtin_trap();
        for (int i = 0; i < store.Count(); ++i) {
            (void)store.EntryReference(i);
            (void)store.EntrySavedTime(i);
            tFilteredWheel wheel(store.EntryDef(i));
            store.Load(wheel, i);
        }
        // The recovered store takes changes, and they last.
        tFilteredWheel more = Wheel(6, 11, 0, 3);
        try {
            store.Add(more);
        } catch (const std::out_of_range &) {
        }
        if (store.Count() > 0 && size % 2 == 0)
            store.Delete(0);
        count = store.Count();
    }
    {
        tSavedWheels again(path);
        if (!again.IsOpen() || again.Count() != count)
            __builtin_trap();
    }
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    return 0;
}
