#include "output/backtestreports.h"

#include "base/davutils_numbers.h"
#include "core/combinatorics.h"
#include "history/qvh.h"
#include "version.h"

#include <QPainter>
#include <algorithm>
#include <QCoreApplication>

QString BacktestVersionLine()
{
    return QCoreApplication::translate("Backtestreports", "ZKVR Version: ") + QStringLiteral(TESSARO_VERSION_TEXT);
}

QString BacktestNumbersText(const tFilteredWheel &wheel, bool markPower)
{
    QStringList parts;
    for (int i = 1; i <= wheel.NumberCount(); ++i) {
        const QString two = TwoDigitText(wheel.Numbers()[size_t(i)]);
        parts << (markPower && i <= wheel.PowerCount() ? QStringLiteral("<b>%1</b>").arg(two) : two);
    }
    return parts.join(QLatin1Char('-'));
}

tHitChartData TestDriveChartData(const tTestDrive &drive)
{
    tHitChartData data;
    data.FirstDrawing = drive.First();
    for (const auto &[m, b] : drive.HitCategories()) {
        tHitSeries s;
        s.Label = IntToText(m) + (b > 0 ? QStringLiteral(" + %1b").arg(b) : QString());
        s.PerDrawing.resize(size_t(drive.Count()));
        for (int32_t i = 0; i < drive.Count(); ++i)
            s.PerDrawing[size_t(i)] = drive.Hits(i, m, b);
        data.Series.push_back(std::move(s));
        // Beyond six categories the patterns stop telling them apart.
        if (data.Series.size() == 6)
            break;
    }
    return data;
}

tTestDriveReportData TestDriveReportData(const tFilteredWheel &wheel, const QString &system, const tTestDrive &drive,
                                         const tQvh &history, const std::vector<int32_t> &drawings)
{
    tTestDriveReportData data;
    data.GameName = history.GameName();
    data.WheelTitle = wheel.SavedText();
    data.System = system;
    data.NumberCount = wheel.NumberCount();
    data.Numbers = BacktestNumbersText(wheel, true);
    data.TotalsHeading = QCoreApplication::translate("Backtestreports", "Totals (%1 Drawings)").arg(drive.Count());
    data.TotalsLine = drive.TotalsLine();
    data.Chart = TestDriveChartData(drive);
    data.Rows.reserve(drawings.size());
    for (const int32_t d : drawings) {
        const int32_t i = d - drive.First();
        if (i < 0 || i >= drive.Count())
            continue;
        const QString &text = drive.Text(i);
        data.Rows.push_back(
            {QString::number(d), history.DrawDateText(d), text.isEmpty() ? QStringLiteral("---") : text});
    }
    return data;
}

tNumberTestReportData NumberTestReportData(const tFilteredWheel &wheel, const tNumberTest &test,
                                           const QString &gameName, const QString &description)
{
    tNumberTestReportData data;
    data.GameName = gameName;
    data.WheelName =
        QCoreApplication::translate("Backtestreports", "Pick-%1 %2.").arg(wheel.Pick()).arg(FullWheelText(wheel.Def()));
    data.NumberCount = wheel.NumberCount();
    data.Numbers = BacktestNumbersText(wheel, true)
                       .replace(QStringLiteral("<b>"), QStringLiteral("<B>"))
                       .replace(QStringLiteral("</b>"), QStringLiteral("</B>"));
    data.Description = description;
    for (int m = 0; m <= test.DrawSize(); ++m) {
        data.Rows.push_back(test.Row(m));
        data.Counts.push_back(test.Count(m));
        data.Labels << test.Row(m).Matched;
    }
    return data;
}

// ---------------------------------------------------------------------------------------------
// The test drive

QString tTestDriveReport::JobTitle(const QString &gameName)
{
    return QCoreApplication::translate("tTestDriveReport", "Test Drive Results - ") + gameName;
}

tTestDriveReport::tTestDriveReport(tTestDriveReportData data) : fData(std::move(data))
{
    fTitle = JobTitle(fData.GameName);
    if (!fData.System.endsWith(QLatin1Char('.')))
        fData.System += QLatin1Char('.');
}

void tTestDriveReport::Header(tPrintSupport &job)
{
    const QString title =
        fData.WheelTitle.isEmpty() ? fData.System : fData.WheelTitle + QLatin1Char('\n') + fData.System;
    PrintPageHeader(job, fTitle, BacktestVersionLine(), title, QString());
}

