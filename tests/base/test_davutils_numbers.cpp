// Number readers, formatting, CRC, packed dates and version keys.

#include "base/davutils_numbers.h"
#include "base/davutils_process.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct IntCase {
    const char *text;
    int32_t expected;
};

// The QString and byte-view overloads must give the same result for every case.
TEST(StrToIntLoose, ReadsTheFirstNumberLeniently)
{
    const IntCase cases[] = {
        {"", 0},
        {"x", 0},
        {"-", 0},
        {"--5", 0},           // only one minus is taken; the second stops the digits
        {"abc 1,234x", 1234}, // thousands separators are skipped
        {"12abc34", 12},
        {"  -42 apples", -42},
        {"3000000000", 852516352}, // low 31 bits
        {"007", 7},
        // Twenty digits wrap instead of failing; the low 31 bits are those of the number:
        // (10^20 − 1) mod 2^31.
        {"99999999999999999999", 1661992959},
    };
    for (const IntCase &c : cases) {
        EXPECT_EQ(StrToIntLoose(QString::fromLatin1(c.text)), c.expected) << c.text;
        EXPECT_EQ(StrToIntLoose(QByteArrayView(c.text)), c.expected) << c.text;
    }
}

TEST(StrToIntLoose, UsesTheGivenThousandsSeparator)
{
    // A given separator replaces the default one: with ',' chosen, the '.' ends the number after
    // "1".
    EXPECT_EQ(StrToIntLoose(u"1.234.567", QChar(u'.')), 1234567);
    EXPECT_EQ(StrToIntLoose(u"1.234", QChar(u',')), 1);
    EXPECT_EQ(StrToIntLoose(QByteArrayView("x 9'999"), '\''), 9999);
}

TEST(StrToFloatLoose, ReadsFirstNumberOrWholeExponentText)
{
    // The dollar sign is skipped, the comma is read as a thousands separator and the first dot as
    // the decimal point; a second dot, as in "1.2.3", ends the number.
    EXPECT_DOUBLE_EQ(StrToFloatLoose(u"price: $1,234.50 each"), 1234.5);
    EXPECT_DOUBLE_EQ(StrToFloatLoose(u"-3.25"), -3.25);
    // An exponent letter is read as part of the number, but "ABE" holds no digits and gives zero.
    EXPECT_DOUBLE_EQ(StrToFloatLoose(u"1.5E3"), 1500.0);
    EXPECT_DOUBLE_EQ(StrToFloatLoose(u"ABE"), 0.0);
    EXPECT_DOUBLE_EQ(StrToFloatLoose(u"nothing here"), 0.0);
    EXPECT_DOUBLE_EQ(StrToFloatLoose(u"1.2.3"), 1.2);
    EXPECT_DOUBLE_EQ(StrToFloatLoose(u""), 0.0);
}

TEST(FormatNumber, FlagsCombine)
{
    using namespace NumberFormat;
    struct Case {
        int64_t value;
        uint32_t flags;
        const char *expected;
    } const cases[] = {
        {0, 1u << 13, "NO"},
        {0, 1u << 12, "NO"},
        {0, ZeroAsDash, "-"},
        {0, 0, "0"},
        {5, 1u << 13, "5"},
        {1234567, Thousands, "1,234,567"},
        {123, Thousands, "123"},
        {1000, Thousands, "1,000"},
        {42, 5 | ZeroPad, "00042"},
        {42, 5, "   42"},
        {123456, 3, "123456"},
        {1234, 7 | Thousands, "   1,234"}, // width counts the plain digits; separators add on
        {-42, 5 | ZeroPad, "-0042"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.flags), QString::fromLatin1(c.expected))
            << c.value << " flags " << std::hex << c.flags;
}

TEST(FormatNumber, ThousandsSeparatorFollowsTheLocale)
{
    const QLocale saved;
    // The default locale is swapped for the test and restored at its end; under German rules the
    // thousands separator becomes '.', both when formatting and when reading.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatNumber(1234567, NumberFormat::Thousands), QStringLiteral("1.234.567"));
    EXPECT_EQ(StrToIntLoose(u"1.234"), 1234);
    QLocale::setDefault(saved);
}

TEST(TextOfNumbers, TwoDigitsAndPlain)
{
    EXPECT_EQ(TwoDigitText(5), u"05");
    EXPECT_EQ(TwoDigitText(42), u"42");
    EXPECT_EQ(TwoDigitText(0), u"00");
    EXPECT_EQ(TwoDigitText(99), u"99");
    EXPECT_EQ(IntToText(-17), u"-17");
}

TEST(Crc16, KnownValues)
{
    // Empty input and a null pointer both give zero, whatever length comes with the null pointer.
    EXPECT_EQ(Crc16("abc", 3), 0x971A);
    EXPECT_EQ(Crc16("", 0), 0);
    EXPECT_EQ(Crc16(nullptr, 5), 0);
    // One bit set: feedback fires once at the last bit, then shifts.
    const uint8_t one = 0x80;
    EXPECT_EQ(Crc16(&one, 1), 0x1021);
}

