// The INI store: reading with Windows INI semantics, default-removing writes, the save rules
// (locks, missing folders, unreadable files, failed writes), special and damaged files in the
// settings file's place, and window placement texts.
#include "base/config.h"
#include "base/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as the marker "<missing>", so a comparison with expected
// contents fails instead of passing as an empty file.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Each test gets a fresh temporary folder, removed afterwards. path() only names settings.ini in
// it; the file is not created.
class ConfigFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }
};

// Everything in a folder, hidden and special entries too.
QStringList Entries(const QString &folder)
{
    // Sorted by name. The tests that look at entries[0] and entries[1] rely on this order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Makes the whole-file writer fail as on a full disk while it lives.
struct WriteFault {
    // Arms the fault: the writer fails with the given error after afterBytes bytes. The destructor
    // disarms it with error 0, so a save after the scope ends writes normally.
    WriteFault(int error, qint64 afterBytes) { SetWholeFileWriteFault(error, afterBytes); }
    ~WriteFault() { SetWholeFileWriteFault(0); }
};

// The INI rules written the plain way: lists searched from the front with the case-insensitive
// compare. The indexed store must answer every question the same.
class IniModel
{
public:
    // pair is false for a plain line with no "="; its whole text is kept in key and written back
    // alone.
    struct Line {
        QString key, value;
        bool pair;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };

    // Sections in file order; duplicates never arise because Set and Find both go through Same.
    std::vector<Section> sections;

    static bool Same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

    // The first match from the front wins, as it does for keys in FindKey.
    Section *Find(const QString &name)
    {
        for (Section &s : sections)
            if (Same(s.name, name))
                return &s;
        return nullptr;
    }
    Line *FindKey(Section &section, const QString &key)
    {
        for (Line &l : section.lines)
            if (l.pair && Same(l.key, key))
                return &l;
        return nullptr;
    }
    // A new section is appended at the end and a new key at the end of its section. An existing
    // key only gets its value replaced and keeps the spelling it was first written with, which the
    // store must keep too.
    void Set(const QString &section, const QString &key, const QString &value)
    {
        Section *s = Find(section);
        if (!s) {
            sections.push_back({section, {}});
            s = &sections.back();
        }
        if (Line *l = FindKey(*s, key))
            l->value = value;
        else
            s->lines.push_back({key, value, true});
    }
    // Returns false when the section or key is missing. A section whose last key goes stays in the
    // list until DropEmpty.
    bool Delete(const QString &section, const QString &key)
    {
        Section *s = Find(section);
        Line *l = s ? FindKey(*s, key) : nullptr;
        if (!l)
            return false;
        // FindKey returns a pointer into the vector, so its index is the pointer difference from
        // data().
        s->lines.erase(s->lines.begin() + (l - s->lines.data()));
        return true;
    }
    bool Erase(const QString &section)
    {
        Section *s = Find(section);
        if (!s)
            return false;
        sections.erase(sections.begin() + (s - sections.data()));
        return true;
    }
    // Plain lines count as lines, so a section holding only a plain line is kept.
    void DropEmpty()
    {
        std::erase_if(sections, [](const Section &s) { return s.lines.empty(); });
    }
    // The exact bytes the store must produce: each section as "[name]", its lines, then an empty
    // line, all ending in CR LF, encoded as UTF-8.
    QByteArray Bytes() const
    {
        QString text;
        for (const Section &s : sections) {
            text += u'[' + s.name + QStringLiteral("]\r\n");
            for (const Line &l : s.lines)
                text += (l.pair ? l.key + u'=' + l.value : l.key) + QStringLiteral("\r\n");
            text += QStringLiteral("\r\n");
        }
        return text.toUtf8();
    }
};

} // namespace

