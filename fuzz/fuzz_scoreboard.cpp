// Scoreboard text as other programs leave it in the shared settings: parsed and applied.
#include "fixtures.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

const tQvh &History()
{
    static tQvh *q = [] {
        auto *h = new tQvh;
        h->OpenData(SmallHistoryBytes());
        return h;
    }();
    return *q;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    tScoreboard sb;
    tQvh::ParseScoreboard(text, sb);
    if (sb.Forced.Has(0) || sb.Excluded.Has(0) || sb.Forced.Has(100))
        __builtin_trap();
    tQvh &q = const_cast<tQvh &>(History());
    q.ApplyScoreboard(sb);
    const tRanking &r = q.Ranking();
    for (int k = 0; k < r.Count; ++k) {
        if (r.Numbers[size_t(k)] < 1 || r.Numbers[size_t(k)] > 49)
            __builtin_trap();
    }
    return 0;
}
