// tessaro abbreviate: a small wheel of the numbers that guarantees "t if m", proved before it is
// written, as the picker's window makes it.

#include "cli.h"

#include "core/abbrevwheel.h"
#include "core/filteredwheel.h"
#include "core/wheelcatalogue.h"
#include "history/stateabbrev.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace cli {
namespace {

const char kAbbreviateHelp[] = R"(Usage: tessaro abbreviate K NUMBERS --guarantee T:M [--power P] [--seconds S]
                          [--moves N] [--threads N] [--seed N] [--top HIGH] [--out FILE.bsw] [--json]
                          [--no-search]

Searches a small set of pick-K tickets of the numbers such that, whenever M of the drawn numbers
are among yours, at least one ticket matches T of them ("T if M"). Power numbers (the first P of
NUMBERS) stand on every ticket; the guarantee counts the other numbers. The search runs for at
most S seconds (default 10) on N threads (default: one per core), keeps the best wheel found and
proves it against every M-group of your numbers before writing it.

--moves N ends each thread's search after N moves. The wheel then repeats exactly for the same
numbers, K, P, T:M, --moves, --threads and --seed, provided the time budget does not end the
search first (give --seconds room enough). Without --moves the time budget ends the search, and
how far it gets, so the wheel, depends on the machine's speed and load.

Up to 80 numbers. Where the search's counts of all M-groups would not fit in memory (as for 80
numbers and M = 6), it only drops the tickets a start wheel does not need, and says so.

The best known wheel comes first: a classical construction, the catalogue shipped with the
program, or a partition of the numbers into groups. It is answered at once when it meets the
lower bound or with --no-search; otherwise the search starts from it and the smaller wheel is
kept. The last lines say how the wheel was made and, when a search ran, how it searched.

Output: one ticket per line (numbers ascending, "-" between), then the size, the lower bound and
the proof; with --json one object:
  {"numbers":[...],"pick":6,"power":0,"t":4,"m":6,"tickets":[[...],...],"size":..,
   "bound":..,"verified":true,"seconds":..,"fullCount":..,"stopped":false,"seed":1,"made":"…"}
--out writes the wheel as a binary wheel file, which the program's "View Saved Binary Wheel"
opens with its guarantee.
)";

} // namespace

int RunAbbreviate(const QStringList &args)
{
    const tArgs a(args,
                  {QStringLiteral("--guarantee"), QStringLiteral("--power"), QStringLiteral("--seconds"),
                   QStringLiteral("--seed"), QStringLiteral("--top"), QStringLiteral("--out"),
                   QStringLiteral("--moves"), QStringLiteral("--threads")},
                  {QStringLiteral("--json"), QStringLiteral("--no-search")});
    if (a.Help()) {
        std::fputs(kAbbreviateHelp, stdout);
        return kOk;
    }
    a.ExpectPositional(2, 2, QStringLiteral("tessaro abbreviate K NUMBERS --guarantee T:M"));
    tAbbrevRequest request;
    request.Pick = int(ParseCount(a.Positional()[0], QStringLiteral("pick size"), 3, 10));
    const std::vector<uint8_t> numbers =
        ParseNumbers(a.Positional()[1], 1, kMaxLotteryNumber, QStringLiteral("number"));
    request.Numbers.assign(numbers.begin(), numbers.end());
    if (int(request.Numbers.size()) <= request.Pick)
        Usage(QStringLiteral("a pick-%1 wheel needs more than %1 numbers").arg(request.Pick));
    if (const auto power = a.Value(QStringLiteral("--power")))
        request.PowerCount = int(ParseCount(*power, QStringLiteral("power numbers"), 0, request.Pick - 2));
    const std::optional<QString> guarantee = a.Value(QStringLiteral("--guarantee"));
    if (!guarantee)
        Usage(QStringLiteral("--guarantee T:M is required, for example --guarantee 4:6"));
    const QStringList tm = guarantee->split(QLatin1Char(':'));
    if (tm.size() != 2)
        Usage(QStringLiteral("--guarantee is written T:M, for example 4:6"));
    const int other = request.Pick - request.PowerCount;
    request.M = int(ParseCount(tm[1], QStringLiteral("M of the guarantee"), 2, other));
    request.T = int(ParseCount(tm[0], QStringLiteral("T of the guarantee"), 2, request.M));
    if (const auto seconds = a.Value(QStringLiteral("--seconds")))
        request.BudgetSeconds = double(ParseCount(*seconds, QStringLiteral("seconds"), 1, 3600));
    if (const auto moves = a.Value(QStringLiteral("--moves")))
        request.MaxMoves = ParseCount(*moves, QStringLiteral("moves"), 1, INT64_MAX);
    if (const auto threads = a.Value(QStringLiteral("--threads")))
        request.Threads = int(ParseCount(*threads, QStringLiteral("threads"), 1, 64));
    if (const auto seed = a.Value(QStringLiteral("--seed")))
        request.Seed = uint64_t(ParseCount(*seed, QStringLiteral("seed"), 0, INT64_MAX));
    if (const auto top = a.Value(QStringLiteral("--top")))
        request.RangeTop = int(ParseCount(*top, QStringLiteral("top of the range"), 1, kMaxLotteryNumber));

    request.SearchFurther = !a.Has(QStringLiteral("--no-search"));

    wheelcatalogue::UseCatalogueFile(BundledDataFolder() + QStringLiteral("wheels/catalogue.bin"));
    const tAbbrevResult result = MakeAbbreviatedWheel(request);
    if (!result.Error.isEmpty())
        Usage(result.Error);
    if (!result.Verified)
        Fail(kFailed, QStringLiteral("the wheel found failed its proof; nothing written"));

    if (const auto out = a.Value(QStringLiteral("--out"))) {
        const tFilteredWheel wheel = AbbreviatedWheel(request, result);
        WriteBinaryWheel(wheel, tFilteredWheel::NowDayNumber(), *out);
    }
    tOut output;
    if (a.Has(QStringLiteral("--json"))) {
        output.Put(QString::fromUtf8(QJsonDocument(AbbrevResultJson(request, result)).toJson(QJsonDocument::Compact)));
        output.Put('\n');
        output.Finish();
        return kOk;
    }
    for (const std::vector<int> &ticket : result.Tickets) {
        QStringList texts;
        for (int n : ticket)
            texts << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        output.Line(texts.join(QLatin1Char('-')));
    }
    output.Line(QStringLiteral("%1 tickets (full wheel %2, lower bound %3); Guarantee verified: %4 if %5")
                    .arg(result.Size)
                    .arg(result.FullCount)
                    .arg(result.Bound)
                    .arg(request.T)
                    .arg(request.M));
    output.Line(QStringLiteral("Made %1.").arg(result.Made));
    if (result.Method != covering::tCoverMethod::Annealing || result.Moves > 0)
        output.Line(QStringLiteral("Search: %1").arg(AbbrevSearchText(request, result)));
    output.Finish();
    return kOk;
}

} // namespace cli