// One text covers leading keys with no section, a comment, padding, quotes, extra "=" signs, a
// lone CR as a line end, a plain line, a duplicate key, a padded header and a header repeated in
// other case.
TEST(IniContents, ReadsWithWindowsIniSemantics)
{
    const QByteArray text = "stray=before any section\r\n"
                            "[Main]\r\n"
                            "; a comment\r\n"
                            "  Name  =  spaced value  \r\n"
                            "Quoted=\"kept as is\"\n"
                            "Eq=a=b=c\r"
                            "just a line\r\n"
                            "name=second copy is ignored\r\n"
                            "\r\n"
                            "[ other ]\n"
                            "k=1\n"
                            "[MAIN]\n"
                            "Later=joins the first Main\n";
    const tIniContents ini = tIniContents::Parse(text);

    // Header names are trimmed, and "[MAIN]" joins the first "Main" instead of adding a section.
    // The first spelling is the one reported.
    EXPECT_EQ(ini.Sections(), QStringList({"Main", "other"}));
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"main", "NAME", "spaced value"},     // case-insensitive, trimmed
        {"Main", "quoted", "\"kept as is\""}, // values literal
        {"Main", "eq", "a=b=c"},              // split at the first "="
        {"Main", "later", "joins the first Main"},
        {"OTHER", "k", "1"},
    };
    for (const Case &c : cases) {
        const QString *value = ini.Value(QString::fromUtf8(c.section), QString::fromUtf8(c.key));
        ASSERT_NE(value, nullptr) << c.section << "/" << c.key;
        EXPECT_EQ(*value, QString::fromUtf8(c.value)) << c.key;
    }
    // A key written before any header belongs to no section and does not leak into the first one.
    EXPECT_EQ(ini.Value(u"Main", u"stray"), nullptr);
    // Keys come in file order, the merged section's keys after the first one's. The duplicate
    // "name", the comment and the plain line are not keys.
    EXPECT_EQ(ini.Keys(u"main"), QStringList({"Name", "Quoted", "Eq", "Later"}));
    // The plain line stays in its section and is written back.
    EXPECT_TRUE(ini.ToBytes().contains("just a line\r\n"));
}

