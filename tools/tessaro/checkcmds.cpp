// tessaro check, testdrive, numbertest and wininfo: the checking windows' answers, from the
// same library calls.

#include "cli.h"

#include "base/davutils.h"
#include "check/matchhistory.h"
#include "check/numbertest.h"
#include "check/testdrive.h"
#include "check/wincheckentry.h"
#include "check/wincheckresult.h"
#include "check/winners.h"
#include "check/wininfo.h"

#include <QDate>

namespace cli {
namespace {

const char kCheckHelp[] =
    R"(Usage: tessaro check WHEEL --history FILE [--draw N | --date YYYY-MM-DD | --numbers LIST [--bonus LIST]]
                     [--prizes TEXT] [--no-bonus] [--winners] [--json] [--store FILE]

Checks a wheel against one drawing (the latest unless --draw or --date picks one) or against
numbers typed with --numbers (then --history is optional and only sets the game's numbers).
Prints the win check's results; --winners adds every winning ticket.

WHEEL is K:NUMBERS[:P] (a full wheel), a .bsw file or saved:ID (see "tessaro saved list").
  --prizes TEXT  prize categories as the settings store them, e.g. "1 (3,4,5,6) (3,4,5) "
                 (default: the built-in ones for the wheel's pick size and bonus numbers used)
  --no-bonus     leave the drawing's bonus numbers out
)";

const char kTestDriveHelp[] =
    R"(Usage: tessaro testdrive WHEEL --history FILE [--range FIRST:LAST | --last N] [--no-bonus]
                         [--prizes TEXT] [--json] [--store FILE]

Runs a wheel against every drawing of the range (default: the history's own default range)
and prints each drawing's result text and the totals per prize category.
)";

const char kNumberTestHelp[] =
    R"(Usage: tessaro numbertest NUMBERS --history FILE [--range FIRST:LAST | --last N] [--json]

Counts, over the drawings of the range, how many of each drawing's main numbers are among NUMBERS.
)";

const char kWinInfoHelp[] = R"(Usage: tessaro wininfo K N [P [R]] [--json]

What a full pick-K wheel of N numbers (P of them power numbers) guarantees: for each count of
your numbers drawn (R of them power numbers, default P), how many tickets match exactly each
count.
)";

QString DrawingText(const tWinCheckNumbers &numbers)
{
    QString text = tWinCheckEntry::ListText(numbers.Main);
    if (!numbers.Bonus.empty())
        text += QStringLiteral(" bonus ") + tWinCheckEntry::ListText(numbers.Bonus);
    return text;
}

std::string JsonHistory(const tQvh &history)
{
    return "{\"file\":" + JsonString(history.FileName()) + ",\"game\":" + JsonString(history.GameName()) + "}";
}

std::string JsonRange(const tQvh &history)
{
    return "{\"first\":" + Num(history.RangeStart()) + ",\"last\":" + Num(history.RangeEnd())
           + ",\"drawings\":" + Num(history.RangeLength())
           + ",\"firstDate\":" + JsonString(IsoDate(history.DrawDate(history.RangeStart())))
           + ",\"lastDate\":" + JsonString(IsoDate(history.DrawDate(history.RangeEnd()))) + "}";
}

std::unique_ptr<tQvh> RequiredHistory(const tArgs &a)
{
    const auto path = a.Value(QStringLiteral("--history"));
    if (!path)
        Usage(QStringLiteral("--history FILE is needed"));
    return OpenHistory(*path);
}

} // namespace

