// The settings object: where the file lives, the program's keys with their clamping and
// defaults, first run, window restore, and the order of creation and destruction in the log.
#include "ui/configdata.h"
#include "ui/usermessages.h"
#include "history/programfolders.h"
#include "ui/usermessages.h"
#include "base/davutils_numbers.h"
#include "base/runlog.h"
#include "base/safefile.h"
#include "base/settingspath.h"
#include "support/fixtures.h"

#include <QDir>
#include <cerrno>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Points every folder the settings could reach at a temporary folder.
class SettingsObject : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // The settings file sits in the overridden "cfg" folder under the temporary folder.
    QString ini() const { return dir.filePath(QStringLiteral("cfg/dodoruvo.ini")); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // HOME and the two XDG variables each point to a subfolder named after the variable. No
        // default location can then reach the real user folders.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            qputenv(name, QFile::encodeName(dir.filePath(QString::fromLatin1(name))));
        SetSettingsFolderOverride(dir.filePath(QStringLiteral("cfg")));
        SetProgramFilePathOverride(dir.filePath(QStringLiteral("bin/dodoruvo")));
        // An empty command line means no startup switches unless a test sets one.
        SetProgramCommandLineOverride(QString());
        QDir().mkpath(home());
        // The folder search used by the settings is limited to the temporary HOME.
        SetSearchRootsOverride({home() + u'/'});
    }
    void TearDown() override
    {
        // The log is stopped and every override is cleared. The tests that follow, including those
        // outside this fixture, then start from the program's own paths.
        StopLog();
        ClearProgramOverrides();
        SetSearchRootsOverride({});
    }
    QString home() const { return dir.filePath(QStringLiteral("HOME")); }

    void WriteIni(const QByteArray &text)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("cfg")));
        // Opening with WriteOnly truncates any earlier contents. The file is closed when it goes
        // out of scope, so the text is on disk before a settings object reads it.
        QFile file(ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

} // namespace

TEST(SettingsPlace, FollowsWhereTheProgramSits)
{
    // A program under one of these installed prefixes, or inside a build tree, keeps its settings
    // in the shared data folder. Anywhere else the file sits beside the program and is named after
    // the program file. On a volume root it goes into an "mt" subfolder. "/usrx" shows that a
    // prefix is matched as a whole folder, not as leading text.
    const QStringList installed{"/usr", "/usr/local", "/opt", "/home/u/.local"};
    const QString docs = QStringLiteral("/home/u/.local/share/");
    struct Case {
        const char *program;
        bool volumeRoot;
        const char *expected;
        bool buildTree = false;
    } cases[] = {
        {"/home/u/.local/bin/dodoruvo", false, "/home/u/.local/share/quorvex/kvrx/dodoruvo.ini"}, // user prefix
        {"/home/u/src/tessaro/build/dodoruvo", false, "/home/u/.local/share/quorvex/kvrx/dodoruvo.ini", true},
        {"/usr/bin/dodoruvo", false, "/home/u/.local/share/quorvex/kvrx/dodoruvo.ini"},
        {"/opt/Tessaro/Dodoruvo.bin", false, "/home/u/.local/share/quorvex/kvrx/dodoruvo.ini"},
        {"/usrx/bin/dodoruvo", false, "/usrx/bin/dodoruvo.ini"}, // not under /usr
        {"/home/u/Apps/dodoruvo", false, "/home/u/Apps/dodoruvo.ini"},
        {"/media/stick/dodoruvo", true, "/media/stick/mt/dodoruvo.ini"},
        {"/media/stick/mt/vadaro", false, "/media/stick/mt/mt/vadaro/vadaro.ini"},
    };
    for (const Case &c : cases) {
        tSettingsPlaceInputs in{QString::fromUtf8(c.program), installed, docs, c.volumeRoot, c.buildTree};
        EXPECT_EQ(SettingsFilePathFor(QStringLiteral("kvrx"), in), QString::fromUtf8(c.expected)) << c.program;
    }
    // Only the extension of the last path part is replaced, so the dot in the folder "a.b" is left
    // alone. When there is no extension, the new one is appended.
    EXPECT_EQ(ChangeFileExtension(QStringLiteral("/a.b/c.ini"), QStringLiteral(".log")), "/a.b/c.log");
    EXPECT_EQ(ChangeFileExtension(QStringLiteral("/a.b/c"), QStringLiteral(".sw")), "/a.b/c.sw");
}