TEST(IniContents, WritesCrLfAndReadsBackTheSame)
{
    tIniContents ini = tIniContents::Parse("[A]\nx=1\n[B]\ny=2\n");
    ini.SetValue(u"b", u"Z", u"3");
    // Sections end with an empty line and all line ends become CR LF, whatever the input used. "b"
    // finds the existing "B", so Z lands there.
    EXPECT_EQ(ini.ToBytes(), QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\nZ=3\r\n\r\n"));
    // A second round of parsing and writing gives the same bytes, so written output is stable.
    EXPECT_EQ(tIniContents::Parse(ini.ToBytes()).ToBytes(), ini.ToBytes());
}

TEST(IniContents, DecodesUtf8AndFallsBackToLatin1)
{
    const tIniContents utf8 = tIniContents::Parse("\xEF\xBB\xBF[s]\nk=Gr\xC3\xBC\xC3\x9F"
                                                  "e\n");
    // The UTF-8 byte-order mark is skipped before the first header is read.
    ASSERT_NE(utf8.Value(u"s", u"k"), nullptr); // the byte-order mark does not spoil the header
    EXPECT_EQ(*utf8.Value(u"s", u"k"), QString::fromUtf8("Grüße"));

    // FC DF is not valid UTF-8, so the text is read as Latin-1, where these bytes are ü and ß: the
    // same string as above.
    const tIniContents latin1 = tIniContents::Parse("[s]\nk=Gr\xFC\xDF"
                                                    "e\n");
    ASSERT_NE(latin1.Value(u"s", u"k"), nullptr);
    EXPECT_EQ(*latin1.Value(u"s", u"k"), QString::fromUtf8("Grüße"));
}

// Lines are decoded one at a time; the file still reads as one text: Latin-1 as a whole as
// soon as any line is not UTF-8, and byte-order marks skipped only at its start.
TEST(IniContents, EncodingIsDecidedForTheWholeFile)
{
    struct Case {
        QByteArray bytes;
        QStringList sections;
        const char *key;
        const char *value; // in UTF-8; nullptr: the key is missing
    } cases[] = {
        {"[s]\nk=Gr\xC3\xBC\n[t]\nj=\xC3\n", {"s", "t"}, "k", "Gr\xC3\x83\xC2\xBC"}, // the last line decides
        {"[s]\nk=\xC3\n[t]\nj=Gr\xC3\xBC\n", {"s", "t"}, "k", "\xC3\x83"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=v\n", {"s"}, "k", "v"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=v\n", {}, "k", nullptr},
        {"[s]\n\xEF\xBB\xBFk=v\n", {"s"}, "k", nullptr}, // a mark further on is part of the key
        {"[s]\n\xEF\xBB\xBF[t]\nk=v\n", {"s"}, "k", "v"},
    };
    for (const Case &c : cases) {
        const tIniContents ini = tIniContents::Parse(c.bytes);
        EXPECT_EQ(ini.Sections(), c.sections) << c.bytes.toHex().toStdString();
        const QString *value = ini.Value(u"s", QString::fromUtf8(c.key));
        if (!c.value) {
            EXPECT_EQ(value, nullptr) << c.bytes.toHex().toStdString();
            continue;
        }
        ASSERT_NE(value, nullptr) << c.bytes.toHex().toStdString();
        EXPECT_EQ(*value, QString::fromUtf8(c.value)) << c.bytes.toHex().toStdString();
    }
}

TEST(IniContents, LineBreaksInWrittenTextCannotForgeLines)
{
    tIniContents ini;
    // Line breaks in the section name and in the value must not start new lines in the output. The
    // test expects the section to be found as "h x", with the break turned into a space.
    ini.SetValue(u"h\nx", u"key", u"value\r\n[evil]\r\nshowhints=0");
    const tIniContents reread = tIniContents::Parse(ini.ToBytes());
    EXPECT_EQ(reread.Sections().size(), 1);
    EXPECT_FALSE(reread.HasSection(u"evil"));
    ASSERT_NE(reread.Value(u"h x", u"key"), nullptr);
    // Whatever the store made of the value survives a write and a read unchanged.
    EXPECT_EQ(*reread.Value(u"h x", u"key"), *ini.Value(u"h x", u"key"));
}

TEST(IniContents, DropsOnlySectionsWithoutLines)
{
    // a and d have no lines. b holds a plain line and c a line "=", so both stay.
    tIniContents ini = tIniContents::Parse("[a]\n[b]\nline\n[c]\n=\n[d]\n");
    ini.DropEmptySections();
    EXPECT_EQ(ini.Sections(), QStringList({"b", "c"}));
}

// Long runs of writes, deletions and erasures (enough to close up the gaps they leave, many times
// over) on names that differ only in case, also where only Unicode case folding makes them
// equal (final sigma, the Kelvin sign), against the plain rules.
TEST(IniContents, IndexedStoreAnswersAsThePlainRulesDo)
{
    const QStringList sectionNames = {"Main",
                                      "MAIN",
                                      "main",
                                      "Printer",
                                      "PRINTER",
                                      "hist1",
                                      "Hist1",
                                      QString::fromUtf8("ΣΟΦΟΣ"),
                                      QString::fromUtf8("σοφος"),
                                      QString::fromUtf8("σοφοσ"),
                                      "a",
                                      "A"};
    QStringList keyNames = {"k",
                            "K",
                            QString::fromUtf8("\u212A"),
                            "LastBetsize",
                            "lastbetsize",
                            "x",
                            "y",
                            QString::fromUtf8("Größe"),
                            QString::fromUtf8("GRÖSSE"),
                            QString::fromUtf8("GRÖßE")};
    for (int i = 0; i < 30; ++i)
        keyNames << QStringLiteral("key%1").arg(i);
    // 96 characters, so long names go through the same comparison as short ones.
    const QString longName = QStringLiteral("AVeryLongKeyName").repeated(6); // beyond any short buffer
    keyNames << longName << longName.toLower() << longName.toUpper();

    // The second "[main]" header merges into "Main", and its "K=2" is dropped because "k" already
    // exists. The model below therefore starts with only three lines.
    tIniContents ini = tIniContents::Parse("[Main]\nplain line\nk=1\n[main]\nK=2\nx=3\n");
    IniModel model;
    model.sections = {{"Main", {{"plain line", "", false}, {"k", "1", true}, {"x", "3", true}}}};

    // A fixed seed makes every run take the same steps, so a failing step number can be
    // reproduced.
    QRandomGenerator rng(20240611);
    for (int step = 0; step < 20000; ++step) {
        const QString &section = sectionNames[rng.bounded(int(sectionNames.size()))];
        const QString &key = keyNames[rng.bounded(int(keyNames.size()))];
        // Out of 1000: 500 writes, 480 deletions, 15 section erasures and 5 empty-section drops.
        // Deleting almost as often as writing keeps sections short and leaves many gaps.
        const int op = int(rng.bounded(1000));
        if (op < 500) {
            const QString value = QString::number(step);
            ini.SetValue(section, key, value);
            model.Set(section, key, value);
        } else if (op < 980) {
            ASSERT_EQ(ini.DeleteKey(section, key), model.Delete(section, key)) << step;
        } else if (op < 995) {
            ASSERT_EQ(ini.EraseSection(section), model.Erase(section)) << step;
        } else {
            ini.DropEmptySections();
            model.DropEmpty();
        }
        // The whole output is compared after every step. std::string gives a readable difference
        // when it fails.
        ASSERT_EQ(ini.ToBytes().toStdString(), model.Bytes().toStdString()) << "step " << step;
        // The full set of queries runs only every 97th step to keep the 20000 steps fast.
        if (step % 97 != 0)
            continue;
        // Every question the store answers, now and then.
        for (const QString &s : sectionNames) {
            IniModel::Section *found = model.Find(s);
            ASSERT_EQ(ini.HasSection(s), found != nullptr) << step;
            QStringList keys;
            if (found)
                for (const IniModel::Line &l : found->lines)
                    if (l.pair)
                        keys << l.key;
            ASSERT_EQ(ini.Keys(s), keys) << step;
            for (const QString &k : keyNames) {
                const IniModel::Line *line = found ? model.FindKey(*found, k) : nullptr;
                const QString *value = ini.Value(s, k);
                ASSERT_EQ(value != nullptr, line != nullptr) << step;
                if (value) {
                    ASSERT_EQ(*value, line->value) << step;
                }
            }
        }
        ASSERT_EQ(ini.IsEmpty(), model.sections.empty());
    }
}

TEST_F(ConfigFile, WritesEqualToTheDefaultRemoveTheKey)
{
    // The Write calls take section, key, default and value. A value equal to the default removes
    // the key instead of storing it.
    tConfig config(path());
    config.WriteText("Sec", "t", "dflt", "other");
    config.WriteInteger("Sec", "i", 5, 7);
    // 2 to the 40th does not fit in 32 bits, so this checks that the 64-bit write keeps all of it.
    config.WriteInt64("Sec", "big", 0, int64_t(1) << 40);
    config.WriteBool("Sec", "b", true, false);
    // Keys are listed in the order they were written; reads ignore case in both section and key.
    EXPECT_EQ(config.SectionKeys("sec"), QStringList({"t", "i", "big", "b"}));
    EXPECT_EQ(config.ReadText("sec", "T", "x"), "other");
    EXPECT_EQ(config.ReadInteger("SEC", "I", 0), 7);
    EXPECT_EQ(config.ReadInt64("sec", "big", 0), int64_t(1) << 40);
    EXPECT_FALSE(config.ReadBool("sec", "b", true));

    config.WriteText("Sec", "t", "dflt", "dflt");
    config.WriteInteger("Sec", "i", 5, 5);
    config.WriteInt64("Sec", "big", 0, 0);
    config.WriteBool("Sec", "b", true, true);
    // Writing the defaults back removes all four keys. The store still counts as modified.
    EXPECT_TRUE(config.SectionKeys("Sec").isEmpty());
    EXPECT_EQ(config.ReadText("Sec", "t", "dflt"), "dflt");
    EXPECT_TRUE(config.Modified());
    EXPECT_EQ(config.CurrentSection(), "Sec"); // a write selects its section

    // The forms without a section use the current one.
    config.WriteInteger("n", 0, 3);
    // The write without a section went to "Sec", the section the earlier writes selected.
    EXPECT_EQ(config.ReadInteger("Sec", "n", 0), 3);
    EXPECT_EQ(config.ReadInteger("n", 0), 3);
}

TEST_F(ConfigFile, WritingOrFlushingWithoutASectionIsAnError)
{
    tConfig config(path());
    try {
        // No section has been selected yet, so a write with only key, default and value throws
        // with this message.
        config.WriteText("k", "", "v");
        FAIL() << "no EConfig";
    } catch (const EConfig &e) {
        EXPECT_STREQ(e.what(), "Current Section is not opened.");
    }
    // An empty section name, and a Flush with no section selected, throw as well.
    EXPECT_THROW(config.WriteText("", "k", "", "v"), EConfig);
    EXPECT_THROW(config.Flush(), EConfig);
    EXPECT_FALSE(config.OpenSection("Missing"));
    // After an OpenSection call, CheckSection no longer throws, even though that call returned
    // false.
    EXPECT_NO_THROW(config.CheckSection());
}

TEST_F(ConfigFile, TypedReadsFallBackToTheDefaultOnUnreadableValues)
{
    // Every typed read falls back to its default when a value cannot be read as that type.
    WriteAll(path(), "[s]\n"
                     "dec= -42 \n"
                     "hex=0x1F\n"
                     "dollar=$10\n"
                     "word=abc\n"
                     "empty=\n"
                     "huge=3000000000\n"
                     "trail=12abc\n"
                     "yes=True\n"
                     "two=2\n"
                     "zero=0\n");
    tConfig config(path());
    struct Case {
        const char *key;
        int32_t asInt;
        int64_t asInt64;
        bool asBool; // with default false
    } cases[] = {
        {"dec", -42, -42, true},  {"hex", 31, 31, true},      {"dollar", 16, 16, true},
        {"word", 99, 99, false},  {"empty", 99, 99, false},   {"huge", 99, 3000000000LL, true},
        {"trail", 99, 99, false}, {"yes", 99, 99, true},      {"two", 2, 2, true},
        {"zero", 0, 0, false},    {"missing", 99, 99, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(config.ReadInteger("s", c.key, 99), c.asInt) << c.key;
        EXPECT_EQ(config.ReadInt64("s", c.key, 99), c.asInt64) << c.key;
        EXPECT_EQ(config.ReadBool("s", c.key, false), c.asBool) << c.key;
    }
}

// "Gone" was emptied by a write back to its default, and "Empty" was created by a write equal to
// its default. Neither reaches the file.
TEST_F(ConfigFile, SaveDropsEmptySectionsAndWritesOnlyNonDefaults)
{
    {
        tConfig config(path());
        config.WriteText("Keep", "a", "", "1");
        config.WriteText("Gone", "b", "", "2");
        config.WriteText("Gone", "b", "", ""); // back to the default: the section empties
        config.WriteText("Empty", "c", "x", "x");
        EXPECT_TRUE(config.Flush());
        // A successful Flush clears the modified flag.
        EXPECT_FALSE(config.Modified());
    }
    EXPECT_EQ(ReadAll(path()), QByteArray("[Keep]\r\na=1\r\n\r\n"));
}

TEST_F(ConfigFile, DestructorSavesOnlyWhenModified)
{
    // Without changes nothing is saved, so the comment survives. After a change the whole file is
    // written from the store and the comment is gone.
    WriteAll(path(), "[s]\nk=v\n; comment kept while unmodified\n");
    {
        tConfig config(path());
        EXPECT_EQ(config.ReadText("s", "k", ""), "v");
    }
    EXPECT_TRUE(ReadAll(path()).contains("comment kept"));
    {
        tConfig config(path());
        config.WriteText("s", "k", "", "w");
    }
    EXPECT_EQ(ReadAll(path()), QByteArray("[s]\r\nk=w\r\n\r\n"));
}

TEST_F(ConfigFile, CreatesMissingFoldersAndSkipsTheSaveWhenTheFolderIsGone)
{
    const QString nested = dir.filePath(QStringLiteral("a/b/c/settings.ini"));
    // Constructing the store creates the missing folders.
    tConfig config(nested);
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("a/b/c"))).exists());
    config.WriteText("s", "k", "", "v");
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("a"))).removeRecursively());
    // When the folder has vanished by save time, Flush fails without creating the folders again or
    // writing the file.
    EXPECT_FALSE(config.Flush());
    EXPECT_FALSE(QFile::exists(nested));
}

