// History files built byte by byte, so that the reader is checked against the format itself and
// not against the writer.
#include "history/qvh.h"

#include "base/davutils_numbers.h"
#include "support/game_fixtures.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <random>
#include <set>

namespace {

// A tDateCode is stored as two bytes, low byte first, by both Word and Record.
tDateCode Code(int y, int m, int d)
{
    return MakeDateCode(y, m, d);
}

// A history file assembled field by field.
struct FileBytes {
    // Starts as a 256-byte header of zeros; Data appends the data section after it.
    QByteArray bytes = QByteArray(256, '\0');

    // Only the three magic bytes are set here; the "wrong magic" case shows that a file without
    // them is refused.
    FileBytes()
    {
        bytes[0] = 'Q';
        bytes[1] = 'V';
        bytes[2] = 'H';
    }
    FileBytes &Byte(int offset, int v)
    {
        bytes[offset] = char(v);
        return *this;
    }
    // Little-endian: 0x1234 writes 0x34 at offset and 0x12 after it. Bits above 0xFFFF are lost,
    // so a negative value has to be masked first, as DefaultRangeFromHeader does.
    FileBytes &Word(int offset, int v)
    {
        bytes[offset] = char(v & 0xFF);
        bytes[offset + 1] = char((v >> 8) & 0xFF);
        return *this;
    }
    // Writes the draw size at 44, the bonus count at 45, the flags at 42 and the pick size at 43;
    // a pick of 0 stands for a pick size equal to the draw size.
    FileBytes &Game(int draw, int bonus, int flags = 0, int pick = 0)
    {
        return Byte(44, draw).Byte(45, bonus).Byte(42, flags).Byte(43, pick ? pick : draw);
    }
    // The era count goes at 46, then three bytes per era: a two-byte start date code at 47+3e and
    // a one-byte high number after it. A third era therefore takes bytes 53 to 55.
    FileBytes &Eras(std::initializer_list<std::pair<tDateCode, int>> eras)
    {
        Byte(46, int(eras.size()));
        int e = 0;
        for (const auto &[start, high] : eras) {
            Word(47 + 3 * e, start);
            Byte(49 + 3 * e, high);
            ++e;
        }
        return *this;
    }
    // Sets the drawing count at 4, the data length at 251 and the packing byte at 255, then cuts
    // everything after the header before appending. Calling it again, as the "number list runs out
    // of bits" case does, replaces the data rather than adding to it.
    FileBytes &Data(int count, int packing, const QByteArray &data)
    {
        Word(4, count).Word(251, int(data.size())).Byte(255, packing);
        bytes.truncate(256);
        bytes += data;
        return *this;
    }
    // A raw record is a two-byte date code, one extra byte, then one byte per number. With six
    // numbers that makes 9 bytes, the RecordSize the test of raw records expects.
    static QByteArray Record(tDateCode code, int extra, std::initializer_list<int> numbers)
    {
        QByteArray r;
        r.append(char(code & 0xFF)).append(char(code >> 8)).append(char(extra));
        for (int n : numbers)
            r.append(char(n));
        return r;
    }
};

// Each value keeps only its low 8 bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Copies only the NumberCount() values the drawing holds.
std::vector<int> Numbers(const tDrawingRef &d)
{
    return std::vector<int>(d.Numbers(), d.Numbers() + d.NumberCount());
}

// DrawDate gives a day number, which DayToDate turns into a QDate.
QDate DateOf(const tQvh &q, int i)
{
    return DayToDate(q.DrawDate(i));
}

// Raw file of a 6-number no-bonus game, one drawing per given date, numbers 1…6 shifted by i.
FileBytes RawGame(const std::vector<tDateCode> &dates)
{
    // Offset 8 takes the first drawing's date and offset 10 the last's; with no dates both stay 0
    // and the count is 0. b = i % 40 keeps every number within 1 to 45, below the era's 49.
    FileBytes f;
    f.Game(6, 0).Eras({{Code(2000, 1, 1), 49}}).Word(8, dates.empty() ? 0 : dates.front());
    QByteArray data;
    for (size_t i = 0; i < dates.size(); ++i) {
        const int b = int(i % 40);
        data += FileBytes::Record(dates[i], 0, {b + 1, b + 2, b + 3, b + 4, b + 5, b + 6});
    }
    f.Data(int(dates.size()), 0, data);
    if (!dates.empty())
        f.Word(10, dates.back());
    return f;
}

} // namespace

