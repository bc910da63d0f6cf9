/*
 * Tests tFilteredWheel, a wheel of combinations that is either full or cut down to a list of kept
 * ranks. The first tests check combination order through every way of reaching a combination:
 * CombinationAt by index, GetCombination while stepping, and SeekCombination. Later tests check
 * filter records, counts, names and saved-state text. The BinaryWheel tests pin down the binary
 * form written by WriteToStream byte by byte, check that ReadFromStream restores it, and check
 * that damaged input leaves the target wheel untouched.
 */
#include "core/filteredwheel.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QDate>
#include <gtest/gtest.h>
#include <cstring>
#include <stdexcept>

namespace {

// A definition whose numbers are first, first + step, … so that positions and numbers differ.
tWheelDef MakeDef(int pick, int n, int power, int first = 3, int step = 2)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = n;
    def.PowerCount = power;
    def.RangeTop = 99;
    // Numbers[0] holds the length of the list, and entries 1..n hold the numbers, so the defaults
    // give 3, 5, 7, … and a position never equals its number.
    def.Numbers[0] = static_cast<uint8_t>(n);
    for (int j = 1; j <= n; ++j)
        def.Numbers[j] = static_cast<uint8_t>(first + (j - 1) * step);
    return def;
}

// Only the first k entries of a tPositions belong to the combination; the rest are ignored by the
// comparisons.
std::vector<int> Combo(const tPositions &p, int k)
{
    return std::vector<int>(p.begin(), p.begin() + k);
}

// Every field gets its own value, and Kind, Word2, Set, Counter1 and Value2 vary with seed, so a
// swapped or shifted field shows up in the layout and round-trip tests. For seed 5: Kind 5, Word2
// 0x1005, Counter1 1005, Value2 -5.
tFilterRecord SampleRecord(int seed)
{
    tFilterRecord r;
    r.Kind = static_cast<int8_t>(seed);
    r.Byte1 = 0xA1;
    r.Byte2 = 0xB2;
    r.Word1 = 0xC3D4;
    r.Word2 = static_cast<uint16_t>(0x1000 + seed);
    r.Byte3 = 0xE5;
    for (int j = 0; j < 13; ++j)
        r.Set[j] = static_cast<uint8_t>(seed * 13 + j);
    r.Counter1 = 1000 + seed;
    r.Counter2 = -7;
    r.Value1 = 0x12345678;
    r.Value2 = -seed;
    return r;
}

tFilteredWheel FilteredSample()
{
    // 6 picked from 12 numbers with no power numbers gives C(12,6) = 924 combinations in the full
    // wheel.
    tFilteredWheel w(MakeDef(6, 12, 0));
    w.SetFilterRecords({SampleRecord(1), SampleRecord(2)});
    w.SetKeptRanks({1, 17, 500, 924}); // in wheel order, as every reader requires
    return w;
}

QByteArray Bytes(const tFilteredWheel &w, double time = 45000.25)
{
    // The wheel is written at a fixed time by default, so two writes of the same wheel can be
    // compared byte for byte.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(w.WriteToStream(buffer, time));
    return buffer.data();
}

bool ReadInto(tFilteredWheel &w, const QByteArray &bytes)
{
    // QBuffer needs a non-const QByteArray to wrap, so the bytes are copied before reading.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return w.ReadFromStream(buffer);
}

} // namespace

TEST(FilteredWheel, PowerNumbersStandInEveryCombination)
{
    tFilteredWheel w(MakeDef(6, 10, 2));
    // Numbers 1 and 2 are power numbers held in every combination, so only 4 of the remaining 8
    // vary: C(8,4) = 70.
    ASSERT_EQ(w.CombinationCount(), 70);
    const auto &num = w.Numbers();
    tPositions out{};
    w.CombinationAt(1, out);
    EXPECT_EQ(Combo(out, 6), (std::vector<int>{num[1], num[2], num[3], num[4], num[5], num[6]}));
    w.CombinationAt(70, out);
    EXPECT_EQ(Combo(out, 6), (std::vector<int>{num[1], num[2], num[7], num[8], num[9], num[10]}));
    for (int i = 1; i <= 70; ++i) {
        w.GetCombination(out, i);
        EXPECT_EQ(out[0], num[1]);
        EXPECT_EQ(out[1], num[2]);
    }
}