TEST_F(SettingsObject, FirstRunReadsDefaultsAndWritesOnlyWhatDiffers)
{
    {
        // The window is 400 by 300 before the settings take it. The first-run placement is centred
        // using that size, and only then is the width changed to 775.
        QWidget window;
        window.resize(400, 300);
        tConfigdata config(&window);
        EXPECT_TRUE(config.FirstRun());
        EXPECT_TRUE(config.JustUpdated());
        EXPECT_EQ(config.FileName(), ini());
        EXPECT_EQ(config.SettingsFolder(), dir.filePath(QStringLiteral("cfg")));
        EXPECT_EQ(config.LastBetsize(), 6);
        EXPECT_EQ(config.LowRange(), 1);
        // These are the default tops of the number range for pick sizes 3 to 10, indexed by k − 3.
        const int32_t expectedHigh[] = {99, 99, 39, 49, 49, 49, 49, 80};
        for (int k = 3; k <= 10; ++k)
            EXPECT_EQ(config.HighRange(k), expectedHigh[k - 3]) << k;
        EXPECT_EQ(config.MaxWheel(), 1000000);
        EXPECT_TRUE(config.CheckVersion());
        EXPECT_TRUE(config.CheckNews());
        EXPECT_TRUE(config.ShowSplash());
        EXPECT_TRUE(config.ShowHints());
        EXPECT_TRUE(config.QvhLimit64());
        EXPECT_EQ(config.LastNotice(), 0);
        EXPECT_EQ(config.HintHidePause(), 15000);
        EXPECT_EQ(config.LastQvh(6), "");
        EXPECT_EQ(config.ExportDir(), dir.filePath(QStringLiteral("HOME/Documents")));
        EXPECT_EQ(config.SavedWheelsPath(), dir.filePath(QStringLiteral("cfg/dodoruvo.sw")));
        EXPECT_EQ(window.width(), 775);
        // Centred on the screen on the first run (before the width is set).
        QRect centred(0, 0, 400, 300);
        centred.moveCenter(window.screen()->availableGeometry().center());
        EXPECT_EQ(window.pos(), centred.topLeft());
    }
    tConfig saved(ini());
    const QString section = QStringLiteral("mirakvrx");
    // After the object is destroyed, the file holds a single lower-case section. A few keys are
    // written on every save, while keys still at their defaults, such as LastBetsize and
    // HighRanges, are left out.
    EXPECT_EQ(saved.Sections(), QStringList({section}));
    EXPECT_EQ(saved.ReadText(section, "MaxWheel", ""), "1000000");
    EXPECT_EQ(saved.ReadText(section, "lastversion", ""), ProgramVersionText());
    EXPECT_EQ(saved.ReadText(section, "hwfontname", ""), "tahoma");
    EXPECT_EQ(saved.ReadText(section, "hwhintcolor", ""), "Blue");
    EXPECT_TRUE(saved.ValueExists(section, "MainForm"));
    for (const char *key : {"LastBetsize", "LowRange", "HighRanges", "LastQvhList", "CheckVersion", "ShowSplash"})
        EXPECT_FALSE(saved.ValueExists(section, QString::fromLatin1(key))) << key;

    // A second object finds the file and the version it wrote, so it sees neither a first run nor
    // an update.
    tConfigdata second(nullptr);
    EXPECT_FALSE(second.FirstRun());
    EXPECT_FALSE(second.JustUpdated());
}

