#pragma once
// The preview window of a report.

#include "output/printengine.h"

class QWidget;

// Shows the report in a print preview window (modal).
void PreviewReport(QWidget *parent, const tPrintSettings &settings, const tPrintJobSpec &spec,
                   const tReportPainter &paint);