int RunCheck(const QStringList &args)
{
    const tArgs a(args,
                  {QStringLiteral("--history"), QStringLiteral("--draw"), QStringLiteral("--date"),
                   QStringLiteral("--numbers"), QStringLiteral("--bonus"), QStringLiteral("--prizes"),
                   QStringLiteral("--store")},
                  {QStringLiteral("--winners"), QStringLiteral("--json"), QStringLiteral("--no-bonus")});
    if (a.Help()) {
        std::fputs(kCheckHelp, stdout);
        return kOk;
    }
    a.ExpectPositional(
        1, 1, QStringLiteral("tessaro check WHEEL --history FILE [--draw N | --date YYYY-MM-DD | --numbers LIST]"));
    a.OneOf({QStringLiteral("--draw"), QStringLiteral("--date"), QStringLiteral("--numbers")});
    const auto typed = a.Value(QStringLiteral("--numbers"));
    if (a.Has(QStringLiteral("--bonus")) && !typed)
        Usage(QStringLiteral("--bonus goes with --numbers"));
    std::unique_ptr<tQvh> history;
    if (!typed || a.Has(QStringLiteral("--history")))
        history = RequiredHistory(a);
    if (history)
        history->SetBonusIncluded(a.Has(QStringLiteral("--no-bonus")) ? 0 : history->BonusCount());
    tFilteredWheel wheel = LoadWheel(a.Positional()[0], history.get(), a.Value(QStringLiteral("--store")));

    tWinCheckNumbers numbers;
    int drawIndex = 0;
    if (typed) {
        const tNumberRange range = GameRange(history.get());
        numbers.ZeroBased = history && history->ZeroBased();
        numbers.Main = ParseNumbers(*typed, range.Low, range.High, QStringLiteral("winning numbers"));
        if (int(numbers.Main.size()) > tWinCheckEntry::kWinningLimit)
            Usage(QStringLiteral("winning numbers: at most %1 numbers").arg(tWinCheckEntry::kWinningLimit));
        if (const auto bonus = a.Value(QStringLiteral("--bonus"))) {
            const bool power = history && history->IsPowerGame();
            const int bonusHigh = power ? history->BonusHighAt(history->DrawingCount()) : range.High;
            numbers.Bonus = ParseNumbers(*bonus, range.Low, bonusHigh, QStringLiteral("bonus numbers"));
            if (int(numbers.Bonus.size()) > tWinCheckEntry::kBonusLimit)
                Usage(QStringLiteral("bonus numbers: at most %1 numbers").arg(tWinCheckEntry::kBonusLimit));
            if (!power)
                for (uint8_t b : numbers.Bonus)
                    if (std::find(numbers.Main.begin(), numbers.Main.end(), b) != numbers.Main.end())
                        Usage(QStringLiteral("bonus numbers: %1 is also a winning number").arg(b));
        }
    } else {
        const int count = history->DrawingCount();
        drawIndex = count;
        if (const auto draw = a.Value(QStringLiteral("--draw")))
            drawIndex = int(ParseCount(*draw, QStringLiteral("drawing"), 1, count));
        if (const auto dateText = a.Value(QStringLiteral("--date"))) {
            const QDate date = QDate::fromString(*dateText, Qt::ISODate);
            if (!date.isValid())
                Usage(QStringLiteral("--date \"%1\" is not a date as YYYY-MM-DD").arg(*dateText));
            const int32_t day = DateToDay(date);
            drawIndex = history->FindDrawing(tQvh::DateToCode(day));
            if (history->DrawDate(drawIndex) != day)
                Fail(kFailed, QStringLiteral("%1 holds no drawing on %2").arg(history->FileName(), *dateText));
        }
        const tMatchDrawings drawing = tMatchDrawings::FromDrawing(*history, drawIndex);
        const tDrawnNumbers &d = drawing[0];
        numbers.Main.assign(d.Main.begin(), d.Main.end());
        numbers.Bonus.assign(d.Bonus.begin(), d.Bonus.end());
        numbers.ZeroBased = d.ZeroBased;
    }

    const tPrizeSettings prizes = PrizesFor(a, wheel.Pick(), int(numbers.Bonus.size()));
    const tMatchEngine engine(wheel);
    const tMatchTally tally = WinCheckTally(engine, numbers, prizes);
    const QStringList lines = WinCheckResultLines(wheel.Def(), numbers, tally, prizes);
    std::unique_ptr<tWinnerList> winners;
    if (a.Has(QStringLiteral("--winners")))
        winners = std::make_unique<tWinnerList>(wheel, numbers.Main, numbers.Bonus, prizes);

    tOut out;
    const int bonusShown = int(numbers.Bonus.size());
    const int top = std::min<int>(wheel.Pick(), int(numbers.Main.size()));
    if (a.Has(QStringLiteral("--json"))) {
        out.Put("{\"wheel\":" + JsonWheel(wheel));
        if (history)
            out.Put(",\"history\":" + JsonHistory(*history));
        out.Put(std::string_view(",\"drawing\":{"));
        if (drawIndex > 0)
            out.Put("\"index\":" + Num(drawIndex) + ",\"date\":" + JsonString(IsoDate(history->DrawDate(drawIndex)))
                    + ",");
        out.Put("\"main\":" + JsonNumbers(numbers.Main) + ",\"bonus\":" + JsonNumbers(numbers.Bonus) + "}");
        out.Put(",\"prizes\":" + JsonString(PrizesToText(prizes)) + ",\"tally\":[");
        int64_t total = 0;
        bool first = true;
        for (int b = 0; b <= bonusShown; ++b)
            for (int m = top; m >= 0; --m) {
                if (!PrizeEnabled(prizes, m, b))
                    continue;
                out.Put(std::string(first ? "" : ",") + "{\"main\":" + Num(m) + ",\"bonus\":" + Num(b)
                        + ",\"tickets\":" + Num(tally.At(m, b)) + "}");
                total += tally.At(m, b);
                first = false;
            }
        out.Put("],\"winningTickets\":" + Num(total) + ",\"lines\":[");
        for (qsizetype i = 0; i < lines.size(); ++i)
            out.Put((i ? "," : "") + JsonString(lines[i]));
        out.Put(std::string_view("]"));
        if (winners) {
            out.Put(std::string_view(",\"winners\":["));
            std::vector<tWinnerRow> rows;
            for (int64_t i = 1; i <= winners->Count(); i += 4096) {
                winners->Rows(i, 4096, rows);
                for (size_t r = 0; r < rows.size(); ++r)
                    out.Put(std::string(i + int64_t(r) > 1 ? "," : "") + "\n{\"ticket\":" + Num(rows[r].Ticket)
                            + ",\"numbers\":" + JsonNumbers(rows[r].Numbers.data(), size_t(rows[r].Pick))
                            + ",\"main\":" + Num(rows[r].Main) + ",\"bonus\":" + Num(rows[r].Bonus) + "}");
            }
            out.Put(std::string_view("\n]"));
        }
        out.Put(std::string_view("}\n"));
    } else {
        if (drawIndex > 0)
            out.Line(QStringLiteral("Drawing %1 of %2 (%3): %4")
                         .arg(drawIndex)
                         .arg(history->GameName(), IsoDate(history->DrawDate(drawIndex)), DrawingText(numbers)));
        else
            out.Line(QStringLiteral("Numbers: %1").arg(DrawingText(numbers)));
        out.Line(QStringLiteral("Wheel: %1 (%2 tickets)").arg(WheelNumbersText(wheel)).arg(wheel.CombinationCount()));
        out.Line(QString());
        for (const QString &line : lines)
            out.Line(line);
        if (winners) {
            out.Line(QString());
            std::vector<tWinnerRow> rows;
            for (int64_t i = 1; i <= winners->Count(); i += 4096) {
                winners->Rows(i, 4096, rows);
                for (const tWinnerRow &row : rows) {
                    std::vector<uint8_t> combination(row.Numbers.begin(), row.Numbers.begin() + row.Pick);
                    out.Line(QStringLiteral("%1  %2  %3%4")
                                 .arg(row.Ticket, 8)
                                 .arg(tWinCheckEntry::ListText(combination))
                                 .arg(row.Main)
                                 .arg(row.Bonus > 0 ? QStringLiteral(" + %1b").arg(row.Bonus) : QString()));
                }
            }
        }
    }
    out.Finish();
    return kOk;
}

