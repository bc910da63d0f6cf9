// The rules every wheel keeps, and every reader that holds a wheel to them: the binary wheel
// file and the saved-wheels store.
#include "core/abbrevwheel.h"
#include "core/filteredwheel.h"
#include "core/savedwheels.h"
#include "core/storejournal.h"
#include "core/wheelrules.h"

#include "support/fixtures.h"
#include "support/wheel_fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <set>

namespace {

bool Read(tFilteredWheel &w, QByteArray bytes, QString *fault = nullptr)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return w.ReadFromStream(buffer, fault);
}

// An abbreviated wheel as the search makes it: 3 if 4 over 7 numbers, pick 5 (ranks ascending).
tFilteredWheel Abbreviated()
{
    tAbbrevRequest request;
    request.Numbers = {3, 7, 11, 15, 19, 23, 27};
    request.Pick = 5;
    request.T = 3;
    request.M = 4;
    request.BudgetSeconds = 5;
    const tAbbrevResult result = MakeAbbreviatedWheel(request);
    EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    return AbbreviatedWheel(request, result);
}

} // namespace

TEST(WheelRules, EachRuleNamesWhatIsWrong)
{
    const tFilterRecord guarantee = GuaranteeRecord(tGuarantee{3, 4, true, 3});
    tFilterRecord badGuarantee = guarantee;
    badGuarantee.Byte1 = 5; // 5 if 4
    tFilterRecord negative;
    negative.Kind = -1;
    struct Case {
        const char *what;
        tWheelDef def;
        tCardinalArray ranks;
        std::vector<tFilterRecord> records;
        const char *says; // nullptr: the wheel keeps every rule
    } cases[] = {
        {"full wheel", WheelOf(6, {1, 5, 12, 33, 40, 41, 44}), {}, {}, nullptr},
        {"power numbers above the others", WheelOf(5, {60, 61, 1, 2, 3, 4}, 2), {}, {}, nullptr},
        {"zero-based game's 0", WheelOf(3, {0, 1, 2, 9}), {}, {}, nullptr},
        {"kept ranks", WheelOf(6, {1, 2, 3, 4, 5, 6, 7}), {1, 3, 7}, {}, nullptr},
        {"abbreviated", WheelOf(5, {3, 7, 11, 15, 19, 23, 27}), {1, 2}, {guarantee}, nullptr},
        {"pick 2", WheelOf(2, {1, 2, 3}), {}, {}, "pick 2 is outside 3"},
        {"pick 11", WheelOf(11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), {}, {}, "pick 11 is outside 3"},
        {"power count pick - 1", WheelOf(6, {1, 2, 3, 4, 5, 6, 7}, 5), {}, {}, "5 power numbers"},
        {"as many numbers as the pick",
         WheelOf(6, {1, 2, 3, 4, 5, 6}),
         {},
         {},
         "6 numbers, where a pick-6 wheel takes 7"},
        {"list count short",
         [] {
             auto d = WheelOf(6, {1, 2, 3, 4, 5, 6, 7});
             d.Numbers[0] = 6;
             return d;
         }(),
         {},
         {},
         "list holds 6 numbers where the wheel has 7"},
        {"number 100", WheelOf(6, {1, 2, 3, 4, 5, 6, 100}), {}, {}, "number 100 is outside 0 … 99"},
        {"padding 127", WheelOf(6, {1, 2, 3, 4, 5, 6, 127}), {}, {}, "number 127 is outside"},
        {"eight 5s", WheelOf(6, {5, 5, 5, 5, 5, 5, 5, 5}), {}, {}, "number 5 appears twice"},
        {"power number among the others", WheelOf(5, {9, 1, 2, 9, 10, 11}, 1), {}, {}, "number 9 appears twice"},
        {"descending", WheelOf(6, {1, 2, 3, 4, 6, 5, 7}), {}, {}, "number 5 follows 6"},
        {"power numbers descending", WheelOf(5, {8, 7, 1, 2, 3, 4}, 2), {}, {}, "number 7 follows 8"},
        {"rank 0", WheelOf(6, {1, 2, 3, 4, 5, 6, 7}), {0, 3}, {}, "ticket 1 has rank 0"},
        {"rank beyond the wheel",
         WheelOf(6, {1, 2, 3, 4, 5, 6, 7}),
         {1, 8},
         {},
         "ticket 2 has rank 8, outside the wheel's 1 … 7"},
        // C(7, 6) = 7 ranks, but only the first C(6, 5) = 6 hold the power number.
        {"ticket without the power number",
         WheelOf(6, {1, 2, 3, 4, 5, 6, 7}, 1),
         {7},
         {},
         "rank 7, outside the wheel's 1 … 6"},
        {"ranks descending", WheelOf(6, {1, 2, 3, 4, 5, 6, 7}), {3, 2}, {}, "ticket 2 has rank 2 after 3"},
        {"rank twice", WheelOf(6, {1, 2, 3, 4, 5, 6, 7}), {3, 3}, {}, "ticket 2 has rank 3 after 3"},
        {"negative record kind", WheelOf(6, {1, 2, 3, 4, 5, 6, 7}), {}, {negative}, "filter record 1 has the kind -1"},
        {"guarantee without tickets",
         WheelOf(5, {3, 7, 11, 15, 19, 23, 27}),
         {},
         {guarantee},
         "guarantee but no tickets"},
        {"guarantee 5 if 4",
         WheelOf(5, {3, 7, 11, 15, 19, 23, 27}),
         {1},
         {badGuarantee},
         "guarantee 5 if 4 does not fit"},
    };
    for (const Case &c : cases) {
        const QString why = CheckWheelRules(c.def, c.ranks, c.records);
        if (!c.says)
            EXPECT_TRUE(why.isEmpty()) << c.what << ": " << why.toStdString();
        else
            EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << c.what << ": \"" << why.toStdString() << "\"";
    }
}

