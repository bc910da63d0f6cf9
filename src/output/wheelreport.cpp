#include "output/wheelreport.h"

#include "base/davutils_numbers.h"
#include "core/abbrevwheel.h"

#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <climits>
#include <QCoreApplication>

tWheelReportLayout::tWheelReportLayout(const tWheelReportMetrics &m, int numberCount, int64_t count)
    : fM(m), fCount(std::max<int64_t>(0, count))
{
    const int width = std::max(0, m.Right - m.Left);
    const int rowHeight = std::max(1, m.RowHeight);
    Pad = m.PpiX / 16;
    Gap = m.PpiX / 6;
    BlockWidth = (m.LineWidth + 2 * Pad + 2) + (m.CombWidth + 2 * Pad + 2) + (m.SumWidth + 2 * Pad + 2);
    // At least one block, even when huge fonts make it wider than the page.
    BlocksAcross = std::max(1, width / std::max(1, BlockWidth + Gap));
    if (m.MaxBlocks > 0)
        BlocksAcross = std::min(BlocksAcross, m.MaxBlocks);
    Gap = std::max(0, (width - BlocksAcross * BlockWidth) / (BlocksAcross + 1));

    HeaderHeight = m.BodyOffset + rowHeight;
    NumbersPerLine = std::max(1, (width - 4 * Pad) / std::max(1, m.NumberWidth));
    const int n = std::max(0, numberCount);
    BoxLines = (n + NumbersPerLine - 1) / NumbersPerLine;
    FirstPageExtra = m.PpiY / 6 + (BoxLines + 2) * rowHeight;

    const int height = m.Bottom - m.Top;
    // A page always carries at least one row, so that every line lands on some page.
    RowsFirst = std::max(1, (height - HeaderHeight - FirstPageExtra) / rowHeight);
    RowsLater = std::max(1, (height - HeaderHeight) / rowHeight);
}

int64_t tWheelReportLayout::PageCount() const
{
    const int64_t first = LinesFirstPage();
    if (fCount <= first)
        return 1;
    const int64_t later = LinesLaterPage();
    return 1 + (fCount - first + later - 1) / later;
}

int64_t tWheelReportLayout::FirstLine(int fromPage) const
{
    if (fromPage <= 1)
        return 1;
    return LinesLaterPage() * (fromPage - 2) + LinesFirstPage() + 1;
}

int64_t tWheelReportLayout::LastLine(int toPage) const
{
    if (toPage < 1)
        return 0;
    return std::min(fCount, LinesLaterPage() * (toPage - 1) + LinesFirstPage());
}

std::array<int, 4> tWheelReportLayout::ColumnEdges(int blockLeft) const
{
    const int a = blockLeft;
    const int b = a + fM.LineWidth + 2 * Pad + 2;
    const int c = b + fM.CombWidth + 2 * Pad + 2;
    const int d = c + fM.SumWidth + 2 * Pad + 2;
    return {a, b, c, d};
}

int tWheelReportLayout::SpreadRows(int rows, int blocks, int64_t remaining)
{
    blocks = std::max(1, blocks);
    if (remaining >= int64_t(rows) * blocks)
        return rows;
    return int((remaining + blocks - 1) / blocks);
}

// ---------------------------------------------------------------------------------------------

QString WheelReportJobTitle()
{
    return QCoreApplication::translate("Wheelreport", "KVRX Print Wheeled Combinations");
}

QString WheelReportVersionLine()
{
    return QCoreApplication::translate("Wheelreport", "ZKVR Version: ") + ProgramVersionText();
}

QString WheelReportTitle(const tFilteredWheel &wheel)
{
    const int k = wheel.Pick();
    if (wheel.IsFiltered()) {
        const int p = wheel.PowerCount();
        // Built in pieces: a "0" after a place marker would read as part of its number.
        const QString code = QString::number(k) + QString::number(k) + QLatin1Char('0')
                             + QStringLiteral("%1").arg(wheel.NumberCount(), 2, 10, QLatin1Char('0'))
                             + (p > 0 ? QStringLiteral("-%1").arg(p) : QString());
        const QString count = QLocale().toString(qlonglong(wheel.CombinationCount()));
        if (const std::optional<tGuarantee> guarantee = ReadGuarantee(wheel))
            return QCoreApplication::translate("Wheelreport", "Pick-%1 Abbreviated Wheel %2 in %3 combinations, %4.")
                .arg(QString::number(k), code, count, guarantee->VerifiedText());
        return QCoreApplication::translate("Wheelreport", "Pick-%1 Filtered Wheel %2 in %3 combinations.")
            .arg(QString::number(k), code, count);
    }
    return QCoreApplication::translate("Wheelreport", "Pick-%1 %2.").arg(k).arg(FullWheelText(wheel.Def()));
}