TEST(QvhRead, NumberListIsReadMostSignificantBitFirst)
{
    // Packing 0x86: number list, 6-bit values, an extra value per drawing. Values in order:
    // (delta 0, extra 5, 1, 2, 63) (delta 3, extra 0, 10, 20, 30).
    FileBytes f;
    f.Game(3, 0).Eras({{Code(2010, 1, 1), 63}}).Word(8, Code(2010, 3, 30));
    f.Data(2, 0x86, Bytes({0x00, 0x50, 0x42, 0xFC, 0x30, 0x0A, 0x51, 0xE0}));
    tQvh q;
    // OpenData reads from memory, so no file is needed. Drawings are numbered from 1, so
    // Drawing(1) is the first.
    ASSERT_TRUE(q.OpenData(f.bytes));
    ASSERT_EQ(q.DrawingCount(), 2);
    EXPECT_EQ(Numbers(q.Drawing(1)), (std::vector<int>{1, 2, 63}));
    EXPECT_EQ(q.Drawing(1).Extra(), 5);
    EXPECT_EQ(DateOf(q, 1), QDate(2010, 3, 30)); // a first delta of 0 is the base date
    EXPECT_EQ(Numbers(q.Drawing(2)), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(q.Drawing(2).Extra(), 0);
    // The second drawing's date is the first's plus its delta: 30 March plus 3 days is 2 April.
    EXPECT_EQ(DateOf(q, 2), QDate(2010, 4, 2)); // carried over the month end
}

TEST(QvhRead, BitmapIsReadLeastSignificantBitFirst)
{
    // Packing 0x45: bitmap, 5-bit deltas, 10 numbers (the last era's high number).
    // Drawing 1: delta 0, {1, 4, 10}; drawing 2: delta 17, {2, 3, 9}.
    FileBytes f;
    // The bitmap's width comes from the last era's high number, 10, not from the first era's 8.
    // Dates: 20 December 2020 plus 17 days is 11 days to the year's end and 6 more, giving 6
    // January 2021.
    f.Game(3, 0).Eras({{Code(1990, 1, 1), 8}, {Code(2000, 1, 1), 10}}).Word(8, Code(2020, 12, 20));
    f.Data(2, 0x45, Bytes({0x20, 0xC1, 0x68, 0x10}));
    tQvh q;
    ASSERT_TRUE(q.OpenData(f.bytes));
    ASSERT_EQ(q.DrawingCount(), 2);
    EXPECT_EQ(Numbers(q.Drawing(1)), (std::vector<int>{1, 4, 10}));
    EXPECT_EQ(Numbers(q.Drawing(2)), (std::vector<int>{2, 3, 9}));
    EXPECT_EQ(DateOf(q, 2), QDate(2021, 1, 6)); // carried over the year end
}

TEST(QvhRead, DayDeltasFollowLeapYears)
{
    struct Case {
        QDate base;
        int delta;
        QDate expected;
    };
    const Case cases[] = {
        {QDate(2008, 2, 28), 1, QDate(2008, 2, 29)},
        {QDate(2009, 2, 28), 1, QDate(2009, 3, 1)},
        {QDate(2008, 2, 20), 15, QDate(2008, 3, 6)},
        {QDate(1999, 12, 31), 255, QDate(2000, 9, 11)},
    };
    // The base date goes at offset 8 and the second drawing adds c.delta to it. 2008 is a leap
    // year, so 28 Feb plus 1 is 29 Feb, while in 2009 it is 1 March. 20 Feb 2008 plus 15 is 9 days
    // to 29 Feb and 6 more, giving 6 March. 255, the largest 8-bit delta, runs from 31 Dec 1999
    // through leap year 2000 to 11 September.
    for (const Case &c : cases) {
        // Number list, 8-bit values: (0, 1, 2, 3) then (delta, 4, 5, 6).
        FileBytes f;
        f.Game(3, 0).Eras({{Code(1990, 1, 1), 49}}).Word(8, Code(c.base.year(), c.base.month(), c.base.day()));
        f.Data(2, 0x08, Bytes({0, 1, 2, 3, c.delta, 4, 5, 6}));
        tQvh q;
        ASSERT_TRUE(q.OpenData(f.bytes));
        ASSERT_EQ(q.DrawingCount(), 2);
        EXPECT_EQ(DateOf(q, 1), c.base);
        EXPECT_EQ(DateOf(q, 2), c.expected) << c.base.toString(Qt::ISODate).toStdString() << " + " << c.delta;
        // DrawDateCode must equal MakeDateCode of the expected date, so day arithmetic and date
        // codes agree at each boundary.
        EXPECT_EQ(q.DrawDateCode(2), Code(c.expected.year(), c.expected.month(), c.expected.day()));
    }
}

TEST(QvhRead, RawRecordsAndIncompleteTailDropped)
{
    FileBytes f;
    // A PowerBall game with 5 main numbers and 1 power number; each record is 9 bytes.
    f.Game(5, 1, QvhFlag::PowerBall).Eras({{Code(2015, 10, 7), 69}}).Word(8, Code(2020, 1, 1));
    QByteArray data =
        FileBytes::Record(Code(2020, 1, 1), 0, {1, 2, 3, 4, 5, 6})
        + FileBytes::Record(Code(2020, 1, 4), 0, {7, 8, 0, 10, 11, 12})   // incomplete, kept: not at the end
        + FileBytes::Record(Code(2020, 1, 8), 0, {13, 14, 15, 16, 17, 0}) // only the power ball missing
        + FileBytes::Record(Code(2020, 1, 11), 0, {0, 0, 0, 0, 0, 0})     // placeholder
        + FileBytes::Record(Code(2020, 1, 15), 0, {1, 2, 3, 4, 0, 9});    // main number missing
    // The range field at 77 is set to 0, so the range starts at drawing 1. The last two records
    // are dropped: one is all zeros and the other lacks a main number, and both lie at the end.
    // Drawing 2 also lacks a main number but is kept because complete drawings follow it. Drawing
    // 3 lacks only its power number and still counts as complete.
    f.Data(5, 0, data).Word(77, 0);
    tQvh q;
    ASSERT_TRUE(q.OpenData(f.bytes));
    EXPECT_EQ(q.DrawingCount(), 3);
    EXPECT_EQ(q.RangeEnd(), 3);
    EXPECT_EQ(q.RangeStart(), 1);
    // Opening writes the reduced count back into the header's drawing count at offset 4.
    EXPECT_EQ(q.Header()[4], 3); // the header's count follows
    EXPECT_FALSE(q.IsComplete(2));
    EXPECT_TRUE(q.IsComplete(3));
    // IsComplete is true for indexes outside 1 to the count, here 0 and 4.
    EXPECT_TRUE(q.IsComplete(0));
    EXPECT_TRUE(q.IsComplete(4));
    EXPECT_EQ(q.RecordSize(), 9);
    // Indexes are clamped.
    EXPECT_EQ(Numbers(q.Drawing(99)), Numbers(q.Drawing(3)));
    EXPECT_EQ(Numbers(q.Drawing(-4)), Numbers(q.Drawing(1)));
    // Number(p) counts places from 1; place 7 lies past the 6 stored and reads 0.
    EXPECT_EQ(q.Drawing(1).Number(6), 6);
    EXPECT_EQ(q.Drawing(1).Number(7), 0);
}

TEST(QvhRead, RulesAndNames)
{
    FileBytes f;
    f.Game(6, 1, 0x00, 6).Eras({{Code(1982, 6, 12), 49}});
    // The name's length goes at 12 and its text from 13, without a terminator.
    f.Byte(12, 10).bytes.replace(13, 10, "Lotto 6/49");
    tQvh q;
    // A bonus game, flags 0, with no data opens with 0 drawings and the empty range 1 to 0. The
    // path passed is kept as FileName without being read.
    ASSERT_TRUE(q.OpenData(f.bytes, QStringLiteral("/x/on649.qvh")));
    EXPECT_EQ(q.GameName(), QStringLiteral("Lotto 6/49"));
    EXPECT_EQ(q.BonusName(), QStringLiteral("Bonus"));
    EXPECT_EQ(q.NumberMode(), tNumberMode::Bonus);
    EXPECT_EQ(q.BonusIncluded(), 1);
    EXPECT_FALSE(q.IsPowerGame());
    EXPECT_EQ(q.FileName(), QStringLiteral("/x/on649.qvh"));
    EXPECT_EQ(q.DrawingCount(), 0);
    EXPECT_EQ(q.RangeStart(), 1);
    EXPECT_EQ(q.RangeEnd(), 0);

    FileBytes p;
    // A power game has BonusIncluded 0 even though its bonus count is 1.
    p.Game(5, 1, QvhFlag::PowerBall | QvhFlag::ZeroBased, 6).Eras({{Code(1997, 11, 1), 49}});
    ASSERT_TRUE(q.OpenData(p.bytes));
    EXPECT_EQ(q.BonusName(), QStringLiteral("Powerball"));
    EXPECT_TRUE(q.IsPowerGame());
    EXPECT_EQ(q.BonusIncluded(), 0);
    EXPECT_EQ(q.ZeroBased(), 1);
    EXPECT_EQ(q.PickSize(), 6);
    // A bonus name at 204 (length) and 205 (text) replaces the default "Powerball". Opening again
    // in the same tQvh replaces the earlier state.
    p.Byte(204, 9).bytes.replace(205, 9, "Mega Ball");
    ASSERT_TRUE(q.OpenData(p.bytes));
    EXPECT_EQ(q.BonusName(), QStringLiteral("Mega Ball"));

    // After Close, every accessor checked reads empty or 0.
    q.Close();
    EXPECT_FALSE(q.IsOpen());
    EXPECT_EQ(q.GameName(), QString());
    EXPECT_EQ(q.DrawSize(), 0);
    EXPECT_EQ(q.HighNumber(), 0);
    EXPECT_EQ(q.DrawDateCode(1), 0);
    EXPECT_EQ(q.FileName(), QString());
}

TEST(QvhRead, DefaultRangeFromHeader)
{
    struct Case {
        int field, count, start, lastN;
    };
    const Case cases[] = {
        {-100, 80, 1, 100}, {0, 80, 1, 0}, {-10, 80, 71, 10}, {5, 80, 5, 0}, {-1, 80, 80, 1},
    };
    // The range field at 77 is a signed 16-bit word. A negative value means the last N drawings:
    // with 80 drawings, -10 gives start 80 - 10 + 1 = 71 and RangeLastN 10. -100 is longer than
    // the history, so the start clamps to 1 while RangeLastN stays 100. A positive value is a
    // plain start with RangeLastN 0. Days run 1 to 28 within each month, so every date is valid.
    for (const Case &c : cases) {
        std::vector<tDateCode> dates;
        for (int i = 0; i < c.count; ++i)
            dates.push_back(Code(2001, 1 + i / 28, 1 + i % 28));
        FileBytes f = RawGame(dates);
        f.Word(77, c.field & 0xFFFF);
        tQvh q;
        ASSERT_TRUE(q.OpenData(f.bytes));
        EXPECT_EQ(q.RangeStart(), c.start) << c.field;
        EXPECT_EQ(q.RangeLastN(), c.lastN) << c.field;
        EXPECT_EQ(q.RangeEnd(), c.count);
        int s = 0, e = 0;
        q.DefaultRange(s, e);
        EXPECT_EQ(s, c.start);
        EXPECT_EQ(e, c.count);
    }
}

TEST(QvhRead, RangeOperations)
{
    std::vector<tDateCode> dates;
    for (int i = 0; i < 50; ++i)
        dates.push_back(Code(2001, 1 + i / 28, 1 + i % 28));
    tQvh q;
    ASSERT_TRUE(q.OpenData(RawGame(dates).bytes));
    // A negative start makes the range relative: 50 - 10 + 1 = 41.
    q.SetRangeStart(-10);
    EXPECT_TRUE(q.IsRelativeRange());
    EXPECT_EQ(q.RangeStart(), 41);
    // The relative range keeps its length of 10 from the new end: 30 - 10 + 1 = 21.
    q.SetRangeEnd(30); // a relative range moves with its end
    EXPECT_EQ(q.RangeStart(), 21);
    EXPECT_EQ(q.RangeLength(), 10);
    // A positive start makes the range absolute: 5 to 20 is 16 drawings.
    q.SetRangeStart(5);
    q.SetRangeEnd(20);
    EXPECT_FALSE(q.IsRelativeRange());
    EXPECT_EQ(q.RangeStart(), 5);
    EXPECT_EQ(q.RangeLength(), 16);
    int s = 0, e = 0;
    q.DefaultRange(s, e); // the file's own, whatever range was chosen since
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 50);
    // The value is clamped to the game's bonus count, which is 0 here.
    q.SetBonusIncluded(3); // no bonus numbers in this game
    EXPECT_EQ(q.BonusIncluded(), 0);
}

