#include "output/checkreports.h"

#include "base/davutils_numbers.h"
#include "core/combinatorics.h"
#include "output/printsettings.h"

#include <QLocale>

#include <QPainter>
#include <algorithm>
#include <QCoreApplication>

QString WinCheckReportJobTitle()
{
    return QCoreApplication::translate("Checkreports", "KVRX Wincheck Results ");
}

QString WinnersReportJobTitle()
{
    return QCoreApplication::translate("Checkreports", "KVRX Wincheck Winning Tickets ");
}

QString WinCheckReportVersionLine()
{
    return QCoreApplication::translate("Checkreports", "ZKVR Version: ") + ProgramVersionText();
}

QString WinnersSystemText(const tFilteredWheel &wheel)
{
    if (wheel.IsFiltered())
        return QCoreApplication::translate("Checkreports", "Pick-%1 Filtered Wheel %2 in %3 combinations")
            .arg(wheel.Pick())
            .arg(WheelCode(wheel.Pick(), wheel.NumberCount(), wheel.PowerCount()))
            .arg(QLocale().toString(qlonglong(wheel.CombinationCount())));
    return QCoreApplication::translate("Checkreports", "Pick-%1 %2.").arg(wheel.Pick()).arg(FullWheelText(wheel.Def()));
}

namespace {

tFontRec Bolded(tFontRec font, bool bold)
{
    font.Style = uint8_t(bold ? (font.Style | fsBold) : (font.Style & ~fsBold));
    return font;
}

// Numbers as two digits joined by "-", bold where `bold` holds them, wrapped at the right edge.
// Returns the y below the last line.
int PrintNumberRun(tPrintSupport &job, const std::vector<uint8_t> &numbers, const std::vector<uint8_t> &bold, int x0,
                   int &x, int y, int rowHeight)
{
    const tFontRec &font = job.Settings.MainFont;
    const int limit = job.Right - job.CellMargin * 2 - job.MeasureText(font, QStringLiteral("99-"));
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (x > limit) {
            x = x0;
            y += rowHeight;
        }
        QString text = TwoDigitText(numbers[i]);
        if (i + 1 < numbers.size())
            text += u'-';
        const bool b = std::find(bold.begin(), bold.end(), numbers[i]) != bold.end();
        job.PrintTextAt(Bolded(font, b), text, x, y);
        x += job.TextWidth;
    }
    return y + rowHeight;
}

std::vector<uint8_t> WheelNumbers(const tWheelDef &def)
{
    return std::vector<uint8_t>(def.Numbers.begin() + 1, def.Numbers.begin() + 1 + std::clamp(def.NumberCount, 0, 99));
}

std::vector<uint8_t> Joined(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    std::vector<uint8_t> v(a);
    v.insert(v.end(), b.begin(), b.end());
    return v;
}

// The two sections every check report starts with. Returns where the body continues.
int PrintNumbersSections(tPrintSupport &job, const tWheelDef &wheel, const std::vector<uint8_t> &main,
                         const std::vector<uint8_t> &bonus, const QString &gameName, const QString &dateText, int top)
{
    const tPrintSettings &s = job.Settings;
    const int rowHeight = job.LineHeight(s.MainFont);
    const int x0 = job.Left + job.CellMargin * 2;
    const std::vector<uint8_t> numbers = WheelNumbers(wheel);

    ApplyFont(job, s.MainFont);
    int headingY = top + rowHeight / 2;
    PrintSectionHeading(job, headingY,
                        QCoreApplication::translate("Checkreports", "Your %1 Numbers").arg(numbers.size()));
    int x = x0;
    int y = PrintNumberRun(job, numbers, Joined(main, bonus), x0, x, top + rowHeight, rowHeight);
    DrawBoxSides(job, headingY, y);
    y += job.PpiY / 6;

    ApplyFont(job, s.MainFont);
    headingY = y + rowHeight / 2;
    PrintSectionHeading(job, headingY, QCoreApplication::translate("Checkreports", "Numbers Tested"));
    y += rowHeight;
    if (!dateText.isEmpty()) {
        if (!gameName.isEmpty()) {
            job.PrintTextAt(Bolded(s.MainFont, false), gameName, x0, y);
            y += rowHeight;
        }
        job.PrintTextAt(Bolded(s.MainFont, false), dateText, x0, y);
        y += rowHeight;
    }
    x = x0;
    PrintNumberRun(job, main, numbers, x0, x, y, rowHeight);
    if (!bonus.empty()) {
        x += job.MeasureText(s.MainFont, QStringLiteral("   "));
        y = PrintNumberRun(job, bonus, numbers, x0, x, y, rowHeight);
    } else {
        y += rowHeight;
    }
    DrawBoxSides(job, headingY, y);
    return y + job.PpiY / 6;
}

} // namespace