TEST_F(ConfigFile, SettingsFolderThatCannotBeCreatedIsHarmless)
{
    // The settings folder would have to lie under a plain file, so it can never be created.
    WriteAll(dir.filePath(QStringLiteral("plainfile")), "x");
    const QString impossible = dir.filePath(QStringLiteral("plainfile/sub/settings.ini"));
    tConfig config(impossible);
    // A settings file that is simply missing is not a load failure. Values are kept in memory;
    // only the save fails.
    EXPECT_FALSE(config.LoadFailed());
    config.WriteText("s", "k", "", "v");
    EXPECT_EQ(config.ReadText("s", "k", ""), "v");
    EXPECT_FALSE(config.Flush());
}

TEST_F(ConfigFile, NoSaveWhileAnotherProcessHoldsTheFile)
{
    WriteAll(path(), "[s]\nk=old\n");
    tConfig config(path());
    config.WriteText("s", "k", "", "new");

    // A separate open file description behaves as another process for flock.
    const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // The other descriptor's exclusive lock makes the save give up and leave the file untouched.
    EXPECT_FALSE(config.Flush());
    EXPECT_EQ(ReadAll(path()), QByteArray("[s]\nk=old\n"));
    ::close(fd);

    config.WriteText("s", "k", "", "newer");
    // Once the lock is gone the next Flush succeeds.
    EXPECT_TRUE(config.Flush());
    EXPECT_EQ(ReadAll(path()), QByteArray("[s]\r\nk=newer\r\n\r\n"));
}

