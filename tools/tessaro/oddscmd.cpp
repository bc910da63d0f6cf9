// tessaro odds: a wheel's exact odds against every drawing of a game, beside random tickets.

#include "cli.h"

#include "check/odds.h"
#include "history/gamesfile.h"
#include "history/stateabbrev.h"

#include <QDir>
#include <QLocale>
#include <cmath>

namespace cli {
namespace {

const char kOddsHelp[] = R"(Usage: tessaro odds WHEEL (--game NAME | --numbers N --drawn D [--bonus] [--power N2])
                    [--games FILE] [--prizes TEXT] [--amounts LIST] [--format text|csv|json]
                    [--store FILE]

The wheel against every possible drawing of the game, counted exactly, beside the same number of
distinct random tickets from the whole field: per prize category the chance of at least one
ticket in it, the tickets expected per drawing and their standard deviation, and the chance that
the best ticket falls in it; then the chance of no prize and of any prize.

  --game NAME      a game of the games file (its base name, such as can649, or its name); its
                   latest number ranges count
  --games FILE     the games file (default: games.ini of the bundled data)
  --numbers N      main numbers 1 ... N;  --drawn D  main numbers per drawing
  --bonus          one bonus number drawn from the numbers left
  --power N2       one power number drawn from 1 ... N2 (every ticket plays the same one)
  --prizes TEXT    prize categories as stored ("1 (3,4,5,6) (3,4,5) "); default: the built-in
                   ones of the pick size and bonus number (in a power game every power match too)
  --amounts LIST   prize amounts, "6=5000000,5+1=250000,5=2500,4=50,3=10" (main[+bonus]=amount);
                   adds the expected return per drawing and per ticket
  --format text    a table (the default); csv: one row per category; json: one object
)";

tOddsGame GameFromArgs(const tArgs &a)
{
    if (a.Has(QStringLiteral("--game"))) {
        for (const char *other : {"--numbers", "--drawn", "--bonus", "--power"})
            if (a.Has(QLatin1String(other)))
                Usage(QStringLiteral("--game cannot be used with %1").arg(QLatin1String(other)));
        const QString path = a.Value(QStringLiteral("--games"))
                                 .value_or(QDir(BundledDataFolder()).filePath(QStringLiteral("games.ini")));
        const tGamesFile file = LoadGamesFile(path);
        const QString name = a.Value(QStringLiteral("--game")).value_or(QString()).trimmed();
        for (const tGameDef &def : file.Games)
            if (def.BaseName.compare(name, Qt::CaseInsensitive) == 0
                || def.Name.compare(name, Qt::CaseInsensitive) == 0)
                return tOddsGame::FromGameDef(def);
        if (file.Games.isEmpty() && !file.Problems.isEmpty())
            Fail(kFailed, file.Problems.first());
        Usage(QStringLiteral("no game \"%1\" in %2").arg(name, QDir::toNativeSeparators(path)));
    }
    if (!a.Has(QStringLiteral("--numbers")) || !a.Has(QStringLiteral("--drawn")))
        Usage(QStringLiteral("give --game NAME, or --numbers N and --drawn D"));
    a.OneOf({QStringLiteral("--bonus"), QStringLiteral("--power")});
    tOddsGame g;
    g.Numbers =
        int(ParseCount(*a.Value(QStringLiteral("--numbers")), QStringLiteral("--numbers"), 2, kMaxLotteryNumber));
    g.Drawn = int(ParseCount(*a.Value(QStringLiteral("--drawn")), QStringLiteral("--drawn"), 1, g.Numbers - 1));
    if (a.Has(QStringLiteral("--bonus")))
        g.Bonus = 1;
    if (const auto power = a.Value(QStringLiteral("--power"))) {
        g.Bonus = 1;
        g.Power = true;
        g.PowerNumbers = int(ParseCount(*power, QStringLiteral("--power"), 1, kMaxLotteryNumber));
    }
    g.Name = g.RulesText();
    return g;
}

tPrizeAmounts ParseAmounts(const QString &text)
{
    QString bad;
    const std::optional<tPrizeAmounts> amounts = tWheelOdds::ParseAmounts(text, &bad);
    if (!amounts)
        Usage(QStringLiteral("--amounts takes main[+bonus]=amount pairs, not \"%1\"").arg(bad));
    return *amounts;
}

std::string Real(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toStdString();
}

void PutText(const tWheelOddsResult &r, const tFilteredWheel &wheel, tOut &out)
{
    out.Line(QStringLiteral("Wheel: %1, %2 tickets%3")
                 .arg(WheelNumbersText(wheel))
                 .arg(r.Tickets)
                 .arg(r.ClosedForm ? QStringLiteral(" (full wheel)") : QString()));
    out.Line(QStringLiteral("Game: %1 (%2), %3 possible drawings")
                 .arg(r.Game.Name, r.Game.RulesText(), tWheelOdds::CountText(r.Drawings, true)));
    out.Line(QString());
    std::vector<QStringList> rows{tWheelOdds::TableHeadings()};
    for (const QStringList &row : tWheelOdds::TableRows(r))
        rows.push_back(row);
    std::vector<qsizetype> widths(size_t(rows.front().size()), 0);
    for (const QStringList &row : rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], row[c].size());
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c)
            line += (c == 0 ? row[c].leftJustified(widths[0])
                            : QStringLiteral("  ") + row[c].rightJustified(widths[size_t(c)]));
        out.Line(line.trimmed().isEmpty() ? QString() : line);
    }
    out.Line(QString());
    bool amounts = false;
    for (const tOddsCategory &c : r.Categories)
        amounts = amounts || c.Amount > 0;
    if (amounts)
        out.Line(
            QStringLiteral(
                "Expected return: wheel %1 per drawing (%2 per ticket), random tickets %3 per drawing (%4 per ticket)")
                .arg(QString::number(r.Wheel.ReturnPerDrawing, 'f', 4),
                     QString::number(r.Wheel.ReturnPerTicket, 'f', 4),
                     QString::number(r.Random.ReturnPerDrawing, 'f', 4),
                     QString::number(r.Random.ReturnPerTicket, 'f', 4)));
    out.Line(tWheelOdds::Meaning(r));
}

