// The lenient readers and splitters on arbitrary text: they must never crash, hang or read out
// of bounds, and what they split off must account for the text they were given.
#include "base/davutils.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // First byte: a delimiter and a field number; the rest is the text.
    const char control = char(data[0]);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = QString::fromLatin1(bytes);
    const QString utf8 = QString::fromUtf8(bytes);

    (void)StrToIntLoose(bytes);
    (void)StrToIntLoose(bytes, control);
    if (StrToIntLoose(text) != StrToIntLoose(bytes))
        __builtin_trap(); // the 8-bit and text forms must agree on Latin-1 input
    (void)StrToIntLoose(utf8);
    (void)StrToFloatLoose(text);
    (void)StrToFloatLoose(utf8);
    (void)DateFromMDY(text);
    (void)VersionKey(utf8);
    (void)HexToInt(text);
    (void)HexToCard(text, uint8_t(control) % 9);
    (void)ColorFromName(utf8);
    if (NumberListToBytes(text).size() > 255)
        __builtin_trap();

    const QChar delimiter = QChar(char16_t(uint8_t(control) & 0x7F));
    const int field = uint8_t(control) >> 4;
    const QString value = CsvField(text, delimiter, field);
    if (value.size() > text.size())
        __builtin_trap();

    // Splitting off heads until nothing is left must end, each step consuming text.
    const QChar pair[2] = {delimiter, QChar(u',')};
    QString rest = text;
    qsizetype consumed = 0;
    while (!rest.isEmpty()) {
        const qsizetype before = rest.size();
        const QString head = SplitFirst(rest, QStringView(pair, 1 + (field & 1)));
        if (rest.size() >= before || head.size() + rest.size() + 1 < before)
            __builtin_trap();
        consumed += head.size();
    }
    if (consumed > text.size())
        __builtin_trap();
    QString numbers = utf8;
    for (int i = 0; i < 64 && !numbers.isEmpty(); ++i)
        (void)TakeInt(numbers, u"/, ");

    (void)TextBetween(text, QStringView(pair, 2));
    (void)TextAfterOpen(text, QStringView(pair, 1));
    (void)UnquoteText(utf8);
    (void)StripTags(utf8);
    (void)CapitalizeWords(utf8);
    (void)UrlFileName(utf8);
    (void)UrlSiteRoot(utf8);
    if (text.size() < 4096)
        (void)ReplaceAll(text, QString(pair, 1), QStringLiteral("x"));
    return 0;
}
