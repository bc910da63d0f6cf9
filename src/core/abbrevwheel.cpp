#include "core/abbrevwheel.h"

#include "core/coverproof.h"
#include "core/designs.h"
#include "core/wheelcatalogue.h"

#include <QJsonArray>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <limits>
#include <set>
#include <QCoreApplication>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxWheelNumbers = 63;

int64_t Choose(int n, int k)
{
    return Binomial(n, k);
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The tickets of a wheel as masks over the positions 0 … N − 1 of its number list.
std::vector<uint64_t> TicketMasks(const tFilteredWheel &wheel)
{
    std::vector<uint64_t> masks;
    const int n = wheel.NumberCount();
    const int k = wheel.Pick();
    if (n > kMaxWheelNumbers || k < 2 || k > 10 || n < k)
        return masks;
    masks.reserve(wheel.KeptRanks().size());
    tPositions positions{};
    for (uint32_t rank : wheel.KeptRanks()) {
        if (rank < 1 || int64_t(rank) > Choose(n, k))
            return {};
        UnrankCombination(n, k, rank, positions);
        uint64_t mask = 0;
        for (int j = 0; j < k; ++j)
            mask |= uint64_t(1) << (positions[j] - 1);
        masks.push_back(mask);
    }
    return masks;
}

} // namespace

tGuarantee tAbbrevResult::Guarantee(const tAbbrevRequest &request) const
{
    tGuarantee g;
    g.T = request.T;
    g.M = request.M;
    g.Verified = Verified;
    g.Bound = Bound;
    return g;
}

QString AbbrevRequestProblem(const tAbbrevRequest &r)
{
    const int v = int(r.Numbers.size());
    if (r.Pick < 3 || r.Pick > 10)
        return QCoreApplication::translate("Abbrevwheel", "The pick size must be 3 to 10.");
    if (r.PowerCount < 0 || r.PowerCount > r.Pick - 2)
        return QCoreApplication::translate("Abbrevwheel", "A pick-%1 wheel can have at most %2 power numbers.").arg(r.Pick).arg(r.Pick - 2);
    if (v <= r.Pick || v > kMaxWheelNumbers)
        return QCoreApplication::translate("Abbrevwheel", "An abbreviated pick-%1 wheel needs %2 to %3 numbers.")
            .arg(r.Pick)
            .arg(r.Pick + 1)
            .arg(kMaxWheelNumbers);
    if (std::set<int>(r.Numbers.begin(), r.Numbers.end()).size() != r.Numbers.size())
        return QCoreApplication::translate("Abbrevwheel", "Every number may be picked only once.");
    for (int x : r.Numbers)
        if (x < 0 || x > 99)
            return QCoreApplication::translate("Abbrevwheel", "Numbers must be 0 to 99.");
    const int others = v - r.PowerCount;
    const int pickOthers = r.Pick - r.PowerCount;
    if (r.T < 2 || r.T > r.M || r.M > r.Pick)
        return QCoreApplication::translate("Abbrevwheel", "The guarantee \"t if m\" needs 2 <= t <= m <= %1.").arg(r.Pick);
    if (r.T > pickOthers)
        return QCoreApplication::translate("Abbrevwheel", "With %1 power numbers a ticket holds only %2 other numbers, fewer than %3.")
            .arg(r.PowerCount)
            .arg(pickOthers)
            .arg(r.T);
    if (r.M > others)
        return QCoreApplication::translate("Abbrevwheel", "There are only %1 numbers besides the power numbers, fewer than %2.")
            .arg(others)
            .arg(r.M);
    if (Choose(v, r.Pick) > int64_t(std::numeric_limits<uint32_t>::max()))
        return QCoreApplication::translate("Abbrevwheel", "Too many numbers for a pick-%1 wheel.").arg(r.Pick);
    covering::tCoverParams p;
    p.V = others;
    p.K = pickOthers;
    p.T = r.T;
    p.M = r.M;
    const std::string problem = covering::CoverParamsProblem(p);
    // Too large to search is no refusal when the catalogue or a construction may serve.
    const wheelcatalogue::tCatalogue *catalogue = wheelcatalogue::Loaded();
    if (!problem.empty() && !(catalogue && catalogue->Find(p.V, p.K, p.T, p.M))
        && !designs::MayKnowWheel(p.V, p.K, p.T, p.M))
        return QCoreApplication::translate("Abbrevwheel", "This guarantee is too large to search: %1.").arg(QString::fromStdString(problem));
    if (r.RangeTop < 0 || r.RangeTop > 99)
        return QCoreApplication::translate("Abbrevwheel", "The top of the number range must be 0 to 99.");
    return {};
}