int RunTestDrive(const QStringList &args)
{
    const tArgs a(args,
                  {QStringLiteral("--history"), QStringLiteral("--range"), QStringLiteral("--last"),
                   QStringLiteral("--prizes"), QStringLiteral("--store")},
                  {QStringLiteral("--json"), QStringLiteral("--no-bonus")});
    if (a.Help()) {
        std::fputs(kTestDriveHelp, stdout);
        return kOk;
    }
    a.ExpectPositional(1, 1, QStringLiteral("tessaro testdrive WHEEL --history FILE [--range FIRST:LAST | --last N]"));
    const auto history = RequiredHistory(a);
    ApplyRange(*history, a);
    tFilteredWheel wheel = LoadWheel(a.Positional()[0], history.get(), a.Value(QStringLiteral("--store")));
    const tPrizeSettings prizes = PrizesFor(a, wheel.Pick(), history->BonusIncluded());
    tTestDrive drive(wheel);
    drive.Run(*history, PrizeCategories(prizes));
    const auto rows = drive.TotalRows(prizes.BonusToUse);

    tOut out;
    if (a.Has(QStringLiteral("--json"))) {
        out.Put("{\"wheel\":" + JsonWheel(wheel) + ",\"history\":" + JsonHistory(*history)
                + ",\"range\":" + JsonRange(*history) + ",\"bonusUsed\":" + Num(drive.BonusUsed())
                + ",\"prizes\":" + JsonString(PrizesToText(prizes)) + ",\"results\":[");
        for (int i = 0; i < drive.Count(); ++i) {
            const int d = drive.First() + i;
            out.Put(std::string(i ? "," : "") + "\n{\"drawing\":" + Num(d)
                    + ",\"date\":" + JsonString(IsoDate(history->DrawDate(d)))
                    + ",\"result\":" + JsonString(drive.Text(i).trimmed()) + "}");
        }
        out.Put(std::string_view("\n],\"totals\":["));
        for (size_t i = 0; i < rows.size(); ++i)
            out.Put(std::string(i ? "," : "") + "{\"main\":" + Num(rows[i].Main) + ",\"bonus\":" + Num(rows[i].Bonus)
                    + ",\"label\":" + JsonString(rows[i].Label) + ",\"total\":" + Num(rows[i].Total) + "}");
        out.Put("],\"prizeChecks\":" + Num(drive.PrizeChecks())
                + ",\"winningDrawings\":" + Num(int64_t(drive.Winners().size()))
                + ",\"totalsLine\":" + JsonString(drive.TotalsLine().trimmed()) + "}\n");
    } else {
        out.Line(QStringLiteral("Test drive of %1 (%2 tickets) over drawings %3 … %4 (%5 drawings) of %6")
                     .arg(WheelNumbersText(wheel))
                     .arg(wheel.CombinationCount())
                     .arg(history->RangeStart())
                     .arg(history->RangeEnd())
                     .arg(history->RangeLength())
                     .arg(history->GameName()));
        out.Line(QString());
        for (int i = 0; i < drive.Count(); ++i) {
            const int d = drive.First() + i;
            const QString text = drive.Text(i).trimmed();
            out.Line(QStringLiteral("%1  %2%3")
                         .arg(d, 6)
                         .arg(IsoDate(history->DrawDate(d)), text.isEmpty() ? QString() : QStringLiteral("  ") + text));
        }
        out.Line(QString());
        out.Line(QStringLiteral("Totals:"));
        for (const auto &row : rows)
            out.Line(QStringLiteral("  %1: %2").arg(row.Label, 8).arg(row.Total));
        out.Line(QStringLiteral("Drawings with a prize: %1").arg(drive.Winners().size()));
        out.Line(QStringLiteral("Prize checks: %1").arg(drive.PrizeChecks()));
        out.Line(drive.TotalsLine().trimmed());
    }
    out.Finish();
    return kOk;
}

