#pragma once
// The win check's results: the tally of one wheel against one drawing with the prize rule
// applied, and the lines of the results memo built from it.

#include "check/matchengine.h"
#include "check/prizes.h"

#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

// A ticket whose bonus matches do not form an enabled category counts in its no-bonus category.
tMatchTally ApplyPrizeRule(const tMatchTally &raw, const tPrizeSettings &prizes);

struct tWinCheckNumbers {
    std::vector<uint8_t> Main;  // drawn or typed winning numbers, in their order
    std::vector<uint8_t> Bonus; // the bonus numbers in use
    bool ZeroBased = false;     // 0 is a number of the game (else an empty position)

    tDrawnNumbers View() const { return {Main, Bonus, ZeroBased}; }
};

// The check: the engine's tally (only when winning numbers were given) with the prize rule.
tMatchTally WinCheckTally(const tMatchEngine &engine, const tWinCheckNumbers &numbers, const tPrizeSettings &prizes);

// The memo: summary, power numbers line (with power numbers), an empty line, "Matched:", one
// line per enabled category, an empty line and the winning tickets total.
QStringList WinCheckResultLines(const tWheelDef &wheel, const tWinCheckNumbers &numbers, const tMatchTally &tally,
                                const tPrizeSettings &prizes);

// Of the lines shown in the memo, those the printed report splits at their ":" (a category line).
bool IsCountLine(const QStringList &lines, int index);