TEST_F(ConfigFile, UnreadableOrHugeFilesAreNeverSavedOver)
{
    // A folder where the file should be cannot be read as one.
    QDir(dir.path()).mkdir(QStringLiteral("settings.ini"));
    {
        tConfig config(path());
        // A folder cannot be read as the file, so the load fails and nothing is ever saved over
        // it.
        EXPECT_TRUE(config.LoadFailed());
        config.WriteText("s", "k", "", "v");
        EXPECT_FALSE(config.Flush());
    }
    EXPECT_TRUE(QFileInfo(path()).isDir());

    const QString huge = dir.filePath(QStringLiteral("huge.ini"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 64 MiB is 67108864 bytes.
        ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024)); // sparse: costs no disk
    }
    {
        tConfig config(huge);
        // A file this large is not loaded, and even the modified store's destructor leaves it at
        // its old size.
        EXPECT_TRUE(config.LoadFailed());
        config.WriteText("s", "k", "", "v");
    }
    EXPECT_EQ(QFileInfo(huge).size(), qint64(64) * 1024 * 1024);
}

TEST_F(ConfigFile, ReadOnlyFileIsLeftAlone)
{
    // root ignores file permissions, so the test would say nothing there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    WriteAll(path(), "[s]\nk=old\n");
    QFile::setPermissions(path(), QFile::ReadOwner);
    tConfig config(path());
    config.WriteText("s", "k", "", "new");
    // The save fails on a file without write permission, and the old text stays.
    EXPECT_FALSE(config.Flush());
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadAll(path()), QByteArray("[s]\nk=old\n"));
}

