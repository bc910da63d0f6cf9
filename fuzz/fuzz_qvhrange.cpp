// A stored drawing range ("qvhrange" of a history's settings section) applied to an open
// history: any text leaves the range inside the history's drawings.
#include "ui/configdata.h"
#include "fixtures.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    tQvh history;
    if (!history.OpenData(SmallHistoryBytes()))
        __builtin_trap();
    ApplyStoredRange(history, text);
    if (history.RangeStart() < 1 || history.RangeEnd() > history.DrawingCount() || history.BonusIncluded() < 0)
        __builtin_trap();
    return 0;
}