QString WheelReportSavedLine(const tFilteredWheel &wheel)
{
    return QStringLiteral("(%1)").arg(wheel.SavedText());
}

namespace {

QString SampleCombination(int k)
{
    QStringList parts;
    for (int j = 0; j < k; ++j)
        parts << QStringLiteral("99");
    return parts.join(QLatin1Char('-'));
}

tFontRec Bolded(tFontRec font, bool bold)
{
    font.Style = uint8_t(bold ? (font.Style | fsBold) : (font.Style & ~fsBold));
    return font;
}

} // namespace

tWheelReportMetrics MeasureWheelReport(tPrintSupport &job, const tFilteredWheel &wheel)
{
    const tPrintSettings &s = job.Settings;
    const tFontRec regular = Bolded(s.MainFont, false);
    const tFontRec bold = Bolded(s.MainFont, true);
    const int k = std::clamp(wheel.Pick(), 0, 10);
    const int p = std::clamp(wheel.PowerCount(), 0, k);

    tWheelReportMetrics m;
    m.Left = job.Left;
    m.Top = job.Top;
    m.Right = job.Right;
    m.Bottom = job.Bottom;
    m.PpiX = job.PpiX;
    m.PpiY = job.PpiY;
    m.RowHeight = std::max(job.LineHeight(s.MainFont), job.LineHeight(s.ColHdgFont));

    const QString countText = QString::number(std::max<int64_t>(1, wheel.CombinationCount()));
    m.LineWidth = std::max(job.MeasureText(s.ColHdgFont, QCoreApplication::translate("Wheelreport", "Line")),
                           job.MeasureText(s.MainFont, countText));
    const int boldExtra =
        std::max(0, job.MeasureText(bold, QStringLiteral("00-")) - job.MeasureText(regular, QStringLiteral("00-")));
    m.CombWidth = std::max(job.MeasureText(s.MainFont, SampleCombination(k)) + p * boldExtra,
                           job.MeasureText(s.ColHdgFont, QCoreApplication::translate("Wheelreport", "Combination")));
    // A wheel read from a file may hold numbers above its stated range: size for both.
    const int top = std::clamp(std::max(wheel.RangeTop(), wheel.TopNumber()), k, 104);
    m.SumWidth = std::max(job.MeasureText(s.MainFont, QString::number(TopSum(k, top))),
                          job.MeasureText(s.ColHdgFont, QCoreApplication::translate("Wheelreport", "Sum")));
    m.NumberWidth = job.MeasureText(s.MainFont, QStringLiteral("99-"));

    // The body starts ¾ inch down, lower when a large header font or long title needs it; the
    // header is measured with a wide page number so every page gets the same body.
    const int savedPage = job.PageNumber;
    job.PageNumber = 99999999;
    const tHeaderLayout header = PageHeaderLayout(job, WheelReportJobTitle(), WheelReportVersionLine(),
                                                  WheelReportTitle(wheel), WheelReportSavedLine(wheel));
    job.PageNumber = savedPage;
    m.BodyOffset = std::max(job.PpiY * 3 / 4, header.Bottom + job.PpiY / 12 - job.Top);
    m.MaxBlocks = std::max(0, s.Columns);
    return m;
}

tWheelReportLayout WheelReportLayout(tPrintSupport &job, const tFilteredWheel &wheel)
{
    return tWheelReportLayout(MeasureWheelReport(job, wheel), wheel.NumberCount(), wheel.CombinationCount());
}

