// The program installed into a prefix as a user installs it: what lands where, the installed
// program started offscreen, a second start, and saved wheels that outlive the build folder.

#include "base/davutils_numbers.h"
#include "core/savedwheels.h"
#include "version.h"
#include "support/fixtures.h"
#include "support/wheel_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

// One install per suite goes into the suite's home. Each test gets a fresh home for its XDG
// folders, so data and settings from one test never reach the next.
class Installed : public ::testing::Test
{
protected:
    // This runs once, before any test. A failed install is not fatal here. Its output is kept so
    // that SetUp can fail every test with the log.
    static void SetUpTestSuite()
    {
        // Into the user's own prefix (~/.local) of a home of the suite's own.
        homeDir = new QTemporaryDir;
        QProcess install;
        // An empty relative path gives the prefix itself, homeDir/.local/.
        install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(TESSARO_BUILD_DIR),
                                                QStringLiteral("--prefix"), Prefix(QString())});
        // The install may take up to two minutes. A timeout or a nonzero exit code counts as
        // failure.
        installed = install.waitForFinished(120000) && install.exitCode() == 0;
        if (!installed)
            installLog = install.readAllStandardOutput() + install.readAllStandardError();
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the suite's home together with the installed files.
        delete homeDir;
        homeDir = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(installed) << installLog.constData();
        ASSERT_TRUE(home.isValid());
        // The three folders match the XDG variables set below.
        for (const char *sub : {"data", "config", "runtime"})
            QDir(home.path()).mkpath(QLatin1String(sub));
        // The runtime folder is made owner-only, as the XDG base directory rules ask of a runtime
        // directory.
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        // HOME is the suite's folder, so ~/.local is the install prefix. The XDG folders are per
        // test, so each test starts with an empty data folder.
        environment.insert(QStringLiteral("HOME"), homeDir->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Removing these variables keeps values from the outer environment away from the started
        // programs.
        environment.remove(QStringLiteral("TESSARO_SETTINGS_DIR"));
        environment.remove(QStringLiteral("TESSARO_OLD_SETTINGS_DIR"));
    }

    // This is static because SetUpTestSuite needs it before any fixture object exists.
    static QString Prefix(const QString &relative) { return homeDir->filePath(QStringLiteral(".local/") + relative); }
    // The trailing slash lets callers append a file name directly.
    QString DataFolder() const { return home.filePath(QStringLiteral("data/quorvex/kvrx/")); }

    // Starts program and waits until its run log (by default the one in the data folder) says the
    // settings object is made.
    bool StartAndWait(QProcess &process, const QString &program, QString log = QString())
    {
        // With the default log, the program must write its log into the data folder. A test that
        // reads the log elsewhere passes the path in.
        if (log.isEmpty())
            log = DataFolder() + QStringLiteral("dodoruvo.log");
        process.setProcessEnvironment(environment);
        process.start(program, {});
        // This returns false if the program does not start within ten seconds. The loop returns
        // false if the program exits or sixty seconds pass before the marker appears, checking
        // every 50 ms.
        if (!process.waitForStarted(10000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
            if (FileBytes(log).contains("InitConfig.done"))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    static void Stop(QProcess &process)
    {
        // This asks politely first and only kills the process if it is still running after ten
        // seconds.
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // These are shared by every test of the suite and set once in SetUpTestSuite.
    static inline QTemporaryDir *homeDir = nullptr;
    static inline bool installed = false;
    static inline QByteArray installLog;
    QTemporaryDir home;
    QProcessEnvironment environment;
};

} // namespace

TEST_F(Installed, EverythingLandsInTheStandardPlaces)
{
    for (const char *file :
         {"bin/dodoruvo", "bin/dereriv", "bin/tessaro", "share/tessaro/games.ini", "share/tessaro/abbrev.dat",
          "share/tessaro/draws/lotto649-1982-2025.csv", "share/applications/tessaro.desktop",
          "share/icons/hicolor/256x256/apps/tessaro.png", "share/tessaro/help/index.html",
          "share/tessaro/help/style.css", "share/tessaro/release-notes.txt", "share/man/man1/dodoruvo.1.gz",
          "share/man/man1/tessaro.1.gz", "share/man/man1/dereriv.1.gz", "share/bash-completion/completions/tessaro",
          "share/metainfo/com.quorvex.tessaro.metainfo.xml", "share/doc/tessaro/copyright",
          "share/doc/tessaro/changelog.gz"})
        EXPECT_TRUE(QFileInfo(Prefix(QLatin1String(file))).isFile()) << file;
    // Existence alone would pass a file without execute permission.
    EXPECT_TRUE(QFileInfo(Prefix(QStringLiteral("bin/dodoruvo"))).isExecutable());
    const QByteArray entry = FileBytes(Prefix(QStringLiteral("share/applications/tessaro.desktop")));
    // The entry's Exec line must name the absolute path of the installed program, followed by a
    // newline. QFile::encodeName turns that path into bytes.
    EXPECT_TRUE(entry.contains("Exec=" + QFile::encodeName(Prefix(QStringLiteral("bin/dodoruvo"))) + "\n"))
        << entry.constData();

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Skipping comes after the file checks, so those still count without the validator.
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    QProcess validate;
    validate.start(validator, {Prefix(QStringLiteral("share/applications/tessaro.desktop"))});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().constData();
    // An empty output is required as well as exit code 0, so any printed message fails the test,
    // not only those that set the exit code.
    EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty());
}

TEST_F(Installed, TheInstalledProgramKeepsItsFilesInTheDataFolderAndStartsOnce)
{
    QProcess first;
    ASSERT_TRUE(StartAndWait(first, Prefix(QStringLiteral("bin/dodoruvo"))))
        << first.readAllStandardError().constData();

    // A second start hands over to the running copy and ends at once.
    QProcess second;
    // The second start gets the same environment, so it sees the same runtime and data folders as
    // the first.
    second.setProcessEnvironment(environment);
    second.start(Prefix(QStringLiteral("bin/dodoruvo")), {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The first copy is still running, which shows the second one ended instead of replacing it.
    EXPECT_EQ(first.state(), QProcess::Running);
    Stop(first);

    // Nothing beside the installed programs.
    EXPECT_EQ(QDir(Prefix(QStringLiteral("bin"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("dereriv"), QStringLiteral("dodoruvo"), QStringLiteral("tessaro")}));
}

TEST_F(Installed, SavedWheelsOfABuildFolderOutliveIt)
{
    // A build folder as an earlier version ran from: its program, settings and store side by side.
    QTemporaryDir build;
    // The build folder gets a copy of the installed program, an empty CMakeCache.txt, settings and
    // a store.
    ASSERT_TRUE(QFile::copy(Prefix(QStringLiteral("bin/dodoruvo")), build.filePath(QStringLiteral("dodoruvo"))));
    QFile cache(build.filePath(QStringLiteral("CMakeCache.txt")));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.close();
    QFile ini(build.filePath(QStringLiteral("dodoruvo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // CRLF line ends are used in this settings file.
    ini.write("[mirakvrx]\r\nLastBetsize=5\r\n");
    ini.close();
    {
        // The braces close the store before the program starts, so the program finds a complete
        // file.
        tSavedWheels store(build.filePath(QStringLiteral("dodoruvo.sw")));
        ASSERT_TRUE(store.IsOpen());
        tFilteredWheel wheel(SequentialWheel(6, 9, 0, 49));
        wheel.SetReference(QStringLiteral("keep me"));
        ASSERT_TRUE(store.Add(wheel));
    }

    QProcess program;
    // The default log path is used here, so the program run from the build folder must also log
    // into the data folder.
    ASSERT_TRUE(StartAndWait(program, build.filePath(QStringLiteral("dodoruvo"))))
        << program.readAllStandardError().constData();
    Stop(program);
    // The store and log are gone from the build folder. Removing the folder afterwards shows the
    // data-folder copies no longer depend on it.
    EXPECT_FALSE(QFileInfo::exists(build.filePath(QStringLiteral("dodoruvo.sw"))));
    EXPECT_FALSE(QFileInfo::exists(build.filePath(QStringLiteral("dodoruvo.log"))));
    ASSERT_TRUE(build.remove());

    tSavedWheels store(DataFolder() + QStringLiteral("dodoruvo.sw"));
    ASSERT_TRUE(store.IsOpen());
    // Exactly one wheel is expected, the one added above, found by its reference.
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.EntryReference(0), QStringLiteral("keep me"));
    EXPECT_TRUE(FileBytes(DataFolder() + QStringLiteral("dodoruvo.ini")).contains("LastBetsize"));
}

namespace {

// What a program prints to standard output; exitCode -1 when it could not be run.
QByteArray Output(const QString &program, const QStringList &args, const QProcessEnvironment &environment,
                  int &exitCode, QByteArray *errors = nullptr)
{
    // exitCode is -1 on a timeout or failure to start, and also when the program crashes. Standard
    // error is read only if the caller asks for it. A timeout returns an empty array.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    exitCode = -1;
    if (!process.waitForFinished(60000))
        return {};
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

// The commands `tessaro --help` lists.
QStringList CommandsOf(const QByteArray &help)
{
    // This finds the line exactly equal to "Commands:" and takes the first word of each following
    // line that starts with two spaces, stopping at the first line that does not. For "  check
    // Checks a wheel" it takes "check". Without that line start is -1 and the list stays empty.
    QStringList commands;
    const QList<QByteArray> lines = help.split('\n');
    const qsizetype start = lines.indexOf("Commands:");
    for (qsizetype i = start + 1; start >= 0 && i < lines.size() && lines[i].startsWith("  "); ++i)
        commands << QString::fromUtf8(lines[i].trimmed().split(' ').first());
    return commands;
}

} // namespace

TEST_F(Installed, AnyPrefixWithItsDataIsAnInstallAndTakesOverWhatAnEarlierVersionLeftInBin)
{
    // Into a prefix of the user's choosing, where an earlier version kept its files beside the program.
    const QString prefix = homeDir->filePath(QStringLiteral("apps/tessaro"));
    int status = 0;
    QByteArray errors;
    const QByteArray log =
        Output(QStringLiteral("cmake"),
               {QStringLiteral("--install"), QStringLiteral(TESSARO_BUILD_DIR), QStringLiteral("--prefix"), prefix},
               environment, status, &errors);
    ASSERT_EQ(status, 0) << log.constData() << errors.constData();
    const QString bin = prefix + QStringLiteral("/bin/");
    QFile ini(bin + QStringLiteral("dodoruvo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[mirakvrx]\r\nLastBetsize=5\r\n");
    ini.close();
    {
        // The settings and the store are put into bin beside the program, the way an earlier
        // version kept them.
        tSavedWheels store(bin + QStringLiteral("dodoruvo.sw"));
        ASSERT_TRUE(store.IsOpen());
        tFilteredWheel wheel(SequentialWheel(6, 9, 0, 49));
        wheel.SetReference(QStringLiteral("from bin"));
        ASSERT_TRUE(store.Add(wheel));
    }

    QProcess program;
    ASSERT_TRUE(StartAndWait(program, bin + QStringLiteral("dodoruvo"))) << program.readAllStandardError().constData();
    Stop(program);

    // After one run bin holds only the programs. The store's one wheel and the settings are now in
    // the data folder.
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("dereriv"), QStringLiteral("dodoruvo"), QStringLiteral("tessaro")}));
    tSavedWheels store(DataFolder() + QStringLiteral("dodoruvo.sw"));
    ASSERT_TRUE(store.IsOpen());
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.EntryReference(0), QStringLiteral("from bin"));
    EXPECT_TRUE(FileBytes(DataFolder() + QStringLiteral("dodoruvo.ini")).contains("LastBetsize"));
}

TEST_F(Installed, ACopyStandingAloneKeepsItsFilesBesideItself)
{
    QTemporaryDir alone;
    ASSERT_TRUE(QFile::copy(Prefix(QStringLiteral("bin/dodoruvo")), alone.filePath(QStringLiteral("dodoruvo"))));
    QProcess program;
    // The log path is passed beside the copy, so StartAndWait succeeding already shows the copy
    // logs there.
    ASSERT_TRUE(StartAndWait(program, alone.filePath(QStringLiteral("dodoruvo")),
                             alone.filePath(QStringLiteral("dodoruvo.log"))))
        << program.readAllStandardError().constData();
    Stop(program);
    // Its run log went beside it (StartAndWait read it there), nothing into the data folder.
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + QStringLiteral("dodoruvo.ini")));
    EXPECT_FALSE(QFileInfo::exists(DataFolder() + QStringLiteral("dodoruvo.log")));
}

TEST_F(Installed, EveryProgramTellsTheOneVersion)
{
    for (const char *name : {"dodoruvo", "tessaro", "dereriv"}) {
        int status = 0;
        const QByteArray out = Output(Prefix(QStringLiteral("bin/") + QLatin1String(name)),
                                      {QStringLiteral("--version")}, environment, status);
        EXPECT_EQ(status, 0) << name;
        // Each program prints its own name, a space, the shared version text and a newline.
        EXPECT_EQ(out, QByteArray(name) + ' ' + ProgramVersionText().toUtf8() + '\n') << name;
    }
    // The full version text begins with the release number followed by a dot.
    EXPECT_TRUE(ProgramVersionText().startsWith(QStringLiteral(TESSARO_VERSION_TEXT ".")));
}

TEST_F(Installed, ManualPagesNameEveryCommandAndOptionOfTheHelpTextsAndRenderCleanly)
{
    // Options ("--json"), switches ("/o*=") and, for tessaro, the commands its help lists.
    const QRegularExpression option(QStringLiteral(R"((?<![\w/~.>$-])(--[a-z][a-z0-9-]*|/[a-z]+\*?=?))"));
    for (const char *name : {"dodoruvo", "tessaro", "dereriv"}) {
        const QString program = Prefix(QStringLiteral("bin/") + QLatin1String(name));
        int status = 0;
        const QByteArray help = Output(program, {QStringLiteral("--help")}, environment, status);
        ASSERT_EQ(status, 0) << name;
        // This holds the main help and the help of each command, and all of them are searched for
        // options.
        QList<QByteArray> helps{help};
        const QStringList commands = CommandsOf(help);
        for (const QString &command : commands) {
            helps << Output(program, {command, QStringLiteral("--help")}, environment, status);
            EXPECT_EQ(status, 0) << name << ' ' << qPrintable(command);
        }
        // Only tessaro is expected to list commands.
        EXPECT_EQ(QByteArray(name) == "tessaro", !commands.isEmpty()) << name;

        const QString page = Prefix(QStringLiteral("share/man/man1/") + QLatin1String(name) + QStringLiteral(".1.gz"));
        QString source =
            QString::fromUtf8(Output(QStringLiteral("gzip"), {QStringLiteral("-dc"), page}, environment, status));
        ASSERT_EQ(status, 0) << name;
        // The page source is turned into plain text: escaped hyphens become hyphens, \e becomes a
        // backslash, and font changes and zero-width escapes are dropped, so options can be found
        // as they appear in help.
        source.replace(QStringLiteral("\\-"), QStringLiteral("-")).replace(QStringLiteral("\\e"), QStringLiteral("\\"));
        source.remove(QStringLiteral("\\fB"))
            .remove(QStringLiteral("\\fR"))
            .remove(QStringLiteral("\\&"))
            .remove(QStringLiteral("\\:"));
        // Each command needs its own .SS subsection heading.
        for (const QString &command : commands)
            EXPECT_TRUE(source.contains(QStringLiteral("\n.SS ") + command + u'\n'))
                << name << ": " << qPrintable(command);
        int named = 0;
        for (const QByteArray &text : helps) {
            for (const QRegularExpressionMatch &m : option.globalMatch(QString::fromUtf8(text))) {
                ++named;
                EXPECT_TRUE(source.contains(m.captured(1))) << name << ": " << qPrintable(m.captured(1));
            }
        }
        // Requiring more than three matches keeps the check from passing when the expression finds
        // nothing.
        EXPECT_GT(named, 3) << name;

        if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
            continue;
        QProcessEnvironment manEnvironment = environment;
        // A fixed width and locale make the rendering the same on every machine.
        manEnvironment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        manEnvironment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        QByteArray warnings;
        const QByteArray shown =
            Output(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), page}, manEnvironment,
                   status, &warnings);
        EXPECT_EQ(status, 0) << name;
        EXPECT_TRUE(warnings.isEmpty()) << name << ": " << warnings.constData();
        EXPECT_TRUE(shown.contains("SYNOPSIS")) << name;
    }
}