// Stepping, seeking and unranking must agree on every combination of full and filtered wheels.
TEST(FilteredWheel, SequentialSeekAndRandomAccessAgree)
{
    // A small wheel, power wheels, the largest pick of 10 and a filtered wheel cover the distinct
    // stepping paths.
    std::vector<tFilteredWheel> wheels{tFilteredWheel(MakeDef(3, 4, 0)), tFilteredWheel(MakeDef(6, 10, 2)),
                                       tFilteredWheel(MakeDef(10, 15, 0)), tFilteredWheel(MakeDef(5, 9, 4)),
                                       FilteredSample()};
    for (auto &w : wheels) {
        SCOPED_TRACE(w.Description().toStdString());
        const int k = w.Pick();
        // Unranking runs on a copy, so CombinationAt cannot disturb the stepping state of w.
        tFilteredWheel random = w;
        // An empty vector compares less than any combination, so the first order check always
        // passes.
        std::vector<int> previous;
        for (int64_t i = 1; i <= w.CombinationCount(); ++i) {
            tPositions seq{}, at{};
            w.GetCombination(seq, i);
            random.CombinationAt(i, at);
            ASSERT_EQ(Combo(seq, k), Combo(at, k)) << "combination " << i;
            if (!w.IsFiltered()) {
                // Full wheels must come out in strictly ascending lexicographic order of numbers;
                // kept ranks carry no such promise.
                EXPECT_LT(previous, Combo(seq, k)) << "order at " << i;
            }
            previous = Combo(seq, k);
        }
        if (w.IsFiltered())
            continue;
        // After the full pass, each seek must put stepping back at an arbitrary index: the second,
        // the middle and the last.
        for (int64_t i : {int64_t{2}, w.CombinationCount() / 2, w.CombinationCount()}) {
            tPositions seq{}, at{};
            w.SeekCombination(i);
            w.GetCombination(seq, i);
            random.CombinationAt(i, at);
            EXPECT_EQ(Combo(seq, k), Combo(at, k)) << "seek to " << i;
        }
    }
}

TEST(FilteredWheel, KeptRanksSelectCombinationsAndOutOfRangeIndexes)
{
    tFilteredWheel w = FilteredSample();
    EXPECT_EQ(w.CombinationCount(), 4);
    EXPECT_EQ(w.FullCount(), 924);
    tPositions out{};
    w.CombinationAt(1, out); // rank 1: the first six numbers
    // Rank 1 is the first six of the twelve numbers 3..25.
    EXPECT_EQ(Combo(out, 6), (std::vector<int>{3, 5, 7, 9, 11, 13}));
    w.CombinationAt(4, out); // rank 924: the last six
    EXPECT_EQ(Combo(out, 6), (std::vector<int>{15, 17, 19, 21, 23, 25}));

    // Filling with 9 first shows that an index outside the kept list zeroes the whole output.
    out.fill(9);
    w.CombinationAt(5, out);
    EXPECT_EQ(out, tPositions{});
    out.fill(9);
    w.CombinationAt(0, out);
    EXPECT_EQ(out, tPositions{});

    tFilteredWheel full(MakeDef(6, 10, 0));
    // A full wheel of 6 from 10 has 210 combinations, so 211 and 0 throw instead of zeroing.
    EXPECT_THROW(full.CombinationAt(211, out), std::out_of_range);
    EXPECT_THROW(full.CombinationAt(0, out), std::out_of_range);
}

