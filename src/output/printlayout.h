#pragma once
// Page arithmetic of the print engine, free of painters and widgets: the printable rectangle,
// the page header's placement, bold markup in grid cells, grid measurement and the placing of
// pages in a preview. Text sizes come through tTextMeasure, so a report can be laid out for a
// printer, an image or a test.

#include "output/printsettings.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QPaintDevice;

// Sizes of text in device pixels.
class tTextMeasure
{
public:
    virtual ~tTextMeasure() = default;
    virtual int TextWidth(const QFont &font, const QString &text) const = 0;
    virtual int LineHeight(const QFont &font) const = 0;
    virtual int Ascent(const QFont &font) const = 0;
    virtual int DpiY() const = 0;
};

// Measures with the font metrics of a paint device (a printer, an image).
class tDeviceTextMeasure : public tTextMeasure
{
public:
    explicit tDeviceTextMeasure(QPaintDevice *device) : fDevice(device) {}
    int TextWidth(const QFont &font, const QString &text) const override;
    int LineHeight(const QFont &font) const override;
    int Ascent(const QFont &font) const override;
    int DpiY() const override;

private:
    QPaintDevice *fDevice;
};

// What the device tells about a page, in device pixels.
struct tPageDevice {
    int PpiX = 0;
    int PpiY = 0;
    int OffsetX = 0; // the unprintable border at the left
    int OffsetY = 0; // … and at the top
    int PhysicalWidth = 0;
    int PhysicalHeight = 0;
};

// Printable rectangle relative to the printable area's origin. The left edge never lies outside
// the printable area; the top is taken as asked.
struct tPrintArea {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};
tPrintArea ComputePrintArea(const tPageDevice &device, const tPrintSettings &settings);

// ---------------------------------------------------------------------------------------------
// Bold markup: "<B>" switches to bold, "</B>" back to regular (case ignored); other tags are
// dropped from the text.

struct tMarkupPiece {
    QString Text;
    bool Bold = false;
};
QList<tMarkupPiece> SplitBoldMarkup(const QString &text, bool startBold = false);
QString StripMarkup(const QString &text);

struct tTextSize {
    int Width = 0;
    int Height = 0;
};
// A cell that contains "<" is measured piece by piece; its height is the tallest piece's.
tTextSize MeasureCellText(const tTextMeasure &measure, const QFont &font, const QString &text);

// ---------------------------------------------------------------------------------------------
// Grids: row 0 holds the column headings, the other rows the data.

class tPrintGrid
{
public:
    virtual ~tPrintGrid() = default;
    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    virtual QString Cell(int col, int row) const = 0;
    // A cell covered by a neighbour's span; it counts as empty when measuring.
    virtual bool IsMerged(int col, int row) const
    {
        Q_UNUSED(col);
        Q_UNUSED(row);
        return false;
    }
    // True when the grid holds its own texts, not the windows': a worker thread may read it.
    virtual bool HoldsOwnTexts() const { return false; }
};

// A grid held as rows of texts; short rows read as empty cells.
class tPrintTable : public tPrintGrid
{
public:
    tPrintTable() = default;
    explicit tPrintTable(QList<QStringList> rows) : fRows(std::move(rows)) {}
    void AddRow(const QStringList &row) { fRows.append(row); }
    void SetMerged(int col, int row);

    int ColCount() const override;
    int RowCount() const override { return int(fRows.size()); }
    QString Cell(int col, int row) const override;
    bool IsMerged(int col, int row) const override;
    bool HoldsOwnTexts() const override { return true; }

private:
    QList<QStringList> fRows;
    QList<QPoint> fMerged;
};

constexpr int kMaxGridColumns = 256;

struct tGridMeasure {
    std::vector<int> ColWidths; // widest cell per column, without cell margins
    int RowHeight = 0;
    int TotalWidth = 0; // sum of (width + 2 × cell margin)

    // Left edge of each column and the right edge of the last, starting at x.
    std::vector<int> ColumnEdges(int x, int cellMargin) const;
};
// Columns beyond kMaxGridColumns are ignored.
tGridMeasure MeasureGridCells(const tTextMeasure &measure, const tPrintGrid &grid, const QFont &mainFont,
                              const QFont &headingFont, int cellMargin);

// ---------------------------------------------------------------------------------------------
// Page header

struct tHeaderInput {
    tPrintArea Area;
    int PpiX = 0;
    QSize LogoPixels;    // the logo image's size; empty when there is none
    QString Line1;       // beside the logo
    QString Line2;       // under line 1, small
    QString PageText;    // "Page 3"
    QString PrintedText; // "Printed: 12/14/26"
    QString Title;       // one or two lines (split at the first line feed, else carriage return)
    QString SmallLine;
    tFontRec TitleFont;  // line 1
    tFontRec PageNoFont; // its size − 1 sets the page lines
    tFontRec MainFont;   // the title's face
};

struct tHeaderItem {
    QString Text;
    QFont Font;
    tColorValue Color = 0;
    QRect Rect; // where the text's line cell lies
};

struct tHeaderLayout {
    QRect Logo;
    std::vector<tHeaderItem> Items; // line 1, line 2, page, printed, title lines, small line
    int Bottom = 0;                 // lowest edge of anything drawn
};

// Places the header. The centred title block sits at the logo's vertical middle; when it would
// run into the texts beside the logo or at the right, it moves down below them.
tHeaderLayout LayoutPageHeader(const tTextMeasure &measure, const tHeaderInput &input);

// Title split at its first line feed, or when there is none at its first carriage return.
QStringList SplitTitle(const QString &title);

// ---------------------------------------------------------------------------------------------
// Preview: the pages of a report stacked top to bottom on screen, a gap between them, at a zoom
// that fits either the page's width or the whole page into the view. All of it is arithmetic on
// the page count, so a report of any length costs the same.

enum class tPreviewZoom { FitWidth, FitPage };

class tPreviewGeometry
{
public:
    static constexpr int kGap = 12; // screen pixels around and between pages

    // paper: the sheet's size in any unit (its shape is what counts); view: the visible area.
    void Set(QSizeF paper, QSize view, int pageCount, tPreviewZoom zoom);

    int PageCount() const { return fCount; }
    QSize PageSize() const { return fPage; }
    QSize ViewSize() const { return fView; }
    tPreviewZoom Zoom() const { return fZoom; }
    int64_t ContentHeight() const;
    int64_t MaxScroll() const;

    // Pages are 0-based here.
    int64_t PageTop(int index) const;
    int PageLeft() const;
    // The page whose slot (page plus the gap above it) holds y.
    int IndexAt(int64_t y) const;
    // Where the view starts to show a page at its top.
    int64_t ScrollForPage(int index) const;
    // First and last page that show with the view at scroll; first > last when none.
    std::pair<int, int> VisibleRange(int64_t scroll) const;
    // The page in the middle of the view.
    int CurrentIndex(int64_t scroll) const;
    // Scroll bars count in int: one step of the bar is this many pixels, so that the
    // content of two billion lines' pages still fits.
    int64_t ScrollUnit() const;

private:
    QSize fPage{1, 1};
    QSize fView;
    int fCount = 0;
    tPreviewZoom fZoom = tPreviewZoom::FitWidth;
};