TEST_F(Installed, TheCompletionOffersCommandsOptionsAndTheRightFiles)
{
    const QString script = Prefix(QStringLiteral("share/bash-completion/completions/tessaro"));
    ASSERT_TRUE(QFileInfo(script).isFile());
    QTemporaryDir work;
    // The files give one match per completion kind and one that none of them should offer. The
    // folder "sub" is expected as "sub/" beside files.
    for (const char *file : {"a.qvh", "b.bsw", "c.txt"}) {
        QFile f(work.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("sub")));

    // What a Tab offers after the words (the last one being completed), sorted.
    auto offered = [&](const QStringList &words) {
        // The words become a bash array, each one single-quoted, and COMP_CWORD points at the last
        // word. For {"tessaro", ""} this is COMP_WORDS=('tessaro' '' );COMP_CWORD=1;. The script
        // is sourced, the shell moves into the work folder, _tessaro is called and each COMPREPLY
        // item is printed on its own line.
        QString line = QStringLiteral("COMP_WORDS=(");
        for (const QString &w : words)
            line += u'\'' + w + QStringLiteral("' ");
        line += QStringLiteral(");COMP_CWORD=%1;").arg(words.size() - 1);
        const QString code = QStringLiteral("source '%1'; cd '%2'; %3 _tessaro; printf '%s\\n' \"${COMPREPLY[@]}\"")
                                 .arg(script, work.path(), line);
        int status = 0;
        const QByteArray out = Output(QStringLiteral("bash"), {QStringLiteral("-c"), code}, environment, status);
        QStringList items;
        // Blank lines are dropped and the rest sorted, so the order of offers does not matter.
        for (const QByteArray &item : out.split('\n'))
            if (!item.trimmed().isEmpty())
                items << QString::fromUtf8(item.trimmed());
        items.sort();
        return items;
    };

    int status = 0;
    const QStringList commands =
        CommandsOf(Output(Prefix(QStringLiteral("bin/tessaro")), {QStringLiteral("--help")}, environment, status));
    ASSERT_FALSE(commands.isEmpty());
    const QStringList first = offered({QStringLiteral("tessaro"), QString()});
    // Containment rather than equality is checked here, so extra offers at the first word are
    // allowed.
    for (const QString &command : commands + QStringList{QStringLiteral("--help"), QStringLiteral("--version")})
        EXPECT_TRUE(first.contains(command)) << qPrintable(command) << " not in " << qPrintable(first.join(u' '));

    const QStringList histories{QStringLiteral("a.qvh"), QStringLiteral("sub/")};
    const QStringList wheels{QStringLiteral("b.bsw"), QStringLiteral("sub/")};
    struct Case {
        const char *words;
        QStringList expected;
    } cases[] = {
        {"tessaro che", {QStringLiteral("check")}},
        {"tessaro check 6:1-2-3-4-5-6-7 --hi", {QStringLiteral("--history")}},
        {"tessaro check 6:1-2-3-4-5-6-7 --history ", histories},
        {"tessaro check ", wheels},
        {"tessaro testdrive b.bsw --last 5 --json --history a", {QStringLiteral("a.qvh")}},
        {"tessaro testdrive b.bsw --last 5 ", {}},
        {"tessaro numbertest 1-2-3 --history ", histories},
        {"tessaro wheel 6 1-2-3-4-5-6-7 --format ",
         {QStringLiteral("csv"), QStringLiteral("json"), QStringLiteral("text")}},
        {"tessaro saved ", {QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("list")}},
        {"tessaro saved export 3 ", wheels},
        {"tessaro saved import ", wheels},
        {"tessaro history ",
         {QStringLiteral("a.qvh"), QStringLiteral("add"), QStringLiteral("import"), QStringLiteral("sub/")}},
        {"tessaro abbreviate 6 1-2-3-4-5-6-7 --guarantee 3:3 --out ", wheels},
    };
    for (const Case &c : cases) {
        QStringList words = QString::fromUtf8(c.words).split(u' ');
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(offered(words), expected) << c.words;
    }
}

TEST_F(Installed, TheMetainfoNamesTheMenuEntryAndThisRelease)
{
    const QString file = Prefix(QStringLiteral("share/metainfo/com.quorvex.tessaro.metainfo.xml"));
    const QByteArray xml = FileBytes(file);
    EXPECT_TRUE(xml.contains("<launchable type=\"desktop-id\">tessaro.desktop</launchable>"));
    // The version and date come from macros joined into the string literal, so the metainfo must
    // name this build's release.
    EXPECT_TRUE(xml.contains("<release version=\"" TESSARO_VERSION_TEXT "\" date=\"" TESSARO_RELEASE_DATE "\">"));
    EXPECT_TRUE(xml.contains("<content_rating type=\"oars-1.1\""));
    EXPECT_TRUE(xml.contains("<description>"));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        GTEST_SKIP() << "appstreamcli is not installed";
    int status = 0;
    const QByteArray report =
        Output(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), file}, environment, status);
    EXPECT_EQ(status, 0) << report.constData();
}
