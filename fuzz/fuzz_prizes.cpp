// Stored prize settings texts: any text must read without harm, and the record read must write
// a text that reads back to the same categories.
#include "check/prizes.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const tPrizeSettings read = PrizesFromText(text);

    const QString written = PrizesToText(read);
    const tPrizeSettings again = PrizesFromText(written);
    if (again.BonusToUse != read.BonusToUse)
        __builtin_trap();
    // The text holds the groups 0 … BonusToUse (at most five).
    const int last = std::min<int>(read.BonusToUse, tPrizeSettings::kBonusSets - 1);
    for (int b = 0; b < tPrizeSettings::kBonusSets; ++b) {
        const uint32_t expected = b <= last ? read.PrizeSets[size_t(b)] : 0;
        if (again.PrizeSets[size_t(b)] != expected)
            __builtin_trap();
    }
    if (PrizesToText(again) != written)
        __builtin_trap();

    const tPrizeCategories categories = PrizeCategories(read);
    for (int m = -1; m <= 32; ++m)
        for (int b = -1; b <= 5; ++b)
            if (categories.Enabled(m, b) != PrizeEnabled(read, m, b))
                __builtin_trap();
    return 0;
}