// The crafted file of the finding: eight 5s were read and checked as 28 tickets 5-5-5-5-5-5.
TEST(WheelRules, WheelFileBreakingARuleIsRefusedWithTheReason)
{
    QByteArray bytes = WheelFileBytes(tFilteredWheel(WheelOf(6, {1, 2, 3, 4, 5, 6, 7, 8})));
    bytes.replace(24, 8, QByteArray(8, '\x05'));
    tFilteredWheel w(WheelOf(6, {1, 2, 3, 4, 5, 6, 7}));
    const tWheelDef before = w.Def();
    QString fault;
    EXPECT_FALSE(Read(w, bytes, &fault));
    EXPECT_EQ(fault, QStringLiteral("number 5 appears twice"));
    EXPECT_EQ(w.Def(), before);

    // A changed header byte gave a silently different wheel: pick 9 over numbers padded with 127.
    QByteArray picked = WheelFileBytes(tFilteredWheel(WheelOf(6, {1, 2, 3, 4, 5, 6, 7, 8})));
    picked[15] = 12; // 12 numbers where the list holds 8
    EXPECT_FALSE(Read(w, picked, &fault));
    EXPECT_EQ(fault, QStringLiteral("its list holds 8 numbers where the wheel has 12"));
}

// Every single-byte change of real wheel files: whatever the reader accepts keeps every rule
// (before, 16 of 500 random flips of a wheel file were accepted with impossible numbers).
TEST(WheelRules, EveryAcceptedByteChangeKeepsTheRules)
{
    tFilteredWheel filtered(WheelOf(6, {2, 9, 14, 21, 30, 33, 41, 47, 52}, 1));
    filtered.SetKeptRanks({1, 5, 9, 40, 56});
    tFilterRecord record;
    record.Kind = 3;
    filtered.SetFilterRecords({record});
    int accepted = 0, refused = 0;
    for (const tFilteredWheel &wheel :
         {tFilteredWheel(WheelOf(6, {1, 5, 12, 33, 40, 41, 44, 50})), filtered, Abbreviated()}) {
        const QByteArray good = WheelFileBytes(wheel);
        for (int at = 0; at < good.size(); ++at)
            for (int value : {0x00, 0x01, 0x05, 0x7f, 0x80, 0xff, good[at] ^ 0x01, good[at] ^ 0x10}) {
                QByteArray bytes = good;
                bytes[at] = char(value);
                tFilteredWheel w(WheelOf(3, {1, 2, 3, 4}));
                if (!Read(w, bytes)) {
                    ++refused;
                    continue;
                }
                ++accepted;
                ASSERT_EQ(CheckWheelRules(w), QString()) << "byte " << at << " = " << value;
            }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

class StoreRules : public ::testing::Test
{
protected:
    void SetUp() override { path = dir.filePath(QStringLiteral("dodoruvo.sw")); }

    // The store's bytes after adding the wheels, the store closed.
    QByteArray StoreWith(std::vector<tFilteredWheel> wheels)
    {
        {
            tSavedWheels store(path);
            for (tFilteredWheel &w : wheels)
                EXPECT_TRUE(store.Add(w));
        }
        return FileBytes(path);
    }
    void Write(const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir dir;
    QString path;
};

TEST_F(StoreRules, AWheelBreakingARuleIsNeverStored)
{
    tSavedWheels store(path);
    tFilteredWheel bad(WheelOf(6, {5, 5, 5, 5, 5, 5, 5, 5}));
    const QByteArray before = FileBytes(path);
    const tResult<void> added = store.Add(bad);
    EXPECT_FALSE(added);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(bad.IsSaved());
    EXPECT_EQ(FileBytes(path), before);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.Error().Kind(), tErrorKind::Refused);
    EXPECT_EQ(added.ErrorText(), QStringLiteral("The wheel was not saved: number 5 appears twice."));
    EXPECT_TRUE(store.TakeNotices().empty());
}

// Entry data changed on disk: with a check value the change is caught whatever it is; in a store
// written before check values (the field 0), the rules and the index entry still catch it.
TEST_F(StoreRules, ChangedWheelDataIsRefusedNamingTheEntry)
{
    const tFilteredWheel first(WheelOf(6, {1, 2, 3, 4, 5, 6, 7, 8}));
    const tFilteredWheel second(WheelOf(5, {10, 20, 30, 40, 50, 60}, 1));
    const QByteArray good = StoreWith({first, second});
    const int32_t indexOffset = [&] {
        int32_t v;
        std::memcpy(&v, good.constData() + 8, 4);
        return v;
    }();
    const int entry1 = indexOffset + tSavedWheels::kEntrySize;
    int32_t data1 = 0;
    std::memcpy(&data1, good.constData() + entry1 + 76, 4);
    uint32_t check = 0;
    std::memcpy(&check, good.constData() + entry1 + 72, 4);
    EXPECT_NE(check, 0u) << "each entry keeps a check value in its once unused field";

    struct Case {
        const char *what;
        int offset; // within the second wheel's data
        char value;
        bool withoutCheck;
        const char *says;
    } cases[] = {
        {"a number changed, check value kept", 24 + 3, 31, false, "does not match its check value"},
        {"a number made a duplicate, no check value", 24 + 3, 20, true, "number 20 appears twice"},
        {"pick changed, no check value", 14, 4, true, "does not describe its wheel"},
        {"number count changed, no check value", 15, 9, true, "its list holds 6 numbers where the wheel has 9"},
        {"a number changed within the rules, no check value", 24 + 3, 31, true, nullptr},
    };
    for (const Case &c : cases) {
        QByteArray bytes = good;
        bytes[data1 + c.offset] = c.value;
        if (c.withoutCheck)
            std::memset(bytes.data() + entry1 + 72, 0, 4);
        Write(bytes);
        tSavedWheels store(path);
        ASSERT_EQ(store.Count(), 2) << c.what;
        tFilteredWheel w(store.EntryDef(1));
        tFilteredWheel firstBack(store.EntryDef(0));
        EXPECT_TRUE(store.Load(firstBack, 0)) << c.what;
        const tResult<void> loaded = store.Load(w, 1);
        const QString fault = loaded.ErrorText();
        if (!c.says) {
            EXPECT_TRUE(loaded) << c.what << ": " << fault.toStdString();
            continue;
        }
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_TRUE(fault.contains(QString::fromUtf8(c.says))) << c.what << ": " << fault.toStdString();
        EXPECT_FALSE(w.IsSaved()) << c.what;
    }
}

TEST_F(StoreRules, ReferencesKeepAnyText)
{
    const QString japanese = QStringLiteral("日本 €");
    const QString latin = QStringLiteral("Müller's wheel");
    const QString longCjk = QString(30, QChar(0x65E5)); // 30 characters, 90 bytes of UTF-8
    const QString emoji = QStringLiteral("a") + QString::fromUcs4(U"\U0001F340") + QStringLiteral("b");
    {
        tSavedWheels store(path);
        for (const QString &text : {japanese, latin, longCjk, emoji}) {
            tFilteredWheel w(WheelOf(6, {1, 2, 3, 4, 5, 6, 7}));
            w.SetReference(text);
            ASSERT_TRUE(store.Add(w));
        }
    }
    tSavedWheels store(path);
    EXPECT_EQ(store.EntryReference(0), japanese);
    EXPECT_EQ(store.EntryReference(1), latin);
    EXPECT_EQ(store.EntryReference(2), QString(16, QChar(0x65E5))) << "whole characters within 50 bytes";
    EXPECT_EQ(store.EntryReference(3), emoji);
    // Latin-1 text is stored as stores always held it, so earlier versions read it unchanged.
    const QByteArray bytes = FileBytes(path);
    EXPECT_TRUE(bytes.contains(latin.toLatin1()));
    ASSERT_TRUE(store.SetReference(1, japanese));
    EXPECT_EQ(store.EntryReference(1), japanese);
    tFilteredWheel w(store.EntryDef(1));
    ASSERT_TRUE(store.Load(w, 1));
    EXPECT_EQ(w.Reference(), japanese);
}

// A read-only store never changes a file: not a missing one, a damaged one, one with a journal
// left by a change cut short, nor one a writer holds.
TEST_F(StoreRules, ReadOnlyStoreChangesNoFile)
{
    {
        tSavedWheels missing(path, tSavedWheels::tAccess::ReadOnly);
        EXPECT_FALSE(missing.IsOpen());
        EXPECT_EQ(missing.Count(), 0);
        EXPECT_TRUE(Files().isEmpty()) << Files().join(u' ').toStdString();
    }
    const QByteArray good = StoreWith({tFilteredWheel(WheelOf(6, {1, 2, 3, 4, 5, 6, 7}))});
    {
        tSavedWheels reader(path, tSavedWheels::tAccess::ReadOnly);
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ(reader.Count(), 1);
        tFilteredWheel w(reader.EntryDef(0));
        EXPECT_TRUE(reader.Load(w, 0));
        tFilteredWheel more(WheelOf(6, {1, 2, 3, 4, 5, 6, 8}));
        EXPECT_FALSE(reader.Add(more));
        EXPECT_FALSE(reader.SetReference(0, QStringLiteral("x")));
        EXPECT_FALSE(reader.Delete(0));
        // Readers share the store; a writer is kept out meanwhile.
        tSavedWheels second(path, tSavedWheels::tAccess::ReadOnly);
        EXPECT_TRUE(second.IsOpen());
        tSavedWheels writer(path);
        EXPECT_FALSE(writer.IsOpen());
    }
    EXPECT_EQ(FileBytes(path), good);

    const QStringList before = Files();
    QByteArray damaged = good;
    damaged[0] = 'X';
    Write(damaged);
    {
        tSavedWheels reader(path, tSavedWheels::tAccess::ReadOnly);
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_EQ(reader.OpenResult().ErrorText(), QStringLiteral("Saved Wheel File is not proper Format."));
        EXPECT_EQ(reader.OpenResult().Error().Kind(), tErrorKind::Damaged);
        EXPECT_TRUE(reader.TakeNotices().empty()) << "nothing set aside";
    }
    EXPECT_EQ(FileBytes(path), damaged);
    EXPECT_EQ(Files(), before);

    Write(good);
    QFile journal(path + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("half a journal");
    journal.close();
    {
        tSavedWheels reader(path, tSavedWheels::tAccess::ReadOnly);
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_TRUE(reader.OpenResult().ErrorText().contains(QStringLiteral("cut short")));
    }
    EXPECT_EQ(FileBytes(path), good);
    EXPECT_EQ(FileBytes(journal.fileName()), QByteArray("half a journal"));
    QFile::remove(journal.fileName());

    tSavedWheels writer(path);
    ASSERT_TRUE(writer.IsOpen());
    tSavedWheels reader(path, tSavedWheels::tAccess::ReadOnly);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.OpenResult().ErrorText().contains(QStringLiteral("locked by another process")))
        << reader.OpenResult().ErrorText().toStdString();
    EXPECT_EQ(reader.OpenResult().Error().Kind(), tErrorKind::Busy);
}
