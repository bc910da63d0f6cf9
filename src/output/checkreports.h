#pragma once
// The printed reports of the win check: the results (the wheel's numbers, the numbers tested and
// the results text) and the winning tickets list, page by page through the print engine. Free of
// widgets: the windows and the command line print them alike.

#include "check/wincheckresult.h"
#include "check/winners.h"
#include "core/filteredwheel.h"
#include "output/printengine.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

QString WinCheckReportJobTitle();    // "KVRX Wincheck Results "
QString WinnersReportJobTitle();     // "KVRX Wincheck Winning Tickets "
QString WinCheckReportVersionLine(); // "ZKVR Version: …"
// "Pick-6 Full Wheel with 10 Numbers." or "Pick-6 Filtered Wheel 66010 in 84 combinations": the
// system line of the winning tickets.
QString WinnersSystemText(const tFilteredWheel &wheel);

struct tWinCheckReportData {
    tWheelDef Wheel;
    QString Title; // the saved reference line of the window
    QString Subtitle;
    std::vector<uint8_t> Main, Bonus;
    QString GameName;  // history mode only
    QString DateText;  // history mode only
    QStringList Lines; // the results text
};

// The results report: short, drawn in one pass.
void PaintWinCheckReport(tPrintSupport &job, const tWinCheckReportData &data);

struct tWinnersReportData {
    tWheelDef Wheel;
    QString Title;    // "(Saved: …)"
    QString Subtitle; // the system line
    std::vector<uint8_t> Winning, Bonus;
    QString GameName, DateText; // history mode only
};

// The winning tickets: rows per page by arithmetic, so any page is drawn without the others.
class tWinnersReport : public tPagedReport
{
public:
    tWinnersReport(const tWinnersReportData &data, const tWinnerList &list) : fData(data), fList(list) {}
    // The list is only read, and holds nothing that reading changes.
    bool PaintsOnAnyThread() const override { return true; }
    int PageCount(tPrintSupport &job) override;
    void PaintPage(tPrintSupport &job, int page) override;
    // After PageCount: rows on page 1 and on later pages.
    int RowsFirst() const { return fRowsFirst; }
    int RowsLater() const { return fRowsLater; }
    // First row (1-based) printed on a page.
    int64_t FirstRowOf(int page) const;

private:
    void Measure(tPrintSupport &job);
    tWinnersReportData fData;
    const tWinnerList &fList;
    int fRowHeight = 0, fBodyTop = 0, fFirstTop = 0, fRowsFirst = 1, fRowsLater = 1;
    std::vector<int> fCols; // column widths
};
