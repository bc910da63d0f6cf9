// The history catalogue: a damaged "qvhlist.hfl" (and history headers made of the same bytes).
#include "history/qvhlist.h"
#include "history/stateabbrev.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static tStateAbbrev *abbrev = [] {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        auto *table = new tStateAbbrev(QString(), dir.filePath(QStringLiteral("bin/dodoruvo")));
        table->LoadText("Pb=Multi-State;Ny,Oh,,Xyzw\nNy=New York\nOh=Ohio\n");
        return table;
    }();
    const QString folder = dir.path() + QStringLiteral("/h/");
    QDir().mkpath(folder);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool asHistory = size > 0 && (data[0] & 1);
    Write(folder + QStringLiteral("qvhlist.hfl"), input);
    if (asHistory) {
        QByteArray header = "QVH" + input;
        Write(folder + QStringLiteral("pb5.qvh"), header);
        Write(folder + QStringLiteral("oh649x.qvh"), header);
    } else {
        QFile::remove(folder + QStringLiteral("pb5.qvh"));
        QFile::remove(folder + QStringLiteral("oh649x.qvh"));
    }
    TQvhList2 list(folder, (size & 2) != 0, (size & 4) != 0, abbrev, QStringLiteral("dodoruvo"));
    for (int i = 0; i <= list.Count() + 1; ++i) {
        list.DisplayName(i);
        list.FileAbbreviation(i);
        list.LastDrawDate(i);
        list.ShortCode(list.BaseName(i));
        list.FindPrimary(list.BaseName(i));
    }
    return 0;
}
