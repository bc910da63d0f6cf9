#pragma once
// The print round the back-testing windows share: print settings loaded, the print dialog with
// a preview, the job printed with progress, the settings stored again.

#include "output/printengine.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class tConfigdata;

// Lets tests answer the print dialog: true prints with the (possibly edited) settings.
using tBacktestPrintDialog = std::function<bool(int pageCount, tPrintSettings &settings, const QString &title, QWidget *parent)>;

// The job's title, logo and header fonts from the settings (built-in ones without them).
tPrintJobSpec BacktestJobSpec(tConfigdata *config, const tPrintSettings &settings, const QString &title);

// Runs the round for a report made by makeReport (once for counting, once per preview, once
// for printing). Returns the outcome; Cancelled also when the dialog was cancelled.
tPrintOutcome PrintBacktestReport(QWidget *parent, tConfigdata *config, int helpContext, const QString &title,
                                  const std::function<std::unique_ptr<tPagedReport>()> &makeReport,
                                  const tBacktestPrintDialog &dialog = {});

// "ZKVR Version: 1.0.0", the second header line of the checking reports.
QString BacktestVersionLine();

// Data rows first … last (inclusive) of a measured grid at (x, y), one row height apart, each
// cell right-aligned inside its cell margin in MainFont, with the rules the settings ask for.
// Returns the y below the last row.
int PrintGridRows(tPrintSupport &job, const tPrintGrid &grid, int x, int y, int first, int last);