void PaintWinCheckReport(tPrintSupport &job, const tWinCheckReportData &data)
{
    const tPrintSettings &s = job.Settings;
    PrintPageHeader(job, WinCheckReportJobTitle(), WinCheckReportVersionLine(), data.Title, data.Subtitle);
    int y = PrintNumbersSections(job, data.Wheel, data.Main, data.Bonus, data.GameName, data.DateText, job.BodyTop());

    const int rowHeight = job.LineHeight(s.MainFont);
    ApplyFont(job, s.MainFont);
    const int headingY = y + rowHeight / 2;
    PrintSectionHeading(job, headingY, QCoreApplication::translate("Checkreports", "Results"));
    y += rowHeight;
    const int x0 = job.Left + job.CellMargin * 2;
    // Split lines line up at their colons.
    int labelWidth = 0, countWidth = 0;
    for (int i = 0; i < data.Lines.size(); ++i)
        if (IsCountLine(data.Lines, i)) {
            const QString &line = data.Lines[i];
            const qsizetype colon = line.indexOf(u':');
            labelWidth = std::max(labelWidth, job.MeasureText(s.MainFont, line.left(colon + 1).trimmed()));
            countWidth = std::max(countWidth, job.MeasureText(Bolded(s.MainFont, true), line.mid(colon + 1).trimmed()));
        }
    const int gap = job.MeasureText(s.MainFont, QStringLiteral("  "));
    for (int i = 0; i < data.Lines.size(); ++i) {
        const QString &line = data.Lines[i];
        if (IsCountLine(data.Lines, i)) {
            const qsizetype colon = line.indexOf(u':');
            const QString label = line.left(colon + 1).trimmed();
            const QString count = line.mid(colon + 1).trimmed();
            const int colonX = x0 + job.PpiX / 2 + labelWidth;
            job.PrintRightAligned(Bolded(s.MainFont, false), label, colonX, y);
            job.PrintRightAligned(Bolded(s.MainFont, StrToIntLoose(count) != 0), count, colonX + gap + countWidth, y);
        } else {
            job.PrintTextAt(Bolded(s.MainFont, false), line, x0, y);
        }
        y += rowHeight;
    }
    DrawBoxSides(job, headingY, y);
}

// --- the winning tickets ---------------------------------------------------------------------

namespace {

// In the language of the moment the report is printed, not of the moment the program started.
QStringList WinnerHeadings()
{
    return {QCoreApplication::translate("Checkreports", "Win #"),
            QCoreApplication::translate("Checkreports", "Ticket Number"),
            QCoreApplication::translate("Checkreports", "Matched"),
            QCoreApplication::translate("Checkreports", "Combinations")};
}

QString MatchedText(const tWinnerRow &row)
{
    return row.Bonus > 0 ? QStringLiteral("%1 + b").arg(row.Main) : QString::number(row.Main);
}

// Column 3 as the printer takes it: "<B>" for winning and bonus numbers, nothing else.
QString PrintedCombination(const tWinnerRow &row, const std::vector<uint8_t> &winning,
                           const std::vector<uint8_t> &bonus)
{
    QStringList parts;
    for (int j = 0; j < row.Pick; ++j) {
        const uint8_t v = row.Numbers[size_t(j)];
        const bool bold = std::find(winning.begin(), winning.end(), v) != winning.end()
                          || std::find(bonus.begin(), bonus.end(), v) != bonus.end();
        parts << (bold ? QStringLiteral("<B>") + TwoDigitText(v) + QStringLiteral("</B>") : TwoDigitText(v));
    }
    return parts.join(u'-');
}

} // namespace

void tWinnersReport::Measure(tPrintSupport &job)
{
    const tPrintSettings &s = job.Settings;
    fRowHeight = std::max(job.LineHeight(s.MainFont), job.LineHeight(s.ColHdgFont)) + job.PpiY / 40;
    const tFontRec bold = Bolded(s.MainFont, true);
    // Ticket numbers of any wheel fit in 31 bits.
    QStringList samples{QString::number(std::max<int64_t>(fList.Count(), 1)), QString::number(int64_t(1) << 31),
                        QStringLiteral("10 + b"), QString()};
    QStringList comb;
    for (int j = 0; j < fData.Wheel.Pick; ++j)
        comb << QStringLiteral("99");
    samples[3] = comb.join(u'-');
    fCols.assign(4, 0);
    for (int c = 0; c < 4; ++c)
        fCols[size_t(c)] = std::max(job.MeasureText(s.ColHdgFont, WinnerHeadings()[c]),
                                    job.MeasureText(c == 3 ? bold : s.MainFont, samples[c]))
                           + 2 * job.CellMargin;

    // Page 1 carries the two number sections: measure them by drawing nowhere.
    const int savedPage = job.PageNumber;
    job.PageNumber = 99999999;
    const tHeaderLayout header =
        PageHeaderLayout(job, WinnersReportJobTitle(), WinCheckReportVersionLine(), fData.Title, fData.Subtitle);
    job.PageNumber = savedPage;
    fBodyTop = std::max(job.Top + job.PpiY * 3 / 4, header.Bottom + job.PpiY / 12);
    QPainter *canvas = job.Canvas;
    job.Canvas = nullptr;
    fFirstTop =
        PrintNumbersSections(job, fData.Wheel, fData.Winning, fData.Bonus, fData.GameName, fData.DateText, fBodyTop)
        + job.LineHeight(s.MainFont);
    job.Canvas = canvas;
    // Heading band plus rows, leaving the section heading's line above them.
    fRowsFirst = std::max(1, (job.Bottom - fFirstTop) / fRowHeight - 1);
    fRowsLater = std::max(1, (job.Bottom - fBodyTop - job.LineHeight(s.MainFont)) / fRowHeight - 1);
}