TEST_F(ConfigFile, SaveKeepsThePermissionsOfThePreviousFile)
{
    // Saving can go through a temporary file (see the failed-save test), so the old file's mode
    // has to be carried over to the new one.
    WriteAll(path(), "[s]\nk=old\n");
    const QByteArray native = QFile::encodeName(path());
    ASSERT_EQ(::chmod(native.constData(), 0600), 0);
    tConfig config(path());
    config.WriteText("s", "k", "", "new");
    ASSERT_TRUE(config.Flush());
    struct stat info {};
    ASSERT_EQ(::stat(native.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ConfigFile, DamagedFileLoadsWhatItCan)
{
    // A fixed spread of byte values, followed by a valid section.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) & 0xFF);
    WriteAll(path(), garbage + "\n[ok]\nk=v\n");
    tConfig config(path());
    // The garbage is not a load failure because the file has a section. The section is read and
    // saved back.
    EXPECT_FALSE(config.LoadFailed());
    EXPECT_EQ(config.ReadText("ok", "k", ""), "v");
    config.WriteText("ok", "k", "", "w");
    EXPECT_TRUE(config.Flush());
    tConfig reread(path());
    EXPECT_EQ(reread.ReadText("ok", "k", ""), "w");
}

TEST_F(ConfigFile, FailedSaveKeepsTheOldFileAndTellsWhy)
{
    const QByteArray old = "[s]\nk=old\n";
    // Nothing written at all, and a short file: either way the old bytes stay.
    for (const qint64 writtenBeforeFull : {qint64(0), qint64(5)}) {
        WriteAll(path(), old);
        tConfig config(path());
        config.WriteText("s", "k", "", "new");
        {
            WriteFault full(ENOSPC, writtenBeforeFull);
            EXPECT_FALSE(config.Flush()) << writtenBeforeFull;
        }
        // The error text is the system's message for ENOSPC.
        EXPECT_EQ(config.LastSaveError(), "No space left on device");
        EXPECT_EQ(ReadAll(path()), old);
        EXPECT_EQ(Entries(dir.path()), QStringList({"settings.ini"})); // no temporary file left

        config.WriteText("s", "k", "", "newer");
        EXPECT_TRUE(config.Flush());
        // A successful save clears the last error.
        EXPECT_EQ(config.LastSaveError(), QString());
        EXPECT_EQ(ReadAll(path()), QByteArray("[s]\r\nk=newer\r\n\r\n"));
    }
}

// The save writes through the link into its target, and the link stays a link pointing where it
// did.
TEST_F(ConfigFile, SettingsFileThatIsASymbolicLinkStaysOne)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/kept.ini"));
    WriteAll(target, "[s]\nk=old\n");
    ASSERT_TRUE(QFile::link(target, path()));
    {
        tConfig config(path());
        EXPECT_EQ(config.ReadText("s", "k", ""), "old");
        config.WriteText("s", "k", "", "new");
        EXPECT_TRUE(config.Flush()) << config.LastSaveError().toStdString();
    }
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(QFileInfo(path()).symLinkTarget(), target);
    EXPECT_EQ(ReadAll(target), QByteArray("[s]\r\nk=new\r\n\r\n"));
}

// A FIFO would block a reader for good and /dev/zero would never end; neither is read, saved
// over or moved, and neither is a folder in the file's place.
TEST_F(ConfigFile, SpecialFilesAreNeitherReadNorSavedOverNorMoved)
{
    const auto isFifo = [](const QString &p) {
        struct stat st {};
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    struct Case {
        const char *what;
        std::function<bool(const QString &)> make;
        std::function<bool(const QString &)> stillThere;
    } cases[] = {
        {"FIFO", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }, isFifo},
        {"link to /dev/zero", [](const QString &p) { return QFile::link(QStringLiteral("/dev/zero"), p); },
         [](const QString &p) { return QFileInfo(p).symLinkTarget() == QStringLiteral("/dev/zero"); }},
        {"folder", [](const QString &p) { return QDir().mkdir(p); },
         [](const QString &p) { return QFileInfo(p).isDir(); }},
    };
    for (const Case &c : cases) {
        const QString folder = dir.filePath(QString::fromUtf8(c.what));
        const QString file = folder + QStringLiteral("/settings.ini");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(c.make(file)) << c.what;
        {
            tConfig config(file);
            EXPECT_TRUE(config.LoadFailed()) << c.what;
            // Special files are never set aside, unlike damaged regular files.
            EXPECT_EQ(config.SetAsideNote(), QString()) << c.what;
            config.WriteText("s", "k", "", "v");
            EXPECT_FALSE(config.Flush()) << c.what;
            EXPECT_FALSE(config.LastSaveError().isEmpty()) << c.what;
        }
        EXPECT_TRUE(c.stillThere(file)) << c.what;
        // Nothing is created beside them, not even a temporary file.
        EXPECT_EQ(Entries(folder), QStringList({"settings.ini"})) << c.what;
    }

    // A FIFO that appears only after the store was loaded is not written into either.
    const QString late = dir.filePath(QStringLiteral("late.ini"));
    tConfig config(late);
    config.WriteText("s", "k", "", "v");
    ASSERT_EQ(::mkfifo(QFile::encodeName(late).constData(), 0600), 0);
    // The store was loaded while the file was missing. The FIFO appears only at save time, so the
    // file type is checked again when saving.
    EXPECT_FALSE(config.Flush());
    EXPECT_TRUE(isFifo(late));
}

// A regular file of bytes that are not text and hold not one section is no settings file: it is
// moved aside under a dated name, and the program goes on with defaults saved in its place.
TEST_F(ConfigFile, FileOfNonTextBytesIsKeptAsideAndReplaced)
{
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919 + 13) & 0xFF);
    // The bytes are checked for a section up front, so the test stays valid if the formula ever
    // produced one.
    ASSERT_TRUE(tIniContents::Parse(binary).IsEmpty()); // no section by chance
    struct Case {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"zeroed by a crash", QByteArray(4096, '\0')},
        {"binary data", binary},
        {"a NUL byte and keys without a section", QByteArray("k=v\n\0\n", 6)},
    };
    // The original name, then ".damaged-", eight digits, "-" and six digits.
    const QRegularExpression keptName(QStringLiteral("^settings\\.ini\\.damaged-\\d{8}-\\d{6}$"));
    for (const Case &c : cases) {
        const QString folder = dir.filePath(QString::fromUtf8(c.what));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/settings.ini");
        WriteAll(file, c.bytes);
        QString note;
        {
            tConfig config(file);
            EXPECT_FALSE(config.LoadFailed()) << c.what;
            EXPECT_TRUE(config.Sections().isEmpty()) << c.what;
            note = config.SetAsideNote();
            // The write marks the store modified, so its destructor saves defaults in the original
            // place.
            config.WriteText("s", "k", "", "v");
        }
        const QStringList entries = Entries(folder);
        ASSERT_EQ(entries.size(), 2) << c.what;
        // "settings.ini" is a prefix of the kept name and sorts first, so the kept file is the
        // second entry.
        const QString kept = entries[1];
        EXPECT_EQ(entries[0], "settings.ini");
        EXPECT_TRUE(keptName.match(kept).hasMatch()) << kept.toStdString();
        EXPECT_EQ(ReadAll(folder + u'/' + kept), c.bytes) << c.what;
        // The note names the full path of the kept copy.
        EXPECT_TRUE(note.contains(folder + u'/' + kept)) << note.toStdString();
        EXPECT_EQ(ReadAll(file), QByteArray("[s]\r\nk=v\r\n\r\n")) << c.what;
    }
}

