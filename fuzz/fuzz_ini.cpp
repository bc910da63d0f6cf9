// INI settings text (the program's own file and those shared with sibling programs): parsing
// must survive any bytes, and what it writes must read back to the same contents.
#include "base/config.h"
#include "ui/configdata.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const tIniContents ini = tIniContents::Parse(bytes);
    const QByteArray written = ini.ToBytes();
    const tIniContents reread = tIniContents::Parse(written);
    if (reread.ToBytes() != written)
        __builtin_trap();

    // Every key listed must be found again, whatever the case of its ASCII letters.
    const auto swapCase = [](QString s) {
        for (QChar &c : s) {
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
            else if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        }
        return s;
    };
    for (const QString &section : ini.Sections()) {
        if (!ini.HasSection(swapCase(section)))
            __builtin_trap();
        for (const QString &key : ini.Keys(section))
            if (!reread.Value(swapCase(section), swapCase(key)))
                __builtin_trap();
    }

    // The texts read out of single values.
    const QString text = QString::fromUtf8(bytes);
    const tWindowPlacement placement = WindowPlacementFromText(text);
    if (placement.left < 0 || placement.top < 0 || placement.width < 200 || placement.height < 480)
        __builtin_trap();
    (void)ParseHighRanges(text);
    (void)ParseLastQvhList(text);
    return 0;
}