TEST(QvhRead, FindDrawing)
{
    std::vector<tDateCode> dates;
    for (int i = 1; i <= 20; ++i)
        dates.push_back(Code(2012, 5, i));
    // Drawings 14 and 15 fall on 14 May and drawings 2 and 3 on 2 May, while drawings 16 to 20 are
    // moved to 2, 4, 6, 8 and 10 June. 20 May falls after drawing 15 and before drawing 16 on 2
    // June, so the answer is 16. 3 June falls between 2 and 4 June, giving 17.
    dates[14] = dates[13] = Code(2012, 5, 14); // drawings 14 and 15 share a date
    dates[2] = dates[1] = Code(2012, 5, 2);    // so do 2 and 3
    for (int i = 15; i < 20; ++i)
        dates[size_t(i)] = Code(2012, 6, 2 * i - 28); // 2, 4, …, 10 June
    tQvh q;
    ASSERT_TRUE(q.OpenData(RawGame(dates).bytes));
    struct Case {
        tDateCode code;
        int expected;
    };
    const Case cases[] = {
        {Code(2012, 5, 14), 15}, // two drawings that day: the second
        {Code(2012, 5, 2), 3},   // same, in the early part the short search does not cover
        {Code(2012, 6, 3), 17},  // between drawings: the next one
        {Code(2012, 5, 20), 16}, {Code(2012, 5, 1), 1}, {Code(2011, 1, 1), 1}, // before the first
        {Code(2013, 1, 1), 20},                                                // after the last
        {dates[19], 20},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(q.FindDrawing(c.code), c.expected) << c.code;
        // LastFound returns what the latest FindDrawing returned.
        EXPECT_EQ(q.LastFound(), c.expected);
    }
    // A tQvh that was never opened answers 0.
    tQvh empty;
    EXPECT_EQ(empty.FindDrawing(Code(2012, 5, 1)), 0);
}

