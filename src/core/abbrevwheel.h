#pragma once
// Abbreviated wheels: a small set of tickets of the player's numbers with a guarantee "t if m",
// kept as an ordinary wheel record with kept ranks so that every window works on it unchanged.
//
// Power numbers stand in every ticket. The guarantee is about the other numbers: with v numbers
// of which P are power numbers and pick k, the tickets form a design over the v − P other
// numbers with k − P of them per ticket, and "t if m" reads: whenever m drawn numbers are among
// your v − P other numbers, at least one ticket holds t of them (plus every drawn power number).
//
// The guarantee travels with the wheel in one filter record (written to .bsw files and the
// saved-wheels store like any filter record) and is read back from it.

#include "core/covering.h"
#include "core/filteredwheel.h"
#include "core/guarantee.h"

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct tAbbrevRequest {
    std::vector<int> Numbers; // the player's numbers, power numbers first
    int Pick = 6;
    int PowerCount = 0;
    int T = 3;
    int M = 3;
    double BudgetSeconds = 10;
    uint64_t Seed = 1;
    int RangeTop = 0;     // top of the game's range; 0: the largest number
    int64_t MaxMoves = 0; // of each thread; see covering::tCoverParams
    // A wheel to improve instead of the search's greedy start: tickets as 0-based positions
    // among the numbers after the power numbers, pick − power of them each. Empty: none.
    std::vector<std::vector<int>> StartTickets;
    int Threads = 0; // search threads; 0 = one per core
    // False: answer the best known wheel (designs::BestKnownWheel) at once, without a search.
    bool SearchFurther = true;
};

struct tAbbrevResult {
    std::vector<std::vector<int>> Tickets; // each ascending
    int64_t Size = 0;
    int64_t Bound = 0;     // lower bound for "t if m" over the other numbers
    int64_t FullCount = 0; // tickets of the full wheel of the same numbers
    bool Verified = false; // the exhaustive check passed
    bool Stopped = false;  // stopped early by the caller
    double Seconds = 0;    // search and check together
    double ProofSeconds = 0;
    int64_t Moves = 0; // annealing moves of all threads
    int Threads = 0;   // search threads that ran
    // Annealing, or (too many m-groups to count) the start wheel, or one made in one pass, less
    // the tickets not needed.
    covering::tCoverMethod Method = covering::tCoverMethod::Annealing;
    QString Error; // why nothing was made
    QString Made;  // how the wheel was made, for the player: "by construction: …", "by a search"

    tGuarantee Guarantee(const tAbbrevRequest &request) const;
};

// Empty when the request can be made; otherwise a sentence for the player.
QString AbbrevRequestProblem(const tAbbrevRequest &request);

// Looks up the best known wheel (constructions, the catalogue) first; answers it when it meets
// the lower bound or the request does not search further. Otherwise searches and keeps the
// smaller of the two. Then proves the wheel answered. The progress function may return false to stop
// the search early; the best wheel so far is then checked and answered.
tAbbrevResult MakeAbbreviatedWheel(const tAbbrevRequest &request, const covering::tCoverProgressFn &progress = {});

// The lower bound for the request's guarantee (over the numbers other than the power numbers).
int64_t AbbrevLowerBound(const tAbbrevRequest &request);

// The result as a wheel record: its definition, its tickets as kept ranks and its guarantee.
// The reference text names the guarantee so that it shows wherever the reference does.
tFilteredWheel AbbreviatedWheel(const tAbbrevRequest &request, const tAbbrevResult &result);

// The guarantee a wheel carries, when it is an abbreviated wheel that still has its tickets.
std::optional<tGuarantee> ReadGuarantee(const tFilteredWheel &wheel);

// Proves a wheel's stored guarantee again from its kept ranks. False also for a wheel without
// a guarantee or with a ticket that lacks a power number.
bool VerifyWheelGuarantee(const tFilteredWheel &wheel);

// Rank (1-based, lexicographic) of the ascending positions positions[0 … k − 1] out of 1 … n.
int64_t RankPositions(int n, int k, const int *positions);

// Win information of a set of tickets: for h of the drawn numbers among the player's numbers,
// the best ticket's matches over every possible choice of those h numbers (each choice stands
// for the same number of drawings, so these are exact shares of all drawings with h among yours).
struct tWinInfoRow {
    int Drawn = 0;               // h
    bool Computed = false;       // false when the row was too large to count or was stopped
    int Minimum = 0;             // the fewest matches of the best ticket
    std::vector<int64_t> Counts; // Counts[j] = choices whose best ticket matches exactly j
    int64_t Choices = 0;         // C(v, h)
};

// Rows h = min(k, v) down to 1 for a wheel's tickets. A row is counted only when C(v, h) times
// the ticket count stays within workLimit; cancel (may be empty) is asked now and then and
// stops the counting when it answers true.
std::vector<tWinInfoRow> WheelWinInformation(const tFilteredWheel &wheel, int64_t workLimit = 4'000'000'000,
                                             const std::function<bool()> &cancel = {});

// What the search did, for the player: "annealing, 2 threads, 1,234,567 moves" or
// "too many 6-number groups to count (300,500,200): the start wheel less the tickets it did not need".
QString AbbrevSearchText(const tAbbrevRequest &request, const tAbbrevResult &result);

// The result for a machine reader: numbers, pick, power, t, m, tickets, size, bound, verified,
// seconds, full count, stopped, seed, made, threads, moves, search ("annealing", "start trimmed"
// or "first fit trimmed").
QJsonObject AbbrevResultJson(const tAbbrevRequest &request, const tAbbrevResult &result);