TEST_F(SettingsObject, StoredPickSizeIsClampedAndWrittenBackAtOnce)
{
    struct Case {
        const char *stored;
        int32_t expected;
    } cases[] = {{"11", 10}, {"2", 6}, {"7", 7}, {"-4", 6}, {"junk", 6}};
    for (const Case &c : cases) {
        // The section is written here as "MiraKvrx" but read back as "mirakvrx", so section names
        // are matched without regard to case.
        WriteIni(QByteArray("[MiraKvrx]\nLastBetsize=") + c.stored + "\n");
        tConfigdata config(nullptr);
        EXPECT_EQ(config.LastBetsize(), c.expected) << c.stored;
        const QString written = config.ReadText("mirakvrx", "LastBetsize", "<none>");
        // A clamped value is written back straight away, with no save. When the result is the
        // default 6, the key is left absent.
        EXPECT_EQ(written, c.expected == 6 ? QString("<none>") : QString::number(c.expected)) << c.stored;
        config.SetLastBetsize(42);
        EXPECT_EQ(config.LastBetsize(), 10);
    }
}

TEST_F(SettingsObject, ShortHighRangesReadZeroButTheRangeTopStaysAbovePickSize)
{
    // Spaces around an entry are trimmed, "x7" reads 0, and −3 is kept. Entries past the fourth
    // are missing and read 0.
    WriteIni("[mirakvrx]\nHighRanges=50, -3 ,x7,60\nLastBetsize=5\n");
    tConfigdata config(nullptr);
    const int32_t expected[] = {50, -3, 0, 60, 0, 0, 0, 0};
    for (int k = 3; k <= 10; ++k)
        EXPECT_EQ(config.HighRange(k), expected[k - 3]) << k;
    // Pick sizes above 10 use the pick-10 entry. Pick sizes below 3 throw std::out_of_range.
    EXPECT_EQ(config.HighRange(11), config.HighRange(10));
    EXPECT_THROW(config.HighRange(2), std::out_of_range);
    EXPECT_EQ(config.NumberRangeTop(), 6); // pick 5 reads 0: at least LastBetsize + 1

    // For SetHighRange, 2 is below the accepted range and is dropped, while 12 is stored as the
    // pick-10 entry.
    config.SetHighRange(2, 77); // ignored
    config.SetHighRange(12, 120);
    config.SetLastBetsize(10);
    EXPECT_EQ(config.HighRange(10), 120);
    // The range top is the entry for LastBetsize, kept between LastBetsize + 1 and 99. Pick 10 has
    // 120, which becomes 99. Pick 6 has 60, which stays 60. Pick 4 has −3, which becomes 5.
    EXPECT_EQ(config.NumberRangeTop(), 99); // and at most 99
    config.SetLastBetsize(6);
    EXPECT_EQ(config.NumberRangeTop(), 60);
    config.SetLastBetsize(4);
    EXPECT_EQ(config.NumberRangeTop(), 5);
}

TEST_F(SettingsObject, ProgramKeysSurviveARestart)
{
    {
        tConfigdata config(nullptr);
        config.SetHighRange(6, 45);
        config.SetLastQvh(6, QStringLiteral("flolotto|fl"));
        config.SetLastQvh(9, QStringLiteral("a,b")); // a comma would shift the later entries
        config.SetLastBetsize(8);
        config.SetExportDir(dir.filePath(QStringLiteral("exports/")));
        config.SetExportRules(QStringLiteral("rules text"));
        config.SetCheckNews(false);
        config.SetShowSplash(false);
        config.SetLastState(QStringLiteral("state"));
        config.SetLastNotice(45000);
        EXPECT_EQ(config.RandomBalance(), 1);
        // RandomBalance writes its default into the file the first time it is read and finds the
        // key missing.
        EXPECT_EQ(config.ReadText("mirakvrx", "randombalance", ""), "1"); // written when missing
    }
    tConfigdata config(nullptr);
    EXPECT_EQ(config.HighRange(6), 45);
    EXPECT_EQ(config.LastQvh(6), "flolotto|fl");
    // The Qvh list is stored as comma-separated text, so the comma in "a,b" comes back as a space.
    EXPECT_EQ(config.LastQvh(9), "a b");
    EXPECT_EQ(config.LastQvh(10), "");
    EXPECT_EQ(config.LastBetsize(), 8);
    // The trailing slash given to SetExportDir is dropped.
    EXPECT_EQ(config.ExportDir(), dir.filePath(QStringLiteral("exports")));
    EXPECT_EQ(config.ExportRules(), "rules text");
    EXPECT_FALSE(config.CheckNews());
    EXPECT_FALSE(config.ShowSplash());
    EXPECT_EQ(config.LastState(), "state");
    EXPECT_EQ(config.LastNotice(), 45000);
    // HighRanges is stored as all eight entries, picks 3 to 10. Only the pick-6 place differs from
    // the defaults.
    EXPECT_EQ(config.ReadText("mirakvrx", "HighRanges", ""), "99,99,39,45,49,49,49,80");

    // Back to the defaults: the keys disappear.
    config.SetExportDir(dir.filePath(QStringLiteral("HOME/Documents/")));
    config.SetCheckNews(true);
    EXPECT_FALSE(config.ValueExists("mirakvrx", "ExportDir"));
    EXPECT_FALSE(config.ValueExists("mirakvrx", "CheckNews"));
}