TEST(FilteredWheel, ClearFilterKeepsRecordsButZeroesCounters)
{
    tFilteredWheel w = FilteredSample();
    w.ClearFilter();
    // Clearing the filter keeps the wheel marked filtered but makes all 924 combinations count
    // again.
    EXPECT_TRUE(w.IsFiltered());
    EXPECT_EQ(w.FilterRecordCount(), 2);
    EXPECT_EQ(w.CombinationCount(), 924);
    for (const auto &r : w.FilterRecords()) {
        EXPECT_EQ(r.Counter1, 0);
        EXPECT_EQ(r.Counter2, 0);
        // Only the two counters are reset; other record data such as Value1 survives.
        EXPECT_EQ(r.Value1, 0x12345678);
    }
}

TEST(FilteredWheel, CopiesPointRecordsAtThemselves)
{
    tFilteredWheel a = FilteredSample();
    tFilteredWheel b = a;
    tFilteredWheel c(MakeDef(3, 4, 0));
    c = a;
    // Each record's Wheel must point at the wheel that holds it, including after copy construction
    // and assignment.
    for (const auto &r : a.FilterRecords())
        EXPECT_EQ(r.Wheel, &a);
    for (const auto &r : b.FilterRecords())
        EXPECT_EQ(r.Wheel, &b);
    for (const auto &r : c.FilterRecords())
        EXPECT_EQ(r.Wheel, &c);
}

TEST(FilteredWheel, TextsAndNames)
{
    struct Case {
        tFilteredWheel wheel;
        const char *fileName;
        const char *description;
    } cases[] = {
        {tFilteredWheel(MakeDef(6, 10, 0)), "6100-210.bsw", "Full Wheel 66010 in 210 combinations"},
        {tFilteredWheel(MakeDef(6, 49, 0, 1, 1)), "6490-13983816.bsw",
         "Full Wheel 66049 in 14.0 Million (13,983,816) combinations"},
        {tFilteredWheel(MakeDef(6, 10, 2)), "6102-70.bsw", "Full Wheel 66010-2 in 70 combinations"},
        {FilteredSample(), "6120-4F.bsw", "Filtered Wheel 66012 in 4 combinations"},
    };
    for (const auto &c : cases) {
        // File names are built from pick, number count, power count and combination count, with F
        // marking a filtered wheel.
        EXPECT_EQ(c.wheel.BinaryFileName(), QString::fromUtf8(c.fileName));
        EXPECT_EQ(c.wheel.Description(), QString::fromUtf8(c.description));
    }
    tFilteredWheel many(MakeDef(6, 12, 0));
    // 1234 kept ranks make the description show a thousands separator; only the count of ranks
    // matters here.
    many.SetKeptRanks(tCardinalArray(1234, 1));
    EXPECT_EQ(many.Description(), QStringLiteral("Filtered Wheel 66012 in 1,234 combinations"));
}

TEST(FilteredWheel, SavedIdentityAndSavedText)
{
    tFilteredWheel w(MakeDef(6, 10, 0));
    EXPECT_EQ(w.SavedText(), QStringLiteral("Not Saved"));
    EXPECT_FALSE(w.IsSaved());
    // Saved times are day numbers counted from 1899-12-30, with the fraction as the time of day.
    w.SetSavedTime(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 7)) + 0.75);
    w.SetSavedId(4);
    w.SetReference(QStringLiteral("office pool"));
    EXPECT_TRUE(w.IsSaved());
    EXPECT_EQ(w.SavedText(), QStringLiteral("Saved: 3/7/2024 Ref: office pool"));
    // A saved id of 0 marks the wheel as not saved and also drops its reference.
    w.SetSavedId(0);
    EXPECT_TRUE(w.Reference().isEmpty());
    EXPECT_EQ(w.SavedText(), QStringLiteral("Saved: 3/7/2024"));
}

TEST(FilteredWheel, TopNumberTakesLargerPowerNumber)
{
    tWheelDef def = MakeDef(6, 10, 2);
    // The numbers run 3..21 in steps of 2, so the top is 21; raising power number 2 to 45 makes it
    // the top.
    EXPECT_EQ(tFilteredWheel(def).TopNumber(), 21);
    def.Numbers[2] = 45;
    EXPECT_EQ(tFilteredWheel(def).TopNumber(), 45);
}