// Lays out (and with paint draws) the first page's sections; returns where its rows start.
int tTestDriveReport::FirstPageBodyBottom(tPrintSupport &job, bool paint)
{
    const tPrintSettings &s = job.Settings;
    const int line = job.LineHeight(s.MainFont);
    int y = job.BodyTop();
    // "Your N Numbers": the numbers wrapped at "-" within the margins.
    const QString heading = QCoreApplication::translate("tTestDriveReport", "Your %1 Numbers").arg(fData.NumberCount);
    const int boxTop = y;
    if (paint)
        PrintSectionHeading(job, y, heading);
    y += line;
    const int inner = job.Width() - 2 * job.BlockGap;
    QStringList parts = fData.Numbers.split(QLatin1Char('-'));
    QString current;
    auto flush = [&] {
        if (paint)
            job.PrintMarkupText(s.MainFont, current, job.Left + job.BlockGap, y);
        y += line;
        current.clear();
    };
    for (const QString &p : parts) {
        const QString next = current.isEmpty() ? p : current + QLatin1Char('-') + p;
        QString plain = next;
        plain.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
        if (!current.isEmpty() && job.MeasureText(s.MainFont, plain) > inner)
            flush();
        current = current.isEmpty() ? p : current + QLatin1Char('-') + p;
    }
    if (!current.isEmpty())
        flush();
    y += line / 2;
    if (paint)
        DrawBoxSides(job, boxTop, y);
    y += line;
    const int totalsTop = y;
    if (paint) {
        ApplyFont(job, s.MainFont);
        PrintSectionHeading(job, y, fData.TotalsHeading);
    }
    y += line;
    if (paint)
        job.PrintCentred(s.MainFont, fData.TotalsLine, y);
    y += line + line / 2;
    if (paint)
        DrawBoxSides(job, totalsTop, y);
    y += line;
    // The chart of the hits, cumulative: on paper the running totals read best.
    const int chartHeight = job.PpiY * 2;
    if (paint && job.Canvas) {
        QPainter &p = *job.Canvas;
        p.save();
        QFont f = job.Font(s.MainFont);
        f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1));
        p.setFont(f);
        PaintHitChart(p, QRectF(job.Left, y, job.Width(), chartHeight), fData.Chart, true, job.PpiX / 96.0);
        p.restore();
    }
    y += chartHeight + line;
    return y;
}

int tTestDriveReport::PageCount(tPrintSupport &job)
{
    const int line = job.LineHeight(job.Settings.MainFont);
    const int rowHeight = line + line / 4;
    // The header is measured on a page of its own.
    // Bodies start below the header, which is laid out but not drawn here.
    const QString title =
        fData.WheelTitle.isEmpty() ? fData.System : fData.WheelTitle + QLatin1Char('\n') + fData.System;
    job.HeaderBottom = PageHeaderLayout(job, fTitle, BacktestVersionLine(), title, {}).Bottom;
    const int firstRows = std::max(0, (job.Bottom - FirstPageBodyBottom(job, false) - rowHeight) / rowHeight);
    fRowsFirst = firstRows;
    fRowsOther = std::max(1, (job.Bottom - job.BodyTop() - rowHeight) / rowHeight);
    const int rest = std::max(0, int(fData.Rows.size()) - fRowsFirst);
    return 1 + (rest + fRowsOther - 1) / fRowsOther;
}

void tTestDriveReport::PaintPage(tPrintSupport &job, int page)
{
    Header(job);
    const tPrintSettings &s = job.Settings;
    const int line = job.LineHeight(s.MainFont);
    const int rowHeight = line + line / 4;
    int y = job.BodyTop();
    int first = 0, count = fRowsFirst;
    if (page == 1) {
        y = FirstPageBodyBottom(job, true);
    } else {
        first = fRowsFirst + (page - 2) * fRowsOther;
        count = fRowsOther;
    }
    const int last = std::min(int(fData.Rows.size()), first + count);
    if (first >= last)
        return;
    // Columns: drawing number right-aligned, date, results.
    const int numberRight =
        job.Left + job.MeasureText(s.MainFont, QCoreApplication::translate("tTestDriveReport", "Draw #  "));
    const int dateLeft = numberRight + job.BlockGap;
    const int resultLeft = dateLeft + job.MeasureText(s.MainFont, QStringLiteral("00/00/0000")) + job.BlockGap;
    QPainter *p = job.Canvas;
    if (p) {
        p->fillRect(QRect(job.Left, y, job.Width(), rowHeight), ToQColor(s.ColHdgBack));
    }
    job.PrintRightAligned(s.ColHdgFont, QCoreApplication::translate("tTestDriveReport", "Draw #"), numberRight,
                          y + (rowHeight - line) / 2);
    job.PrintTextAt(s.ColHdgFont, QCoreApplication::translate("tTestDriveReport", "Date"), dateLeft,
                    y + (rowHeight - line) / 2);
    job.PrintTextAt(s.ColHdgFont, QCoreApplication::translate("tTestDriveReport", "Results"), resultLeft,
                    y + (rowHeight - line) / 2);
    y += rowHeight;
    for (int r = first; r < last; ++r) {
        const tTestDriveReportRow &row = fData.Rows[size_t(r)];
        job.PrintRightAligned(s.MainFont, row.Drawing, numberRight, y);
        job.PrintTextAt(s.MainFont, row.Date, dateLeft, y);
        job.PrintTextAt(s.MainFont, row.Result, resultLeft, y);
        if (s.HorzLines > 0)
            job.DrawLine(job.Left, y + rowHeight - 1, job.Right, y + rowHeight - 1, 0x00C0C0C0);
        y += rowHeight;
    }
}

// ---------------------------------------------------------------------------------------------
// The number test

