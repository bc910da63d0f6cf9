// The command line held to what it is given: export rules refused with their first fault, the
// export streamed to standard output, long prize texts and over-long CSV lines, output names
// that are not valid UTF-8, and one error line per failure.
#include "core/filteredwheel.h"
#include "core/textexport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct tRun {
    int Status = -1;
    QByteArray Out;
    QString Err;
};

tRun RunProgram(const QString &program, const QStringList &args, const QProcessEnvironment &extra = {},
                const QString &folder = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    p.setProcessEnvironment(env);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << args.join(u' ').toStdString();
    tRun r;
    r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

tRun Tessaro(const QStringList &args, const QProcessEnvironment &extra = {})
{
    return RunProgram(QStringLiteral(TESSARO_BUILD_DIR "/tessaro"), args, extra);
}

// Standard error holds exactly one "tessaro: " line.
void ExpectOneErrorLine(const tRun &r)
{
    EXPECT_TRUE(r.Err.startsWith(QStringLiteral("tessaro: "))) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count(u'\n'), 1) << r.Err.left(400).toStdString();
}

// The names in a folder as bytes: Qt cannot list those that are not valid UTF-8.
std::set<QByteArray> Names(const QByteArray &folder)
{
    std::set<QByteArray> names;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.insert(QByteArray(e->d_name));
        ::closedir(d);
    }
    return names;
}

const QStringList kWheel{QStringLiteral("wheel"), QStringLiteral("4"), QStringLiteral("3-7-11-19-23-31-40")};

} // namespace

TEST(CliInput, MalformedRulesAreRefusedWithTheirFirstFault)
{
    struct Case {
        const char *rules;
        const char *fault;
    };
    for (const Case &c : {
             Case{"", "empty"},
             Case{"PageHeadings,Comma,80,0,60", "\"[\""},
             Case{"[PageHeadings,Comma,80,0,60", "no closing \"]\""},
             Case{"[Headings],Comma,80,0,60", "unknown flag word \"Headings\""},
             Case{"[Sums],Semicolon,80,0,60", "unknown separator \"Semicolon\""},
             Case{"[Sums],Comma,80", "the margin is missing"},
             Case{"[Sums],Comma,80,0,60,9", "\"9\" follows the lines per page"},
             Case{"[Sums],Comma,wide,0,60", "the width \"wide\" is not a whole number"},
             Case{"[PageHeadings],Comma,99999999999,0,60", "the width 99999999999 is outside 0 … 1000"},
             Case{"[Sums],Comma,80,-1,60", "the margin \"-1\" is not a whole number"},
             Case{"[Sums],Comma,80,300,60", "the margin 300 is outside 0 … 255"},
             Case{"[PageHeadings],Comma,80,0,2", "at least 3 lines, not 2"},
             Case{"[PageHeadings],Comma,80,0,100000", "the lines per page 100000 is outside 0 … 1000"},
         }) {
        SCOPED_TRACE(c.rules);
        const tRun r = Tessaro(kWheel + QStringList{QStringLiteral("--rules"), QString::fromUtf8(c.rules)});
        EXPECT_EQ(r.Status, 2);
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.left(200).toStdString();
        ExpectOneErrorLine(r);
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("tessaro: --rules: "))) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(c.fault))) << r.Err.toStdString();
    }
    // At the limits the export is made, and no line is wider than the width asked.
    const tRun wide = Tessaro(
        kWheel + QStringList{QStringLiteral("--rules"), QStringLiteral("[PageHeadings,YourNrs],Comma,1000,255,1000")});
    ASSERT_EQ(wide.Status, 0) << wide.Err.toStdString();
    for (const QByteArray &line : wide.Out.split('\n'))
        EXPECT_LE(line.size(), 1001);
}

TEST(CliInput, RulesToStandardOutputNeedNoTemporaryFile)
{
    // No usable temporary folder at all: the export streams, so it does not care.
    QTemporaryDir dir;
    const QString rules = QStringLiteral("[PageHeadings,LineNumbers,Sums,PageFooters],Tab,80,1,20");
    QProcessEnvironment env;
    env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("missing")));
    const tRun piped = Tessaro(kWheel + QStringList{QStringLiteral("--rules"), rules}, env);
    ASSERT_EQ(piped.Status, 0) << piped.Err.toStdString();
    EXPECT_TRUE(piped.Err.isEmpty()) << piped.Err.toStdString();

    const QString out = dir.filePath(QStringLiteral("export.txt"));
    ASSERT_EQ(Tessaro(kWheel + QStringList{QStringLiteral("--rules"), rules, QStringLiteral("--out"), out}).Status, 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(piped.Out, file.readAll());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.txt")});

    // The help says what --out needs.
    const tRun help = Tessaro({QStringLiteral("wheel"), QStringLiteral("--help")});
    EXPECT_TRUE(help.Out.contains("needs room")) << help.Out.toStdString();
}