TEST(FilteredWheel, StoredSizeBoundsTheBinaryForm)
{
    tFilteredWheel w = FilteredSample();
    // The stored size is 98 + 12 + 24 + 16 = 150 for this wheel, more than its written form.
    EXPECT_EQ(w.StoredSize(), 49 * 2 + 12 + 24 + 4 * 4);
    EXPECT_GE(w.StoredSize(), Bytes(w).size() - 1); // the count byte is the only byte not counted
}

TEST(BinaryWheel, LayoutByteForByte)
{
    // Pick 3 from 4 numbers with one power number, one record and kept ranks 2 and 3.
    tFilteredWheel w(MakeDef(3, 4, 1, 7, 1)); // numbers 7 8 9 10
    w.SetFilterRecords({SampleRecord(5)});
    w.SetKeptRanks({2, 3});
    const QByteArray b = Bytes(w, 1.5);
    // A 24-byte header, the 4 numbers, one 37-byte record and 2 ranks of 4 bytes each.
    ASSERT_EQ(b.size(), 24 + 4 + 37 + 8);
    // Magic and version, then the time 1.5 as a little-endian double, pick 3, number count 4,
    // power count 1, range top 99, one record, 2 ranks as a 32-bit count, and the list count
    // followed by numbers 7..10.
    const QByteArray head = QByteArray::fromHex("26594131"
                                                "0201"
                                                "000000000000f83f"
                                                "03"
                                                "04"
                                                "01"
                                                "63"
                                                "01"
                                                "02000000"
                                                "04"
                                                "0708090a");
    EXPECT_EQ(b.left(28).toHex(), head.toHex());
    // Kind, Byte1, Byte2, then Word1 and Word2 little-endian, Byte3, the 13 Set bytes, and the
    // four 32-bit fields: 1005, -7, Value1 and -5.
    const QByteArray record = QByteArray::fromHex("05a1b2d4c30510e5") + b.mid(36, 13)
                              + QByteArray::fromHex("ed030000"
                                                    "f9ffffff"
                                                    "78563412"
                                                    "fbffffff");
    EXPECT_EQ(b.mid(28, 37).toHex(), record.toHex());
    for (int j = 0; j < 13; ++j)
        EXPECT_EQ(static_cast<uint8_t>(b[36 + j]), 5 * 13 + j);
    // Ranks 2 and 3 as little-endian 32-bit values.
    EXPECT_EQ(b.right(8).toHex(), QByteArray("0200000003000000"));
}

TEST(BinaryWheel, WriteThenReadRestoresEverything)
{
    tFilteredWheel original = FilteredSample();
    original.SetReference(QStringLiteral("kept"));
    original.SetSavedId(3);
    // The target starts as a different wheel with its own reference, so the read has to replace
    // everything.
    tFilteredWheel back(MakeDef(3, 4, 0));
    back.SetReference(QStringLiteral("old"));
    ASSERT_TRUE(ReadInto(back, Bytes(original, 46000.5)));
    tWheelDef expected = original.Def();
    std::fill(expected.Numbers.begin() + 13, expected.Numbers.end(), 127); // unread places
    EXPECT_EQ(back.Def(), expected);
    EXPECT_EQ(back.KeptRanks(), original.KeptRanks());
    ASSERT_EQ(back.FilterRecordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(back.FilterRecords()[r].SameData(original.FilterRecords()[r]));
        EXPECT_EQ(back.FilterRecords()[r].Wheel, &back);
    }
    EXPECT_EQ(back.SavedTime(), 46000.5);
    // A reference is not part of the binary form, so reading clears it.
    EXPECT_TRUE(back.Reference().isEmpty());
    EXPECT_EQ(back.FullCount(), 924);
    // Writing the read wheel again must reproduce the original bytes exactly.
    EXPECT_EQ(Bytes(back, 46000.5), Bytes(original, 46000.5));

    // The current time is written when none is given.
    const double before = tFilteredWheel::NowDayNumber();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(original.WriteToStream(buffer));
    ASSERT_TRUE(ReadInto(back, buffer.data()));
    EXPECT_GE(back.SavedTime(), before);
    EXPECT_LE(back.SavedTime(), tFilteredWheel::NowDayNumber());
}

