#pragma once
// Pictures of the back-testing results, drawn with QPainter so the same code paints the window and
// the printed page (the windows' views are in ui/hitcharts.h). Categories are told apart by
// pattern and line style as well as by grey tone, so a black-and-white print reads as well as the
// screen.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QPainter;

// Prize hits per drawing of a range, one series per prize category (best category first).
struct tHitSeries {
    QString Label;                   // "6", "5 + 1b"
    std::vector<int64_t> PerDrawing; // one value per drawing of the range
};
struct tHitChartData {
    int32_t FirstDrawing = 0; // number of the range's first drawing
    std::vector<tHitSeries> Series;
    bool Empty() const;
};

// The hits over the range: per drawing as stacked bars (drawings grouped so that every bar is at
// least a few pixels wide) or cumulative as one line per category. pixelScale sizes text and pens
// (1 on screen, the printer's dots per screen pixel on paper).
void PaintHitChart(QPainter &painter, const QRectF &area, const tHitChartData &data, bool cumulative,
                   double pixelScale = 1.0);

// The number test's distribution: one bar per number of matches with its count on top.
void PaintDistributionChart(QPainter &painter, const QRectF &area, const QStringList &labels,
                            const std::vector<int64_t> &counts, double pixelScale = 1.0);

// How the per-drawing chart groups drawings: bars of `group` drawings each, `bars` in all.
struct tBarGrouping {
    int32_t group = 1;
    int32_t bars = 0;
};
tBarGrouping GroupDrawings(int32_t drawings, double width, double minBarWidth);
