/*
 * Counts and fetches the winning tickets of a wheel for given winning and bonus numbers, and
 * builds and parses the markup that shows them. The constructor runs Prepare once. For a wheel
 * with kept ranks, the match engine finds the winners and only their ticket numbers are kept. For
 * a full wheel, Prepare keeps each position's kind and suffix counts, so that Completions can
 * count the winners under any prefix and FullRow can unrank the i-th one. Row and Rows read from
 * whichever form Prepare built.
 */
#include "check/winners.h"

#include "base/davutils_numbers.h"
#include "core/filteredwheel.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace {} // namespace

tWinnerList::tWinnerList(const tFilteredWheel &wheel, const std::vector<uint8_t> &winning,
                         const std::vector<uint8_t> &bonus, const tPrizeSettings &prizes)
    : tWinnerList(wheel.Def(), wheel.KeptRanks(), winning, bonus, prizes)
{}

tWinnerList::tWinnerList(const tWheelDef &def, const std::vector<uint32_t> &keptRanks,
                         const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus,
                         const tPrizeSettings &prizes)
    : fDef(def), fKept(keptRanks), fFiltered(!keptRanks.empty()), fPrizes(prizes)
{
    Prepare(winning, bonus);
}

bool tWinnerList::Wins(int32_t main, int32_t bonus) const
{
    // A ticket wins when its main count alone has a prize, or when its bonus matches form an
    // enabled category; this is the same fallback ApplyPrizeRule makes.
    return PrizeEnabled(fPrizes, main, 0) || (bonus > 0 && PrizeEnabled(fPrizes, main, bonus));
}

void tWinnerList::Prepare(const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus)
{
    // Numbers 104 and up are left out of both sets, so they never match.
    for (uint8_t n : winning)
        if (n < 104)
            fWinning[n] = true;
    for (uint8_t n : bonus)
        if (n < 104)
            fBonus[n] = true;

    if (fFiltered) {
        // The engine's walk finds them; only the ticket numbers are kept.
        std::vector<uint8_t> w(winning), b(bonus);
        bool zero = false;
        // Any wheel number equal to 0 marks the game as zero-based for the engine.
        for (int32_t j = 1; j <= fDef.NumberCount; ++j)
            zero = zero || fDef.Numbers[size_t(j)] == 0;
        const tMatchEngine engine(fDef, fKept);
        const std::vector<tWinningTicket> found = engine.Winners(tDrawnNumbers{w, b, zero}, PrizeCategories(fPrizes));
        fTickets.reserve(found.size());
        for (const tWinningTicket &t : found)
            fTickets.push_back(uint32_t(t.Ticket));
        fCount = int64_t(fTickets.size());
        return;
    }

    const int32_t n = fDef.NumberCount, p = fDef.PowerCount;
    // The kind is a bit pair, 1 for winning and 2 for bonus, which lines up with Plain, Winning,
    // Bonus and Both as 0 … 3.
    auto kindOf = [&](uint8_t v) { return uint8_t((IsWinning(v) ? Winning : 0) | (IsBonus(v) ? Bonus : 0)); };
    for (int32_t j = 1; j <= p; ++j) {
        const uint8_t kind = kindOf(fDef.Numbers[size_t(j)]);
        fPowerMain += (kind & Winning) ? 1 : 0;
        fPowerBonus += (kind & Bonus) ? 1 : 0;
    }
    const int32_t m = n - p;
    fKinds.resize(size_t(m));
    for (int32_t j = 0; j < m; ++j)
        fKinds[size_t(j)] = kindOf(fDef.Numbers[size_t(p + 1 + j)]);
    fAfter.assign(size_t(m + 1), {0, 0, 0, 0});
    // Built from the end: fAfter[M] is all zero, and each entry adds its own position's kind to
    // the entry after it.
    for (int32_t j = m - 1; j >= 0; --j) {
        fAfter[size_t(j)] = fAfter[size_t(j + 1)];
        ++fAfter[size_t(j)][fKinds[size_t(j)]];
    }
    fCount = Completions(fPowerMain, fPowerBonus, fDef.Pick - p, fAfter[0]);
}

int64_t tWinnerList::Completions(int32_t m, int32_t b, int32_t rest, const std::array<int32_t, 4> &avail) const
{
    int64_t total = 0;
    // w counts winning-only positions, x both, y bonus-only and z plain; x counts toward both main
    // and bonus. Example: with avail Winning 2 and Plain 3, rest 2, and only (2, 0) winning, the
    // one term is w = 2, z = 0, giving one completion.
    for (int32_t w = 0; w <= std::min(rest, avail[Winning]); ++w)
        for (int32_t x = 0; x <= std::min(rest - w, avail[Both]); ++x) {
            const int32_t main = m + w + x;
            for (int32_t y = 0; y <= std::min(rest - w - x, avail[Bonus]); ++y) {
                const int32_t z = rest - w - x - y;
                if (z > avail[Plain] || !Wins(main, b + x + y))
                    continue;
                total += Binomial(avail[Winning], w) * Binomial(avail[Both], x) * Binomial(avail[Bonus], y)
                         * Binomial(avail[Plain], z);
            }
        }
    return total;
}

tWinnerRow tWinnerList::RowOfPositions(int64_t ticket, const uint8_t *positions) const
{
    tWinnerRow row;
    row.Ticket = ticket;
    row.Pick = fDef.Pick;
    // Positions index fDef.Numbers directly, and a row holds at most ten numbers. A number in both
    // sets counts as main and as bonus.
    for (int32_t j = 0; j < fDef.Pick && j < 10; ++j) {
        const uint8_t v = fDef.Numbers[positions[j]];
        row.Numbers[size_t(j)] = v;
        row.Main += IsWinning(v) ? 1 : 0;
        row.Bonus += IsBonus(v) ? 1 : 0;
    }
    return row;
}