TEST(BinaryWheel, WritingCountsThatDoNotFitFailsBeforeWriting)
{
    std::vector<tFilteredWheel> bad;
    tWheelDef def = MakeDef(6, 10, 0);
    // A range top of 256 does not fit in its byte.
    def.RangeTop = 256;
    bad.emplace_back(def);
    def = MakeDef(6, 10, 0);
    def.PowerCount = -1;
    bad.emplace_back(def);
    bad.push_back(FilteredSample());
    auto records = bad.back().FilterRecords();
    // A negative record kind cannot be written.
    records[1].Kind = -1;
    bad.back().SetFilterRecords(records);
    bad.push_back(FilteredSample());
    // 256 records overflow the one-byte record count.
    bad.back().SetFilterRecords(std::vector<tFilterRecord>(256));
    for (const auto &w : bad) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_THROW(w.WriteToStream(buffer, 1), std::out_of_range);
        // The check runs before any byte goes out, so a failed write leaves the device empty.
        EXPECT_EQ(buffer.size(), 0);
    }
}

// Every damaged form is refused and leaves the wheel as it was.
TEST(BinaryWheel, DamagedFormsAreRefusedAndLeaveTheWheelUnchanged)
{
    // Offsets follow the header layout: pick at 14, number count at 15, power count at 16, rank
    // count at 19, list length at 23, first record at 36.
    const QByteArray good = Bytes(FilteredSample());
    auto patched = [&](int offset, const QByteArray &bytes) { return Patched(good, offset, bytes); };
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"wrong magic", patched(0, QByteArray::fromHex("27594131"))},
        {"version 0", patched(4, QByteArray::fromHex("0000"))},
        {"header cut short", good.left(20)},
        {"numbers cut short", good.left(30)},
        {"records cut short", good.left(24 + 12 + 37 + 10)},
        {"ranks cut short", good.left(good.size() - 1)},
        {"rank count 2^31 - 1 in a small file", patched(19, QByteArray::fromHex("ffffff7f")).left(40)},
        {"negative rank count", patched(19, QByteArray::fromHex("00000080"))},
        {"number list longer than the list", patched(23, QByteArray::fromHex("ff"))},
        {"pick size 0", patched(14, QByteArray::fromHex("00"))},
        {"pick size beyond 10", patched(14, QByteArray::fromHex("0b"))},
        {"more numbers than 99", patched(15, QByteArray::fromHex("64"))},
        {"power count not below pick", patched(16, QByteArray::fromHex("06"))},
        {"negative filter record kind", patched(24 + 12, QByteArray::fromHex("ff"))},
        {"rank 0", patched(good.size() - 4, QByteArray::fromHex("00000000"))},
        {"rank beyond the full wheel", patched(good.size() - 4, QByteArray::fromHex("9d030000"))},
    };
    for (const auto &c : cases) {
        // The target differs from the sample, so any partial read would change its bytes.
        tFilteredWheel w(MakeDef(5, 9, 1));
        w.SetReference(QStringLiteral("mine"));
        const QByteArray before = Bytes(w);
        EXPECT_FALSE(ReadInto(w, c.bytes)) << c.what;
        EXPECT_EQ(Bytes(w), before) << c.what;
        EXPECT_EQ(w.Reference(), QStringLiteral("mine")) << c.what;
    }
}

TEST(BinaryWheel, OtherVersionsReadWithTheSameLayout)
{
    QByteArray b = Bytes(FilteredSample());
    // Only version 0 is refused; any other version is read with the same layout.
    b[4] = 7;
    b[5] = 0;
    tFilteredWheel w(MakeDef(3, 4, 0));
    EXPECT_TRUE(ReadInto(w, b));
    EXPECT_EQ(w.CombinationCount(), 4);
}