TEST(QvhRead, EraLookups)
{
    // Main range 1–49, 1–53 from 2002-10-09, 1–59 from 2009-01-07; power pool 42, 42, 39.
    FileBytes f;
    f.Game(5, 1, QvhFlag::PowerBall).Eras({{Code(1997, 11, 1), 49}, {Code(2002, 10, 9), 53}, {Code(2009, 1, 7), 59}});
    // Offsets 106 to 108 hold one power-pool high per era. After masking bit 7 the pools are 42,
    // 42 and 39.
    f.Byte(106, 42).Byte(107, 0x80 | 42).Byte(108, 39); // bit 7 is not part of the value
    // Offset 10 holds the latest date, 10 Jan 2009; HighNumberOn(0) uses it and lands in the third
    // era.
    f.Word(8, Code(1997, 11, 1)).Word(10, Code(2009, 1, 10));
    QByteArray data = FileBytes::Record(Code(1997, 11, 1), 0, {1, 2, 3, 4, 5, 6})
                      + FileBytes::Record(Code(2002, 10, 5), 0, {1, 2, 3, 4, 5, 6})
                      + FileBytes::Record(Code(2002, 10, 9), 0, {1, 2, 3, 4, 5, 6})
                      + FileBytes::Record(Code(2009, 1, 7), 0, {1, 2, 3, 4, 5, 6})
                      + FileBytes::Record(0, 0, {1, 2, 3, 4, 5, 6}); // no own date
    f.Data(5, 0, data);
    tQvh q;
    ASSERT_TRUE(q.OpenData(f.bytes));
    EXPECT_EQ(q.HighNumber(), 59);
    // The era chosen is the last one whose start is on or before the date; dates before the first
    // era use the first era.
    EXPECT_EQ(q.HighNumberOn(Code(1990, 1, 1)), 49); // before the first era
    EXPECT_EQ(q.HighNumberOn(Code(2002, 10, 8)), 49);
    EXPECT_EQ(q.HighNumberOn(Code(2002, 10, 9)), 53);
    EXPECT_EQ(q.HighNumberOn(Code(2030, 1, 1)), 59);
    EXPECT_EQ(q.HighNumberOn(0), 59); // the latest date stands in
    // Drawing 2 falls on 5 Oct 2002, four days before the second era, so its high is 49; drawing 4
    // on 7 Jan 2009 gets the third era's pool of 39.
    EXPECT_EQ(q.HighNumberAt(2), 49);
    EXPECT_EQ(q.HighNumberAt(3), 53);
    EXPECT_EQ(q.BonusHighAt(1), 42);
    EXPECT_EQ(q.BonusHighAt(3), 42);
    EXPECT_EQ(q.BonusHighAt(4), 39);
    // Drawing 5 has code 0: its date is the base date, its era the latest date's.
    EXPECT_EQ(DateOf(q, 5), QDate(1997, 11, 1));
    EXPECT_EQ(q.HighNumberAt(5), 59);
    EXPECT_EQ(q.BonusHighAt(5), 42);
    // Era indexes start at 0, so era 1 is the second era; an index past the last era gives 0.
    EXPECT_EQ(q.BonusHighOfEra(1), 42);
    EXPECT_EQ(q.BonusHighOfEra(10), 0);
    // In a power game TopNumberAt gives the main high, and 0 stands for the latest date.
    EXPECT_EQ(q.TopNumberAt(0), 59);
    EXPECT_EQ(q.TopNumberAt(2), 49);

    const tEraTable &t = q.Eras();
    EXPECT_EQ(EraCount(t), 3);
    EXPECT_EQ(EraHigh(t, 1), 53);
    // EraHigh gives 0 for any index outside the table, on either side.
    EXPECT_EQ(EraHigh(t, 3), 0);
    EXPECT_EQ(EraHigh(t, -1), 0);
    EXPECT_EQ(EraStartCode(t, 2), Code(2009, 1, 7));
    EXPECT_EQ(DayToDate(EraStartDate(t, 2)), QDate(2009, 1, 7));
    EXPECT_EQ(CurrentEraHigh(t), 59);
    EXPECT_EQ(CurrentEraHigh(tEraTable{}), 0);
}

TEST(QvhRead, BonusGameTopNumber)
{
    // Bonus from the main pool, bonus high 0 (shares the range) then a wider bonus range.
    FileBytes f;
    // A bonus game with six main numbers and one bonus place per record. The first era's bonus
    // byte is 0 and the second's is 50.
    f.Game(6, 1).Eras({{Code(2000, 1, 1), 40}, {Code(2010, 1, 1), 45}}).Byte(106, 0).Byte(107, 50);
    QByteArray data = FileBytes::Record(Code(2005, 1, 1), 0, {1, 2, 3, 4, 5, 6, 7})
                      + FileBytes::Record(Code(2011, 1, 1), 0, {1, 2, 3, 4, 5, 6, 7});
    f.Word(8, Code(2005, 1, 1)).Data(2, 0, data);
    tQvh q;
    ASSERT_TRUE(q.OpenData(f.bytes));
    // An era bonus high of 0 falls back to 45, the game's latest high, not the 40 of the drawing's
    // own era.
    EXPECT_EQ(q.BonusHighAt(1), 45); // era bonus 0: the game's high number
    EXPECT_EQ(q.TopNumberAt(1), 45);
    // TopNumberAt takes the larger of the main and bonus highs: drawing 2 lies in the 2010 era,
    // with 45 and 50, so it gives 50. Drawing 1 gets 45 from the fallback above.
    EXPECT_EQ(q.TopNumberAt(2), 50);
    EXPECT_EQ(q.TopNumberAt(0), 50);
}

TEST(QvhRead, CountNumbersFollowsTheNumberMode)
{
    const QByteArray data = FileBytes::Record(Code(2020, 1, 1), 0, {1, 2, 3, 9})
                            + FileBytes::Record(Code(2020, 1, 2), 0, {1, 5, 6, 9})
                            + FileBytes::Record(Code(2020, 1, 3), 0, {2, 5, 7, 3});
    struct Case {
        int flags;
        std::vector<int> expected; // counts of 0 (total), 1, 2, 3, 5, 9
    };
    // Each drawing has 3 main numbers and 1 bonus number. In the bonus game all 12 places count,
    // so 9 counts twice, from drawings 1 and 2, and 3 counts twice. In the power game only the 9
    // main places count, leaving 9 at 0 and 3 at 1.
    const Case cases[] = {
        {0, {12, 2, 2, 2, 2, 2}},                 // bonus game: bonus counted
        {QvhFlag::PowerBall, {9, 2, 2, 1, 2, 0}}, // power game: power ball left out
    };
    for (const Case &c : cases) {
        FileBytes f;
        f.Game(3, 1, c.flags).Eras({{Code(2000, 1, 1), 9}}).Word(8, Code(2020, 1, 1)).Data(3, 0, data);
        tQvh q;
        ASSERT_TRUE(q.OpenData(f.bytes));
        tNumberCounts counts{};
        q.CountNumbers(counts, 1, 3);
        EXPECT_EQ((std::vector<int>{int(counts[0]), int(counts[1]), int(counts[2]), int(counts[3]), int(counts[5]),
                                    int(counts[9])}),
                  c.expected)
            << c.flags;
        // The total after this call equals the first call's, so CountNumbers starts from zero each
        // time rather than adding to counts.
        q.CountNumbers(counts, -5, 99); // clamped to the drawings present
        EXPECT_EQ(int(counts[0]), c.expected[0]);
        q.CountNumbers(counts, 2, 3);
        EXPECT_EQ(counts[9], c.flags ? 0u : 1u); // drawing 2's bonus number
        // CountRecent counts the last N drawings of the range, so after the end moves to 2, 6
        // (from drawing 2) counts and 7 (from drawing 3) does not.
        q.SetRangeEnd(2);
        q.CountRecent(counts, 1); // drawing 2 alone
        EXPECT_EQ(counts[6], 1u);
        EXPECT_EQ(counts[7], 0u);
    }
}

