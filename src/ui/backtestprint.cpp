#include "ui/backtestprint.h"

#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/printdialog.h"
#include "ui/printpreview.h"
#include "version.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrinter>

tPrintJobSpec BacktestJobSpec(tConfigdata *config, const tPrintSettings &settings, const QString &title)
{
    tPrintJobSpec spec;
    spec.Title = title;
    if (config) {
        spec.Logo = config->Logo(!settings.ForceBW).toImage();
        if (!config->PrnHdgFontText().isEmpty())
            spec.PageNoFont = FontFromSetting(config->PrnHdgFontText(), DefaultPrnHdgFont());
        if (!config->PrnTitleFontText().isEmpty())
            spec.TitleFont = FontFromSetting(config->PrnTitleFontText(), DefaultPrnTitleFont());
    } else {
        spec.Logo = LoadProgramLogo(!settings.ForceBW);
    }
    return spec;
}

namespace {

int CountPages(const tPrintSettings &settings, const tPrintJobSpec &spec, tPagedReport &report)
{
    tPageRenderer renderer(report);
    if (!renderer.Open(settings, spec))
        return 1;
    return std::max(1, renderer.PageCount());
}

} // namespace

tPrintOutcome PrintBacktestReport(QWidget *parent, tConfigdata *config, int helpContext, const QString &title,
                                  const std::function<std::unique_ptr<tPagedReport>()> &makeReport,
                                  const tBacktestPrintDialog &dialog)
{
    tPrintSettings settings = DefaultPrintSettings();
    settings.PrinterID = CurrentPrinterName();
    if (config)
        LoadPrintSettings(*config, settings);

    int pages = 1;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        std::unique_ptr<tPagedReport> counting = makeReport();
        pages = CountPages(settings, BacktestJobSpec(config, settings, title), *counting);
        QGuiApplication::restoreOverrideCursor();
    }
    const bool go = dialog ? dialog(pages, settings, title, parent)
                           : ShowPrintDialog(pages, helpContext, settings, title, parent,
                                             [config, title, makeReport](const tPrintSettings &s, QWidget *p) {
                                                 std::unique_ptr<tPagedReport> report = makeReport();
                                                 if (PreviewReport(p, s, BacktestJobSpec(config, s, title), *report))
                                                     if (auto *d = qobject_cast<TPrintDialogForm *>(p))
                                                         d->PressPrint();
                                             });
    if (!go)
        return tPrintOutcome::Cancelled;

    std::unique_ptr<tPagedReport> report = makeReport();
    QString error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const tPrintOutcome outcome = PrintWithProgress(parent, settings, BacktestJobSpec(config, settings, title), *report, &error);
    QGuiApplication::restoreOverrideCursor();
    if (config)
        SavePrintSettings(*config, settings);
    if (outcome == tPrintOutcome::Failed && !error.isEmpty())
        InfoBox(error);
    return outcome;
}

QString BacktestVersionLine()
{
    return QStringLiteral("ZKVR Version: ") + QStringLiteral(TESSARO_VERSION_TEXT);
}

int PrintGridRows(tPrintSupport &job, const tPrintGrid &grid, int x, int y, int first, int last)
{
    const tPrintSettings &s = job.Settings;
    const int rowHeight = job.RowHeight;
    const int right = x + job.GridWidth;
    for (int r = first; r <= last; ++r) {
        int cx = x;
        for (int c = 0; c < grid.ColCount() && c < int(job.ColWidths.size()); ++c) {
            const int w = job.ColWidths[size_t(c)] + 2 * job.CellMargin;
            job.PrintRightAligned(s.MainFont, grid.Cell(c, r), cx + w - job.CellMargin, y);
            if (s.VertLines && c + 1 < grid.ColCount())
                job.DrawLine(cx + w, y, cx + w, y + rowHeight);
            cx += w;
        }
        if (s.LinesAround || s.VertLines) {
            job.DrawLine(x, y, x, y + rowHeight);
            job.DrawLine(right, y, right, y + rowHeight);
        }
        if (s.HorzLines > 0) {
            job.DrawLine(x, y, right, y);
            job.DrawLine(x, y + rowHeight, right, y + rowHeight);
        }
        y += rowHeight;
    }
    if (s.LinesAround)
        job.DrawLine(x, y, right, y);
    return y;
}
