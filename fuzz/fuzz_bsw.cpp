// Binary wheel files: reading any bytes must end in a clean refusal or a wheel whose every
// combination can be reached and written back.
#include "core/filteredwheel.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    tWheelDef def;
    def.Pick = 6;
    def.NumberCount = 10;
    tFilteredWheel wheel(def);
    if (!wheel.ReadFromStream(buffer))
        return 0;

    tPositions out{};
    const int64_t count = wheel.CombinationCount();
    wheel.CombinationAt(1, out);
    wheel.CombinationAt(count, out);
    for (int64_t i = 1; i <= std::min<int64_t>(count, 64); ++i)
        wheel.GetCombination(out, i);
    if (!wheel.IsFiltered() && count > 2) {
        wheel.SeekCombination(count / 2);
        wheel.GetCombination(out, count / 2);
    }
    (void)wheel.Description();
    (void)wheel.SavedText();
    (void)wheel.BinaryFileName();
    (void)wheel.TopNumber();

    // What was read writes back to a form that reads back the same.
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    if (!wheel.WriteToStream(written, wheel.SavedTime()))
        __builtin_trap();
    QByteArray again = written.data();
    QBuffer reread(&again);
    reread.open(QIODevice::ReadOnly);
    tFilteredWheel copy(def);
    if (!copy.ReadFromStream(reread) || copy.Def() != wheel.Def() || copy.KeptRanks() != wheel.KeptRanks()
        || copy.FilterRecordCount() != wheel.FilterRecordCount())
        __builtin_trap();
    return 0;
}