int RunNumberTest(const QStringList &args)
{
    const tArgs a(args, {QStringLiteral("--history"), QStringLiteral("--range"), QStringLiteral("--last")},
                  {QStringLiteral("--json")});
    if (a.Help()) {
        std::fputs(kNumberTestHelp, stdout);
        return kOk;
    }
    a.ExpectPositional(1, 1,
                       QStringLiteral("tessaro numbertest NUMBERS --history FILE [--range FIRST:LAST | --last N]"));
    const auto history = RequiredHistory(a);
    ApplyRange(*history, a);
    const tNumberRange range = GameRange(history.get());
    const auto numbers = ParseNumbers(a.Positional()[0], range.Low, range.High, QStringLiteral("numbers"));
    if (numbers.size() < 2)
        Usage(QStringLiteral("numbers: at least 2 are needed"));
    tWheelDef def;
    def.Pick = std::min<int>(int(numbers.size()), 10);
    def.NumberCount = int(numbers.size());
    def.RangeTop = range.High;
    def.Numbers[0] = uint8_t(numbers.size());
    std::copy(numbers.begin(), numbers.end(), def.Numbers.begin() + 1);
    tNumberTest test(def);
    test.Run(*history);

    tOut out;
    if (a.Has(QStringLiteral("--json"))) {
        out.Put("{\"numbers\":" + JsonNumbers(numbers) + ",\"history\":" + JsonHistory(*history)
                + ",\"range\":" + JsonRange(*history) + ",\"drawSize\":" + Num(test.DrawSize()) + ",\"rows\":[");
        for (int m = 0; m <= test.DrawSize(); ++m)
            out.Put(std::string(m ? "," : "") + "{\"matched\":" + Num(m) + ",\"drawings\":" + Num(test.Count(m))
                    + ",\"percent\":" + JsonString(test.Row(m).Percent) + "}");
        out.Put(std::string_view("]}\n"));
    } else {
        out.Line(test.Description(history->GameName()));
        out.Line(QString());
        out.Line(QStringLiteral("Matched     Drawings  Percent"));
        for (int m = 0; m <= test.DrawSize(); ++m) {
            const tNumberTestRow row = test.Row(m);
            out.Line(QStringLiteral("%1  %2  %3").arg(row.Matched, -7).arg(row.Count, 11).arg(row.Percent, 7));
        }
    }
    out.Finish();
    return kOk;
}