TEST(QvhRead, DrawingsSince)
{
    // Numbers 1–6, two per drawing, no bonus.
    FileBytes f;
    f.Game(2, 0).Eras({{Code(2000, 1, 1), 6}}).Word(8, Code(2020, 1, 1));
    QByteArray data;
    const int drawn[][2] = {{1, 2}, {3, 4}, {1, 5}, {2, 3}, {4, 1}};
    for (int i = 0; i < 5; ++i)
        data += FileBytes::Record(Code(2020, 1, 1 + i), 0, {drawn[i][0], drawn[i][1]});
    f.Data(5, 0, data);
    tQvh q;
    ASSERT_TRUE(q.OpenData(f.bytes));
    tSinceCounts v{};
    // Each number gets how many drawings back from drawing 5 it last came, or 0 if drawing 5 holds
    // it.
    q.DrawingsSince(v, 5);
    // Drawing 5 holds 4 and 1; 3 and 2 last came one back, 5 two back; 6 never: every drawing.
    EXPECT_EQ((std::vector<int>{int(v[1]), int(v[2]), int(v[3]), int(v[4]), int(v[5]), int(v[6])}),
              (std::vector<int>{0, 1, 1, 0, 2, 5}));
    // The walk stops at the range start, so a number never drawn gets 3, the drawings walked (5, 4
    // and 3).
    q.SetRangeStart(3); // walked part ends at drawing 3
    q.DrawingsSince(v, 5);
    EXPECT_EQ(int(v[6]), 3);
    // Drawing 2 lies before the range start of 3, so every count is 0.
    q.DrawingsSince(v, 2); // outside the range
    EXPECT_EQ(int(v[6]), 0);
}

TEST(QvhScoreboard, ParseAndRank)
{
    // 12 drawings of numbers 1–10; numbers 1 … 6 drawn more often than 7 … 10.
    FileBytes f;
    f.Game(3, 0).Eras({{Code(2000, 1, 1), 10}}).Word(8, Code(2020, 1, 1));
    // Offsets 243 and 244 hold the weights of categories "3" and "4".
    f.Byte(243, 2).Byte(244, 5); // weights of categories "3" and "4"
    QByteArray data;
    for (int i = 0; i < 12; ++i)
        data += FileBytes::Record(Code(2020, 1, 1 + i), 0, {1 + i % 6, 1 + (i + 2) % 6, 7 + i % 4});
    f.Data(12, 0, data);
    tQvh q;
    ASSERT_TRUE(q.OpenData(f.bytes));

    tScoreboard sb;
    // ParseScoreboard returns the range start and stores the range end in sb.RangeEnd. Key "3"
    // fills Categories[0], X marks excluded numbers and U sets user scores.
    const int start = tQvh::ParseScoreboard(u"1,200;3:5,7;X:9;U:4|3,6;Z:1;C;Q:", sb);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(sb.RangeEnd, 200);
    EXPECT_TRUE(sb.Categories[0].Has(5));
    EXPECT_TRUE(sb.Categories[0].Has(7));
    EXPECT_FALSE(sb.Categories[0].Has(6));
    EXPECT_TRUE(sb.Excluded.Has(9));
    EXPECT_EQ(sb.UserScore[4], 3);
    EXPECT_EQ(sb.UserScore[6], 1);
    EXPECT_EQ(sb.UserScore[5], 0);

    // Count is 10, one for each number up to the era's high of 10. In the records, 1 + i % 6 and 1
    // + (i + 2) % 6 draw each of 1 to 6 four times, and 7 + i % 4 draws each of 7 to 10 three
    // times.
    q.ApplyScoreboard(sb);
    ASSERT_TRUE(q.HasScoreboard());
    const tRanking &r = q.Ranking();
    ASSERT_EQ(r.Count, 10);
    // Bases: 5 → 2, 7 → 2, 4 → 3, 6 → 1, 9 excluded; ties go to the more frequent number.
    const std::vector<int> ranked(r.Numbers.begin(), r.Numbers.begin() + r.Count);
    EXPECT_EQ(ranked.front(), 4);
    EXPECT_EQ(ranked[1], 5); // base 2, drawn 4 times; 7 has base 2 but is drawn 3 times
    EXPECT_EQ(ranked[2], 7);
    EXPECT_EQ(ranked[3], 6);
    EXPECT_EQ(ranked.back(), 9);
    EXPECT_TRUE(q.ExcludedNumbers().Has(9));

    // Forced numbers go first, a later item with the same key replaces the earlier set.
    tQvh::ParseScoreboard(u"1,12;F:8;F:10;4:1", sb);
    q.ApplyScoreboard(sb);
    EXPECT_EQ(q.Ranking().Numbers[0], 10);
    EXPECT_FALSE(q.ForcedNumbers().Has(8));
    EXPECT_EQ(q.Ranking().Numbers[1], 1); // weight 5 of category "4"

    // A cleared scoreboard, once applied, leaves no scoreboard and an empty ranking.
    tQvh::ClearScoreboard(sb);
    q.ApplyScoreboard(sb);
    EXPECT_FALSE(q.HasScoreboard());
    EXPECT_EQ(q.Ranking().Count, 0);
}

TEST(QvhScoreboard, GarbageIsHarmless)
{
    const char16_t *texts[] = {
        u"",
        u";",
        u"abc",
        u"-5,-7",
        u"1,99999999;3:;U:|;U:100|5,-1|2,5|300,5|;X:0,100,-3",
        u"1,2;34:5;3:1,,,2;U:7|x;::;3:5:6",
        u"1,2;U:99|255,0|1",
    };
    // Each text must parse without failing, and none may mark 0 or 100 as excluded.
    for (const char16_t *t : texts) {
        tScoreboard sb;
        tQvh::ParseScoreboard(t, sb);
        EXPECT_FALSE(sb.Excluded.Has(0));
        EXPECT_FALSE(sb.Excluded.Has(100));
    }
    tScoreboard sb;
    // Empty items between commas are skipped. A later U item does not undo an earlier one that set
    // nothing, and Categories[1], the slot "4" fills, stays empty after "34:5".
    tQvh::ParseScoreboard(u"1,2;3:1,,,2;U:7|x;34:5;U:5|300,99|255,0|1", sb);
    EXPECT_TRUE(sb.Categories[0].Has(1));
    EXPECT_TRUE(sb.Categories[0].Has(2));
    EXPECT_EQ(sb.UserScore[7], 0); // "x" reads as 0
    EXPECT_EQ(sb.UserScore[5], 0); // a score above 255 is ignored
    EXPECT_EQ(sb.UserScore[99], 255);
    EXPECT_EQ(sb.UserScore[0], 1);
    EXPECT_TRUE(sb.Categories[1].IsEmpty()); // key "34" is not a key
    // A negative range end reads as 0.
    tQvh::ParseScoreboard(u"1,-5", sb);
    EXPECT_EQ(sb.RangeEnd, 0);
}