// A damaged target behind a link is set aside next to the target, and the new file is written
// through the link.
TEST_F(ConfigFile, EveryDamagedFileIsKeptAndALinkKeepsPointingWhereItDid)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/kept.ini"));
    ASSERT_TRUE(QFile::link(target, path()));
    // Twice within a second or so: the second one gets a name of its own.
    const QByteArray damaged[] = {QByteArray(100, '\0'), QByteArray(200, '\0')};
    for (const QByteArray &bytes : damaged) {
        WriteAll(target, bytes);
        tConfig config(path());
        EXPECT_FALSE(config.SetAsideNote().isEmpty());
        config.WriteText("s", "k", "", "v");
    }
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(ReadAll(target), QByteArray("[s]\r\nk=v\r\n\r\n"));
    // Two kept files, told apart by their sizes of 100 and 200 bytes, show that the second copy
    // did not overwrite the first.
    const QStringList kept = QDir(dir.filePath(QStringLiteral("real"))).entryList({"kept.ini.damaged-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 2);
    QList<qint64> sizes;
    for (const QString &name : kept)
        sizes << QFileInfo(dir.filePath(QStringLiteral("real/") + name)).size();
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, QList<qint64>({100, 200}));
    EXPECT_EQ(Entries(dir.path()), QStringList({"real", "settings.ini"})); // nothing beside the link
}