TEST(CliInput, OutputNamesThatAreNotUtf8AreWrittenUnderTheirOwnBytes)
{
    QTemporaryDir dir;
    // Latin-1 "café.txt" and "é/ü.bsw": invalid UTF-8 in the name and in its folder.
    ASSERT_EQ(::mkdir(QFile::encodeName(dir.path()).append("/\xe9").constData(), 0700), 0);
    const QString script = QStringLiteral(
        "\"$0\" wheel 3 1-2-3-4-5 --out \"$(printf 'caf\\351.txt')\" && "
        "\"$0\" wheel 3 1-2-3-4-5 --rules '[],Dash,80,0,60' --out=\"$(printf 'caf\\351-export.txt')\" && "
        "\"$0\" abbreviate 3 1-2-3-4-5-6 --guarantee 2:3 --out \"$(printf '\\351/\\374.bsw')\"");
    const tRun r =
        RunProgram(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), script, QStringLiteral(TESSARO_BUILD_DIR "/tessaro")}, {}, dir.path());
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    const QByteArray base = QFile::encodeName(dir.path());
    struct stat st {};
    for (const char *name : {"/caf\xe9.txt", "/caf\xe9-export.txt", "/\xe9/\xfc.bsw"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(::stat((base + name).constData(), &st), 0);
        EXPECT_GT(st.st_size, 0);
    }
    // Nothing else: no file under the mangled name, no stand-in left.
    EXPECT_EQ(Names(base), (std::set<QByteArray>{"caf\xe9.txt", "caf\xe9-export.txt", "\xe9"}));
    EXPECT_EQ(Names(base + "/\xe9"), (std::set<QByteArray>{"\xfc.bsw"}));
    // QTemporaryDir cannot remove what it cannot name.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()});
}

TEST(CliInput, HistoryNamesThatAreNotUtf8AreReadAndWrittenUnderTheirOwnBytes)
{
    QTemporaryDir dir;
    // Latin-1 "résultats.csv" in, "lotto é.qvh" out, then read back by --history (the import may
    // leave faulty rows of the real results out; the history read back is what counts).
    const QByteArray base = QFile::encodeName(dir.path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSARO_DRAWS_DIR "/lotto649-1982-2025.csv"),
                            QFile::decodeName(base + "/plain.csv")));
    ASSERT_EQ(::rename((base + "/plain.csv").constData(), (base + "/r\xe9sultats.csv").constData()), 0);
    const QString script = QStringLiteral(
        "\"$0\" history import \"$(printf 'r\\351sultats.csv')\" --game can649 --out \"$(printf 'lotto \\351.qvh')\"; "
        "\"$0\" numbertest 1-2-3-4-5-6 --history \"$(printf 'lotto \\351.qvh')\" --last 10");
    const tRun r =
        RunProgram(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), script, QStringLiteral(TESSARO_BUILD_DIR "/tessaro")}, {}, dir.path());
    EXPECT_EQ(r.Status, 0) << r.Err.toStdString();
    EXPECT_EQ(Names(base), (std::set<QByteArray>{"r\xe9sultats.csv", "lotto \xe9.qvh"}));
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), dir.path()});
}

TEST(CliInput, LongPrizeTextsAndFailuresTakeOneLine)
{
    // 120 KB of groups: read as its first five, the error echo kept short.
    QString prizes = QStringLiteral("0");
    while (prizes.size() < 120 * 1024)
        prizes += QStringLiteral(" ()");
    const tRun none = Tessaro({QStringLiteral("check"), QStringLiteral("6:1-2-3-4-5-6-7"), QStringLiteral("--numbers"),
                               QStringLiteral("1-2-3-4-5-6"), QStringLiteral("--prizes"), prizes});
    EXPECT_EQ(none.Status, 2);
    ExpectOneErrorLine(none);
    EXPECT_LT(none.Err.size(), 300);

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.txt"));
    for (const QStringList &extra : {QStringList{QStringLiteral("--out"), missing},
                                     QStringList{QStringLiteral("--rules"), QStringLiteral("[],Comma,80,0,60"),
                                                 QStringLiteral("--out"), missing}}) {
        const tRun r = Tessaro(kWheel + extra);
        EXPECT_EQ(r.Status, 1);
        ExpectOneErrorLine(r);
    }
}

TEST(CliInput, HistoryImportRefusesAnOverlongLineByItsNumber)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("one-line.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Date,Num1,Num2,Num3,Num4,Num5,Num6,Bonus\n\"June 12, 1982\",3,11,12,14,41,43,13\n");
    file.write(QByteArray(8 << 20, '7'));
    file.write("\n\"June 19, 1982\",8,33,36,37,39,41,9\n");
    file.close();
    const QString out = dir.filePath(QStringLiteral("x.qvh"));
    const tRun r = Tessaro({QStringLiteral("history"), QStringLiteral("import"), csv, QStringLiteral("--game"),
                            QStringLiteral("can649"), QStringLiteral("--out"), out});
    EXPECT_EQ(r.Status, 3) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("one-line.csv:3: The line is %1 bytes long").arg(8 << 20)))
        << r.Err.left(300).toStdString();
    EXPECT_EQ(r.Err.count(u'\n'), 1);
    EXPECT_TRUE(r.Out.contains("2 drawings")) << r.Out.toStdString();
}