TEST(QvhRead, ZeroBasedRankingReachesOneFurther)
{
    // Pick-3 digits 0–9 stored plus one (record values 1–10); the era's high number is 9.
    FileBytes f;
    // A zero-based game stores each value as value plus 1, so record values 10, 10 and 1 stand for
    // 9, 9 and 0.
    f.Game(3, 0, QvhFlag::ZeroBased).Eras({{Code(2000, 1, 1), 9}}).Word(8, Code(2020, 1, 1));
    f.Data(1, 0, FileBytes::Record(Code(2020, 1, 1), 0, {10, 10, 1}));
    tQvh q;
    ASSERT_TRUE(q.OpenData(f.bytes));
    tScoreboard sb;
    tQvh::ParseScoreboard(u"1,1;", sb);
    q.ApplyScoreboard(sb);
    // The ranking covers 10 values, one more than the era's high of 9, because of the zero-based
    // shift.
    ASSERT_EQ(q.Ranking().Count, 10);
    EXPECT_EQ(q.Ranking().Numbers[0], 10); // the game's 9, drawn twice
    EXPECT_EQ(q.Ranking().Numbers[1], 1);
}

TEST(QvhDamaged, DecisionsPerDamage)
{
    const QByteArray threeDrawings = FileBytes::Record(Code(2020, 1, 1), 0, {1, 2, 3})
                                     + FileBytes::Record(Code(2020, 1, 2), 0, {4, 5, 6})
                                     + FileBytes::Record(Code(2020, 1, 3), 0, {7, 8, 9});
    auto base = [&] {
        FileBytes f;
        // Three raw 6-byte records (date, extra and three numbers) make 18 data bytes, and the
        // intact file opens with 3 drawings.
        f.Game(3, 0).Eras({{Code(2000, 1, 1), 49}}).Word(8, Code(2020, 1, 1)).Data(3, 0, threeDrawings);
        return f;
    };
    struct Case {
        const char *what;
        std::function<void(FileBytes &)> damage;
        bool opens;
        int drawings;
    };
    const std::vector<Case> cases = {
        {"intact", [](FileBytes &) {}, true, 3},
        {"short header", [](FileBytes &f) { f.bytes.truncate(255); }, false, 0},
        {"wrong magic", [](FileBytes &f) { f.Byte(0, 'q'); }, false, 0},
        {"draw size + bonus count 26", [](FileBytes &f) { f.Byte(44, 20).Byte(45, 6); }, false, 0},
        {"draw size 255", [](FileBytes &f) { f.Byte(44, 255); }, false, 0},
        {"era count 11", [](FileBytes &f) { f.Byte(46, 11); }, false, 0},
        {"era count 255", [](FileBytes &f) { f.Byte(46, 255); }, false, 0},
        // Data that does not hold the drawings the header states is damaged, not a shorter history.
        {"data length beyond the file", [](FileBytes &f) { f.Word(251, 10 + 9); }, false, 0},
        {"drawing count beyond the data", [](FileBytes &f) { f.Word(4, 65535); }, false, 0},
        {"half a record at the end",
         [](FileBytes &f) {
             // A count of 4 needs 24 bytes, but the data length is 21: three records plus half of
             // one, so the file is refused.
             f.Word(4, 4).bytes.append("\x01\x02\x03", 3);
             f.Word(251, 21);
         },
         false, 0},
        {"bit width 0", [](FileBytes &f) { f.Byte(255, 0x80); }, false, 0},
        {"bit width 15", [](FileBytes &f) { f.Byte(255, 0x0F); }, false, 0},
        {"bitmap with high number 0",
         [](FileBytes &f) {
             f.Eras({{Code(2000, 1, 1), 0}}).Byte(255, 0x44);
         },
         false, 0},
        {"bitmap with high number 100",
         [](FileBytes &f) {
             f.Eras({{Code(2000, 1, 1), 100}}).Byte(255, 0x44);
         },
         false, 0},
        {"bitmap with no era", [](FileBytes &f) { f.Byte(46, 0).Byte(255, 0x44); }, false, 0},
        {"number list runs out of bits",
         [](FileBytes &f) {
             // The count of 1000 asks far more of the seven 8-bit values than they hold.
             f.Data(1000, 0x08, Bytes({0, 1, 2, 3, 1, 4, 5}));
         },
         false, 0},
        {"trailing half record beyond the stated count",
         [](FileBytes &f) {
             // The count stays 3 while the data length grows to 21, so the extra bytes lie past
             // the stated drawings and are ignored.
             f.bytes.append("\x01\x02\x03", 3);
             f.Word(251, 21);
         },
         true, 3},
        {"drawing count 0", [](FileBytes &f) { f.Word(4, 0); }, true, 0},
    };
    // Whether the file opens or not, every accessor is called on what was loaded, and HighNumber
    // must stay between 0 and 99.
    for (const Case &c : cases) {
        FileBytes f = base();
        c.damage(f);
        tQvh q;
        EXPECT_EQ(q.OpenData(f.bytes), c.opens) << c.what;
        EXPECT_EQ(q.IsOpen(), c.opens) << c.what;
        EXPECT_EQ(q.DrawingCount(), c.drawings) << c.what;
        EXPECT_EQ(q.RangeEnd(), c.drawings) << c.what;
        if (!c.opens) {
            EXPECT_FALSE(q.LastError().isEmpty()) << c.what;
        }
        // Every accessor stays safe on what was loaded.
        tNumberCounts counts;
        q.CountNumbers(counts, 1, 65535);
        tSinceCounts since;
        q.DrawingsSince(since, q.DrawingCount());
        q.FindDrawing(Code(2020, 1, 2));
        EXPECT_GE(q.HighNumber(), 0);
        EXPECT_LE(q.HighNumber(), 99);
    }
}

TEST(QvhDamaged, NumbersAbove99AreRefusedAndHighsAbove99ReadAs99)
{
    FileBytes f;
    // The era's high of 200 and the bonus high of 127 are both above 99.
    f.Game(3, 1).Eras({{Code(2000, 1, 1), 200}}).Byte(106, 127).Word(8, Code(2020, 1, 1));
    f.Data(2, 0,
           FileBytes::Record(Code(2020, 1, 1), 0, {1, 150, 3, 255})
               + FileBytes::Record(Code(2020, 1, 2), 0, {4, 5, 6, 7}));
    tQvh q;
    // Any stored number above 99 refuses the file; the message names the drawing, its date and 99
    // as the game's high.
    EXPECT_FALSE(q.OpenData(f.bytes));
    EXPECT_EQ(q.LastError(),
              QStringLiteral("The history file is damaged: drawing 1 of 1 Jan 2020 has 150, above the game's 99."));
    f.Data(2, 0,
           FileBytes::Record(Code(2020, 1, 1), 0, {1, 99, 3, 98})
               + FileBytes::Record(Code(2020, 1, 2), 0, {4, 5, 6, 7}));
    // With every number at 99 or below the file opens, and both highs read as 99.
    ASSERT_TRUE(q.OpenData(f.bytes)) << q.LastError().toStdString();
    EXPECT_EQ(Numbers(q.Drawing(1)), (std::vector<int>{1, 99, 3, 98}));
    EXPECT_EQ(q.HighNumber(), 99);
    EXPECT_EQ(q.BonusHighAt(1), 99);
    tScoreboard sb;
    tQvh::ParseScoreboard(u"1,2;", sb);
    q.ApplyScoreboard(sb);
    // The ranking then covers 99 numbers, every one between 1 and 99.
    EXPECT_EQ(q.Ranking().Count, 99);
    for (int r = 0; r < 99; ++r) {
        EXPECT_GE(q.Ranking().Numbers[size_t(r)], 1);
        EXPECT_LE(q.Ranking().Numbers[size_t(r)], 99);
    }
}

