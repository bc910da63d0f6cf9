// Text routines: splitting, delimited fields, small text helpers and colour names.

#include "base/davutils_numbers.h"
#include "base/davutils_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitFirst, SplitsAtTheFirstDelimiter)
{
    struct Case {
        const char16_t *text, *delimiters, *head, *rest;
    } const cases[] = {
        {u"a;b;c", u";", u"a", u"b;c"},
        {u"abc", u";", u"abc", u""},
        {u"", u";", u"", u""},
        {u";lead", u";", u"", u"lead"},
        {u"trail;", u";", u"trail", u""},
        {u"k=v, w", u", =", u"k", u"v, w"}, // every character is a delimiter
        {u"x y,z", u",;", u"x y", u"z"},
        {u"abc", u"", u"abc", u""},
    };
    for (const Case &c : cases) {
        QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(SplitFirst(text, c.delimiters), QString::fromUtf16(c.head))
            << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(text, QString::fromUtf16(c.rest)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(TakeInt, ConsumesOneNumberAtATime)
{
    QString text = QStringLiteral("12/25/2024");
    EXPECT_EQ(TakeInt(text, u"/"), 12);
    EXPECT_EQ(TakeInt(text, u"/"), 25);
    EXPECT_EQ(TakeInt(text, u"/"), 2024);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(TakeInt(text, u"/"), 0);
    text = QStringLiteral("x7 y,8");
    EXPECT_EQ(TakeInt(text, u" ,"), 7);
    EXPECT_EQ(TakeInt(text, u" ,"), 0); // head "y"
    EXPECT_EQ(TakeInt(text, u" ,"), 8);
}

TEST(CsvField, FieldsQuotesAndShortLines)
{
    struct Case {
        const char16_t *line;
        int n;
        const char16_t *expected;
    } const cases[] = {
        {u"a,\"b,c\",d", 2, u"b,c"}, // quoted comma does not separate; quotes dropped
        {u"a,\"b,c\",d", 3, u"d"},
        {u"one,two", 3, u"two"}, // fewer fields: the last
        {u"one,two", 1, u"one"},
        {u"", 1, u""},
        {u"a,,c", 2, u""},
        {u"a,b,", 3, u""},
        {u"x,\"say \"\"hi\"\"\",y", 2, u"say \"\"hi\"\""}, // doubled quotes left as they are
        {u"\"", 1, u"\""},
        {u"\"open,quote", 2, u"\"open,quote"}, // unterminated quote swallows the rest
        {u"a,b", 0, u"a"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvField(c.line, u',', c.n), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.line).toStdString() << " #" << c.n;
    EXPECT_EQ(CsvField(u"1;2;3", u';', 2), u"2");
}

TEST(SmallText, Predicates)
{
    EXPECT_TRUE(IsAllDigits(u"0123"));
    EXPECT_FALSE(IsAllDigits(u""));
    EXPECT_FALSE(IsAllDigits(u"12a"));
    EXPECT_FALSE(IsAllDigits(u"-1"));
    EXPECT_TRUE(IsUpperHex(u""));
    EXPECT_TRUE(IsUpperHex(u"09AF"));
    EXPECT_FALSE(IsUpperHex(u"09af"));
    EXPECT_FALSE(IsUpperHex(u"G"));
    EXPECT_TRUE(IsLetter(u'q'));
    EXPECT_FALSE(IsLetter(QChar(0xE9)));
    EXPECT_TRUE(IsDigitChar(u'9'));
    EXPECT_FALSE(IsDigitChar(u'a'));
    EXPECT_EQ(Spaces(3), u"   ");
    EXPECT_EQ(Spaces(-2), u"");
    EXPECT_EQ(PluralSuffix(1), u"");
    EXPECT_EQ(PluralSuffix(0), u"s");
    EXPECT_EQ(PluralSuffix(2), u"s");
}

TEST(SmallText, CapitalizeWords)
{
    EXPECT_EQ(CapitalizeWords(QStringLiteral("new york-city")), u"New York-city");
    EXPECT_EQ(CapitalizeWords(QStringLiteral("PICK 3 evening")), u"Pick 3 Evening");
    EXPECT_EQ(CapitalizeWords(QStringLiteral("o'neil")), u"O'Neil");
    EXPECT_EQ(CapitalizeWords(QStringLiteral("10th draw")), u"10Th Draw"); // 0 is no word character
    EXPECT_EQ(CapitalizeWords(QString()), u"");
}

TEST(SmallText, ReplaceAll)
{
    EXPECT_EQ(ReplaceAll(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")), u"a+b+c");
    // Looking again from the start finds occurrences that a replacement creates.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aabb"), QStringLiteral("ab"), QString()), u"");
    EXPECT_EQ(ReplaceAll(QStringLiteral("a    b"), QStringLiteral("  "), QStringLiteral(" ")), u"a b");
    // New text holding the old one would never finish: replaced once instead.
    EXPECT_EQ(ReplaceAll(QStringLiteral("xax"), QStringLiteral("a"), QStringLiteral("aa")), u"xaax");
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("z")), u"abc");
    // A rewrite that keeps creating occurrences ends within its budget.
    const QString grown = ReplaceAll(QStringLiteral("aab"), QStringLiteral("ab"), QStringLiteral("bbaa"));
    EXPECT_LT(grown.size(), 1 << 20);
}

TEST(SmallText, PositionsAndCuts)
{
    EXPECT_EQ(LastPos(u"ab", u"xabyab"), 5);
    EXPECT_EQ(LastPos(u"zz", u"xabyab"), 0);
    EXPECT_EQ(LastPos(u"longer", u"short"), 0);
    EXPECT_EQ(LastPos(u"", u"text"), 0);
    EXPECT_EQ(TextAfterLast(QStringLiteral("a/b/c.qvh"), u'/'), u"c.qvh");
    EXPECT_EQ(TextAfterLast(QStringLiteral("plain"), u'/'), u"plain");
    EXPECT_EQ(CutAtChar(QStringLiteral("key=value=x"), u'='), u"key");
    EXPECT_EQ(CutAtChar(QStringLiteral("plain"), u'='), u"plain");
}

TEST(SmallText, QuotesAndPairs)
{
    EXPECT_EQ(UnquoteText(QStringLiteral("  \"quoted\" rest ")), u"quoted");
    EXPECT_EQ(UnquoteText(QStringLiteral(" x\"open to end ")), u"open to end");
    EXPECT_EQ(UnquoteText(QStringLiteral("  plain  ")), u"plain");

    EXPECT_EQ(TextAfterOpen(QStringLiteral("v(1.2)x(3)"), u"()"), u"1.2");
    EXPECT_EQ(TextAfterOpen(QStringLiteral("v(1.2"), u"()"), u"1.2");
    EXPECT_EQ(TextAfterOpen(QStringLiteral("it 'is' so"), u"'"), u"is");
    EXPECT_EQ(TextAfterOpen(QStringLiteral("none"), u"()"), u"");
    EXPECT_EQ(TextAfterOpen(QStringLiteral("a(b)"), u""), u"");
    EXPECT_EQ(TextAfterOpen(QStringLiteral(")a(b)"), u"()"), u"b"); // close searched after open

    EXPECT_EQ(TextBetween(QStringLiteral("a[b]c"), u"[]"), u"b");
    EXPECT_EQ(TextBetween(QStringLiteral("ab]c"), u"[]"), u"ab"); // open missing
    EXPECT_EQ(TextBetween(QStringLiteral("a[bc"), u"[]"), u"");   // close missing
    EXPECT_EQ(TextBetween(QStringLiteral("a]b[c"), u"[]"), u"");  // close before open
    EXPECT_EQ(TextBetween(QStringLiteral("key:value"), u":"), u"value");
    EXPECT_EQ(TextBetween(QStringLiteral("keyvalue"), u":"), u"keyvalue");
}

TEST(SmallText, TagsBitsAndNumberLists)
{
    EXPECT_EQ(StripTags(QStringLiteral("<b>bold</b> and <a href=\"<x>\">link</a>")), u"bold and link");
    EXPECT_EQ(StripTags(QStringLiteral("1 > 0")), u"1 > 0");
    EXPECT_EQ(StripTags(QStringLiteral("cut <here")), u"cut ");

    EXPECT_EQ(BitsToNumberList(0), u"");
    EXPECT_EQ(BitsToNumberList(0b101), u"1,3");
    EXPECT_EQ(BitsToNumberList(0x80000001u), u"1,32");

    const auto bytes = [](QStringView text) {
        const QByteArray b = NumberListToBytes(text);
        std::vector<int> v;
        for (char c : b)
            v.push_back(uint8_t(c));
        return v;
    };
    EXPECT_EQ(bytes(u"1,2,3"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bytes(u"12 34"), (std::vector<int>{12, 34}));
    EXPECT_EQ(bytes(u"123"), (std::vector<int>{12, 3}));
    EXPECT_EQ(bytes(u" 7"), (std::vector<int>{7}));
    EXPECT_EQ(bytes(u"no numbers"), (std::vector<int>{}));
    EXPECT_EQ(NumberListToBytes(QString(1000, u'1')).size(), 255);
}

TEST(SmallText, Urls)
{
    EXPECT_EQ(UrlSiteRoot(QStringLiteral("https://example.org/a/b.zip")), u"https://example.org");
    EXPECT_EQ(UrlSiteRoot(QStringLiteral("https://example.org")), u"https://example.org");
    EXPECT_EQ(UrlSiteRoot(QStringLiteral("no-scheme/a")), u"no-scheme/a");
    EXPECT_EQ(UrlFileName(QStringLiteral("https://h/a/qvvers.dat?x=1")), u"qvvers.dat");
    EXPECT_EQ(UrlFileName(QStringLiteral("https://h/a/dir/")), u"dir");
    EXPECT_EQ(UrlFileName(QStringLiteral("https://h/a/dir/?q")), u"dir");
    EXPECT_EQ(UrlFileName(QStringLiteral("file.txt")), u"file.txt");
    EXPECT_EQ(IncludeSlash(QStringLiteral("a")), u"a/");
    EXPECT_EQ(IncludeSlash(QStringLiteral("a/")), u"a/");
    EXPECT_EQ(IncludeSlash(QString()), u"");
}

TEST(Hex, Readers)
{
    EXPECT_EQ(HexToCard(u"1aF9zz", 8), 0x1AF9u);
    EXPECT_EQ(HexToCard(u"12345678", 4), 0x1234u);
    EXPECT_EQ(HexToCard(u"FFFFFFFF", 8), 0xFFFFFFFFu);
    EXPECT_EQ(HexToCard(u"", 8), 0u);
    EXPECT_EQ(HexToInt(u"#ff"), 255);
    EXPECT_EQ(HexToInt(u"$10"), 16);
    EXPECT_EQ(HexToInt(u"$$10"), 0); // only one prefix is skipped
    EXPECT_EQ(HexToInt(u"7fffffff"), 0x7FFFFFFF);
    EXPECT_EQ(HexToInt(u"FFFFFFFF"), -1);
}

TEST(Ranges, ClampsAndSearches)
{
    EXPECT_EQ(ClampInt(-5, 0, 10), 0);
    EXPECT_EQ(ClampInt(15, 0, 10), 10);
    EXPECT_EQ(ClampCardinal(7, 1, 9), 7u);
    EXPECT_TRUE(InRange(3, 3, 3));
    EXPECT_FALSE(InRange(4, 1, 3));
    const QRect rect(QPoint(10, 20), QPoint(30, 40)); // right 30 and bottom 40 included
    EXPECT_TRUE(PointInRect(10, 20, rect));
    EXPECT_TRUE(PointInRect(30, 40, rect));
    EXPECT_FALSE(PointInRect(31, 40, rect));
    EXPECT_FALSE(PointInRect(10, 19, rect));

    const uint8_t buffer[] = {5, 9, 200};
    EXPECT_TRUE(ByteInBuffer(200, buffer, 3));
    EXPECT_FALSE(ByteInBuffer(200, buffer, 2));
    EXPECT_EQ(ByteSum(buffer, 3), 214);

    const uint32_t sorted[] = {2, 4, 4, 9};
    EXPECT_EQ(LowerBoundIndex(sorted, 4, 4), 1);
    EXPECT_EQ(LowerBoundIndex(sorted, 4, 0), 0);
    EXPECT_EQ(LowerBoundIndex(sorted, 4, 10), 4);
    EXPECT_EQ(LowerBoundIndex(sorted, 0, 1), 0);

    uint32_t values[] = {9, 5, 1, 7, 3, 8};
    SortCardinals(values, 1, 4, true); // only 5 1 7 3
    EXPECT_EQ(std::vector<uint32_t>(values, values + 6), (std::vector<uint32_t>{9, 1, 3, 5, 7, 8}));
    SortCardinals(values, 0, 5, false);
    EXPECT_EQ(std::vector<uint32_t>(values, values + 6), (std::vector<uint32_t>{9, 8, 7, 5, 3, 1}));
    SortCardinals(values, 3, 2, true); // empty range
    SortCardinals(values, 2, 2, true);
}

TEST(Colors, NamesAndHex)
{
    EXPECT_EQ(ColorFromName(QStringLiteral("skyblue")), 0xF0CAA6u);
    EXPECT_EQ(ColorFromName(QStringLiteral("MoneyGreen")), 0xC0DCC0u);
    EXPECT_EQ(ColorFromName(QStringLiteral("$00FF8000")), 0xFF8000u);
    EXPECT_EQ(ColorFromName(QStringLiteral("chartreuse")), 0u);
    EXPECT_EQ(ColorFromName(QString()), 0u);
    EXPECT_EQ(ColorToName(0x123456), u"$00123456");
    EXPECT_EQ(ColorToName(0xA4A0A0), u"MedGray");
    EXPECT_EQ(ColorToName(0xFF0000), u"Blue"); // blue in the high byte
    for (uint32_t c : {0u, 0x808080u, 0xABCDEFu, 0xFFFFFFu})
        EXPECT_EQ(ColorFromName(ColorToName(c)), c);
}

} // namespace