tWinnerRow tWinnerList::FullRow(int64_t i) const
{
    const int32_t p = fDef.PowerCount, m = fDef.NumberCount - p;
    int32_t rest = fDef.Pick - p;
    int32_t main = fPowerMain, bonus = fPowerBonus;
    int64_t target = i, rank = 1;
    std::array<uint8_t, 25> positions{};
    for (int32_t j = 0; j < p; ++j)
        positions[size_t(j)] = uint8_t(j + 1);
    int32_t next = 0; // first index still free
    for (int32_t slot = p; slot < fDef.Pick; ++slot, --rest) {
        int32_t j = next;
        // j stops at m − rest so that enough positions remain for the later slots. Skipping
        // candidate j passes C(m − j − 1, rest − 1) tickets, winning or not, so rank ends as the
        // ticket's 1-based wheel position. With four positions and two slots, skipping index 0
        // passes 12, 13 and 14, adding 3.
        for (; j <= m - rest; ++j) {
            const uint8_t kind = fKinds[size_t(j)];
            const int32_t mm = main + ((kind & Winning) ? 1 : 0);
            const int32_t bb = bonus + ((kind & Bonus) ? 1 : 0);
            const int64_t wins = Completions(mm, bb, rest - 1, fAfter[size_t(j + 1)]);
            // target is the winner's place among the winners under the current prefix; choosing j
            // narrows it to those that continue with j.
            if (target <= wins) {
                main = mm;
                bonus = bb;
                break;
            }
            target -= wins;
            rank += Binomial(m - j - 1, rest - 1);
        }
        positions[size_t(slot)] = uint8_t(p + 1 + j);
        next = j + 1;
    }
    return RowOfPositions(rank, positions.data());
}

tWinnerRow tWinnerList::Row(int64_t i) const
{
    if (i < 1 || i > fCount)
        throw std::out_of_range("winner index outside the list");
    if (!fFiltered)
        return FullRow(i);
    const uint32_t ticket = fTickets[size_t(i - 1)];
    tPositions positions{};
    // Ticket numbers count the kept ranks from 1, so the rank is fKept[ticket − 1]. It is unranked
    // into positions over all NumberCount numbers.
    UnrankCombination(fDef.NumberCount, fDef.Pick, fKept[ticket - 1], positions);
    return RowOfPositions(ticket, positions.data());
}

void tWinnerList::Rows(int64_t first, int32_t count, std::vector<tWinnerRow> &rows) const
{
    rows.clear();
    // Only the start is clamped: first = −2, count = 5 gives rows 1 and 2.
    for (int64_t i = std::max<int64_t>(first, 1); i < first + count && i <= fCount; ++i)
        rows.push_back(Row(i));
}

std::vector<tCellPiece> ParseCellMarkup(const QString &text)
{
    std::vector<tCellPiece> pieces;
    bool bold = false;
    std::vector<uint32_t> colors;
    QString run;
    // Each run goes out with the bold state and the innermost colour in force when it ended; an
    // empty run makes no piece.
    auto flush = [&] {
        if (!run.isEmpty())
            pieces.push_back({run, bold, colors.empty() ? std::nullopt : std::optional<uint32_t>(colors.back())});
        run.clear();
    };
    static const QRegularExpression fontColor(QStringLiteral("^<font\\s+color\\s*=\\s*\"?([^\">]*)\"?\\s*>$"),
                                              QRegularExpression::CaseInsensitiveOption);
    qsizetype i = 0;
    while (i < text.size()) {
        // A '<' with no later '>' is ordinary text. Otherwise everything up to the '>' is read as
        // a tag, and tags not listed below are dropped.
        const qsizetype close = text[i] == u'<' ? text.indexOf(u'>', i) : -1;
        if (close < 0) {
            run += text[i++];
            continue;
        }
        const QString tag = text.mid(i, close - i + 1);
        const QString lower = tag.toLower();
        flush();
        if (lower == QStringLiteral("<b>"))
            bold = true;
        else if (lower == QStringLiteral("</b>"))
            bold = false;
        else if (lower == QStringLiteral("</font>")) {
            // Colours form a stack, so a closing font tag restores the outer colour; a surplus
            // closing tag is ignored.
            if (!colors.empty())
                colors.pop_back();
        } else if (const auto match = fontColor.match(tag); match.hasMatch()) {
            QString name = match.captured(1);
            // The optional "cl" prefix is removed before the name is looked up.
            if (name.startsWith(QStringLiteral("cl"), Qt::CaseInsensitive))
                name = name.mid(2);
            colors.push_back(ColorFromName(name));
        }
        i = close + 1;
    }
    flush();
    return pieces;
}

QString WinnerCombinationMarkup(const tWinnerRow &row, const std::vector<uint8_t> &winning,
                                const std::vector<uint8_t> &bonus)
{
    QStringList parts;
    for (int32_t j = 0; j < row.Pick; ++j) {
        const uint8_t v = row.Numbers[size_t(j)];
        const QString digits = TwoDigitText(v);
        // Winning is tested first, so a number in both lists shows as winning. The bonus form
        // closes its tags in crossed order, which ParseCellMarkup accepts because it tracks bold
        // and colour separately.
        if (std::find(winning.begin(), winning.end(), v) != winning.end())
            parts << QStringLiteral("<b>") + digits + QStringLiteral("</b>");
        else if (std::find(bonus.begin(), bonus.end(), v) != bonus.end())
            parts << QStringLiteral("<font color=\"clblue\"><B>") + digits + QStringLiteral("</font></B>");
        else
            parts << QStringLiteral("<font color=\"clblack\">") + digits + QStringLiteral("</font>");
    }
    return parts.join(u'-');
}
