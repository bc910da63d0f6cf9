#pragma once
// The winning tickets of one wheel against one set of numbers, in wheel order, without listing
// them: any winner is found on demand.
//
// A full wheel's tickets are the combinations of its non-power positions in lexicographic order.
// Each position is winning, bonus, both or neither, so how many tickets win among those that
// start with a given prefix is a sum of products of binomials; the i-th winner is found by
// choosing one position after another, skipping candidates whose winning completions do not
// reach i. A wheel with kept ranks is walked once and keeps its winners' ticket numbers.

#include "check/matchengine.h"
#include "check/prizes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class tFilteredWheel;

struct tWinnerRow {
    int64_t Ticket = 0; // 1-based position in the wheel
    int32_t Main = 0;
    int32_t Bonus = 0;
    int32_t Pick = 0;
    std::array<uint8_t, 10> Numbers{};

    // Main matches in the low 16 bits, bonus matches (when any) above them.
    int32_t MatchValue() const { return Main + (Bonus > 0 ? Bonus * 65536 : 0); }
};

class tWinnerList
{
public:
    // The wheel's definition and kept ranks are copied (the list does not refer to the wheel).
    tWinnerList(const tFilteredWheel &wheel, const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus,
                const tPrizeSettings &prizes);
    tWinnerList(const tWheelDef &def, const std::vector<uint32_t> &keptRanks, const std::vector<uint8_t> &winning,
                const std::vector<uint8_t> &bonus, const tPrizeSettings &prizes);

    // The exact number of winners.
    int64_t Count() const { return fCount; }
    // Winner i (1-based, 1 … Count). Throws std::out_of_range outside.
    tWinnerRow Row(int64_t i) const;
    // Winners first … first + count − 1 (clamped to the list) into rows.
    void Rows(int64_t first, int32_t count, std::vector<tWinnerRow> &rows) const;

    bool Wins(int32_t main, int32_t bonus) const;

private:
    enum tKind : uint8_t { Plain, Winning, Bonus, Both };
    void Prepare(const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus);
    // Winning completions of rest more positions chosen among `avail` (per kind) with (m, b) so far.
    int64_t Completions(int32_t m, int32_t b, int32_t rest, const std::array<int32_t, 4> &avail) const;
    tWinnerRow RowOfPositions(int64_t ticket, const uint8_t *positions) const;
    tWinnerRow FullRow(int64_t i) const;

    tWheelDef fDef;
    std::vector<uint32_t> fKept;
    bool fFiltered = false;
    std::array<bool, 104> fWinning{};
    std::array<bool, 104> fBonus{};
    // Numbers outside the sets (a wheel is held to 0 … 99, but the list may be handed any
    // definition) match nothing.
    bool IsWinning(uint8_t v) const { return v < fWinning.size() && fWinning[v]; }
    bool IsBonus(uint8_t v) const { return v < fBonus.size() && fBonus[v]; }
    tPrizeSettings fPrizes;
    // Full wheels: the kind of each non-power position and how many of each kind follow it.
    std::vector<uint8_t> fKinds;                // index 0 … M − 1 for positions P + 1 … N
    std::vector<std::array<int32_t, 4>> fAfter; // fAfter[j]: kinds among indexes j … M − 1
    int32_t fPowerMain = 0, fPowerBonus = 0;
    // Kept ranks: the winners' ticket numbers.
    std::vector<uint32_t> fTickets;
    int64_t fCount = 0;
};

// One piece of a marked-up cell. The colour is the one the markup names, as a colour value laid
// out 0x00BBGGRR (ColorFromName); the window paints with it.
struct tCellPiece {
    QString Text;
    bool Bold = false;
    std::optional<uint32_t> Color; // none: the default text colour
};
// The pieces of a cell marked up with <b>, </b>, <B>, </B>, <font color="clname"> and </font>.
std::vector<tCellPiece> ParseCellMarkup(const QString &text);

// The combinations cell: two digits joined by "-", winning numbers in <b>, bonus numbers bold blue.
QString WinnerCombinationMarkup(const tWinnerRow &row, const std::vector<uint8_t> &winning,
                                const std::vector<uint8_t> &bonus);
