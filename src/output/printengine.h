#pragma once
// The print engine every report goes through: the state of one job on a QPrinter, the standard
// page header, and the drawing operations for headings, boxes and grids.
//
// Use:
//     QPrinter printer(QPrinter::HighResolution);
//     tPrintSupport job;
//     BeginPrintJob(job, printer, settings, title, logo, pageNoFont, titleFont);
//     if (!job.BeginDocument()) …              // the painter now draws on the printer
//     PrintPageHeader(job, line1, line2, title, small); … job.NewPage(); …
//     job.EndDocument();
// Without BeginDocument the job still measures (MeasureGrid, TextWidth) for counting pages.
// PrintReport wraps the whole sequence around a report's drawing function (PreviewReport, in the
// windows, shows it on screen).

#include "output/printlayout.h"
#include "output/printsettings.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class tConfig;
class QWidget;

// The pseudo-printer that writes a PDF file (Settings.OutputFile).
extern const QString kPdfPrinterName;

// Names of the system's printers, the PDF file pseudo-printer last.
QStringList AvailablePrinterNames();
// The printer the system selects by default; the PDF file when there is no printer at all.
QString CurrentPrinterName();

// The "Printer" section read and written with the system's current printer as the default
// PrinterID.
void LoadPrintSettings(const tConfig &config, tPrintSettings &settings);
void SavePrintSettings(tConfig &config, const tPrintSettings &settings);

struct tPrintSupport {
    QDateTime StartTime;
    int PageNumber = 1;
    QImage Logo;
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // printable rectangle, device pixels
    int PpiX = 0, PpiY = 0;
    tPrintSettings Settings;
    tFontRec PageNoFont; // its size sets the page lines
    tFontRec TitleFont;  // the line beside the logo
    int TextHeight = 0;  // of the last text drawn or measured
    int TextWidth = 0;
    int CellMargin = 0;  // PpiX / 16
    int BlockGap = 0;    // PpiX / 6
    int GridWidth = 0;   // total width of the last measured grid
    std::vector<int> ColWidths;
    int RowHeight = 0;
    int HeaderBottom = 0; // lowest edge of the last page header
    int PenWidth = 1;

    QPrinter *Printer = nullptr;
    QPainter *Canvas = nullptr; // set between BeginDocument and EndDocument

    tPrintSupport();
    ~tPrintSupport();
    tPrintSupport(const tPrintSupport &) = delete;
    tPrintSupport &operator=(const tPrintSupport &) = delete;

    // Starts drawing on the printer (a PDF printer without a file name, or an unusable printer,
    // fails). Pens, brush and font are set up for the job.
    bool BeginDocument();
    bool NewPage();
    bool EndDocument();
    void AbortDocument();

    // Device fonts of the job.
    QFont Font(const tFontRec &font) const;
    const tTextMeasure &Measure() const;
    // Width of a text in a font; also recorded in TextWidth and TextHeight.
    int MeasureText(const tFontRec &font, const QString &text);
    int LineHeight(const tFontRec &font) const;
    // Where report bodies start: three quarters of an inch below the top of the printable area,
    // or lower when a header with large fonts or a long title reaches further down.
    int BodyTop() const { return std::max(Top + PpiY * 3 / 4, HeaderBottom + PpiY / 12); }
    int Width() const { return Right - Left; }

    // Text with its cell's top-left at (x, y); each records TextWidth and TextHeight.
    void PrintTextAt(const tFontRec &font, const QString &text, int x, int y);
    void PrintCentred(const tFontRec &font, const QString &text, int y);
    void PrintRightAligned(const tFontRec &font, const QString &text, int right, int y);
    // Text with "<B>" markup, starting at (x, y); returns the width drawn.
    int PrintMarkupText(const tFontRec &font, const QString &text, int x, int y);
    // A rule in the colour given, one pen wide.
    void DrawLine(int x1, int y1, int x2, int y2, tColorValue color = 0);

    // Measures and draws on this printer from now on.
    void AttachPrinter(QPrinter *printer);

    tFontRec CanvasFont; // the font ApplyFont last set

private:
    struct tPrivate;
    std::unique_ptr<tPrivate> d;
};

// Selects the printer named in the settings (the PDF file pseudo-printer writes
// settings.OutputFile), sets colour mode, orientation and the document name, and turns the
// page margins to the printer's own unprintable border.
void ConfigurePrinter(QPrinter &printer, const tPrintSettings &settings, const QString &jobTitle);

// Fills the job from the settings and the printer's page. With configure false the printer is
// taken as it stands (a preview's printer). False when the margins leave no room on the page.
bool BeginPrintJob(tPrintSupport &job, QPrinter &printer, const tPrintSettings &settings,
                   const QString &jobTitle, const QImage &logo, const tFontRec &pageNoFont,
                   const tFontRec &titleFont, bool configure = true);

// The standard page header; adds 1 to the page number.
void PrintPageHeader(tPrintSupport &job, const QString &line1, const QString &line2,
                     const QString &title, const QString &smallLine);
// Header layout of the current page without drawing it.
tHeaderLayout PageHeaderLayout(const tPrintSupport &job, const QString &line1, const QString &line2,
                               const QString &title, const QString &smallLine);

// Centred heading across the page with its middle at y in the canvas font made bold and one
// point smaller, with rules to both edges. The canvas font stays bold afterwards.
void PrintSectionHeading(tPrintSupport &job, int y, const QString &text);
// Left side, bottom and right side of a box whose top is a section heading.
void DrawBoxSides(tPrintSupport &job, int topY, int bottomY);
// Column widths, row height and total width of a grid (heading row in ColHdgFont).
void MeasureGrid(tPrintSupport &job, const tPrintGrid &grid);
// The heading band of a measured grid at (x, y).
void PrintGridHeading(tPrintSupport &job, const tPrintGrid &grid, int firstDataRow, int rowHeight,
                      int y, int x, int lastRow);

// ApplyFont / FontFromCanvas of the job's painter.
void ApplyFont(tPrintSupport &job, const tFontRec &font);
tFontRec FontFromCanvas(const tPrintSupport &job);

// ---------------------------------------------------------------------------------------------
// Whole jobs

struct tPrintJobSpec {
    QString Title;
    QImage Logo;
    tFontRec PageNoFont = DefaultPrnHdgFont();
    tFontRec TitleFont = DefaultPrnTitleFont();
};
// Draws every page of a report into a running job; pages are separated by job.NewPage().
using tReportPainter = std::function<void(tPrintSupport &job)>;

// Prints a report; false with a message in error when the printer cannot be used.
bool PrintReport(const tPrintSettings &settings, const tPrintJobSpec &spec,
                 const tReportPainter &paint, QString *error = nullptr);

// The program's logos from the resources ":/QV_Logo" (colour) and ":/QV_LogoBW"; calling this
// also keeps the resources linked into programs built on the static library.
QImage LoadProgramLogo(bool colour);
