/*
 * Turns one drawing into the win check's results. WinCheckTally asks the match engine for the raw
 * tally and passes it through ApplyPrizeRule. WinCheckResultLines formats that tally, with the
 * wheel and the numbers, into the memo's lines. IsCountLine then picks out the category lines
 * among those same lines.
 */
#include "check/wincheckresult.h"

#include "base/davutils_numbers.h"
#include "base/davutils_text.h"

#include <QLocale>
#include <algorithm>
#include <QCoreApplication>

tMatchTally ApplyPrizeRule(const tMatchTally &raw, const tPrizeSettings &prizes)
{
    tMatchTally tally;
    for (int32_t m = 0; m <= kMaxMainMatches; ++m)
        for (int32_t b = 0; b <= kMaxBonusMatches; ++b) {
            const int64_t n = raw.At(m, b);
            if (n == 0)
                continue;
            // A bonus cell whose prize is not enabled folds into the same main count with no
            // bonus: raw (3, 1) = 5 with (3, 1) disabled adds 5 to (3, 0). Cells with b = 0 stay
            // where they are, whether or not their prize is enabled.
            tally.Cell(m, b > 0 && !PrizeEnabled(prizes, m, b) ? 0 : b) += n;
        }
    return tally;
}

tMatchTally WinCheckTally(const tMatchEngine &engine, const tWinCheckNumbers &numbers, const tPrizeSettings &prizes)
{
    // Without winning numbers the result is an all-zero tally, and the engine is not called.
    if (numbers.Main.empty())
        return {};
    return ApplyPrizeRule(engine.Count(numbers.View()), prizes);
}

namespace {

int32_t CountAmong(std::span<const uint8_t> values, std::span<const uint8_t> set)
{
    return CountCommonBytes(values.data(), int32_t(values.size()), set.data(), int32_t(set.size()));
}

} // namespace

QStringList WinCheckResultLines(const tWheelDef &wheel, const tWinCheckNumbers &numbers, const tMatchTally &tally,
                                const tPrizeSettings &prizes)
{
    // The wheel's numbers sit at indexes 1 … NumberCount, so index 0 is skipped.
    const std::span<const uint8_t> wheelNumbers(wheel.Numbers.data() + 1, size_t(wheel.NumberCount));
    const int32_t q = int32_t(numbers.Main.size());
    const int32_t r = int32_t(numbers.Bonus.size());
    QStringList lines;

    const int32_t h = CountAmong(numbers.Main, wheelNumbers);
    const int32_t b = CountAmong(numbers.Bonus, wheelNumbers);
    if (h + b == 0)
        lines << QCoreApplication::translate("Wincheckresult", "None of your Numbers Matched");
    else if (r > 0)
        lines << QCoreApplication::translate("Wincheckresult", "You Matched %1 number%2 and %3 bonus number%4.")
                     .arg(h)
                     .arg(PluralSuffix(h))
                     .arg(b)
                     .arg(PluralSuffix(b));
    else
        lines << QCoreApplication::translate("Wincheckresult", "You Matched %1 number%2.").arg(h).arg(PluralSuffix(h));

    const int32_t p = wheel.PowerCount;
    if (p > 0) {
        // The power numbers are the wheel's first p numbers, and only those are compared with the
        // winning numbers.
        const int32_t d = CountAmong(std::span<const uint8_t>(wheel.Numbers.data() + 1, size_t(p)), numbers.Main);
        lines << QCoreApplication::translate("Wincheckresult", "You matched %1 of %2 Power Number%3")
                     .arg(d)
                     .arg(p)
                     .arg(PluralSuffix(p));
    }

    lines << QString() << QCoreApplication::translate("Wincheckresult", "Matched:");
    // A ticket cannot match more numbers than its pick or than were drawn. Rows run by bonus
    // count, then by main matches from high to low. The total adds only the enabled categories.
    const int32_t f = std::min(wheel.Pick, q);
    int64_t total = 0;
    for (int32_t n = 0; n <= r; ++n)
        for (int32_t m = f; m >= 0; --m) {
            if (!PrizeEnabled(prizes, m, n))
                continue;
            const int64_t count = tally.At(m, n);
            const QString tail =
                r > 0 ? QCoreApplication::translate("Wincheckresult", " and %1 Bonus").arg(n) : QString();
            lines << (count == 1 ? QCoreApplication::translate("Wincheckresult", "    %1%2: %3 time")
                                 : QCoreApplication::translate("Wincheckresult", "    %1%2: %3 times"))
                         .arg(m)
                         .arg(tail)
                         .arg(QString::number(count).rightJustified(5));
            total += count;
        }
    lines << QString()
          << QCoreApplication::translate("Wincheckresult", "Winning tickets: %1")
                 .arg(QLocale().toString(qlonglong(total)).rightJustified(5));
    return lines;
}

bool IsCountLine(const QStringList &lines, int index)
{
    // Category lines pad their count to five places, so a shorter count leaves at least two spaces
    // after the colon. The last line is excluded because the total line, padded the same way, can
    // show the same pattern.
    return index >= 0 && index + 1 < lines.size() && lines[index].contains(QStringLiteral(":  "));
}
