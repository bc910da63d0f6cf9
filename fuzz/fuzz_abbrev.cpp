// The state abbreviation table.
#include "history/stateabbrev.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static tStateAbbrev *abbrev = [] {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        return new tStateAbbrev(QString(), dir.filePath(QStringLiteral("bin/dodoruvo")));
    }();
    abbrev->LoadText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const char *code : {"ny", "Pb", "CAN", "", "{favorites}"}) {
        abbrev->NameOfAbbreviation(QLatin1String(code));
        for (const QString &other : abbrev->OtherAbbreviations(QLatin1String(code)).split(QLatin1Char(',')))
            abbrev->NameOfAbbreviation(other);
    }
    return 0;
}
