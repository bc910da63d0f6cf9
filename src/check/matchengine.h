#pragma once
// Match counting: how many tickets of a wheel match each number of a drawing's main and bonus
// numbers. Every checking window (win check, winning tickets, test drive, number test) counts
// through here.
//
// A ticket's main matches are how many of its numbers are among the drawing's main numbers, its
// bonus matches how many are among the drawing's bonus numbers; a number that stands in both lists
// (a separate bonus pool) counts in both. Full wheels are counted in closed form from how the
// drawn numbers split between the power numbers and the others, so a full 6-of-49 wheel costs the
// same as a 6-of-10 one. Wheels with kept ranks are walked: each kept combination becomes a bit
// mask over the wheel's positions once, when the engine is built, and every drawing then costs
// two AND-and-popcounts per ticket.

#include "core/combinatorics.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class tFilteredWheel;

constexpr int kMaxMainMatches = 10;  // a ticket holds at most 10 numbers
constexpr int kMaxBonusMatches = 10; // the checking windows use 0 … 4; more are kept, not lost

// Tickets per (main matches, bonus matches).
struct tMatchTally {
    std::array<int64_t, (kMaxMainMatches + 1) * (kMaxBonusMatches + 1)> Cells{};

    // 0 for a category outside the table.
    int64_t At(int32_t main, int32_t bonus) const
    {
        if (main < 0 || main > kMaxMainMatches || bonus < 0 || bonus > kMaxBonusMatches)
            return 0;
        return Cells[Index(main, bonus)];
    }
    int64_t &Cell(int32_t main, int32_t bonus) { return Cells[Index(main, bonus)]; }
    int64_t Total() const;
    // Tickets with this many main matches, whatever their bonus matches.
    int64_t MainTotal(int32_t main) const;

    bool operator==(const tMatchTally &) const = default;

    static constexpr int32_t Index(int32_t main, int32_t bonus) { return main * (kMaxBonusMatches + 1) + bonus; }
};

// One drawing's numbers as the checking windows see them. The spans must outlive the call.
struct tDrawnNumbers {
    std::span<const uint8_t> Main;
    std::span<const uint8_t> Bonus; // the bonus numbers in use; empty when bonus numbers are left out
    // The game's lowest number is 0. Otherwise 0 marks an empty position and matches nothing.
    bool ZeroBased = false;
};

// Which (main matches, bonus matches) categories count as prizes. The prize settings convert to
// this; it is the one test the winners list asks.
struct tPrizeCategories {
    static constexpr int32_t kBonusLimit = 5;     // bonus matches 0 … 4
    std::array<uint32_t, kBonusLimit> MainSets{}; // bit m of MainSets[b]: (m, b) is a prize

    bool Enabled(int32_t main, int32_t bonus) const
    {
        return bonus >= 0 && bonus < kBonusLimit && main >= 0 && main < 32 && ((MainSets[bonus] >> main) & 1u) != 0;
    }
    void Enable(int32_t main, int32_t bonus, bool on = true);
    bool operator==(const tPrizeCategories &) const = default;
};

// One winning ticket, in wheel order.
struct tWinningTicket {
    int64_t Ticket = 0; // 1-based position in the wheel (among the kept combinations of a filtered one)
    int32_t Main = 0;
    int32_t Bonus = 0;

    // Main matches in the low 16 bits, bonus matches (when any) above them.
    int32_t MatchValue() const { return Main + (Bonus > 0 ? Bonus * 65536 : 0); }
    bool operator==(const tWinningTicket &) const = default;
};

// Called once per drawing of a range, with the drawing's 0-based index in the range, before that
// drawing is counted; false cancels the rest.
using tMatchProgress = std::function<bool(int32_t index)>;

struct tRangeTallies {
    std::vector<tMatchTally> Tallies; // one per drawing counted, in range order
    bool Cancelled = false;           // the progress callback stopped the run; later drawings are absent
};

// Drawings matched per count 0 … 25 of their main numbers among the wheel's numbers.
struct tNumberTestCounts {
    std::array<int64_t, 26> Counts{};
    bool Cancelled = false;
};

class tMatchEngine
{
public:
    // A full wheel (no kept ranks) or one that keeps the given ranks of Pick out of NumberCount in
    // the order given. Throws std::invalid_argument for a definition no wheel can have (pick
    // outside 2 … 10, number count outside pick … 99, power count outside 0 … pick) and
    // std::out_of_range for a kept rank outside 1 … C(NumberCount, Pick).
    explicit tMatchEngine(const tWheelDef &def, std::span<const uint32_t> keptRanks = {});
    // The wheel's definition and kept ranks, copied: the engine does not refer to the wheel later.
    explicit tMatchEngine(const tFilteredWheel &wheel);
    ~tMatchEngine();
    tMatchEngine(const tMatchEngine &) = delete;
    tMatchEngine &operator=(const tMatchEngine &) = delete;
    tMatchEngine(tMatchEngine &&) noexcept;
    tMatchEngine &operator=(tMatchEngine &&) noexcept;

    bool IsFiltered() const;
    // All tickets: C(N − P, k − P) of a full wheel (not cut to 32 bits), the kept count otherwise.
    int64_t TicketCount() const;
    const tWheelDef &Definition() const;

    // Tickets per (main matches, bonus matches) against one drawing.
    tMatchTally Count(const tDrawnNumbers &drawn) const;

    // One tally per drawing; progress (optional) is asked before each drawing.
    tRangeTallies CountRange(std::span<const tDrawnNumbers> drawings, const tMatchProgress &progress = {}) const;

    // The tickets that win against one drawing, in ticket order: a ticket with m main and b bonus
    // matches wins when (m, 0) is a prize, or when b > 0 and (m, b) is a prize.
    std::vector<tWinningTicket> Winners(const tDrawnNumbers &drawn, const tPrizeCategories &prizes) const;

    // The number test: per drawing, how many of its main numbers are among the wheel's numbers
    // (each drawn number counted once per occurrence); bonus numbers and tickets play no part.
    tNumberTestCounts NumberTest(std::span<const tDrawnNumbers> drawings, const tMatchProgress &progress = {}) const;

    // The walk uses 512-bit vector instructions where the processor has them. Tests and
    // benchmarks switch that off to check and time the portable walk; returns whether the vector
    // walk is in use now.
    static bool AllowVectorWalk(bool allowed);

private:
    struct tImpl;
    std::unique_ptr<tImpl> d_;
};
