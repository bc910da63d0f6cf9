#pragma once
// The test drive without its window: one wheel against every drawing of the history's range,
// counted by the match engine; per drawing a short result text of the prizes hit, over the range
// 64-bit totals per prize category, and the list of drawings that won anything.
//
// Only prize categories are counted: a ticket whose (main, bonus) matches are not a prize adds to
// nothing. Bonus matches look at the drawing's first B bonus numbers, B being the bonus numbers
// the history includes.

#include "check/matchengine.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class tFilteredWheel;
class tQvh;

// One line of the totals panel: category (Main, Bonus) and how often it was hit.
struct tTestDriveTotalRow {
    int32_t Main = 0;
    int32_t Bonus = 0;
    int64_t Total = 0;
    QString Label; // "5", "5 + 1b"
};

class tTestDrive
{
public:
    // The engine is built once for the wheel (for a filtered wheel this is the costly part) and
    // serves every run; the wheel may go away afterwards.
    explicit tTestDrive(const tFilteredWheel &wheel);
    explicit tTestDrive(const tWheelDef &def, std::span<const uint32_t> keptRanks = {});
    ~tTestDrive();

    // Runs over the history's range with the bonus numbers it includes. progress is asked before
    // each drawing with its 0-based index in the range; false cancels. Returns false when
    // cancelled (the drawings counted so far keep their texts; totals hold what was counted).
    bool Run(const tQvh &history, const tPrizeCategories &prizes, const tMatchProgress &progress = {});
    // The same over drawings already taken from a history: first is the first one's number.
    bool Run(std::span<const tDrawnNumbers> drawings, int32_t first, int32_t drawSize, int32_t bonusUsed,
             const tPrizeCategories &prizes, const tMatchProgress &progress = {});

    bool Ready() const { return fReady; }
    bool Cancelled() const { return fCancelled; }
    int32_t Pick() const;
    int64_t TicketCount() const;
    // The range of the last run.
    int32_t First() const { return fFirst; }
    int32_t Count() const { return int32_t(fTexts.size()); }
    int32_t TopMatch() const { return fTop; }    // T = min(pick, draw size)
    int32_t BonusUsed() const { return fBonus; } // B
    const tPrizeCategories &Prizes() const { return fPrizes; }

    // Result text of the range's i-th drawing (0-based); empty when it won nothing.
    const QString &Text(int32_t i) const { return fTexts[size_t(i)]; }
    // The prize tickets of the i-th drawing per category (non-prize categories are 0); a
    // drawing a cancelled run did not reach has none.
    int64_t Hits(int32_t i, int32_t main, int32_t bonus) const;
    // Indices of the drawings whose text is not empty, in range order.
    const std::vector<int32_t> &Winners() const { return fWinners; }
    // Grand total of a category over the range.
    int64_t Total(int32_t main, int32_t bonus) const { return fTotals.At(main, bonus); }
    // Sum of all grand totals: every combination check whose category is a prize.
    int64_t PrizeChecks() const { return fTotals.Total(); }

    // The totals panel's rows: t from T down to 0, within t bonus g from 0 to min(B, the prize
    // settings' bonus count), the prize categories with t > 0 or B > 0.
    std::vector<tTestDriveTotalRow> TotalRows(int32_t prizeBonusToUse) const;
    // The printed totals line ("12-3# 1-4# ..." or "No matches").
    QString TotalsLine() const;
    // The prize categories that were hit, best first (what the chart shows).
    std::vector<std::pair<int32_t, int32_t>> HitCategories() const;

    // "3-4# 1-5#+1B ": the prize categories of one tally, no-bonus ones first.
    static QString ResultText(const tMatchTally &tally, const tPrizeCategories &prizes, int32_t top, int32_t bonusUsed);

private:
    std::unique_ptr<tMatchEngine> fEngine;
    tPrizeCategories fPrizes;
    std::vector<tMatchTally> fTallies;
    std::vector<QString> fTexts;
    std::vector<int32_t> fWinners;
    tMatchTally fTotals;
    int32_t fFirst = 0;
    int32_t fTop = 0;
    int32_t fBonus = 0;
    bool fReady = false;
    bool fCancelled = false;
};
