// Scoreboard text as other programs leave it in the shared settings: parsed and applied.
#include "history/historywriter.h"
#include "history/qvh.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

const tQvh &History()
{
    static tQvh *q = [] {
        tHistoryGame g;
        g.Name = QStringLiteral("Fuzz 6/49");
        g.PickSize = 6;
        g.DrawSize = 6;
        g.BonusCount = 1;
        g.Eras = {{QDate(2000, 1, 1), 49, 0}};
        std::vector<tHistoryDrawing> drawings;
        for (int i = 0; i < 40; ++i)
            drawings.push_back({QDate(2001, 1, 1).addDays(3 * i), 0,
                                {uint8_t(1 + i % 43), uint8_t(2 + i % 43), uint8_t(3 + i % 43), uint8_t(4 + i % 43),
                                 uint8_t(5 + i % 43), uint8_t(6 + i % 43), uint8_t(7 + i % 43)}});
        auto *h = new tQvh;
        h->OpenData(tHistoryWriter::Build(g, drawings));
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
