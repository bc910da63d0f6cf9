#include "output/printengine.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

const QString kPdfPrinterName = QStringLiteral("PDF File");

QStringList AvailablePrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.removeAll(kPdfPrinterName);
    names.append(kPdfPrinterName);
    return names;
}

QString CurrentPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? kPdfPrinterName : name;
}

void LoadPrintSettings(const tConfig &config, tPrintSettings &settings)
{
    LoadPrintSettings(config, settings, CurrentPrinterName());
}

void SavePrintSettings(tConfig &config, const tPrintSettings &settings)
{
    SavePrintSettings(config, settings, CurrentPrinterName());
}

// ---------------------------------------------------------------------------------------------

struct tPrintSupport::tPrivate {
    std::unique_ptr<QPainter> Painter;
    std::unique_ptr<tDeviceTextMeasure> Measure;
    QImage Fallback; // measures when there is no printer yet
};

tPrintSupport::tPrintSupport() : d(std::make_unique<tPrivate>())
{
    d->Fallback = QImage(1, 1, QImage::Format_RGB32);
    d->Fallback.setDotsPerMeterX(23622); // 600 dpi
    d->Fallback.setDotsPerMeterY(23622);
    d->Measure = std::make_unique<tDeviceTextMeasure>(&d->Fallback);
    CanvasFont = Settings.MainFont;
}

void tPrintSupport::AttachPrinter(QPrinter *printer)
{
    Printer = printer;
    d->Measure = std::make_unique<tDeviceTextMeasure>(printer ? static_cast<QPaintDevice *>(printer)
                                                              : &d->Fallback);
}

tPrintSupport::~tPrintSupport()
{
    if (d->Painter && d->Painter->isActive())
        AbortDocument();
}

bool tPrintSupport::BeginDocument()
{
    if (!Printer)
        return false;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(Printer))
        return false;
    d->Painter = std::move(painter);
    Canvas = d->Painter.get();
    Canvas->setRenderHint(QPainter::Antialiasing, false);
    Canvas->setRenderHint(QPainter::SmoothPixmapTransform, true);
    Canvas->setBrush(Qt::white);
    Canvas->setPen(QPen(Qt::black, PenWidth));
    ApplyFont(*this, CanvasFont);
    return true;
}

bool tPrintSupport::NewPage()
{
    return Printer && Printer->newPage();
}

bool tPrintSupport::EndDocument()
{
    if (!d->Painter)
        return false;
    const bool ok = d->Painter->end();
    d->Painter.reset();
    Canvas = nullptr;
    return ok;
}

void tPrintSupport::AbortDocument()
{
    if (Printer)
        Printer->abort();
    if (d->Painter && d->Painter->isActive())
        d->Painter->end();
    d->Painter.reset();
    Canvas = nullptr;
}

QFont tPrintSupport::Font(const tFontRec &font) const
{
    return MakeFont(font, d->Measure->DpiY());
}

const tTextMeasure &tPrintSupport::Measure() const
{
    return *d->Measure;
}

int tPrintSupport::MeasureText(const tFontRec &font, const QString &text)
{
    const tTextSize size = MeasureCellText(*d->Measure, Font(font), text);
    TextWidth = size.Width;
    TextHeight = size.Height;
    return size.Width;
}

int tPrintSupport::LineHeight(const tFontRec &font) const
{
    return d->Measure->LineHeight(Font(font));
}

void tPrintSupport::PrintTextAt(const tFontRec &font, const QString &text, int x, int y)
{
    const QFont f = Font(font);
    TextWidth = d->Measure->TextWidth(f, text);
    TextHeight = d->Measure->LineHeight(f);
    if (!Canvas)
        return;
    Canvas->save();
    Canvas->setFont(f);
    Canvas->setPen(ToQColor(font.Color));
    Canvas->drawText(x, y + d->Measure->Ascent(f), text);
    Canvas->restore();
}

void tPrintSupport::PrintCentred(const tFontRec &font, const QString &text, int y)
{
    const int w = d->Measure->TextWidth(Font(font), text);
    PrintTextAt(font, text, Left + (Width() - w) / 2, y);
}

void tPrintSupport::PrintRightAligned(const tFontRec &font, const QString &text, int right, int y)
{
    const int w = d->Measure->TextWidth(Font(font), text);
    PrintTextAt(font, text, right - w, y);
}

int tPrintSupport::PrintMarkupText(const tFontRec &font, const QString &text, int x, int y)
{
    const int start = x;
    int height = LineHeight(font);
    for (const tMarkupPiece &piece : SplitBoldMarkup(text, font.Bold())) {
        tFontRec pieceFont = font;
        pieceFont.Style = uint8_t(piece.Bold ? (font.Style | fsBold) : (font.Style & ~fsBold));
        PrintTextAt(pieceFont, piece.Text, x, y);
        x += TextWidth;
        height = std::max(height, TextHeight);
    }
    TextWidth = x - start;
    TextHeight = height;
    return TextWidth;
}

