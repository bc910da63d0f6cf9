// Stored print settings texts (fonts, margins, colours) and bold markup in report cells: any
// text must read without harm, and what is written back must read back the same.
#include "output/printlayout.h"
#include "output/printsettings.h"

#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const tFontRec fallback{QStringLiteral("Tahoma"), 9, 0, 0};
    const tFontRec font = FontFromSetting(text, fallback);
    if (font.Name.isEmpty() || font.Size == 0 || std::abs(font.Size) > kMaxFontPoints)
        __builtin_trap();
    if (FontFromSetting(FontToSetting(font), fallback) != font)
        __builtin_trap();

    for (double m : MarginsFromSetting(text))
        if (!std::isfinite(m))
            __builtin_trap();

    tColorValue color = 0;
    ReadColorSetting(text, color);

    QString joined;
    for (const tMarkupPiece &piece : SplitBoldMarkup(text))
        joined += piece.Text;
    if (joined != StripMarkup(text) || joined.size() > text.size())
        __builtin_trap();
    if (SplitTitle(text).join(QString()).size() > text.size())
        __builtin_trap();
    return 0;
}
