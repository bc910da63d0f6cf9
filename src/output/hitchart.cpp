#include "output/hitchart.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <QCoreApplication>

bool tHitChartData::Empty() const
{
    for (const tHitSeries &s : Series)
        for (int64_t v : s.PerDrawing)
            if (v > 0)
                return false;
    return true;
}

tBarGrouping GroupDrawings(int32_t drawings, double width, double minBarWidth)
{
    tBarGrouping g;
    if (drawings <= 0 || width <= 0)
        return g;
    const int32_t fit = std::max(1, int32_t(width / std::max(1.0, minBarWidth)));
    g.group = std::max(1, (drawings + fit - 1) / fit);
    g.bars = (drawings + g.group - 1) / g.group;
    return g;
}

namespace {

// Fill and line style of series i: darker and denser for the better categories.
QBrush SeriesBrush(size_t i)
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::BDiagPattern,  Qt::Dense4Pattern, Qt::CrossPattern,
                                            Qt::FDiagPattern, Qt::Dense6Pattern, Qt::HorPattern};
    static const int greys[] = {20, 60, 90, 110, 130, 150, 170};
    const size_t k = i % std::size(styles);
    return QBrush(QColor(greys[k], greys[k], greys[k]), styles[k]);
}

Qt::PenStyle SeriesLine(size_t i)
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    return styles[i % std::size(styles)];
}

QString Thousands(int64_t v)
{
    return QLocale().toString(qlonglong(v));
}

// A round top value for the scale: 1, 2 or 5 times a power of ten, at least max.
int64_t NiceTop(int64_t max)
{
    if (max <= 1)
        return 1;
    int64_t step = 1;
    while (step * 10 < max)
        step *= 10;
    for (int64_t m : {1, 2, 5, 10})
        if (m * step >= max)
            return m * step;
    return max;
}

struct tFrame {
    QRectF plot;
    double text = 0;
};

// Axes, scale marks and the legend; returns the plotting area.
tFrame DrawFrame(QPainter &p, const QRectF &area, int64_t top, const QStringList &legend, bool lines, double scale,
                 const QString &xFrom, const QString &xTo)
{
    const QFontMetricsF fm(p.font(), p.device());
    const double line = fm.height();
    const double labelWidth = fm.horizontalAdvance(Thousands(top)) + 4 * scale;
    tFrame f;
    f.text = line;
    const double legendHeight = legend.isEmpty() ? 0 : line * 1.4;
    f.plot = QRectF(area.left() + labelWidth + 4 * scale, area.top() + legendHeight + line / 2,
                    area.width() - labelWidth - 8 * scale, area.height() - legendHeight - line * 2);
    if (f.plot.width() <= 0 || f.plot.height() <= 0)
        return f;
    QPen axis(Qt::black, std::max(1.0, scale));
    p.setPen(axis);
    p.drawLine(f.plot.bottomLeft(), f.plot.bottomRight());
    p.drawLine(f.plot.bottomLeft(), f.plot.topLeft());
    // Scale: 0, half and top.
    for (int k = 0; k <= 2; ++k) {
        const int64_t v = top * k / 2;
        const double y = f.plot.bottom() - f.plot.height() * k / 2;
        p.drawText(QRectF(area.left(), y - line / 2, labelWidth, line), Qt::AlignRight | Qt::AlignVCenter,
                   Thousands(v));
        if (k > 0) {
            QPen grid(QColor(190, 190, 190), std::max(1.0, scale * 0.5), Qt::DotLine);
            p.setPen(grid);
            p.drawLine(QPointF(f.plot.left(), y), QPointF(f.plot.right(), y));
            p.setPen(axis);
        }
    }
    p.drawText(QRectF(f.plot.left(), f.plot.bottom() + 2 * scale, f.plot.width() / 2, line),
               Qt::AlignLeft | Qt::AlignTop, xFrom);
    p.drawText(QRectF(f.plot.center().x(), f.plot.bottom() + 2 * scale, f.plot.width() / 2, line),
               Qt::AlignRight | Qt::AlignTop, xTo);
    // Legend across the top: a swatch (or a line) and the category.
    double x = f.plot.left();
    for (int i = 0; i < legend.size(); ++i) {
        const QRectF swatch(x, area.top() + line * 0.2, line, line * 0.8);
        if (lines) {
            p.setPen(QPen(Qt::black, 2 * scale, SeriesLine(size_t(i))));
            p.drawLine(QPointF(swatch.left(), swatch.center().y()), QPointF(swatch.right(), swatch.center().y()));
        } else {
            p.setPen(QPen(Qt::black, std::max(1.0, scale * 0.5)));
            p.setBrush(SeriesBrush(size_t(i)));
            p.drawRect(swatch);
            p.setBrush(Qt::NoBrush);
        }
        p.setPen(axis);
        const double w = fm.horizontalAdvance(legend[i]);
        p.drawText(QRectF(swatch.right() + 3 * scale, area.top(), w + 2, line), Qt::AlignLeft | Qt::AlignVCenter,
                   legend[i]);
        x = swatch.right() + 3 * scale + w + line;
        if (x > area.right())
            break;
    }
    return f;
}

} // namespace

