// The history catalogue against real folders of (header-only) history files.
#include "base/davutils.h"
#include "history/qvh.h"
#include "history/qvhlist.h"
#include "history/stateabbrev.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Describes one fake history file for a test. The aggregate initialisers below set the fields in
// declaration order, so a spec that gives only name, pick, draw and high keeps the default of 100
// drawings and the default latest date.
struct tHeaderSpec {
    QString name;
    int pick = 6;
    int draw = 6;
    int high = 49;
    int drawings = 100;
    QDate latest = QDate(2025, 11, 19);
};

// Builds a header-only history file. The buffer starts as kQvhHeaderSize zero bytes, so every
// field not written below reads as zero. The "QVH" tag comes first, then the two-byte
// little-endian drawing count and date code at their QvhOffset positions. The game name is stored
// as a length byte followed by its Latin-1 bytes.
QByteArray HeaderBytes(const tHeaderSpec &s)
{
    QByteArray h(kQvhHeaderSize, '\0');
    auto *b = reinterpret_cast<uint8_t *>(h.data());
    std::memcpy(b, "QVH", 3);
    qToLittleEndian<uint16_t>(uint16_t(s.drawings), b + QvhOffset::DrawingCount);
    qToLittleEndian<uint16_t>(MakeDateCode(s.latest.year(), s.latest.month(), s.latest.day()),
                              b + QvhOffset::LatestDate);
    const QByteArray name = s.name.toLatin1();
    b[QvhOffset::GameName] = uint8_t(name.size());
    std::memcpy(b + QvhOffset::GameName + 1, name.constData(), size_t(name.size()));
    b[QvhOffset::PickSize] = uint8_t(s.pick);
    b[QvhOffset::DrawSize] = uint8_t(s.draw);
    tEraTable eras;
    eras.Count = 2;
    // Writes two eras so that the high number has a history. With high 49, the 1990 era holds 44
    // and the 2000 era holds 49. The listing test expects HighNumber to report 49, the later era's
    // value.
    eras.Entries[0] = {MakeDateCode(1990, 1, 1), uint8_t(s.high > 10 ? s.high - 5 : s.high)};
    eras.Entries[1] = {MakeDateCode(2000, 1, 1), uint8_t(s.high)};
    eras.ToBytes(b + QvhOffset::EraTable);
    return h;
}

class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Points the XDG data location into the temporary directory, so per-user data paths
        // resolved during a test stay inside it.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
        // The trailing slash matters because Write and the catalogue path checks build file names
        // by plain concatenation.
        folder = dir.filePath(QStringLiteral("hist")) + QLatin1Char('/');
        QDir().mkpath(folder);
        abbrev = std::make_unique<tStateAbbrev>(QString(), dir.filePath(QStringLiteral("bin/dodoruvo")));
        // Pb is a multi-state entry naming Ny and Oh, which the multi-state test relies on. The
        // other lines give the state names that StateName returns.
        abbrev->LoadText("Pb=Multi-State;Ny,Oh\nNy=New York\nOh=Ohio\nCan=Canada\nCa=California\n");
    }

    void Write(const QString &base, const tHeaderSpec &spec)
    {
        QFile f(folder + base + QStringLiteral(".qvh"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(HeaderBytes(spec));
    }

    // Each call scans the folder afresh and reads or writes qvhlist.hfl there. Destroying the
    // result before the next Make lets the later instance see what the earlier one saved.
    std::unique_ptr<TQvhList2> Make(bool allGames = false, bool onlyFavourites = false,
                                    const QString &program = QStringLiteral("dodoruvo"))
    {
        return std::make_unique<TQvhList2>(folder, allGames, onlyFavourites, abbrev.get(), program);
    }

    QStringList Listing(const TQvhList2 &list)
    {
        QStringList rows;
        // Catalogue rows are numbered from 1 through Count inclusive.
        for (int i = 1; i <= list.Count(); ++i)
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(list.RegionText(i), list.Abbreviation(i), list.BaseName(i), list.DisplayName(i));
        return rows;
    }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<tStateAbbrev> abbrev;
};

} // namespace