int64_t AbbrevLowerBound(const tAbbrevRequest &r)
{
    return coverproof::LowerBound(int(r.Numbers.size()) - r.PowerCount, r.Pick - r.PowerCount, r.T, r.M);
}

tAbbrevResult MakeAbbreviatedWheel(const tAbbrevRequest &request, const covering::tCoverProgressFn &progress)
{
    tAbbrevResult result;
    result.Error = AbbrevRequestProblem(request);
    if (!result.Error.isEmpty())
        return result;
    const auto start = Clock::now();
    const int v = int(request.Numbers.size());
    const int P = request.PowerCount;
    result.Bound = AbbrevLowerBound(request);
    result.FullCount = Choose(v - P, request.Pick - P);

    covering::tCoverParams params;
    params.V = v - P;
    params.K = request.Pick - P;
    params.T = request.T;
    params.M = request.M;
    params.Seed = request.Seed;
    params.BudgetSeconds = request.BudgetSeconds;
    params.MaxMoves = request.MaxMoves;
    params.TargetSize = result.Bound;
    std::vector<uint64_t> blocks;
    QString made;
    const std::optional<designs::tKnownWheel> known = designs::BestKnownWheel(params.V, params.K, params.T, params.M);
    if (known) {
        for (const std::vector<int> &ticket : known->Tickets) {
            uint64_t mask = 0;
            for (int x : ticket)
                mask |= uint64_t(1) << x;
            blocks.push_back(mask);
        }
        made = QString::fromStdString(known->How);
    }
    const bool searchable = covering::CoverParamsProblem(params).empty();
    if (!known || (request.SearchFurther && searchable && known->Size > result.Bound)) {
        covering::tCoverOutcome outcome = covering::FindCovering(params, progress);
        if (blocks.empty() && (!outcome.Error.empty() || outcome.Blocks.empty())) {
            result.Error = QString::fromStdString(outcome.Error.empty() ? "no wheel was found" : outcome.Error);
            return result;
        }
        result.Stopped = outcome.Stopped;
        if (blocks.empty() || (!outcome.Blocks.empty() && outcome.Blocks.size() < blocks.size())) {
            blocks = std::move(outcome.Blocks);
            made = QStringLiteral("by a search");
        } else {
            made += QStringLiteral("; the search found no smaller wheel");
        }
    }
    result.Made = made;

    const auto proofStart = Clock::now();
    result.Verified = coverproof::CheckGuarantee(blocks, params.V, params.T, params.M).Holds;
    result.ProofSeconds = SecondsSince(proofStart);

    // Design point i is the number after the power numbers at list index P + i.
    std::vector<std::vector<int>> tickets;
    for (uint64_t block : blocks) {
        std::vector<int> ticket(request.Numbers.begin(), request.Numbers.begin() + P);
        for (uint64_t b = block; b; b &= b - 1)
            ticket.push_back(request.Numbers[size_t(P + std::countr_zero(b))]);
        std::sort(ticket.begin(), ticket.end());
        tickets.push_back(std::move(ticket));
    }
    std::sort(tickets.begin(), tickets.end());
    result.Tickets = std::move(tickets);
    result.Size = int64_t(result.Tickets.size());
    result.Seconds = SecondsSince(start);
    return result;
}

int64_t RankPositions(int n, int k, const int *positions)
{
    int64_t rank = 1;
    int previous = 0;
    for (int i = 1; i <= k; ++i) {
        for (int j = previous + 1; j < positions[i - 1]; ++j)
            rank += Choose(n - j, k - i);
        previous = positions[i - 1];
    }
    return rank;
}

tFilteredWheel AbbreviatedWheel(const tAbbrevRequest &request, const tAbbrevResult &result)
{
    tWheelDef def;
    const int v = int(request.Numbers.size());
    def.Pick = request.Pick;
    def.NumberCount = v;
    def.PowerCount = request.PowerCount;
    def.Numbers[0] = uint8_t(v);
    for (int i = 0; i < v; ++i)
        def.Numbers[size_t(i + 1)] = uint8_t(request.Numbers[size_t(i)]);
    def.RangeTop = request.RangeTop > 0 ? request.RangeTop
                                        : *std::max_element(request.Numbers.begin(), request.Numbers.end());
    tFilteredWheel wheel(def);

    // Tickets hold numbers; ranks count positions in the number list.
    tCardinalArray ranks;
    ranks.reserve(result.Tickets.size());
    for (const std::vector<int> &ticket : result.Tickets) {
        std::vector<int> positions;
        for (int number : ticket) {
            const auto at = std::find(request.Numbers.begin(), request.Numbers.end(), number);
            positions.push_back(int(at - request.Numbers.begin()) + 1);
        }
        std::sort(positions.begin(), positions.end());
        ranks.push_back(uint32_t(RankPositions(v, request.Pick, positions.data())));
    }
    std::sort(ranks.begin(), ranks.end());
    wheel.SetKeptRanks(std::move(ranks));
    const tGuarantee g = result.Guarantee(request);
    wheel.SetFilterRecords({GuaranteeRecord(g)});
    // A trailing space, as the history name the viewer suggests, so typed text does not run on.
    wheel.SetReference(g.VerifiedText() + u' ');
    return wheel;
}