TEST_F(SettingsObject, SwitchesAndHintSettingsFromTheFileAndCommandLine)
{
    WriteIni("[mirakvrx]\nhwfontname=Arial\nhwfontsize=9\nhintduration=4000\nshowhints=0\n");
    // The /NS switch turns the splash off for this run, whatever the file says.
    SetProgramCommandLineOverride(QStringLiteral("/NS"));
    tConfigdata config(nullptr);
    EXPECT_FALSE(config.ShowSplash());
    EXPECT_TRUE(config.NoSplashSwitch());
    EXPECT_FALSE(config.ShowHints());
    EXPECT_EQ(config.HintFontName(), "Arial");
    EXPECT_EQ(config.HintFontSize(), 9);
    // The hintduration key is read as the hint hide pause.
    EXPECT_EQ(config.HintHidePause(), 4000);
    EXPECT_FALSE(config.ValueExists("mirakvrx", "hwhintcolor")); // written only with the font name
}

TEST(WorkArea, PlacementIsFittedIntoTheScreen)
{
    // Worked cases: a bottom of 900 + 600 is pulled up to 30 + 1050 − 600 = 480. A left of 2400
    // with width 800 moves to 1920 − 800 = 1120, and a left of 1500 with width 900 to 1020. Sizes
    // are raised to at least 600 by 400 and cut to the area. The maximised flag passes through
    // unchanged.
    const QRect area(0, 30, 1920, 1050); // a panel along the top edge
    const QSize minimum(600, 400);
    struct Case {
        tWindowPlacement stored, expected;
    } cases[] = {
        {{0, 0, 1040, 700, false}, {0, 30, 1040, 700, false}},        // above the work area
        {{10, 20, 200, 480, true}, {10, 30, 600, 480, true}},         // below the minimum width
        {{5, 900, 800, 600, false}, {5, 480, 800, 600, false}},       // bottom edge pulled in
        {{5, 40, 3000, 2000, false}, {0, 30, 1920, 1050, false}},     // larger than the screen
        {{-50, 100, 800, 300, false}, {0, 100, 800, 400, false}},     // left and minimum height
        {{2400, 100, 800, 600, false}, {1120, 100, 800, 600, false}}, // off the right edge
        {{1500, 100, 900, 600, true}, {1020, 100, 900, 600, true}},   // partly off it
    };
    for (const Case &c : cases) {
        const tWindowPlacement got = FitWindowToWorkArea(c.stored, area, minimum);
        EXPECT_EQ(got, c.expected) << c.stored.left << "," << c.stored.top;
    }
}

