#pragma once
// Exact odds of a wheel against every possible drawing of a game, beside the same number of
// distinct random tickets from the whole field.
//
// Every drawing counts once: the main numbers, then one bonus number from the numbers left (a
// bonus game) or the power numbers from a pool of their own (a power game). A ticket's category
// is (main matches, bonus matches), counted as the test drive counts them: a ticket adds to a
// category only when that exact cell is a prize. In a power game every ticket of the wheel plays
// the same power pick; which one does not change any figure.
//
// A full wheel is counted in closed form: drawings fall into a few classes by how many of its
// power numbers and other numbers they hold, and the match engine tallies one drawing of each.
// Any other wheel is counted over the subsets of its own numbers a drawing can hold (numbers
// outside the wheel only weigh the subset), on every core, with the bonus or power dimension
// counted instead of walked. All counts are exact integers; probabilities are taken at the end.
//
// The random tickets: for each drawing every category holds the same number of the field's
// tickets, so the count of n distinct random tickets in a category is hypergeometric, and the
// chance of at least one, or of a best ticket, has a closed form.

#include "check/prizes.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class tFilteredWheel;
struct tGameDef;

using tOddsCount = unsigned __int128;

// The rules of a game as the odds need them.
struct tOddsGame {
    QString Name;
    int32_t Numbers = 0;      // main numbers 1 … Numbers
    int32_t Drawn = 0;        // main numbers per drawing
    int32_t Bonus = 0;        // bonus numbers per drawing (0 or 1 from the main pool; power numbers)
    bool Power = false;       // the bonus numbers come from a pool of their own …
    int32_t PowerNumbers = 0; // … 1 … PowerNumbers

    // The game as the games file describes it, with the number ranges of its latest era.
    static tOddsGame FromGameDef(const tGameDef &def);
    // Empty when a wheel of this pick size can be counted against the game, else why not.
    QString Problem(int32_t pick) const;
    // "6/49 + bonus", "5/69 + 1/26".
    QString RulesText() const;
};

// One prize category, best first in a result.
struct tOddsCategory {
    int32_t Main = 0;
    int32_t Bonus = 0;
    QString Label; // "5 + 1b"
    double Amount = 0;
};

// Prize amounts per (main, bonus) category; missing ones are 0.
using tPrizeAmounts = std::map<std::pair<int32_t, int32_t>, double>;

// One side of the comparison, per category in the result's order.
struct tOddsFigures {
    std::vector<double> AtLeastOne; // chance of at least one ticket in the category
    std::vector<double> Expected;   // expected tickets in the category per drawing
    std::vector<double> Variance;   // variance of that number
    std::vector<double> Best;       // chance the best ticket is in the category; one more: no prize
    double AnyPrize = 0;
    double ReturnPerDrawing = 0; // expected prize money per drawing
    double ReturnPerTicket = 0;
};

struct tWheelOddsResult {
    QString Error; // not empty: nothing was counted
    bool Cancelled = false;
    tOddsGame Game;
    int32_t Pick = 0;
    int64_t Tickets = 0;
    bool ClosedForm = false; // a full wheel, counted by classes
    std::vector<tOddsCategory> Categories;

    // The exact counts over every drawing (Drawings of them) for the wheel.
    tOddsCount Drawings = 0;
    std::vector<tOddsCount> AtLeastOneCount;
    std::vector<tOddsCount> BestCount;     // one more than Categories: no prize
    std::vector<tOddsCount> TicketSum;     // Σ over drawings of tickets in the category
    std::vector<tOddsCount> TicketSquares; // Σ of their squares

    // The random tickets' field: every ticket the game allows (with a power pick each), and the
    // tickets of it in each category for any one drawing.
    tOddsCount Field = 0;
    std::vector<tOddsCount> FieldInCategory;

    tOddsFigures Wheel;
    tOddsFigures Random;
    // Every ticket's expected prizes equal a random ticket's (all the wheel's numbers lie within
    // the game's range), so only the spread differs.
    bool SameExpectation = false;
};

// Called now and then with the part done (0 … 1); false cancels.
using tOddsProgress = std::function<bool(double done)>;

class tWheelOdds
{
public:
    // threads 0: every core.
    static tWheelOddsResult Compute(const tFilteredWheel &wheel, const tOddsGame &game, const tPrizeSettings &prizes,
                                    const tPrizeAmounts &amounts = {}, const tOddsProgress &progress = {},
                                    int32_t threads = 0);

    // The prize categories used when none are given: the built-in ones of the pick size and the
    // bonus number; in a power game every power match with any main count wins besides.
    static tPrizeSettings DefaultPrizesFor(int32_t pick, const tOddsGame &game);

    // Prize amounts as "6=5000000, 5+1=250000, 5+1b=…" (main[+bonus]=amount, comma-separated);
    // nothing for a faulty item, which `bad` then holds.
    static std::optional<tPrizeAmounts> ParseAmounts(const QString &text, QString *bad = nullptr);

    // The sentence under the table.
    static QString Meaning(const tWheelOddsResult &result);
    // "1 in 57", "< 1 in 10^15", "certain", "never".
    static QString OneIn(double probability);
    // A count as decimal text, with thousands separated by "," when asked.
    static QString CountText(tOddsCount count, bool grouped = false);
    // A chance in per cent with two decimals; "more than 99.99%" short of certain.
    static QString PercentText(double probability);
    // A chance as the table shows it: "12.34%" from 1% up, else "1 in 15,134".
    static QString ChanceText(double probability);

    // The table the window, its print and the command line show: the headings, then per category
    // its label, amount and, for the wheel and for random tickets, the chance of at least one
    // ticket in it, the tickets expected per drawing, their standard deviation and the chance that
    // the best ticket falls in it; then "No prize" (best ticket only) and "Any prize".
    static QStringList TableHeadings();
    static std::vector<QStringList> TableRows(const tWheelOddsResult &result);
};