TEST(CountCommonBytes, CountsBufferBytesFoundInSet)
{
    const uint8_t combo[] = {3, 7, 12, 40, 41};
    const uint8_t draw[] = {41, 2, 3, 99, 200, 12};
    // The matches are 3, 12 and 41; in the next case only {3, 7} is tested against {41, 2, 3}, so
    // only 3 matches.
    EXPECT_EQ(CountCommonBytes(combo, 5, draw, 6), 3);
    EXPECT_EQ(CountCommonBytes(combo, 5, draw, 0), 0);
    EXPECT_EQ(CountCommonBytes(combo, 2, draw, 3), 1); // only the first n / set size count
    const uint8_t repeated[] = {3, 3};
    // Each byte of the first buffer counts on its own, so a repeated 3 counts twice.
    EXPECT_EQ(CountCommonBytes(repeated, 2, draw, 6), 2); // each buffer byte counted once
    const uint8_t high[] = {255, 128, 64, 0};
    // Bytes 0 and 255 are included to cover both ends of the byte range.
    EXPECT_EQ(CountCommonBytes(high, 4, high, 4), 4);
}

uint16_t Pack(int yearOffset, int month, int day)
{
    // The year offset takes bits 9 and up, the month bits 5 to 8 and the day bits 0 to 4; Pack(74,
    // 12, 14) = 37888 + 384 + 14 = 38286, read back as 14 December 2024 since offsets count from
    // 1950.
    return uint16_t((yearOffset << 9) | (month << 5) | day);
}

TEST(PackedDateToDay, DecodesAndClamps)
{
    struct Case {
        uint16_t packed;
        QDate expected;
    } const cases[] = {
        {Pack(0, 1, 1), QDate(1950, 1, 1)},       {Pack(74, 12, 14), QDate(2024, 12, 14)},
        {Pack(127, 12, 31), QDate(2077, 12, 31)}, {Pack(74, 0, 5), QDate(2024, 1, 5)}, // month 0 clamps up
        {Pack(74, 13, 5), QDate(2024, 12, 5)},                                         // months 13…15 clamp down
        {Pack(74, 15, 5), QDate(2024, 12, 5)},    {Pack(74, 3, 0), QDate(2024, 3, 1)}, // day 0 becomes 1
        {Pack(74, 4, 31), QDate(2024, 4, 30)},                                         // 30-day month
        {Pack(74, 2, 31), QDate(2024, 2, 29)},                                         // leap year
        {Pack(73, 2, 30), QDate(2023, 2, 28)},    {Pack(50, 2, 29), QDate(2000, 2, 29)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DayToDate(PackedDateToDay(c.packed)), c.expected) << c.packed;
    EXPECT_EQ(PackedDateToDay(Pack(0, 1, 1)), 18264); // 1 January 1950 as a day number
}

TEST(DayNumbers, RoundTripAtAndAroundTheEpoch)
{
    struct Case {
        int32_t day;
        QDate date;
    } const cases[] = {
        {0, QDate(1899, 12, 30)},  // day zero
        {-1, QDate(1899, 12, 29)}, // before it, negative
        {1, QDate(1899, 12, 31)},    {2, QDate(1900, 1, 1)},
        {60, QDate(1900, 2, 28)},    {61, QDate(1900, 3, 1)}, // 1900 was no leap year: no day for 29 February
        {45000, QDate(2023, 3, 15)}, {-693593, QDate(1, 1, 1)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DateToDay(c.date), c.day) << c.day;
        EXPECT_EQ(DayToDate(c.day), c.date) << c.day;
    }
    // An invalid date maps to 0, the same number as day zero itself.
    EXPECT_EQ(DateToDay(QDate()), 0);
}

TEST(DateFromMDY, ReadsMonthDayYear)
{
    struct Case {
        const char16_t *text;
        QDate expected; // invalid = 0
    } const cases[] = {
        {u"12/14/2024", QDate(2024, 12, 14)},
        {u"1/2/2003", QDate(2003, 1, 2)},
        {u"01/02/03", QDate(2003, 1, 2)},
        {u"1/2/03", QDate()},     // seven characters: too short
        {u"02/30/2024", QDate()}, // impossible date
        {u"13/01/2024", QDate()},
        {u"garbage text", QDate()},
        {u" 7/4/1976 ", QDate(1976, 7, 4)},
    };
    for (const Case &c : cases) {
        // An invalid expected date stands for the result 0.
        const int32_t expected = c.expected.isValid() ? DateToDay(c.expected) : 0;
        EXPECT_EQ(DateFromMDY(c.text), expected) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(VersionKey, OrdersDottedVersions)
{
    EXPECT_EQ(VersionKey(u"3.5.1.116"), 105939060);
    EXPECT_GT(VersionKey(u"4.0.1.2"), VersionKey(u"3.5.1.116"));
    EXPECT_GT(VersionKey(u"3.5.2.0"), VersionKey(u"3.5.1.999"));
    EXPECT_EQ(VersionKey(u"v3.5.1.116 beta"), 105939060); // other characters ignored
    EXPECT_EQ(VersionKey(u""), 0);
    // Absurd input wraps; it must not trap.
    (void)VersionKey(u"99999999999999999999999.9999999999999999999999.1");
}

TEST(ProgramVersion, ComesFromTheBuild)
{
    const QString text = ProgramVersionText();
    EXPECT_EQ(text.count(u'.'), 3) << text.toStdString();
    const QStringList parts = text.split(u'.');
    EXPECT_EQ(ProgramVersionNumber(), parts[0].toInt() * 100 + parts[1].toInt() * 10);
}

TEST(MemoryInUse, GrowsWithALiveAllocation)
{
    const uint64_t before = MemoryInUse();
    // Four megabytes are allocated and written to, so the block is in use while memory is
    // measured, then freed to check that the figure drops again.
    auto *block = new char[4 << 20];
    block[0] = 1;
    const uint64_t during = MemoryInUse();
    delete[] block;
    EXPECT_GE(during, before + (4u << 20));
    EXPECT_LT(MemoryInUse(), during);
}

} // namespace
