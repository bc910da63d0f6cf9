// Saved-wheels store files: opening any bytes must give a working store (the file read back or
// a new empty one) without a crash, a hang or a huge allocation.
#include "core/savedwheels.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

// On a memory-backed folder when there is one: every open syncs.
QTemporaryDir &Folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_store-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_store-XXXXXX"));
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir dir(Folder().path());
    const QString path = dir.filePath(QStringLiteral("store.sw"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    {
        tSavedWheels store(path);
        for (int i = 0; i < store.Count(); ++i) {
            (void)store.EntryReference(i);
            (void)store.EntrySavedTime(i);
            tFilteredWheel wheel(store.EntryDef(i));
            store.Load(wheel, i);
        }
        // The changes must work on whatever was read.
        if (store.Count() > 0 && size % 3 == 0)
            store.SetReference(0, QStringLiteral("fuzz"));
        if (store.Count() > 0 && size % 2 == 0)
            store.Delete(store.Count() / 2);
    }
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    return 0;
}
