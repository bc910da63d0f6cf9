#include "output/wininforeport.h"

#include <algorithm>
#include <QCoreApplication>

QString WinInfoJobTitle()
{
    return QCoreApplication::translate("Wininforeport", "KVRX Win Information ");
}

int tWinInfoReport::PageCount(tPrintSupport &)
{
    return 1;
}

void tWinInfoReport::PaintPage(tPrintSupport &job, int)
{
    const QString title = WinInfoJobTitle();
    PrintPageHeader(job, title, title, fInfo.PrintTitle(), fInfo.TotalText());
    QList<QStringList> rows;
    for (const QStringList &row : fInfo.Table())
        rows << row;
    const tPrintTable table(rows);
    MeasureGrid(job, table);
    const int x = job.Left + std::max(0, (job.Width() - job.GridWidth) / 2);
    int y = job.Top + job.PpiY * 3 / 4;
    PrintGridHeading(job, table, 1, job.RowHeight, y, x, table.RowCount() - 1);
    y += job.RowHeight;
    PrintGridRows(job, table, x, y, 1, table.RowCount() - 1);
}