// The inner scope ends the list's life before the file check, so a save made on destruction would
// already have happened. An empty folder must leave no catalogue file behind.
TEST_F(CatalogueTest, EmptyFolderWritesNoCatalogue)
{
    {
        auto list = Make();
        EXPECT_EQ(list->Count(), 0);
        EXPECT_TRUE(list->Loaded());
    }
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("qvhlist.hfl")));
}

TEST_F(CatalogueTest, ListsGamesSortedWithTheirFactsAndSavesThem)
{
    Write(QStringLiteral("can649"), {QStringLiteral("Lotto 6/49"), 6, 6, 49, 3622, QDate(2025, 11, 19)});
    Write(QStringLiteral("ny6"), {QStringLiteral("NY Lotto"), 6, 6, 59, 1500, QDate(2025, 11, 15)});
    Write(QStringLiteral("ca5"), {QStringLiteral("Fantasy 5"), 5, 5, 39, 900, QDate(2025, 11, 18)});
    {
        auto list = Make();
        // USA rows sort ahead of INTERNATIONAL rows, and within a region rows sort by
        // abbreviation, so ca comes before ny.
        EXPECT_EQ(Listing(*list),
                  (QStringList{QStringLiteral("USA|ca|ca5|Fantasy 5"), QStringLiteral("USA|ny|ny6|NY Lotto"),
                               QStringLiteral("INTERNATIONAL|can|can649|Lotto 6/49")}));
        // The lookup ignores case and a .qvh extension. An unknown name gives -1.
        const int i = list->FindPrimary(QStringLiteral("CAN649.qvh"));
        ASSERT_EQ(i, 3);
        EXPECT_EQ(list->StateName(i), QStringLiteral("Canada"));
        EXPECT_EQ(list->PickSize(i), 6);
        EXPECT_EQ(list->HighNumber(i), 49);
        EXPECT_EQ(list->DrawingCount(i), 3622);
        EXPECT_EQ(list->LastDrawDate(i), QDate(2025, 11, 19));
        EXPECT_EQ(list->FindPrimary(QStringLiteral("nothere")), -1);
    }
    QFile saved(folder + QStringLiteral("qvhlist.hfl"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The saved file holds exactly one fixed-size header plus one fixed-size entry per game. Its
    // first four bytes are the signature, the next four the entry count, and byte 256 the version.
    ASSERT_EQ(bytes.size(), kCatalogueHeaderSize + 3 * kCatalogueEntrySize);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData()), kCatalogueSignature);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 4), 3u);
    EXPECT_EQ(uint8_t(bytes[256]), kCatalogueVersion);
    // Read back as it was written, with nothing to re-read.
    auto again = Make();
    EXPECT_FALSE(again->Modified());
    EXPECT_EQ(again->Count(), 3);
}

TEST_F(CatalogueTest, UnchangedFileIsNotReadAgainAndChangedOneIs)
{
    const QString path = folder + QStringLiteral("ny6.qvh");
    Write(QStringLiteral("ny6"), {QStringLiteral("Old Name"), 6, 6, 59});
    // Builds the catalogue once and saves it at once, recording this file's size and time stamp.
    Make().reset();
    const QDateTime stamp = QFileInfo(path).lastModified();

    // Same size and time, other content: the catalogue keeps what it read before.
    Write(QStringLiteral("ny6"), {QStringLiteral("New Name"), 6, 6, 59});
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Puts back the old modification time. Both headers have the same size, so size and time
        // alone cannot show that the content changed, and the stale game name is kept.
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Make()->GameName(1), QStringLiteral("Old Name"));

    // A new time stamp: read again.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp.addSecs(60), QFileDevice::FileModificationTime));
    }
    auto list = Make();
    EXPECT_TRUE(list->Modified());
    EXPECT_EQ(list->GameName(1), QStringLiteral("New Name"));

    // A vanished file is dropped.
    list.reset();
    QFile::remove(path);
    // After the file is removed, the saved entry finds no file in the folder and is not listed.
    EXPECT_EQ(Make()->Count(), 0);
}

