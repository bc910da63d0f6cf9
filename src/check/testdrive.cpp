/*
 * Runs one wheel through the match engine over a range of drawings, keeps a tally per drawing with
 * every non-prize category zeroed, and derives from those tallies the result texts, the winning
 * drawings and the range totals. Run must come first: it resets all state, and Hits, TotalRows,
 * TotalsLine and HitCategories read only what the last Run left in the tallies, totals, top match
 * and bonus count. The engine built by the constructor serves every Run.
 */
#include "check/testdrive.h"

#include "base/davutils_numbers.h"
#include "check/matchhistory.h"
#include "core/filteredwheel.h"
#include "history/qvh.h"

#include <algorithm>
#include <QCoreApplication>

tTestDrive::tTestDrive(const tFilteredWheel &wheel) : fEngine(std::make_unique<tMatchEngine>(wheel)) {}

tTestDrive::tTestDrive(const tWheelDef &def, std::span<const uint32_t> keptRanks)
    : fEngine(std::make_unique<tMatchEngine>(def, keptRanks))
{}

tTestDrive::~tTestDrive() = default;

int32_t tTestDrive::Pick() const
{
    return fEngine->Definition().Pick;
}

int64_t tTestDrive::TicketCount() const
{
    return fEngine->TicketCount();
}

bool tTestDrive::Run(const tQvh &history, const tPrizeCategories &prizes, const tMatchProgress &progress)
{
    if (!history.IsOpen() || history.DrawingCount() == 0) {
        const tMatchDrawings none;
        // A closed or empty history still runs, over no drawings, so the state is reset and Ready
        // turns true with zero totals.
        return Run(none.Views(), 0, history.DrawSize(), 0, prizes, progress);
    }
    const int32_t bonus = history.BonusIncluded();
    const tMatchDrawings drawings =
        tMatchDrawings::FromHistory(history, history.RangeStart(), history.RangeEnd(), bonus);
    return Run(drawings.Views(), drawings.First(), history.DrawSize(), bonus, prizes, progress);
}

bool tTestDrive::Run(std::span<const tDrawnNumbers> drawings, int32_t first, int32_t drawSize, int32_t bonusUsed,
                     const tPrizeCategories &prizes, const tMatchProgress &progress)
{
    fPrizes = prizes;
    fFirst = first;
    // The top match is capped by the draw size: a pick of 10 against 6 drawn numbers matches at
    // most 6.
    fTop = std::min(Pick(), drawSize);
    fBonus = bonusUsed;
    fTotals = tMatchTally{};
    fWinners.clear();
    // Texts are sized to every drawing up front, so Count covers the whole range; drawings without
    // a tally keep an empty text.
    fTexts.assign(drawings.size(), QString());

    tRangeTallies counted = fEngine->CountRange(drawings, progress);
    fCancelled = counted.Cancelled;
    fTallies = std::move(counted.Tallies);

    // Only prizes count: clear every other category once, then texts and totals read the rest.
    std::array<bool, std::tuple_size_v<decltype(tMatchTally::Cells)>> prize{};
    for (int32_t m = 0; m <= kMaxMainMatches; ++m)
        for (int32_t b = 0; b <= kMaxBonusMatches; ++b)
            prize[size_t(tMatchTally::Index(m, b))] = prizes.Enabled(m, b);
    for (size_t i = 0; i < fTallies.size(); ++i) {
        tMatchTally &tally = fTallies[i];
        for (size_t c = 0; c < prize.size(); ++c) {
            // The stored tally itself is zeroed, so Hits later reports 0 for non-prize categories
            // and the totals sum prize cells only.
            if (!prize[c])
                tally.Cells[c] = 0;
            fTotals.Cells[c] += tally.Cells[c];
        }
        fTexts[i] = ResultText(tally, prizes, fTop, fBonus);
        if (!fTexts[i].isEmpty())
            fWinners.push_back(int32_t(i));
    }
    fReady = true;
    return !fCancelled;
}

int64_t tTestDrive::Hits(int32_t i, int32_t main, int32_t bonus) const
{
    if (i < 0 || size_t(i) >= fTallies.size())
        return 0;
    return fTallies[size_t(i)].At(main, bonus);
}

QString tTestDrive::ResultText(const tMatchTally &tally, const tPrizeCategories &prizes, int32_t top, int32_t bonusUsed)
{
    QString text;
    // Bonus count is the outer loop, from 0 up; within it the main count goes from the top down,
    // and only prize cells with a positive count are written.
    for (int32_t j = 0; j <= bonusUsed; ++j) {
        for (int32_t t = top; t >= 0; --t) {
            const int64_t n = tally.At(t, j);
            if (n <= 0 || !prizes.Enabled(t, j))
                continue;
            text += QString::number(n) + QLatin1Char('-') + QString::number(t) + QLatin1Char('#');
            if (j > 0)
                text += QStringLiteral("+%1B").arg(j);
            text += QLatin1Char(' ');
        }
    }
    return text;
}

std::vector<tTestDriveTotalRow> tTestDrive::TotalRows(int32_t prizeBonusToUse) const
{
    std::vector<tTestDriveTotalRow> rows;
    const int32_t bonusTop = std::min(fBonus, prizeBonusToUse);
    // Main count outer from T down, bonus inner from 0 up: pick 6 with one bonus gives 6, 6 + 1b,
    // 5, 5 + 1b and so on, for those that are prizes.
    for (int32_t t = fTop; t >= 0; --t) {
        for (int32_t g = 0; g <= bonusTop; ++g) {
            if (!fPrizes.Enabled(t, g) || (t == 0 && fBonus == 0))
                continue;
            tTestDriveTotalRow row;
            row.Main = t;
            row.Bonus = g;
            row.Total = Total(t, g);
            row.Label = IntToText(t) + (g > 0 ? QStringLiteral(" + %1b").arg(g) : QString());
            rows.push_back(row);
        }
    }
    return rows;
}

QString tTestDrive::TotalsLine() const
{
    QString line;
    for (int32_t t = fTop; t >= 0; --t) {
        // Only the full bonus count B and no bonus are printed: with B = 2, categories with
        // exactly one bonus match never appear here. Per main count the bonus one comes first.
        if (fBonus > 0 && fPrizes.Enabled(t, fBonus) && Total(t, fBonus) > 0)
            line += QStringLiteral("%1-%2+b ").arg(Total(t, fBonus)).arg(t);
        if (fPrizes.Enabled(t, 0) && Total(t, 0) > 0)
            line += QStringLiteral("%1-%2# ").arg(Total(t, 0)).arg(t);
    }
    if (line.isEmpty())
        return QCoreApplication::translate("tTestDrive", "No matches");
    // Drops the space after the last item.
    line.chop(1);
    return line;
}

std::vector<std::pair<int32_t, int32_t>> tTestDrive::HitCategories() const
{
    std::vector<std::pair<int32_t, int32_t>> categories;
    // Bonus runs from B down here, and the prize settings are not asked: after Run only prize
    // cells can hold a nonzero total.
    for (int32_t t = fTop; t >= 0; --t)
        for (int32_t g = fBonus; g >= 0; --g)
            if (Total(t, g) > 0)
                categories.emplace_back(t, g);
    return categories;
}