void tPrintSupport::DrawLine(int x1, int y1, int x2, int y2, tColorValue color)
{
    if (!Canvas)
        return;
    Canvas->save();
    Canvas->setPen(QPen(ToQColor(color), PenWidth, Qt::SolidLine, Qt::SquareCap));
    Canvas->drawLine(x1, y1, x2, y2);
    Canvas->restore();
}

void ApplyFont(tPrintSupport &job, const tFontRec &font)
{
    job.CanvasFont = font;
    if (job.Canvas) {
        job.Canvas->setFont(job.Font(font));
        QPen pen = job.Canvas->pen();
        pen.setColor(ToQColor(font.Color));
        job.Canvas->setPen(pen);
    }
}

tFontRec FontFromCanvas(const tPrintSupport &job)
{
    tFontRec font = job.CanvasFont;
    font.Size = std::abs(font.Size);
    return font;
}

// ---------------------------------------------------------------------------------------------

void ConfigurePrinter(QPrinter &printer, const tPrintSettings &settings, const QString &jobTitle)
{
    QString name = settings.PrinterID;
    if (name != kPdfPrinterName && QPrinterInfo::printerInfo(name).isNull())
        name = QPrinterInfo::defaultPrinterName(); // unknown name: the system's default printer
    if (name.isEmpty() || name == kPdfPrinterName) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(settings.OutputFile);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    }
    printer.setColorMode(settings.ForceBW ? QPrinter::GrayScale : QPrinter::Color);
    printer.setPageOrientation(settings.Portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(jobTitle);
    // Margins are the job's own business: leave only the printer's unprintable border.
    printer.setFullPage(false);
    QPageLayout layout = printer.pageLayout();
    layout.setMargins(layout.minimumMargins());
    printer.setPageLayout(layout);
}

bool BeginPrintJob(tPrintSupport &job, QPrinter &printer, const tPrintSettings &settings,
                   const QString &jobTitle, const QImage &logo, const tFontRec &pageNoFont,
                   const tFontRec &titleFont, bool configure)
{
    job.StartTime = QDateTime::currentDateTime();
    job.Settings = settings;
    job.Logo = logo;
    job.PageNoFont = pageNoFont;
    job.TitleFont = titleFont;
    if (configure)
        ConfigurePrinter(printer, settings, jobTitle);
    job.AttachPrinter(&printer);

    tPageDevice device;
    device.PpiX = printer.logicalDpiX();
    device.PpiY = printer.logicalDpiY();
    const QPageLayout layout = printer.pageLayout();
    const int resolution = printer.resolution();
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    device.OffsetX = paint.left() - full.left();
    device.OffsetY = paint.top() - full.top();
    device.PhysicalWidth = full.width();
    device.PhysicalHeight = full.height();

    const tPrintArea area = ComputePrintArea(device, settings);
    job.Left = area.Left;
    job.Top = area.Top;
    job.Right = area.Right;
    job.Bottom = area.Bottom;
    job.PpiX = device.PpiX;
    job.PpiY = device.PpiY;
    job.CellMargin = device.PpiX / 16;
    job.BlockGap = device.PpiX / 6;
    job.PenWidth = std::max(1, device.PpiX / 200);
    job.ColWidths.clear();
    job.GridWidth = 0;
    job.RowHeight = 0;
    job.PageNumber = 1;
    job.HeaderBottom = job.Top;
    job.CanvasFont = settings.MainFont;
    // A page needs room for at least an inch of body below the header.
    return area.Width() >= device.PpiX && area.Height() >= device.PpiY * 7 / 4;
}

// ---------------------------------------------------------------------------------------------

tHeaderLayout PageHeaderLayout(const tPrintSupport &job, const QString &line1, const QString &line2,
                               const QString &title, const QString &smallLine)
{
    tHeaderInput in;
    in.Area = {job.Left, job.Top, job.Right, job.Bottom};
    in.PpiX = job.PpiX;
    in.LogoPixels = job.Logo.isNull() ? QSize() : job.Logo.size();
    in.Line1 = line1;
    in.Line2 = line2;
    in.PageText = QStringLiteral("Page %1").arg(job.PageNumber);
    in.PrintedText = QStringLiteral("Printed: %1")
                         .arg(QLocale().toString(job.StartTime.date(), QLocale::ShortFormat));
    in.Title = title;
    in.SmallLine = smallLine;
    in.TitleFont = job.TitleFont;
    in.PageNoFont = job.PageNoFont;
    in.MainFont = job.Settings.MainFont;
    return LayoutPageHeader(job.Measure(), in);
}

void PrintPageHeader(tPrintSupport &job, const QString &line1, const QString &line2,
                     const QString &title, const QString &smallLine)
{
    const tHeaderLayout layout = PageHeaderLayout(job, line1, line2, title, smallLine);
    if (job.Canvas) {
        QPainter &p = *job.Canvas;
        if (!job.Logo.isNull() && !layout.Logo.isEmpty())
            p.drawImage(layout.Logo, job.Logo);
        p.save();
        for (const tHeaderItem &item : layout.Items) {
            if (item.Text.isEmpty())
                continue;
            p.setFont(item.Font);
            p.setPen(ToQColor(item.Color));
            p.drawText(item.Rect.left(), item.Rect.top() + job.Measure().Ascent(item.Font), item.Text);
        }
        p.restore();
    }
    job.HeaderBottom = layout.Bottom;
    job.PageNumber += 1;
}

