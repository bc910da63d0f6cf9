// tessaro odds run as a user runs it: its figures equal the checking layer's own, in each format,
// for full wheels, wheel files and games named or described; wrong arguments end with status 2.
#include "check/odds.h"
#include "core/filteredwheel.h"
#include "history/gamesfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct tOddsRun {
    int Status = -1;
    QByteArray Out;
    QString Err;
    QJsonObject Json() const { return QJsonDocument::fromJson(Out).object(); }
};

tOddsRun Odds(QStringList args)
{
    args.prepend(QStringLiteral("odds"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESSARO_BUILD_DIR "/tessaro"), args);
    EXPECT_TRUE(p.waitForFinished(60000)) << args.join(u' ').toStdString();
    tOddsRun r;
    r.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

tWheelDef Def(int pick, const std::vector<int> &numbers, int power = 0)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = int(numbers.size());
    def.PowerCount = power;
    def.Numbers[0] = uint8_t(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        def.Numbers[i + 1] = uint8_t(numbers[i]);
    return def;
}

tOddsGame Game(int n, int d, int bonus, int powerNumbers = 0)
{
    tOddsGame g;
    g.Numbers = n;
    g.Drawn = d;
    g.Bonus = bonus;
    g.Power = powerNumbers > 0;
    g.PowerNumbers = powerNumbers;
    return g;
}

// The JSON's exact counts and figures against the library's.
void ExpectJsonMatches(const QJsonObject &json, const tWheelOddsResult &r)
{
    EXPECT_EQ(json.value(QStringLiteral("drawings")).toVariant().toString(), tWheelOdds::CountText(r.Drawings));
    const QJsonArray cats = json.value(QStringLiteral("categories")).toArray();
    ASSERT_EQ(size_t(cats.size()), r.Categories.size());
    for (size_t c = 0; c < r.Categories.size(); ++c) {
        const QJsonObject cat = cats[qsizetype(c)].toObject();
        const QJsonObject wheel = cat.value(QStringLiteral("wheel")).toObject();
        const QJsonObject random = cat.value(QStringLiteral("random")).toObject();
        EXPECT_EQ(cat.value(QStringLiteral("label")).toString(), r.Categories[c].Label);
        EXPECT_EQ(wheel.value(QStringLiteral("atLeastOneDrawings")).toVariant().toString(),
                  tWheelOdds::CountText(r.AtLeastOneCount[c]));
        EXPECT_EQ(wheel.value(QStringLiteral("bestDrawings")).toVariant().toString(),
                  tWheelOdds::CountText(r.BestCount[c]));
        EXPECT_DOUBLE_EQ(wheel.value(QStringLiteral("variance")).toDouble(), r.Wheel.Variance[c]);
        EXPECT_DOUBLE_EQ(random.value(QStringLiteral("atLeastOne")).toDouble(), r.Random.AtLeastOne[c]);
        EXPECT_DOUBLE_EQ(random.value(QStringLiteral("best")).toDouble(), r.Random.Best[c]);
    }
    EXPECT_DOUBLE_EQ(json.value(QStringLiteral("anyPrize")).toObject().value(QStringLiteral("wheel")).toDouble(),
                     r.Wheel.AnyPrize);
}

TEST(CliOdds, FiguresEqualTheLibraryInEveryForm)
{
    QTemporaryDir dir;
    // A wheel file keeping some tickets of a 5-of-12 wheel with one power number.
    tFilteredWheel kept(Def(5, {7, 1, 2, 3, 5, 8, 13, 21, 34, 40, 41, 44}, 1));
    kept.SetKeptRanks({1, 5, 9, 40, 77, 120, 200, 290, 330});
    const QString bsw = dir.filePath(QStringLiteral("kept.bsw"));
    {
        QFile f(bsw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(kept.WriteToStream(f));
    }
    const tFilteredWheel full(Def(6, {3, 7, 11, 15, 19, 23, 27, 31, 35}));
    struct Case {
        const char *name;
        QStringList args;
        const tFilteredWheel *wheel;
        tOddsGame game;
    } cases[] = {
        {"full wheel on 6/49 + bonus",
         {QStringLiteral("6:3-7-11-15-19-23-27-31-35"), QStringLiteral("--game"), QStringLiteral("can649")},
         &full,
         Game(49, 6, 1)},
        {"full wheel on 6/40",
         {QStringLiteral("6:3-7-11-15-19-23-27-31-35"), QStringLiteral("--numbers"), QStringLiteral("40"),
          QStringLiteral("--drawn"), QStringLiteral("6")},
         &full,
         Game(40, 6, 0)},
        {"wheel file on Powerball",
         {bsw, QStringLiteral("--game"), QStringLiteral("Powerball")},
         &kept,
         Game(69, 5, 1, 26)},
        {"wheel file on 5/45 + 1/20",
         {bsw, QStringLiteral("--numbers=45"), QStringLiteral("--drawn=5"), QStringLiteral("--power=20")},
         &kept,
         Game(45, 5, 1, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tWheelOddsResult r =
            tWheelOdds::Compute(*c.wheel, c.game, tWheelOdds::DefaultPrizesFor(c.wheel->Pick(), c.game));
        ASSERT_TRUE(r.Error.isEmpty());

        tOddsRun json = Odds(c.args + QStringList{QStringLiteral("--format"), QStringLiteral("json")});
        ASSERT_EQ(json.Status, 0) << json.Err.toStdString();
        ExpectJsonMatches(json.Json(), r);
        EXPECT_EQ(json.Json().value(QStringLiteral("closedForm")).toBool(), c.wheel == &full);

        const tOddsRun csv = Odds(c.args + QStringList{QStringLiteral("--format"), QStringLiteral("csv")});
        ASSERT_EQ(csv.Status, 0);
        const QList<QByteArray> lines = csv.Out.trimmed().split('\n');
        ASSERT_EQ(size_t(lines.size()), r.Categories.size() + 3); // header, categories, no prize, any prize
        EXPECT_TRUE(lines[0].startsWith("category,main,bonus,amount,wheel_at_least_one"));
        for (const QByteArray &line : lines)
            EXPECT_EQ(line.count(','), 11) << line.toStdString();

        const tOddsRun text = Odds(c.args);
        ASSERT_EQ(text.Status, 0);
        EXPECT_TRUE(text.Out.contains(tWheelOdds::Meaning(r).toUtf8()));
        EXPECT_TRUE(text.Out.contains(tWheelOdds::CountText(r.Drawings, true).toUtf8() + " possible drawings"));
    }
}

TEST(CliOdds, AmountsGiveTheExpectedReturn)
{
    const QStringList args{QStringLiteral("6:1-2-3-4-5-6-7-8"),
                           QStringLiteral("--numbers"),
                           QStringLiteral("20"),
                           QStringLiteral("--drawn"),
                           QStringLiteral("6"),
                           QStringLiteral("--bonus"),
                           QStringLiteral("--amounts"),
                           QStringLiteral("6=1000, 5+1b=100,5=20,3=1"),
                           QStringLiteral("--format=json")};
    const tOddsRun run = Odds(args);
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    const tFilteredWheel wheel(Def(6, {1, 2, 3, 4, 5, 6, 7, 8}));
    const tOddsGame g = Game(20, 6, 1);
    const tWheelOddsResult r = tWheelOdds::Compute(wheel, g, tWheelOdds::DefaultPrizesFor(6, g),
                                                   {{{6, 0}, 1000.0}, {{5, 1}, 100.0}, {{5, 0}, 20.0}, {{3, 0}, 1.0}});
    const QJsonObject ret = run.Json().value(QStringLiteral("return")).toObject();
    EXPECT_NEAR(ret.value(QStringLiteral("wheelPerDrawing")).toDouble(), r.Wheel.ReturnPerDrawing, 1e-9);
    EXPECT_NEAR(ret.value(QStringLiteral("randomPerTicket")).toDouble(), r.Random.ReturnPerTicket, 1e-9);
    EXPECT_GT(r.Wheel.ReturnPerDrawing, 0);
    EXPECT_TRUE(run.Json().value(QStringLiteral("sameExpectation")).toBool());
}

TEST(CliOdds, WrongArgumentsEndWithStatusTwo)
{
    const QString wheel = QStringLiteral("6:1-2-3-4-5-6-7");
    const struct {
        QStringList args;
        const char *says;
    } cases[] = {
        {{wheel}, "--game NAME, or --numbers N and --drawn D"},
        {{wheel, QStringLiteral("--game"), QStringLiteral("nosuchgame")}, "no game \"nosuchgame\""},
        {{wheel, QStringLiteral("--game"), QStringLiteral("can649"), QStringLiteral("--numbers"), QStringLiteral("49")},
         "cannot be used with --numbers"},
        {{wheel, QStringLiteral("--numbers"), QStringLiteral("49"), QStringLiteral("--drawn"), QStringLiteral("6"),
          QStringLiteral("--bonus"), QStringLiteral("--power"), QStringLiteral("10")},
         "--bonus"},
        {{wheel, QStringLiteral("--numbers"), QStringLiteral("5"), QStringLiteral("--drawn"), QStringLiteral("3")},
         "more numbers than the game"},
        {{wheel, QStringLiteral("--numbers"), QStringLiteral("49"), QStringLiteral("--drawn"), QStringLiteral("49")},
         "--drawn"},
        {{wheel, QStringLiteral("--game=can649"), QStringLiteral("--amounts"), QStringLiteral("6:100")}, "--amounts"},
        {{wheel, QStringLiteral("--game=can649"), QStringLiteral("--format"), QStringLiteral("xml")}, "--format"},
    };
    for (const auto &c : cases) {
        const tOddsRun run = Odds(c.args);
        EXPECT_EQ(run.Status, 2) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.Err.startsWith(QStringLiteral("tessaro: "))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.says))) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.isEmpty());
    }
    // A missing wheel file is a file that could not be read.
    EXPECT_EQ(Odds({QStringLiteral("/nonexistent/x.bsw"), QStringLiteral("--game=can649")}).Status, 1);
}

} // namespace