TEST_F(SettingsObject, MainWindowPlacementIsRestoredAndSaved)
{
    // The stored position lies left of and above the screen. The expected values clamp it to no
    // less than 0 and to the work area's top left, and clamp the height to the area.
    WriteIni("[mirakvrx]\nMainForm=-8,-8,500,500,0\n");
    {
        QWidget window;
        tConfigdata config(&window);
        EXPECT_FALSE(config.FirstRun());
        const QRect area = window.screen()->availableGeometry();
        EXPECT_EQ(window.pos(), QPoint(std::max(0, area.left()), std::max(0, area.top())));
        EXPECT_EQ(window.height(), std::min(500, area.height()));
        window.resize(760, 540);
        window.move(12, 34);
    }
    tConfig saved(ini());
    // Destroying the settings object saves the window's new position and size.
    EXPECT_EQ(saved.ReadText("mirakvrx", "MainForm", ""), "12,34,760,540,0");

    // A window of fixed size is neither restored nor saved.
    WriteIni("[mirakvrx]\nMainForm=100,100,900,700,1\n");
    {
        QWidget fixed;
        // A fixed-size window keeps its own size and is not maximised, even though the stored flag
        // is 1. The stored placement stays exactly as written.
        fixed.setFixedSize(300, 200);
        tConfigdata config(&fixed);
        EXPECT_FALSE(fixed.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(fixed.size(), QSize(300, 200));
    }
    EXPECT_EQ(tConfig(ini()).ReadText("mirakvrx", "MainForm", ""), "100,100,900,700,1");
}

TEST_F(SettingsObject, CreationAndDestructionAreLoggedInOrder)
{
    // The log is started from the settings path and is read back from the same path with the
    // ".log" extension.
    StartLog(ini(), true);
    {
        tConfigdata config(nullptr);
        LogLine(QStringLiteral("-- running --"));
    }
    const QStringList expected = {
        "== Logging Initialized. Build " + ProgramVersionText(),
        "config.create.start(test 2)",
        "BaseData.create(" + ini() + ")",
        "QvCommoniniFn = " + dir.filePath(QStringLiteral("XDG_DATA_HOME/quorvex/qvCommon.ini")),
        "New qvcommon.ini created.",
        "BaseData.InitHints",
        "InitHelp: no help file found",
        "basedata.create tqvh.create",
        "FindQvhPath - All Drive Search: Check " + home() + "/mt/ - Failed",
        "FindQvhPath - All Drive Search: Check " + home() + "/quorvex/mt/ - Failed",
        "Findqvhpath -- complete failure to find folder -- created " + home() + "/mt/ folder.",
        "Basedata: qvhpath set to " + home() + "/mt/.",
        "BaseData: create versions file",
        "config.create.done",
        "CheckStartupFlags: ",
        "Initializing printer settings.",
        "InitLastqvh.start",
        "config.create.done",
        "-- running --",
        "config.destroy.start",
        "config.destroy.free logos",
        "config.destroy.savedwheels.free",
        "config.destroy.saveini.start",
        "config.destroy.saveini.done",
        "config.destroy.qvhlist.free",
        "Tbasedata.destroy.SaveMainWindow",
        "tBaseData.destroy.FreeAndNil(fqvh)",
        "tBaseData.Destroy.FreeAndNil(fAbbrev=Nil)",
        "basedata.destroy.FreeAndNil(fQvvers)",
        "basedata.destroy.help.close",
        "config.destroy.done",
    };
    // Compared as text so that a difference reads as lines.
    EXPECT_EQ(RunLogMessages(dir.filePath(QStringLiteral("cfg/dodoruvo.log"))).join(u'\n').toStdString(),
              expected.join(u'\n').toStdString());
}

TEST_F(SettingsObject, BadSettingsFilesNeverStopTheProgram)
{
    QStringList shown;
    // The handler records each message and answers Ok, so no message waits for the player. The
    // previous handler is put back at the end.
    const tUserMessageHandler previous = SetUserMessageHandler([&](const tUserMessage &message) {
        shown << message.Instruction;
        return TaskResult::Ok;
    });
    // Damaged contents: what can be read is read.
    const char damaged[] = "\x00\xFF[mirakvrx\n=\n[mirakvrx]\nLastBetsize=9\n\x01\x02";
    // The length is given explicitly so the embedded zero bytes are written as well. A plain C
    // string would stop at the first zero.
    WriteIni(QByteArray(damaged, sizeof damaged - 1));
    {
        tConfigdata config(nullptr);
        EXPECT_EQ(config.LastBetsize(), 9);
    }
    // A settings folder that cannot be created: defaults, and nothing written.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetSettingsFolderOverride(dir.filePath(QStringLiteral("blocker/cfg")));
    {
        tConfigdata config(nullptr);
        EXPECT_TRUE(config.FirstRun());
        EXPECT_EQ(config.LastBetsize(), 6);
        config.SetLastBetsize(7);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("blocker/cfg/dodoruvo.ini"))));
    // The player is told, once, that the settings were not saved.
    ASSERT_EQ(shown.size(), 1) << qPrintable(shown.join(u'\n'));
    EXPECT_TRUE(shown[0].startsWith(QLatin1String("Your settings could not be saved"))) << qPrintable(shown[0]);
    SetUserMessageHandler(previous);
}