int tWinnersReport::PageCount(tPrintSupport &job)
{
    Measure(job);
    const int64_t rows = std::max<int64_t>(fList.Count(), 1); // "No winning tickets" takes a row
    if (rows <= fRowsFirst)
        return 1;
    const int64_t later = (rows - fRowsFirst + fRowsLater - 1) / fRowsLater;
    return int(std::min<int64_t>(1 + later, INT32_MAX));
}

int64_t tWinnersReport::FirstRowOf(int page) const
{
    return page <= 1 ? 1 : 1 + fRowsFirst + int64_t(page - 2) * fRowsLater;
}

void tWinnersReport::PaintPage(tPrintSupport &job, int page)
{
    const tPrintSettings &s = job.Settings;
    if (fCols.empty())
        Measure(job);
    PrintPageHeader(job, WinnersReportJobTitle(), WinCheckReportVersionLine(), fData.Title, fData.Subtitle);
    int top = fBodyTop;
    if (page == 1) {
        PrintNumbersSections(job, fData.Wheel, fData.Winning, fData.Bonus, fData.GameName, fData.DateText, fBodyTop);
        top = fFirstTop - job.LineHeight(s.MainFont);
    }
    ApplyFont(job, s.MainFont);
    const int lineHeight = job.LineHeight(s.MainFont);
    PrintSectionHeading(job, top + lineHeight / 2,
                        QCoreApplication::translate("tWinnersReport", "Winning Combinations"));
    const int rowsHere = page == 1 ? fRowsFirst : fRowsLater;
    const int64_t first = FirstRowOf(page);
    std::vector<tWinnerRow> rows;
    fList.Rows(first, rowsHere, rows);

    int width = 0;
    for (int w : fCols)
        width += w;
    const int x = job.Left + std::max(0, (job.Width() - width) / 2);
    int y = top + lineHeight;
    // Heading band.
    if (job.Canvas)
        job.Canvas->fillRect(QRect(x, y, width, fRowHeight), ToQColor(s.ColHdgBack));
    int cx = x;
    for (int c = 0; c < 4; ++c) {
        const int w = job.MeasureText(s.ColHdgFont, WinnerHeadings()[c]);
        const int tx = c == 3 ? cx + job.CellMargin : cx + (fCols[size_t(c)] - w) / 2;
        job.PrintTextAt(s.ColHdgFont, WinnerHeadings()[c], tx, y + (fRowHeight - job.TextHeight) / 2);
        cx += fCols[size_t(c)];
    }
    const int bandTop = y;
    y += fRowHeight;
    auto printRow = [&](const QStringList &cells) {
        int left = x;
        for (int c = 0; c < 3; ++c) {
            // Right-aligned within a block centred on the column.
            const int block = fCols[size_t(c)] - 2 * job.CellMargin;
            job.PrintRightAligned(Bolded(s.MainFont, false), cells[c], left + job.CellMargin + block,
                                  y + (fRowHeight - lineHeight) / 2);
            left += fCols[size_t(c)];
        }
        job.PrintMarkupText(Bolded(s.MainFont, false), cells[3], left + job.CellMargin,
                            y + (fRowHeight - lineHeight) / 2);
        if (s.HorzLines > 0)
            job.DrawLine(x, y + fRowHeight, x + width, y + fRowHeight, s.MainFont.Color);
        y += fRowHeight;
    };
    if (fList.Count() == 0 && page == 1)
        printRow(
            {QString(), QString(), QString(), QCoreApplication::translate("tWinnersReport", "No winning tickets")});
    for (size_t i = 0; i < rows.size(); ++i)
        printRow({QString::number(first + int64_t(i)), QString::number(rows[i].Ticket), MatchedText(rows[i]),
                  PrintedCombination(rows[i], fData.Winning, fData.Bonus)});
    // Frame and column separators around the block of rows.
    const tColorValue rule = s.MainFont.Color;
    job.DrawLine(x, bandTop, x + width, bandTop, rule);
    job.DrawLine(x, y, x + width, y, rule);
    int sx = x;
    for (int c = 0; c <= 4; ++c) {
        if (c == 0 || c == 4 || s.VertLines)
            job.DrawLine(sx, bandTop, sx, y, rule);
        if (c < 4)
            sx += fCols[size_t(c)];
    }
}