namespace {

// "Your %d Numbers": a heading across the page, the numbers in rows, the box's sides. Returns
// where the body continues.
int PrintNumbersBox(tPrintSupport &job, const tFilteredWheel &wheel, const tWheelReportLayout &layout, int top)
{
    const tPrintSettings &s = job.Settings;
    const int rowHeight = layout.Metrics().RowHeight;
    const int n = std::clamp(wheel.NumberCount(), 0, 99);
    const int p = std::clamp(wheel.PowerCount(), 0, n);
    ApplyFont(job, s.MainFont);
    const int headingY = top + rowHeight / 2;
    PrintSectionHeading(job, headingY, QCoreApplication::translate("Wheelreport", "Your %1 Numbers").arg(n));
    ApplyFont(job, s.MainFont);

    // The count per line leaves four pads of the width free: half of them on each side keeps a
    // full line inside the box.
    const int startX = job.Left + 2 * layout.Pad;
    int x = startX;
    int y = top + rowHeight;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && i % layout.NumbersPerLine == 0) {
            x = startX;
            y += rowHeight;
        }
        QString text = TwoDigitText(wheel.Numbers()[size_t(i) + 1]);
        if (i + 1 < n)
            text += QLatin1Char('-');
        job.PrintTextAt(Bolded(s.MainFont, i < p), text, x, y);
        x += job.TextWidth;
    }
    const int boxBottom = top + (layout.BoxLines + 2) * rowHeight - rowHeight / 2;
    DrawBoxSides(job, headingY, boxBottom);
    return top + (layout.BoxLines + 2) * rowHeight + job.PpiY / 6;
}

void PrintColumnHeading(tPrintSupport &job, const tWheelReportLayout &layout, int blockLeft, int y)
{
    const tPrintSettings &s = job.Settings;
    const int h = layout.Metrics().RowHeight;
    const auto e = layout.ColumnEdges(blockLeft);
    if (job.Canvas)
        job.Canvas->fillRect(QRect(e[0], y, e[3] - e[0], h), ToQColor(s.ColHdgBack));
    const tFontRec &font = s.ColHdgFont;
    auto centred = [&](const QString &text, int left, int right) {
        const int w = job.MeasureText(font, text);
        job.PrintTextAt(font, text, left + (right - left - w) / 2, y + (h - job.TextHeight) / 2);
    };
    centred(QCoreApplication::translate("Wheelreport", "Line"), e[0], e[1]);
    job.MeasureText(font, QCoreApplication::translate("Wheelreport", "Combination"));
    job.PrintTextAt(font, QCoreApplication::translate("Wheelreport", "Combination"), e[1] + layout.Pad,
                    y + (h - job.TextHeight) / 2);
    centred(QCoreApplication::translate("Wheelreport", "Sum"), e[2], e[3]);

    const tColorValue rule = s.MainFont.Color;
    if (s.HdgLines && s.VertLines) {
        job.DrawLine(e[1], y, e[1], y + h, s.ColHdgFont.Color);
        job.DrawLine(e[2], y, e[2], y + h, s.ColHdgFont.Color);
    }
    if (s.LinesAround || s.VertLines) {
        job.DrawLine(e[0], y, e[3], y, rule);
        job.DrawLine(e[0], y + h, e[3], y + h, rule);
        job.DrawLine(e[0], y, e[0], y + h, rule);
        job.DrawLine(e[3], y, e[3], y + h, rule);
    }
}

