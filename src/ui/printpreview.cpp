#include "ui/printpreview.h"

#include <QCoreApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>

void PreviewReport(QWidget *parent, const tPrintSettings &settings, const tPrintJobSpec &spec,
                   const tReportPainter &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, settings, spec.Title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QCoreApplication::translate("Print", "Print Preview - %1").arg(spec.Title.trimmed()));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        tPrintSupport job;
        BeginPrintJob(job, *target, settings, spec.Title, spec.Logo, spec.PageNoFont, spec.TitleFont,
                      /*configure=*/false);
        if (!job.BeginDocument())
            return;
        paint(job);
        job.EndDocument();
    });
    dialog.resize(900, 1000);
    dialog.exec();
}