TEST_F(SettingsObject, LogosLoadOnceAndMayBeMissing)
{
    tConfigdata config(nullptr);
    const QPixmap &colour = config.Logo(true);
    const QPixmap &bw = config.Logo(false);
    // Each colour variant comes back as the same object on every call, so a logo is loaded once
    // and then kept.
    EXPECT_EQ(&colour, &config.Logo(true));
    EXPECT_EQ(&bw, &config.Logo(false));
    // Whether the program carries them or not, asking never fails; when present both load.
    EXPECT_EQ(colour.isNull(), !QFile::exists(QStringLiteral(":/QV_Logo")));
    EXPECT_EQ(bw.isNull(), !QFile::exists(QStringLiteral(":/QV_LogoBW")));
}

TEST(ShortDateFormat, DayAndMonthGetTwoDigits)
{
    struct Case {
        const char *in, *out;
    } cases[] = {{"M/d/yy", "MM/dd/yy"},
                 {"dd.MM.yyyy", "dd.MM.yyyy"},
                 {"d MMM yyyy", "dd MM yyyy"},
                 {"yyyy-MM-dd", "yyyy-MM-dd"},
                 {"d/M/yyyy", "dd/MM/yyyy"}};
    for (const Case &c : cases)
        EXPECT_EQ(TwoDigitShortDateFormat(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// A full disk at shutdown keeps the old settings file and tells the player why; a file that held
// no settings at all is set aside at start, and the player is told where it went.
TEST_F(SettingsObject, AFullDiskAtShutdownKeepsTheOldFileAndSaysWhy)
{
    QStringList shown;
    const tUserMessageHandler previous = SetUserMessageHandler([&](const tUserMessage &message) {
        shown << message.Instruction;
        return TaskResult::Ok;
    });
    // The file uses CRLF line endings. Comparing its exact bytes later shows that it was not
    // rewritten at all.
    WriteIni("[mirakvrx]\r\nLastBetsize=5\r\n");
    const QByteArray before = FileBytes(ini());
    {
        tConfigdata config(nullptr);
        config.SetLastBetsize(7);
        // The write fault is set before the object is destroyed, so the save at destruction fails
        // with ENOSPC. The fault is cleared right after.
        SetWholeFileWriteFault(ENOSPC, 0);
    }
    SetWholeFileWriteFault(0);
    EXPECT_EQ(FileBytes(ini()), before);
    ASSERT_EQ(shown.size(), 1);
    // The message gives both the system's text for the error and the path of the file.
    EXPECT_TRUE(shown[0].contains(QLatin1String("No space left on device"))) << qPrintable(shown[0]);
    EXPECT_TRUE(shown[0].contains(ini())) << qPrintable(shown[0]);

    shown.clear();
    // This file holds no settings at all. At start it is moved to a name containing ".damaged-",
    // and that name is part of the message.
    WriteIni(QByteArray("\0\0\x01\x02garbage\0", 12));
    {
        tConfigdata config(nullptr);
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QLatin1String(".damaged-"))) << qPrintable(shown[0]);
    SetUserMessageHandler(previous);
}