void PaintHitChart(QPainter &painter, const QRectF &area, const tHitChartData &data, bool cumulative, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int32_t drawings = data.Series.empty() ? 0 : int32_t(data.Series.front().PerDrawing.size());
    if (drawings == 0 || data.Empty()) {
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, QCoreApplication::translate("Hitchart", "No prizes in this range"));
        painter.restore();
        return;
    }
    QStringList legend;
    for (const tHitSeries &s : data.Series)
        legend << s.Label;
    const QString from = QStringLiteral("#%1").arg(data.FirstDrawing);
    const QString to = QStringLiteral("#%1").arg(data.FirstDrawing + drawings - 1);

    if (cumulative) {
        int64_t max = 0;
        std::vector<std::vector<int64_t>> sums;
        for (const tHitSeries &s : data.Series) {
            std::vector<int64_t> run(s.PerDrawing.size());
            int64_t total = 0;
            for (size_t i = 0; i < run.size(); ++i)
                run[i] = total += s.PerDrawing[i];
            max = std::max(max, total);
            sums.push_back(std::move(run));
        }
        const int64_t top = NiceTop(max);
        const tFrame f = DrawFrame(painter, area, top, legend, true, scale, from, to);
        if (f.plot.width() > 0) {
            for (size_t k = 0; k < sums.size(); ++k) {
                // One point per horizontal pixel at most: the line of a long range stays light.
                const int32_t points = std::min<int32_t>(drawings, int32_t(f.plot.width() / scale) + 1);
                QPainterPath path;
                for (int32_t j = 0; j < points; ++j) {
                    const int32_t i = points == 1 ? drawings - 1 : int32_t(int64_t(j) * (drawings - 1) / (points - 1));
                    const double x =
                        f.plot.left() + (drawings == 1 ? f.plot.width() : f.plot.width() * i / (drawings - 1));
                    const double y = f.plot.bottom() - f.plot.height() * double(sums[k][size_t(i)]) / double(top);
                    if (j == 0)
                        path.moveTo(x, y);
                    else
                        path.lineTo(x, y);
                }
                painter.setPen(QPen(Qt::black, 2 * scale, SeriesLine(k)));
                painter.drawPath(path);
            }
        }
    } else {
        const tBarGrouping g = GroupDrawings(drawings, area.width() * 0.85, 4 * scale);
        std::vector<std::vector<int64_t>> bars(data.Series.size(), std::vector<int64_t>(size_t(g.bars)));
        std::vector<int64_t> stack(size_t(g.bars));
        for (size_t k = 0; k < data.Series.size(); ++k)
            for (size_t i = 0; i < data.Series[k].PerDrawing.size(); ++i) {
                bars[k][i / size_t(g.group)] += data.Series[k].PerDrawing[i];
                stack[i / size_t(g.group)] += data.Series[k].PerDrawing[i];
            }
        const int64_t top = NiceTop(*std::max_element(stack.begin(), stack.end()));
        const tFrame f = DrawFrame(painter, area, top, legend, false, scale, from, to);
        if (f.plot.width() > 0) {
            const double w = f.plot.width() / g.bars;
            painter.setPen(QPen(Qt::black, std::max(0.5, scale * 0.4)));
            for (int32_t b = 0; b < g.bars; ++b) {
                double base = f.plot.bottom();
                for (size_t k = 0; k < bars.size(); ++k) {
                    const int64_t v = bars[k][size_t(b)];
                    if (v == 0)
                        continue;
                    const double h = f.plot.height() * double(v) / double(top);
                    painter.setBrush(SeriesBrush(k));
                    painter.drawRect(QRectF(f.plot.left() + b * w, base - h, std::max(w * 0.85, 1.0), h));
                    base -= h;
                }
            }
            if (g.group > 1) {
                painter.setPen(Qt::black);
                painter.drawText(QRectF(f.plot.left(), f.plot.bottom() + 2 * scale, f.plot.width(), f.text),
                                 Qt::AlignHCenter | Qt::AlignTop,
                                 QCoreApplication::translate("Hitchart", "%1 drawings per bar").arg(g.group));
            }
        }
    }
    painter.restore();
}

void PaintDistributionChart(QPainter &painter, const QRectF &area, const QStringList &labels,
                            const std::vector<int64_t> &counts, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (counts.empty()) {
        painter.restore();
        return;
    }
    const int64_t max = *std::max_element(counts.begin(), counts.end());
    const int64_t top = NiceTop(std::max<int64_t>(max, 1));
    const tFrame f = DrawFrame(painter, area, top, {}, false, scale, {}, {});
    if (f.plot.width() > 0) {
        const double slot = f.plot.width() / double(counts.size());
        for (size_t i = 0; i < counts.size(); ++i) {
            const double h = f.plot.height() * double(counts[i]) / double(top);
            const QRectF bar(f.plot.left() + slot * (i + 0.15), f.plot.bottom() - h, slot * 0.7, h);
            painter.setPen(QPen(Qt::black, std::max(1.0, scale * 0.5)));
            painter.setBrush(QBrush(QColor(70, 70, 70), Qt::Dense3Pattern));
            if (h > 0)
                painter.drawRect(bar);
            painter.setBrush(Qt::NoBrush);
            painter.drawText(QRectF(bar.left() - slot * 0.15, bar.top() - f.text, slot, f.text), Qt::AlignCenter,
                             Thousands(counts[i]));
            painter.drawText(QRectF(f.plot.left() + slot * i, f.plot.bottom() + 2 * scale, slot, f.text),
                             Qt::AlignCenter, i < size_t(labels.size()) ? labels[int(i)] : QString::number(i));
        }
    }
    painter.restore();
}