// Every drawing is held to the game's rules on opening; the first fault is named.
TEST(QvhRules, DrawingsBreakingTheGamesRulesAreRefused)
{
    // A 5 of 69 game with a power ball of 26; before 2015 it was 5 of 59 with 35.
    const tDateCode era2 = Code(2015, 10, 7);
    // The default flags give a power game and flags 0 a bonus game, while the bonus count stays 1.
    // Era one runs 1 to 59 with a power pool of 35; era two, from 7 Oct 2015, runs 1 to 69 with
    // 26.
    auto game = [&](const QByteArray &records, int count, int flags = QvhFlag::PowerBall, int bonus = 1) {
        FileBytes f;
        f.Game(5, bonus, flags).Eras({{Code(1997, 1, 1), 59}, {era2, 69}}).Byte(106, 35).Byte(107, 26);
        f.Word(8, Code(2015, 1, 1)).Data(count, 0, records);
        return f.bytes;
    };
    using R = FileBytes;
    // ok1 lies in the earlier era with 59 and 35 at their tops; ok2 lies in the later era with 69
    // and 26 at theirs.
    const QByteArray ok1 = R::Record(Code(2015, 1, 3), 0, {1, 12, 33, 45, 59, 35});
    const QByteArray ok2 = R::Record(Code(2020, 11, 21), 0, {3, 29, 58, 60, 69, 26});
    const struct {
        const char *what;
        QByteArray bytes;
        const char *says; // nullptr: opens
    } cases[] = {
        {"sound", game(ok1 + ok2, 2), nullptr},
        {"power number equal to a main number", game(ok1 + R::Record(Code(2020, 11, 25), 0, {3, 29, 58, 60, 65, 3}), 2),
         nullptr},
        {"no number (0) in a bonus place", game(ok1 + R::Record(Code(2020, 11, 25), 0, {3, 29, 58, 60, 65, 0}), 2),
         nullptr},
        {"main number above the era's high", game(ok1 + R::Record(Code(2020, 11, 25), 0, {29, 73, 58, 60, 65, 1}), 2),
         "drawing 2 of 25 Nov 2020 has 73, above the game's 69."},
        {"60 in the earlier era of 59", game(R::Record(Code(2015, 1, 3), 0, {1, 12, 33, 45, 60, 1}) + ok2, 2),
         "drawing 1 of 3 Jan 2015 has 60, above the game's 59."},
        {"power number above its pool", game(ok1 + R::Record(Code(2020, 11, 25), 0, {3, 29, 58, 60, 65, 27}), 2),
         "drawing 2 of 25 Nov 2020 has 27, above the game's 26."},
        {"a main number twice", game(ok1 + R::Record(Code(2020, 11, 25), 0, {3, 29, 29, 60, 65, 1}), 2),
         "drawing 2 of 25 Nov 2020 has 29 twice."},
        {"dates out of order", game(ok2 + ok1, 2), "drawing 2 of 3 Jan 2015 comes before the drawing above it."},
        {"fewer drawings than the header states", game(ok1 + ok2, 3), "holds 2 of its 3 drawings"},
        // A bonus game draws its bonus numbers from the main pool: none may repeat a main number.
        {"bonus number repeating a main number",
         game(ok1 + R::Record(Code(2020, 11, 25), 0, {3, 29, 58, 60, 65, 3}), 2, 0),
         "drawing 2 of 25 Nov 2020 has 3 twice."},
        {"bonus number above the main range",
         game(ok1 + R::Record(Code(2020, 11, 25), 0, {3, 29, 58, 60, 65, 70}), 2, 0), "has 70, above the game's 69."},
        // A zero-based game stores number v as v + 1: 70 is the game's 69.
        {"zero-based top",
         game(ok1 + R::Record(Code(2020, 11, 25), 0, {1, 29, 58, 60, 70, 27}), 2,
              QvhFlag::PowerBall | QvhFlag::ZeroBased),
         nullptr},
        {"zero-based above the top",
         game(ok1 + R::Record(Code(2020, 11, 25), 0, {1, 29, 58, 60, 71, 1}), 2,
              QvhFlag::PowerBall | QvhFlag::ZeroBased),
         "has 70, above the game's 69."},
    };
    // A refused file must leave nothing loaded, and its message must contain the expected text,
    // which holds the drawing, the date and the value in the game's own numbering. In the
    // zero-based case, stored 71 is reported as 70.
    for (const auto &c : cases) {
        tQvh q;
        const bool opened = q.OpenData(c.bytes);
        if (!c.says) {
            EXPECT_TRUE(opened) << c.what << ": " << q.LastError().toStdString();
            continue;
        }
        EXPECT_FALSE(opened) << c.what;
        EXPECT_FALSE(q.IsOpen()) << c.what;
        EXPECT_EQ(q.DrawingCount(), 0) << c.what;
        EXPECT_TRUE(q.LastError().contains(QString::fromUtf8(c.says))) << c.what << ": " << q.LastError().toStdString();
    }
}

TEST(QvhOpen, FilesOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("fl6.qvh"));
    FileBytes f = RawGame({Code(2020, 1, 1), Code(2020, 1, 4)});
    // The data length at 251 stops reading before these bytes.
    f.bytes.append(QByteArray(232, '\x7F')); // trailing block, never read
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
    }
    tQvh q;
    ASSERT_TRUE(q.Open(path, true));
    EXPECT_EQ(q.FileName(), path);
    EXPECT_EQ(q.DrawingCount(), 2);
    EXPECT_FALSE(q.HasScoreboard());
    // DrawDateText gives month/day/year without leading zeros: 4 Jan 2020 is "1/4/2020".
    EXPECT_EQ(q.DrawDateText(2), QStringLiteral("1/4/2020"));

    const QString missing = dir.filePath(QStringLiteral("none.qvh"));
    // A failed tResult converts to false, and Open also clears the history opened before.
    const tResult<void> opened = q.Open(missing);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(q.IsOpen());
    EXPECT_EQ(q.DrawingCount(), 0);
    // A file that cannot be opened is told apart from a damaged one, with the text to show.
    EXPECT_EQ(opened.Error().Kind(), tErrorKind::CannotOpen);
    EXPECT_EQ(opened.ErrorText(), QStringLiteral("Unable to Open file %1 (No such file or directory).").arg(missing));
    EXPECT_EQ(q.LastError(), opened.ErrorText());
    QFile junk(dir.filePath(QStringLiteral("junk.qvh")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a history");
    junk.close();
    // A file that exists but lacks the magic bytes is reported as Damaged, not as CannotOpen.
    const tResult<void> damaged = q.Open(junk.fileName());
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.Error().Kind(), tErrorKind::Damaged);
    EXPECT_EQ(damaged.ErrorText(), QStringLiteral("Not a history file."));
}