void PrintRow(tPrintSupport &job, const tWheelReportLayout &layout, int blockLeft, int y, int64_t line,
              const tPositions &numbers, int k, int p, bool lastOfBlock)
{
    const tPrintSettings &s = job.Settings;
    const int h = layout.Metrics().RowHeight;
    const auto e = layout.ColumnEdges(blockLeft);
    const tFontRec &font = s.MainFont;

    const QString lineText = QString::number(line);
    int w = job.MeasureText(font, lineText);
    job.PrintTextAt(font, lineText, e[0] + (e[1] - e[0] - w) / 2, y + (h - job.TextHeight) / 2);

    QString comb;
    int sum = 0;
    for (int j = 0; j < k; ++j) {
        if (j == 0 && p > 0)
            comb += QStringLiteral("<B>");
        comb += TwoDigitText(numbers[size_t(j)]);
        if (j + 1 < k)
            comb += QLatin1Char('-');
        if (j + 1 == p)
            comb += QStringLiteral("</B>");
        sum += numbers[size_t(j)];
    }
    job.PrintMarkupText(Bolded(font, false), comb, e[1] + layout.Pad, y + (h - job.LineHeight(font)) / 2);

    const QString sumText = QString::number(sum);
    w = job.MeasureText(font, sumText);
    job.PrintTextAt(font, sumText, e[2] + (e[3] - e[2] - w) / 2, y + (h - job.TextHeight) / 2);

    const tColorValue rule = font.Color;
    if (s.VertLines) {
        job.DrawLine(e[1], y + 2, e[1], y + h - 2, rule);
        job.DrawLine(e[2], y + 2, e[2], y + h - 2, rule);
    }
    if (s.VertLines || s.LinesAround) {
        job.DrawLine(e[0], y, e[0], y + h, rule);
        job.DrawLine(e[3], y, e[3], y + h, rule);
    }
    if (s.HorzLines > 0 || (s.LinesAround && lastOfBlock))
        job.DrawLine(e[0], y + h, e[3], y + h, rule);
    if (s.HorzLines > 0)
        job.DrawLine(e[0], y, e[3], y, rule);
}

} // namespace

int tWheelReport::PageCount(tPrintSupport &job)
{
    fLayout = WheelReportLayout(job, fWheel);
    fJobTitle = WheelReportJobTitle();
    fVersionLine = WheelReportVersionLine();
    fTitle = WheelReportTitle(fWheel);
    fSavedLine = WheelReportSavedLine(fWheel);
    return int(std::min<int64_t>(fLayout.PageCount(), INT_MAX));
}

void tWheelReport::PaintPage(tPrintSupport &job, int page)
{
    // Every page starts from its own first line by arithmetic: one seek, then steps.
    const int64_t first = fLayout.FirstLine(page);
    const int64_t last = fLayout.LastLine(page);
    if (page < 1 || first > last)
        return;
    const int k = std::clamp(fWheel.Pick(), 0, 10);
    const int p = std::clamp(fWheel.PowerCount(), 0, k);
    const int rowHeight = std::max(1, fLayout.Metrics().RowHeight);

    PrintPageHeader(job, fJobTitle, fVersionLine, fTitle, fSavedLine);
    int bodyTop = job.Top + fLayout.Metrics().BodyOffset;
    if (page == 1)
        bodyTop = PrintNumbersBox(job, fWheel, fLayout, bodyTop);
    ApplyFont(job, job.Settings.MainFont);

    const int firstRowTop = bodyTop + rowHeight;
    const int fullRows = page == 1 ? fLayout.RowsFirst : fLayout.RowsLater;
    const int rows = tWheelReportLayout::SpreadRows(fullRows, fLayout.BlocksAcross, last - first + 1);
    tPositions numbers{};
    int64_t line = first;
    fWheel.SeekCombination(line);
    for (int b = 0; b < fLayout.BlocksAcross && line <= last; ++b) {
        const int left = fLayout.BlockLeft(b);
        PrintColumnHeading(job, fLayout, left, bodyTop);
        for (int r = 0; r < rows && line <= last; ++r, ++line) {
            fWheel.GetCombination(numbers, line);
            const bool lastOfBlock = r + 1 == rows || line == last;
            PrintRow(job, fLayout, left, firstRowTop + r * rowHeight, line, numbers, k, p, lastOfBlock);
        }
    }
}

void PrintWheelPages(tPrintSupport &job, tFilteredWheel &wheel, int fromPage, int toPage)
{
    tWheelReport report(wheel);
    tPrintSettings range;
    range.FromPage = fromPage;
    range.ToPage = toPage;
    const auto [first, last] = PrintedPageRange(range, report.PageCount(job));
    for (int page = first; page <= last; ++page) {
        if (page > first)
            job.NewPage();
        PaintReportPage(job, report, page);
    }
}

int CountWheelReportPages(const tPrintSettings &settings, const tPrintJobSpec &spec, const tFilteredWheel &wheel)
{
    QPrinter printer(QPrinter::HighResolution);
    tPrintSupport job;
    BeginPrintJob(job, printer, settings, spec.Title, spec.Logo, spec.PageNoFont, spec.TitleFont);
    return int(std::min<int64_t>(WheelReportLayout(job, wheel).PageCount(), INT_MAX));
}