TEST_F(CatalogueTest, MultiStateGameIsListedUnderEachState)
{
    Write(QStringLiteral("pb5"), {QStringLiteral("Powerball"), 5, 5, 69});
    auto list = Make();
    // The primary row gets the abbreviation m%. Each member state then gets an alias row that
    // points to the same pb5 file, its display name prefixed with the upper-case state name.
    EXPECT_EQ(Listing(*list),
              (QStringList{QStringLiteral("USA|m%|pb5|Powerball"), QStringLiteral("USA|ny|pb5|NEW YORK Powerball"),
                           QStringLiteral("USA|oh|pb5|OHIO Powerball")}));
    EXPECT_EQ(list->Kind(1), CatalogueKind::Primary);
    EXPECT_EQ(list->Kind(2), CatalogueKind::Alias);
    EXPECT_FALSE(list->IsPrimary(3));
    EXPECT_EQ(list->FileAbbreviation(2), QStringLiteral("pb"));
    EXPECT_EQ(list->FindPrimary(QStringLiteral("pb5")), 1);
    list.reset();

    // Aliases are rebuilt, never doubled, on the next construction.
    EXPECT_EQ(Make()->Count(), 3);
    QFile::remove(folder + QStringLiteral("qvhlist.hfl"));
    // With no saved catalogue and onlyFavourites set, only one of the three rows is listed.
    EXPECT_EQ(Make(false, true)->Count(), 1);
}

TEST_F(CatalogueTest, SmallestDrawSizeDependsOnProgramAndOption)
{
    Write(QStringLiteral("oh2"), {QStringLiteral("Pick 2"), 2, 2, 9});
    Write(QStringLiteral("oh1"), {QStringLiteral("Pick 1"), 1, 1, 9});
    struct Case {
        bool allGames;
        const char *program;
        int count;
    } cases[] = {{false, "dodoruvo", 0}, {false, "othertool", 1}, {true, "dodoruvo", 2}};
    for (const auto &c : cases) {
        // Deleting the saved catalogue makes each case filter a fresh scan instead of reusing rows
        // saved by the previous case.
        QFile::remove(folder + QStringLiteral("qvhlist.hfl"));
        EXPECT_EQ(Make(c.allGames, false, QLatin1String(c.program))->Count(), c.count) << c.program << c.allGames;
    }
}

TEST_F(CatalogueTest, PickSizeAboveTenIsStoredAsTen)
{
    Write(QStringLiteral("oh20"), {QStringLiteral("Keno like"), 20, 20, 80});
    // A pick size of 20 is capped at 10.
    EXPECT_EQ(Make()->PickSize(1), 10);
}