// A zero-filled file that another descriptor has locked is neither set aside nor saved over; the
// load counts as failed.
TEST_F(ConfigFile, DamagedFileHeldByAnotherProcessIsLeftAlone)
{
    const QByteArray zeros(64, '\0');
    WriteAll(path(), zeros);
    const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    {
        tConfig config(path());
        EXPECT_TRUE(config.LoadFailed());
        EXPECT_EQ(config.SetAsideNote(), QString());
        config.WriteText("s", "k", "", "v");
        EXPECT_FALSE(config.Flush());
    }
    ::close(fd);
    EXPECT_EQ(ReadAll(path()), zeros);
    EXPECT_EQ(Entries(dir.path()), QStringList({"settings.ini"}));
}

// Files that are settings, however odd, are never taken for damaged.
TEST_F(ConfigFile, TextFilesAreNeverTakenForDamaged)
{
    // An empty file, a lone comment, keys with no section, a bare byte-order mark, Latin-1 text
    // and NUL bytes before a section are all kept as they are.
    const QByteArray texts[] = {
        "",
        "; nothing but a comment\r\n",
        "k=v\r\nkeys before any section\r\n",
        "\xEF\xBB\xBF",
        "[s]\nk=Gr\xFC\xDF"
        "e\n",                            // Latin-1
        QByteArray("\0\0[s]\nk=v\n", 11), // NUL bytes, yet a section
    };
    for (const QByteArray &bytes : texts) {
        WriteAll(path(), bytes);
        tConfig config(path());
        EXPECT_FALSE(config.LoadFailed());
        EXPECT_EQ(config.SetAsideNote(), QString()) << bytes.toHex().toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList({"settings.ini"})) << bytes.toHex().toStdString();
        // The bytes are unchanged: the store was not modified, so nothing was saved or moved.
        EXPECT_EQ(ReadAll(path()), bytes);
    }
}

// --- window placements -------------------------------------------------------------------------

TEST(WindowPlacement, TextsReadWithTheRestoreRules)
{
    // Reading clamps negative positions to 0, raises width to at least 200 and height to at least
    // 480, reads missing numbers as 0, and caps numbers that overflow at 2147483647.
    struct Case {
        const char *text;
        tWindowPlacement expected;
    } cases[] = {
        {"-8,-8,1040,700,0", {0, 0, 1040, 700, false}},
        {"10,20,150,300,1", {10, 20, 200, 480, true}},
        {"10;20x640 600/1", {10, 20, 640, 600, true}}, // any single separator
        {"30,40", {30, 40, 200, 480, false}},          // missing numbers are 0
        {"", {0, 0, 200, 480, false}},
        {"1,2,300,500,2", {1, 2, 300, 500, false}}, // only 1 means maximised
        {"5,6,99999999999999,500,0", {5, 6, 2147483647, 500, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowPlacementFromText(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Writing keeps -5 as it is and raises both 150 and 180 to 200. The maximised flag is always
    // written as 0.
    EXPECT_EQ(WindowPlacementText({-5, 7, 150, 180, false}), "-5,7,200,200,0");
    EXPECT_EQ(WindowPlacementText({1, 2, 800, 600, true}), "1,2,800,600,0");
}

TEST_F(ConfigFile, MaximisedWindowKeepsItsLastNormalPlacement)
{
    // A normal placement is stored as it is, with flag 0.
    tConfig config(path());
    config.WritePlacement("w", "Main", {10, 20, 800, 600, false});
    EXPECT_EQ(config.ReadText("w", "Main", ""), "10,20,800,600,0");
    // A maximised placement keeps the stored normal position and size and only sets the flag to 1.
    config.WritePlacement("w", "Main", {0, 0, 1920, 1080, true});
    EXPECT_EQ(config.ReadText("w", "Main", ""), "10,20,800,600,1");
    // Without a stored normal placement, a maximised one writes nothing.
    config.WritePlacement("w", "Other", {0, 0, 1920, 1080, true}); // nothing stored before
    EXPECT_EQ(config.ReadText("w", "Other", "none"), "none");
}
