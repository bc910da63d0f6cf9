#pragma once
// The printed win information of a full wheel: one page, the guarantee table centred.

#include "check/wininfo.h"
#include "output/printengine.h"

#include <QString>

// The printed page: header, the table centred below it.
class tWinInfoReport : public tPagedReport
{
public:
    explicit tWinInfoReport(const tWinInfo &info) : fInfo(info) {}
    bool PaintsOnAnyThread() const override { return true; }
    int PageCount(tPrintSupport &job) override;
    void PaintPage(tPrintSupport &job, int page) override;

private:
    tWinInfo fInfo;
};
QString WinInfoJobTitle(); // "KVRX Win Information "