std::optional<tGuarantee> ReadGuarantee(const tFilteredWheel &wheel)
{
    if (wheel.KeptRanks().empty())
        return std::nullopt;
    return GuaranteeInRecords(wheel.FilterRecords());
}

bool VerifyWheelGuarantee(const tFilteredWheel &wheel)
{
    const std::optional<tGuarantee> g = ReadGuarantee(wheel);
    if (!g)
        return false;
    const int P = wheel.PowerCount();
    const int others = wheel.NumberCount() - P;
    if (P < 0 || others < 1 || others > coverproof::kMaxPoints || g->T < 1 || g->T > g->M || g->M > others)
        return false;
    const std::vector<uint64_t> masks = TicketMasks(wheel);
    if (masks.empty())
        return false;
    const uint64_t power = (uint64_t(1) << P) - 1;
    std::vector<uint64_t> blocks;
    blocks.reserve(masks.size());
    for (uint64_t mask : masks) {
        if ((mask & power) != power)
            return false;
        blocks.push_back(mask >> P);
    }
    return coverproof::CheckGuarantee(blocks, others, g->T, g->M).Holds;
}

std::vector<tWinInfoRow> WheelWinInformation(const tFilteredWheel &wheel, int64_t workLimit,
                                             const std::function<bool()> &cancel)
{
    std::vector<tWinInfoRow> rows;
    const int v = wheel.NumberCount();
    const int k = wheel.Pick();
    const std::vector<uint64_t> tickets = TicketMasks(wheel);
    if (tickets.empty())
        return rows;
    const uint64_t end = uint64_t(1) << v;
    bool cancelled = false;
    for (int h = std::min(k, v); h >= 1; --h) {
        tWinInfoRow row;
        row.Drawn = h;
        row.Choices = Choose(v, h);
        row.Counts.assign(size_t(std::min(h, k)) + 1, 0);
        const int64_t work = row.Choices * int64_t(tickets.size());
        if (!cancelled && work <= workLimit) {
            const int most = std::min(h, k);
            int64_t step = 0;
            for (uint64_t s = (uint64_t(1) << h) - 1; s < end;) {
                int best = 0;
                for (uint64_t t : tickets) {
                    best = std::max(best, std::popcount(t & s));
                    if (best == most)
                        break;
                }
                ++row.Counts[size_t(best)];
                if (cancel && (++step & 0xFFFF) == 0 && cancel()) {
                    cancelled = true;
                    break;
                }
                const uint64_t low = s & (~s + 1);
                const uint64_t ripple = s + low;
                s = (((ripple ^ s) >> 2) / low) | ripple;
            }
            if (!cancelled) {
                row.Computed = true;
                row.Minimum = int(std::find_if(row.Counts.begin(), row.Counts.end(), [](int64_t c) { return c > 0; })
                                  - row.Counts.begin());
            }
        }
        if (!row.Computed)
            row.Counts.clear();
        rows.push_back(std::move(row));
    }
    return rows;
}

QJsonObject AbbrevResultJson(const tAbbrevRequest &request, const tAbbrevResult &result)
{
    QJsonObject o;
    QJsonArray numbers;
    for (int x : request.Numbers)
        numbers.append(x);
    o[QStringLiteral("numbers")] = numbers;
    o[QStringLiteral("pick")] = request.Pick;
    o[QStringLiteral("power")] = request.PowerCount;
    o[QStringLiteral("t")] = request.T;
    o[QStringLiteral("m")] = request.M;
    o[QStringLiteral("seed")] = QString::number(request.Seed);
    if (!result.Error.isEmpty()) {
        o[QStringLiteral("error")] = result.Error;
        return o;
    }
    QJsonArray tickets;
    for (const std::vector<int> &ticket : result.Tickets) {
        QJsonArray t;
        for (int x : ticket)
            t.append(x);
        tickets.append(t);
    }
    o[QStringLiteral("tickets")] = tickets;
    o[QStringLiteral("size")] = qint64(result.Size);
    o[QStringLiteral("bound")] = qint64(result.Bound);
    o[QStringLiteral("fullCount")] = qint64(result.FullCount);
    o[QStringLiteral("verified")] = result.Verified;
    o[QStringLiteral("stopped")] = result.Stopped;
    o[QStringLiteral("seconds")] = result.Seconds;
    o[QStringLiteral("made")] = result.Made;
    return o;
}