void PrintSectionHeading(tPrintSupport &job, int y, const QString &text)
{
    const tFontRec previous = FontFromCanvas(job);
    tFontRec font = previous;
    font.Style |= fsBold;
    font.Size = font.Size > 1 ? font.Size - 1 : font.Size;
    const int w = job.MeasureText(font, text);
    const int h = job.TextHeight;
    const int x = job.Left + (job.Width() - w) / 2;
    job.PrintTextAt(font, text, x, y - h / 2);
    job.DrawLine(job.Left, y, x - job.PpiX / 8, y, font.Color);
    job.DrawLine(x + w + job.PpiX / 8, y, job.Right, y, font.Color);
    font.Size = previous.Size;
    ApplyFont(job, font);
}

void DrawBoxSides(tPrintSupport &job, int topY, int bottomY)
{
    const tColorValue color = job.Settings.MainFont.Color;
    job.DrawLine(job.Left, topY, job.Left, bottomY, color);
    job.DrawLine(job.Left, bottomY, job.Right, bottomY, color);
    job.DrawLine(job.Right, bottomY, job.Right, topY, color);
}

void MeasureGrid(tPrintSupport &job, const tPrintGrid &grid)
{
    const tGridMeasure m = MeasureGridCells(job.Measure(), grid, job.Font(job.Settings.MainFont),
                                            job.Font(job.Settings.ColHdgFont), job.CellMargin);
    job.ColWidths = m.ColWidths;
    job.RowHeight = m.RowHeight;
    job.GridWidth = m.TotalWidth;
}

void PrintGridHeading(tPrintSupport &job, const tPrintGrid &grid, int firstDataRow, int rowHeight,
                      int y, int x, int lastRow)
{
    const tPrintSettings &s = job.Settings;
    const tFontRec previous = FontFromCanvas(job);
    ApplyFont(job, s.ColHdgFont);
    if (job.Canvas)
        job.Canvas->fillRect(QRect(x, y, job.GridWidth, rowHeight), ToQColor(s.ColHdgBack));

    tGridMeasure measure;
    measure.ColWidths = job.ColWidths;
    const std::vector<int> edges = measure.ColumnEdges(x, job.CellMargin);
    const int cols = int(job.ColWidths.size());
    for (int col = 0; col < cols; ++col) {
        if (grid.IsMerged(col, 0))
            continue;
        const QString text = grid.Cell(col, 0);
        if (text.isEmpty())
            continue;
        const int w = job.MeasureText(s.ColHdgFont, text);
        const int textX = edges[size_t(col) + 1] - job.CellMargin - w;
        job.PrintMarkupText(s.ColHdgFont, text, textX, y + (rowHeight - job.TextHeight) / 2);
    }
    if (s.HdgLines)
        for (int col = 0; col + 1 < cols; ++col)
            job.DrawLine(edges[size_t(col) + 1], y, edges[size_t(col) + 1], y + rowHeight,
                         s.ColHdgFont.Color);

    const tColorValue rule = s.MainFont.Color;
    const int right = x + job.GridWidth;
    const int bottom = y + rowHeight;
    if (s.LinesAround || s.VertLines) {
        job.DrawLine(x, y, x, bottom, rule);
        job.DrawLine(right, y, right, bottom, rule);
    }
    if (s.LinesAround && (grid.RowCount() == firstDataRow + 1 || firstDataRow == lastRow))
        job.DrawLine(x, bottom, right, bottom, rule);
    if (s.HorzLines > 0) {
        job.DrawLine(x, y, right, y, rule);
        job.DrawLine(x, bottom, right, bottom, rule);
    }
    ApplyFont(job, previous);
}

// ---------------------------------------------------------------------------------------------

bool PrintReport(const tPrintSettings &settings, const tPrintJobSpec &spec,
                 const tReportPainter &paint, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    tPrintSupport job;
    if (!BeginPrintJob(job, printer, settings, spec.Title, spec.Logo, spec.PageNoFont, spec.TitleFont)) {
        if (error)
            *error = QCoreApplication::translate("Print", "The margins leave no room to print on the page.");
        return false;
    }
    if (!job.BeginDocument()) {
        if (error)
            *error = QCoreApplication::translate("Print", "The printer \"%1\" could not start printing.")
                         .arg(printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                             : printer.printerName());
        return false;
    }
    try {
        paint(job);
    } catch (...) {
        job.AbortDocument();
        throw;
    }
    if (!job.EndDocument()) {
        if (error)
            *error = QCoreApplication::translate("Print", "Printing did not complete.");
        return false;
    }
    return true;
}

static void InitLogoResources()
{
    Q_INIT_RESOURCE(logos);
}

QImage LoadProgramLogo(bool colour)
{
    static const bool initialised = (InitLogoResources(), true);
    Q_UNUSED(initialised);
    return QImage(colour ? QStringLiteral(":/QV_Logo") : QStringLiteral(":/QV_LogoBW"));
}
