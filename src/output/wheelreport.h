#pragma once
// The printed wheel: every combination in blocks of three columns (line, combination, sum) across
// the page, the player's numbers in a box on page 1. The page arithmetic is plain integer work on
// a few measured sizes, so counting the pages of any wheel is instant and testable without a
// printer, and any page starts from its own first line: the report is a paged report that a
// preview draws a page at a time. The drawing goes through the print engine.

#include "core/filteredwheel.h"
#include "output/printengine.h"

#include <QString>
#include <array>
#include <cstdint>

// What the layout needs from the printer and the fonts, in printer pixels.
struct tWheelReportMetrics {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int PpiX = 0, PpiY = 0;
    int RowHeight = 0; // a line of the main font
    int LineWidth = 0; // widest text of each column
    int CombWidth = 0;
    int SumWidth = 0;
    int NumberWidth = 0; // "99-" in the main font
    int BodyOffset = 0;  // from Top to where the body starts: ¾ inch unless the header is taller
    int MaxBlocks = 0;   // blocks across at most (the settings' Columns); 0: as many as fit
};

class tWheelReportLayout
{
public:
    tWheelReportLayout() = default;
    tWheelReportLayout(const tWheelReportMetrics &metrics, int numberCount, int64_t count);

    const tWheelReportMetrics &Metrics() const { return fM; }
    int64_t Count() const { return fCount; }

    int Pad = 0; // inside each column, PpiX / 16
    int Gap = 0; // between blocks and at both edges
    int BlockWidth = 0;
    int BlocksAcross = 1;
    int HeaderHeight = 0;   // page header plus the column heading band
    int NumbersPerLine = 1; // of the "Your numbers" box
    int BoxLines = 0;
    int FirstPageExtra = 0; // height the box takes on page 1
    int RowsFirst = 1;      // rows per block on page 1 …
    int RowsLater = 1;      // … and on every later page

    int64_t LinesFirstPage() const { return int64_t(RowsFirst) * BlocksAcross; }
    int64_t LinesLaterPage() const { return int64_t(RowsLater) * BlocksAcross; }
    int64_t PageCount() const;
    // First and last line printed for a page range (pages 1-based; a line range past the end is
    // empty: first > last).
    int64_t FirstLine(int fromPage) const;
    int64_t LastLine(int toPage) const;

    // Left edge of block b (0-based).
    int BlockLeft(int block) const { return fM.Left + (block + 1) * Gap + block * BlockWidth; }
    // Column edges of a block: left, line|combination, combination|sum, right.
    std::array<int, 4> ColumnEdges(int blockLeft) const;

    // Rows per block when only `remaining` lines are left for a page of `rows` rows: the blocks
    // come out even.
    static int SpreadRows(int rows, int blocks, int64_t remaining);

private:
    tWheelReportMetrics fM;
    int64_t fCount = 0;
};

// The texts of the report.
QString WheelReportJobTitle();    // "KVRX Print Wheeled Combinations"
QString WheelReportVersionLine(); // "ZKVR Version: …"
QString WheelReportTitle(const tFilteredWheel &wheel);
QString WheelReportSavedLine(const tFilteredWheel &wheel);

// Measures a running or measuring job for the wheel.
tWheelReportMetrics MeasureWheelReport(tPrintSupport &job, const tFilteredWheel &wheel);
tWheelReportLayout WheelReportLayout(tPrintSupport &job, const tFilteredWheel &wheel);

// The wheel's report page by page, on a copy of the wheel: the window's wheel and its cursor
// stay as they are, and the report may print on a worker thread.
class tWheelReport : public tPagedReport
{
public:
    explicit tWheelReport(const tFilteredWheel &wheel) : fWheel(wheel) {}
    int PageCount(tPrintSupport &job) override;
    void PaintPage(tPrintSupport &job, int page) override;
    bool PaintsOnAnyThread() const override { return true; }
    // Valid once PageCount has measured.
    const tWheelReportLayout &Layout() const { return fLayout; }

private:
    tFilteredWheel fWheel;
    tWheelReportLayout fLayout;
    QString fJobTitle, fVersionLine, fTitle, fSavedLine;
};

// Prints the pages fromPage … toPage (0 for either: from the first, to the last) into a job
// whose document has begun, one after another. Moves the wheel's cursor.
void PrintWheelPages(tPrintSupport &job, tFilteredWheel &wheel, int fromPage, int toPage);

// Page count of the wheel for the settings, measured on the printer they name.
int CountWheelReportPages(const tPrintSettings &settings, const tPrintJobSpec &spec, const tFilteredWheel &wheel);