TEST(QvhHelpers, HistoryStateCode)
{
    const std::pair<const char *, const char *> cases[] = {
        {"fl6", "fl"},
        {"cakeno", "ca"},
        {"/data/mt/FL6.QVH", "fl"},
        {"tx.lotto2.qvh", "tx"},
        {"nykeno5.qvh", "ny"},
        {"mm.qvh", "mm"},
        {"649", ""},
        {"", ""},
    };
    // The rows show the folder and the suffix dropped and the first two letters kept in lower
    // case; a name that starts with digits, or an empty one, gives an empty code.
    for (const auto &[name, code] : cases)
        EXPECT_EQ(HistoryStateCode(QString::fromLatin1(name)), QString::fromLatin1(code)) << name;
}

TEST(QvhHelpers, DefaultHistoryFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    // The marker's name length goes at 266 and its text from 267. Files shorter than 281 bytes are
    // left all zeros, and std::max keeps a negative size from reaching QByteArray.
    auto writeMarker = [&](const QByteArray &name, int size) {
        QByteArray bytes(std::max(size, 0), '\0');
        if (size >= 281) {
            bytes[266] = char(name.size());
            bytes.replace(267, name.size(), name);
        }
        QFile f(folder + QStringLiteral("mira.def"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // Without a marker file, or with an empty folder, there is no default.
    EXPECT_EQ(DefaultHistoryFile(folder), QString()); // no marker
    EXPECT_EQ(DefaultHistoryFile(QString()), QString());
    writeMarker("fl6", 281);
    EXPECT_EQ(DefaultHistoryFile(folder), folder + QStringLiteral("fl6.qvh"));
    // The folder can be given with or without its trailing '/'.
    EXPECT_EQ(DefaultHistoryFile(dir.path()), folder + QStringLiteral("fl6.qvh"));
    {
        QFile f(folder + QStringLiteral("FL6.QVH"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(DefaultHistoryFile(folder), folder + QStringLiteral("FL6.QVH")); // the case on disk
    // A marker of 280 bytes gives no default, while 281 bytes gives one.
    writeMarker("fl6", 280);
    EXPECT_EQ(DefaultHistoryFile(folder), QString());
    writeMarker("", 300);
    EXPECT_EQ(DefaultHistoryFile(folder), QString());
    // Names that climb out of the folder, such as ".." or a path through "..", give no default.
    writeMarker("../../etc/x", 281);
    EXPECT_EQ(DefaultHistoryFile(folder), QString());
    writeMarker("..", 281);
    EXPECT_EQ(DefaultHistoryFile(folder), QString());
}

namespace {

// The game's rules read through the public accessors, independent of the reader's own check.
QString RuleFault(const tQvh &q)
{
    // zero is 1 in a zero-based game, so stored values are shifted back by it before being checked
    // against a high, and repeats are then allowed.
    const int zero = q.ZeroBased();
    tDateCode latest = 0;
    for (int i = 1; i <= q.DrawingCount(); ++i) {
        const tDrawingRef d = q.Drawing(i);
        // Code 0 takes the base date, so it is left out of the order check.
        if (d.DateCode() != 0 && d.DateCode() < latest)
            return QStringLiteral("drawing %1 out of order").arg(i);
        latest = std::max(latest, d.DateCode());
        std::set<int> main, power;
        for (int p = 1; p <= q.DrawSize() + q.BonusCount(); ++p) {
            const int v = d.Number(p);
            if (v == 0)
                continue;
            // Power places are checked against their own pool's high and their own set; bonus
            // places in a bonus game share the main set and the main high, so a bonus number may
            // not repeat a main number.
            const bool isPower = p > q.DrawSize() && q.IsPowerGame();
            const int top = isPower ? q.BonusHighAt(i) : q.HighNumberAt(i);
            // Stored 70 in a zero-based game is checked as 69. The insert fails on a repeat, and
            // repeats count as faults only when the game is not zero-based.
            if (v - zero > top || (!(isPower ? power : main).insert(v).second && !zero))
                return QStringLiteral("drawing %1 breaks the rules at place %2").arg(i).arg(p);
        }
    }
    return QString();
}

} // namespace

// The real histories keep every rule, in every packing; and of single-byte changes of one (before,
// 499 of 500 were accepted, 179 of them impossible), whatever opens still keeps them.
TEST(QvhRules, RealHistoriesKeepTheRulesAndChangedOnesAreRefused)
{
    // Each bundled history must open, hold more than 1000 drawings and pass RuleFault.
    for (const char *game : {"pb5", "mm5", "can649"}) {
        const QByteArray bytes = BundledHistoryBytes(QLatin1String(game));
        ASSERT_FALSE(bytes.isEmpty()) << game;
        tQvh q;
        ASSERT_TRUE(q.OpenData(bytes)) << game << ": " << q.LastError().toStdString();
        EXPECT_GT(q.DrawingCount(), 1000) << game;
        EXPECT_EQ(RuleFault(q), QString()) << game;
    }
    const QByteArray pb5 = BundledHistoryBytes(QStringLiteral("pb5"));
    // A fixed seed makes the same 500 changes on every run, so a failure can be repeated.
    std::mt19937 rng(2408);
    int accepted = 0;
    for (int n = 0; n < 500; ++n) {
        QByteArray bytes = pb5;
        // The offset is drawn only from past the header, so each change hits the data.
        const int at = kQvhHeaderSize + int(rng() % uint32_t(pb5.size() - kQvhHeaderSize));
        // The XOR value lies between 1 and 255, so the byte always changes.
        bytes[at] = char(uint8_t(bytes[at]) ^ uint8_t(1 + rng() % 255));
        tQvh q;
        if (!q.OpenData(bytes))
            continue;
        ++accepted;
        // Whatever still opens after a change must keep every rule RuleFault checks.
        ASSERT_EQ(RuleFault(q), QString()) << "byte " << at;
    }
    // At least one of the 500 changed files must be refused.
    EXPECT_LT(accepted, 500) << "changes that break a rule are refused";
}