QString tNumberTestReport::JobTitle(const QString &gameName)
{
    return QCoreApplication::translate("tNumberTestReport", "Number Test Results - ") + gameName;
}

tNumberTestReport::tNumberTestReport(tNumberTestReportData data) : fData(std::move(data))
{
    fTitle = JobTitle(fData.GameName);
}

int tNumberTestReport::PageCount(tPrintSupport &)
{
    return 1;
}

void tNumberTestReport::PaintPage(tPrintSupport &job, int)
{
    PrintPageHeader(job, fTitle, BacktestVersionLine(),
                    QCoreApplication::translate("tNumberTestReport", "(No Wheel)\n") + fData.WheelName, QString());
    const tPrintSettings &s = job.Settings;
    const int line = job.LineHeight(s.MainFont);
    int y = job.BodyTop();

    // The numbers, wrapped at "-" inside the margins, in a box.
    const int boxTop = y;
    PrintSectionHeading(job, y,
                        QCoreApplication::translate("tNumberTestReport", "Your %1 Numbers").arg(fData.NumberCount));
    y += line;
    const int inner = job.Width() - 2 * job.BlockGap;
    QString current;
    for (const QString &part : fData.Numbers.split(QLatin1Char('-'))) {
        const QString next = current.isEmpty() ? part : current + QLatin1Char('-') + part;
        QString plain = next;
        plain.remove(QStringLiteral("<B>")).remove(QStringLiteral("</B>"));
        if (!current.isEmpty() && job.MeasureText(s.MainFont, plain + QLatin1Char('-')) > inner) {
            job.PrintMarkupText(s.MainFont, current + QLatin1Char('-'), job.Left + job.BlockGap, y);
            y += line;
            current = part;
        } else {
            current = next;
        }
    }
    if (!current.isEmpty()) {
        job.PrintMarkupText(s.MainFont, current, job.Left + job.BlockGap, y);
        y += line;
    }
    y += line / 2;
    DrawBoxSides(job, boxTop, y);
    y += line;

    // The description, word-wrapped within tenth-of-the-width indents.
    const int indent = job.Width() / 10;
    const int width = job.Width() - 2 * indent;
    QString text;
    for (const QString &word : fData.Description.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString next = text.isEmpty() ? word : text + QLatin1Char(' ') + word;
        if (!text.isEmpty() && job.MeasureText(s.MainFont, next) > width) {
            job.PrintTextAt(s.MainFont, text, job.Left + indent, y);
            y += line;
            text = word;
        } else {
            text = next;
        }
    }
    if (!text.isEmpty()) {
        job.PrintTextAt(s.MainFont, text, job.Left + indent, y);
        y += line;
    }
    y += line;

    // The results: three columns of 1/2, 1/4 and 1/4 of the table's width.
    const int left = job.Left + indent;
    const int c1 = left + width / 2, c2 = left + width * 3 / 4, right = left + width;
    const int rowH = line + line / 4;
    if (job.Canvas)
        job.Canvas->fillRect(QRect(left, y, width, rowH), ToQColor(s.ColHdgBack));
    const int headY = y + (rowH - job.LineHeight(s.ColHdgFont)) / 2;
    auto centred = [&](const tFontRec &font, const QString &t, int from, int to, int atY) {
        const int w = job.MeasureText(font, t);
        job.PrintTextAt(font, t, from + (to - from - w) / 2, atY);
    };
    centred(s.ColHdgFont, QCoreApplication::translate("tNumberTestReport", "Numbers Matched"), left, c1, headY);
    centred(s.ColHdgFont, QCoreApplication::translate("tNumberTestReport", "Count"), c1, c2, headY);
    centred(s.ColHdgFont, QStringLiteral("- % -"), c2, right, headY);
    y += rowH;
    int widest = 0;
    for (const tNumberTestRow &row : fData.Rows)
        widest = std::max(widest, job.MeasureText(s.MainFont, row.Count));
    const int countRight = c1 + (c2 - c1 + widest) / 2;
    const int percentRight = c2 + (right - c2 + job.MeasureText(s.MainFont, QStringLiteral("99%"))) / 2;
    const int top = y;
    for (const tNumberTestRow &row : fData.Rows) {
        centred(s.MainFont, row.Matched, left, c1, y);
        job.PrintRightAligned(s.MainFont, row.Count, countRight, y);
        job.PrintRightAligned(s.MainFont, row.Percent, percentRight, y);
        y += rowH;
        job.DrawLine(left, y, right, y);
    }
    for (int x : {left, c1, c2, right})
        job.DrawLine(x, top - rowH, x, y);
    y += line;

    // The same as bars.
    const int chartHeight = std::min(job.PpiY * 2, job.Bottom - y);
    if (job.Canvas && chartHeight > job.PpiY / 2) {
        QPainter &p = *job.Canvas;
        p.save();
        QFont f = job.Font(s.MainFont);
        p.setFont(f);
        PaintDistributionChart(p, QRectF(left, y, width, chartHeight), fData.Labels, fData.Counts, job.PpiX / 96.0);
        p.restore();
    }
}