void PutCsv(const tWheelOddsResult &r, tOut &out)
{
    out.Line(QStringLiteral("category,main,bonus,amount,wheel_at_least_one,wheel_expected,wheel_variance,wheel_best,"
                            "random_at_least_one,random_expected,random_variance,random_best"));
    for (size_t c = 0; c < r.Categories.size(); ++c) {
        const tOddsCategory &cat = r.Categories[c];
        out.Put(JsonString(cat.Label) + "," + Num(cat.Main) + "," + Num(cat.Bonus) + "," + Real(cat.Amount));
        for (const tOddsFigures *f : {&r.Wheel, &r.Random})
            out.Put("," + Real(f->AtLeastOne[c]) + "," + Real(f->Expected[c]) + "," + Real(f->Variance[c]) + ","
                    + Real(f->Best[c]));
        out.Put('\n');
    }
    const size_t none = r.Categories.size();
    out.Put("\"No prize\",,,,," + std::string(",,") + Real(r.Wheel.Best[none]) + ",,,," + Real(r.Random.Best[none])
            + "\n");
    out.Put("\"Any prize\",,,," + Real(r.Wheel.AnyPrize) + ",,,," + Real(r.Random.AnyPrize) + ",,,\n");
}

std::string JsonCount(tOddsCount v)
{
    return tWheelOdds::CountText(v).toStdString();
}

