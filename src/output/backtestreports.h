#pragma once
// The printed reports of the back-tests: the test drive (the numbers, the totals and the chart on
// page 1, then every drawing of the range) and the number test (one page). Free of widgets: the
// windows and the command line print them alike from the same data.

#include "check/numbertest.h"
#include "check/testdrive.h"
#include "core/filteredwheel.h"
#include "output/hitchart.h"
#include "output/printengine.h"

#include <QString>
#include <QStringList>
#include <vector>

class tQvh;

// "ZKVR Version: 1.0.0", the second header line of the checking reports.
QString BacktestVersionLine();

// The wheel's numbers as "01-05-12", power numbers first; with markPower they are bold ("<b>").
QString BacktestNumbersText(const tFilteredWheel &wheel, bool markPower);

// The hits per drawing of a finished test drive, one series per prize category (six at most).
tHitChartData TestDriveChartData(const tTestDrive &drive);

struct tTestDriveReportRow {
    QString Drawing, Date, Result;
};
struct tTestDriveReportData {
    QString GameName;
    QString WheelTitle; // the wheel's saved text
    QString System;     // "Pick-6 Full Wheel with 10 Numbers."
    int32_t NumberCount = 0;
    QString Numbers; // BacktestNumbersText(wheel, true)
    QString TotalsHeading, TotalsLine;
    tHitChartData Chart;
    std::vector<tTestDriveReportRow> Rows;
};
// The report of a finished test drive over the history's range, a row for each drawing listed
// (numbers of the history, in the order given).
tTestDriveReportData TestDriveReportData(const tFilteredWheel &wheel, const QString &system, const tTestDrive &drive,
                                         const tQvh &history, const std::vector<int32_t> &drawings);

// The printed report: header on every page; the numbers and the totals line (and the chart) on
// the first; then the drawings, as many per page as fit.
class tTestDriveReport : public tPagedReport
{
public:
    explicit tTestDriveReport(tTestDriveReportData data);
    bool PaintsOnAnyThread() const override { return true; }
    int PageCount(tPrintSupport &job) override;
    void PaintPage(tPrintSupport &job, int page) override;
    static QString JobTitle(const QString &gameName);

private:
    int FirstPageBodyBottom(tPrintSupport &job, bool paint);
    void Header(tPrintSupport &job);

    tTestDriveReportData fData;
    QString fTitle;
    int fRowsFirst = 0;
    int fRowsOther = 1;
};

struct tNumberTestReportData {
    QString GameName;
    QString WheelName; // "Pick-6 Full Wheel with 10 Numbers."
    int32_t NumberCount = 0;
    QString Numbers;     // "01-<B>05</B>-12"
    QString Description; // what the test counted
    std::vector<tNumberTestRow> Rows;
    std::vector<int64_t> Counts;
    QStringList Labels;
};
// The report of a finished number test.
tNumberTestReportData NumberTestReportData(const tFilteredWheel &wheel, const tNumberTest &test,
                                           const QString &gameName, const QString &description);

class tNumberTestReport : public tPagedReport
{
public:
    explicit tNumberTestReport(tNumberTestReportData data);
    bool PaintsOnAnyThread() const override { return true; }
    int PageCount(tPrintSupport &job) override;
    void PaintPage(tPrintSupport &job, int page) override;
    static QString JobTitle(const QString &gameName);

private:
    tNumberTestReportData fData;
    QString fTitle;
};
