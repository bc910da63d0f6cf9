// Prize amounts as the odds take them: any text reads without harm, every amount read is a
// finite, non-negative figure of a category the tally holds, and the amounts written back the
// same way read back to the same record.
#include "check/odds.h"

#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString bad;
    const std::optional<tPrizeAmounts> read = tWheelOdds::ParseAmounts(text, &bad);
    if (!read)
        return 0;
    QString written;
    for (const auto &[category, amount] : *read) {
        if (category.first < 0 || category.first > kMaxMainMatches || category.second < 0
            || category.second > kMaxBonusMatches || !(amount >= 0) || !std::isfinite(amount))
            __builtin_trap();
        written += QStringLiteral("%1+%2=%3,").arg(category.first).arg(category.second).arg(amount, 0, 'g', 17);
    }
    const std::optional<tPrizeAmounts> again = tWheelOdds::ParseAmounts(written);
    if (!again || *again != *read)
        __builtin_trap();
    return 0;
}