void PutJson(const tWheelOddsResult &r, const tFilteredWheel &wheel, tOut &out)
{
    const tOddsGame &g = r.Game;
    out.Put("{\"wheel\":" + JsonWheel(wheel) + ",\"game\":{\"name\":" + JsonString(g.Name)
            + ",\"numbers\":" + Num(g.Numbers) + ",\"drawn\":" + Num(g.Drawn) + ",\"bonus\":" + Num(g.Bonus)
            + ",\"power\":" + (g.Power ? "true" : "false") + ",\"powerNumbers\":" + Num(g.PowerNumbers)
            + "},\"drawings\":" + JsonCount(r.Drawings) + ",\"closedForm\":" + (r.ClosedForm ? "true" : "false")
            + ",\"field\":" + JsonCount(r.Field) + ",\"categories\":[");
    for (size_t c = 0; c < r.Categories.size(); ++c) {
        const tOddsCategory &cat = r.Categories[c];
        out.Put(std::string(c ? "," : "") + "\n{\"label\":" + JsonString(cat.Label) + ",\"main\":" + Num(cat.Main)
                + ",\"bonus\":" + Num(cat.Bonus) + ",\"amount\":" + Real(cat.Amount) + ",\"wheel\":{\"atLeastOne\":"
                + Real(r.Wheel.AtLeastOne[c]) + ",\"atLeastOneDrawings\":" + JsonCount(r.AtLeastOneCount[c])
                + ",\"expected\":" + Real(r.Wheel.Expected[c]) + ",\"ticketSum\":" + JsonCount(r.TicketSum[c])
                + ",\"variance\":" + Real(r.Wheel.Variance[c]) + ",\"best\":" + Real(r.Wheel.Best[c])
                + ",\"bestDrawings\":" + JsonCount(r.BestCount[c]) + "},\"random\":{\"atLeastOne\":"
                + Real(r.Random.AtLeastOne[c]) + ",\"expected\":" + Real(r.Random.Expected[c])
                + ",\"variance\":" + Real(r.Random.Variance[c]) + ",\"best\":" + Real(r.Random.Best[c])
                + ",\"fieldTickets\":" + JsonCount(r.FieldInCategory[c]) + "}}");
    }
    const size_t none = r.Categories.size();
    out.Put("],\n\"noPrize\":{\"wheel\":" + Real(r.Wheel.Best[none])
            + ",\"wheelDrawings\":" + JsonCount(r.BestCount[none]) + ",\"random\":" + Real(r.Random.Best[none])
            + "},\"anyPrize\":{\"wheel\":" + Real(r.Wheel.AnyPrize) + ",\"random\":" + Real(r.Random.AnyPrize)
            + "},\"return\":{\"wheelPerDrawing\":" + Real(r.Wheel.ReturnPerDrawing) + ",\"wheelPerTicket\":"
            + Real(r.Wheel.ReturnPerTicket) + ",\"randomPerDrawing\":" + Real(r.Random.ReturnPerDrawing)
            + ",\"randomPerTicket\":" + Real(r.Random.ReturnPerTicket) + "},\"sameExpectation\":"
            + (r.SameExpectation ? "true" : "false") + ",\"meaning\":" + JsonString(tWheelOdds::Meaning(r)) + "}\n");
}

} // namespace

int RunOdds(const QStringList &args)
{
    const tArgs a(args,
                  {QStringLiteral("--game"), QStringLiteral("--games"), QStringLiteral("--numbers"),
                   QStringLiteral("--drawn"), QStringLiteral("--power"), QStringLiteral("--prizes"),
                   QStringLiteral("--amounts"), QStringLiteral("--format"), QStringLiteral("--store")},
                  {QStringLiteral("--bonus")});
    if (a.Help()) {
        std::fputs(kOddsHelp, stdout);
        return kOk;
    }
    a.ExpectPositional(
        1, 1, QStringLiteral("tessaro odds WHEEL (--game NAME | --numbers N --drawn D [--bonus] [--power N2])"));
    const QString format = a.Value(QStringLiteral("--format")).value_or(QStringLiteral("text"));
    if (format != QLatin1String("text") && format != QLatin1String("csv") && format != QLatin1String("json"))
        Usage(QStringLiteral("--format takes text, csv or json, not \"%1\"").arg(format));
    const tOddsGame game = GameFromArgs(a);
    const tPrizeAmounts amounts = ParseAmounts(a.Value(QStringLiteral("--amounts")).value_or(QString()));
    const tFilteredWheel wheel = LoadWheel(a.Positional()[0], nullptr, a.Value(QStringLiteral("--store")));
    if (const QString problem = game.Problem(wheel.Pick()); !problem.isEmpty())
        Usage(problem);
    const tPrizeSettings prizes = a.Has(QStringLiteral("--prizes"))
                                      ? PrizesFromText(*a.Value(QStringLiteral("--prizes")))
                                      : tWheelOdds::DefaultPrizesFor(wheel.Pick(), game);
    const tWheelOddsResult r = tWheelOdds::Compute(wheel, game, prizes, amounts);
    if (!r.Error.isEmpty())
        Usage(r.Error);
    if (r.Categories.empty())
        Usage(QStringLiteral("no prize category fits this wheel and game (see --prizes)"));

    tOut out;
    if (format == QLatin1String("json"))
        PutJson(r, wheel, out);
    else if (format == QLatin1String("csv"))
        PutCsv(r, out);
    else
        PutText(r, wheel, out);
    out.Finish();
    return kOk;
}

} // namespace cli