int RunWinInfo(const QStringList &args)
{
    const tArgs a(args, {}, {QStringLiteral("--json")});
    if (a.Help()) {
        std::fputs(kWinInfoHelp, stdout);
        return kOk;
    }
    a.ExpectPositional(2, 4, QStringLiteral("tessaro wininfo K N [P [R]]"));
    const QStringList &p = a.Positional();
    const int k = int(ParseCount(p[0], QStringLiteral("pick size"), 3, 10));
    const int n = int(ParseCount(p[1], QStringLiteral("numbers"), k + 1, kMaxLotteryNumber));
    const int power = p.size() > 2 ? int(ParseCount(p[2], QStringLiteral("power numbers"), 0, 99)) : 0;
    tWinInfo info(k, n, power);
    if (info.Power() != power)
        Usage(QStringLiteral("a pick-%1 wheel here takes at most %2 power numbers").arg(k).arg(info.Power()));
    if (p.size() > 3) {
        const int r = int(ParseCount(p[3], QStringLiteral("power numbers drawn"), 0, power));
        while (info.PowerRight() > r)
            info.PowerRightDown();
    }

    tOut out;
    if (a.Has(QStringLiteral("--json"))) {
        out.Put("{\"pick\":" + Num(k) + ",\"numbers\":" + Num(n) + ",\"power\":" + Num(info.Power())
                + ",\"powerDrawn\":" + Num(info.PowerRight()) + ",\"name\":" + JsonString(info.WheelName())
                + ",\"tickets\":" + Num(info.Total()) + ",\"rows\":[");
        for (int r = 1; r <= info.Rows(); ++r) {
            const int h = k - r + 1;
            out.Put(std::string(r > 1 ? "," : "") + "{\"drawn\":" + Num(h) + ",\"matches\":[");
            for (int c = 1; c <= info.Columns(); ++c) {
                const int v = k - c + 1;
                out.Put(
                    std::string(c > 1 ? "," : "") + "{\"match\":" + Num(v) + ",\"tickets\":"
                    + (info.Cell(r, c).trimmed() == QLatin1String("-") ? std::string("null") : Num(info.Count(v, h)))
                    + "}");
            }
            out.Put(std::string_view("]}"));
        }
        out.Put(std::string_view("]}\n"));
    } else {
        out.Line(info.PrintTitle());
        out.Line(info.TotalText());
        out.Line(QString());
        for (const QStringList &row : info.Table()) {
            QString line;
            for (const QString &cell : row)
                line += cell.trimmed().rightJustified(12);
            out.Line(line);
        }
    }
    out.Finish();
    return kOk;
}

} // namespace cli