TEST_F(CatalogueTest, OldKenoRegionRuleRebuildsTheCatalogue)
{
    Write(QStringLiteral("cankenoa"), {QStringLiteral("Keno"), 10, 20, 70});
    Make().reset();
    // Mark the entry as USA, as an older catalogue would have.
    QFile f(folder + QStringLiteral("qvhlist.hfl"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The first byte of the first entry is its region flag, and zero marks USA. A cankenoa file is
    // international, so the catalogue must reclassify it and report itself as modified.
    f.seek(kCatalogueHeaderSize);
    f.write(QByteArray(1, '\0'));
    f.close();
    auto list = Make();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->IsInternational(1), 1);
    EXPECT_TRUE(list->Modified());
}

TEST_F(CatalogueTest, DamagedCatalogueIsRebuiltFromTheFolder)
{
    Write(QStringLiteral("ny6"), {QStringLiteral("NY Lotto"), 6, 6, 59});
    Write(QStringLiteral("oh5"), {QStringLiteral("Rolling Cash 5"), 5, 5, 39});
    auto damage = [&](const QByteArray &bytes) {
        QFile f(folder + QStringLiteral("qvhlist.hfl"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Byte 256 is set as the version, and the entry count is 0xFFFFFFFF while only one entry
    // follows.
    QByteArray header(kCatalogueHeaderSize, '\0');
    header[256] = 2;
    qToLittleEndian<uint32_t>(0xFFFFFFFFu, header.data() + 4);
    // Every byte is 0x7f and the version byte is 3.
    QByteArray wrongVersion(kCatalogueHeaderSize + kCatalogueEntrySize, '\x7f');
    wrongVersion[256] = 3;
    // The count matches the two entries that follow, but every entry byte is 0xff.
    QByteArray garbageEntries = header;
    qToLittleEndian<uint32_t>(2u, garbageEntries.data() + 4);
    garbageEntries += QByteArray(2 * kCatalogueEntrySize, '\xff');
    // The last case is 10 bytes, shorter than a header. Every case must yield the same two rows
    // rebuilt from the folder.
    for (const QByteArray &bytes :
         {header + QByteArray(kCatalogueEntrySize, 'x'), wrongVersion, garbageEntries, QByteArray(10, 'q')}) {
        damage(bytes);
        auto list = Make();
        EXPECT_EQ(Listing(*list),
                  (QStringList{QStringLiteral("USA|ny|ny6|NY Lotto"), QStringLiteral("USA|oh|oh5|Rolling Cash 5")}));
    }
}

TEST_F(CatalogueTest, ShortCodesTellGamesOfOneStateApart)
{
    Write(QStringLiteral("oh3"), {QStringLiteral("Pick 3"), 3, 3, 9});
    Write(QStringLiteral("oh4"), {QStringLiteral("Pick 4"), 4, 4, 9});
    Write(QStringLiteral("oh539"), {QStringLiteral("Cash 5 of 39"), 5, 5, 39});
    Write(QStringLiteral("oh549"), {QStringLiteral("Cash 5 of 49"), 5, 5, 49});
    Write(QStringLiteral("oh647"), {QStringLiteral("Lotto"), 6, 6, 47});
    Write(QStringLiteral("oh647x"), {QStringLiteral("Lotto Extra"), 6, 6, 47});
    Write(QStringLiteral("ny6"), {QStringLiteral("NY Lotto"), 6, 6, 59});
    auto list = Make(false, false, QStringLiteral("othertool"));
    struct Case {
        const char *base;
        const char *code;
    } cases[] = {{"oh3", "oh3"},     {"oh4", "oh4"},       {"oh539", "oh39"}, {"oh549", "oh49"},
                 {"oh647", "oh647"}, {"oh647x", "oh647x"}, {"ny6", "ny"}};
    for (const auto &c : cases)
        EXPECT_EQ(list->ShortCode(QLatin1String(c.base)), QLatin1String(c.code)) << c.base;
}

TEST(CatalogueNames, RegionAndCodeFromBaseName)
{
    struct Case {
        const char *name;
        int region;
        const char *code;
    } cases[] = {{"cankeno", 1, "can"}, {"cakeno", 0, "ca"},  {"oh3", 0, "oh"}, {"ny649", 0, "ny"},
                 {"can649", 1, "can"},  {"pb5.qvh", 0, "pb"}, {"ab", 0, "ab"},  {"/x/Can649.QVH", 1, "can"}};
    for (const auto &c : cases) {
        EXPECT_EQ(TQvhList2::ClassifyRegion(QLatin1String(c.name)), c.region) << c.name;
        // Strips the directory and everything from the first dot before asking for the
        // abbreviation.
        const QString base = QFileInfo(QLatin1String(c.name)).fileName().section(QLatin1Char('.'), 0, 0);
        EXPECT_EQ(TQvhList2::FileAbbreviationOf(base), QLatin1String(c.code)) << c.name;
    }
}
