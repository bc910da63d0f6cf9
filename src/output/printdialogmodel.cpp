#include "output/printdialogmodel.h"

#include "base/davutils_numbers.h"

#include <algorithm>

tPrintDialogModel::tPrintDialogModel(const tPrintSettings &settings, int pageCount)
    : fSettings(settings), fPageCount(std::max(pageCount, 1))
{
    const auto &m = fSettings.Margins;
    fAllEqual = m[0] == m[1] && m[0] == m[2] && m[0] == m[3];
    FixUnshowableMargins();
    LimitColHdgFont(fSettings);
    fSettings.FromPage = 1;
    fSettings.ToPage = 0;
}

void tPrintDialogModel::SetPageCount(int pageCount)
{
    fPageCount = std::max(pageCount, 1);
}

void tPrintDialogModel::SetAllMarginsEqual(bool checked, const QString &leftText)
{
    fAllEqual = checked;
    LeftMarginEdited(leftText);
}

void tPrintDialogModel::LeftMarginEdited(const QString &leftText)
{
    SetMarginText(mLeft, leftText);
    if (fAllEqual)
        fSettings.Margins.fill(fSettings.Margins[mLeft]);
}

void tPrintDialogModel::SetMarginText(int index, const QString &text)
{
    if (index < 0 || index > 3)
        return;
    fSettings.Margins[size_t(index)] = StrToFloatLoose(text);
    FixUnshowableMargins();
}

QString tPrintDialogModel::MarginEditText(int index) const
{
    return index < 0 || index > 3 ? QString() : MarginText(fSettings.Margins[size_t(index)]);
}

void tPrintDialogModel::SetUnit(bool inches)
{
    ConvertMarginUnit(fSettings, inches);
    FixUnshowableMargins();
}

void tPrintDialogModel::FixUnshowableMargins()
{
    for (double m : fSettings.Margins) {
        if (MarginText(m).isEmpty()) {
            fSettings.Inches = true;
            fSettings.Margins.fill(0.5);
            return;
        }
    }
}

void tPrintDialogModel::SetBlackAndWhite(bool bw)
{
    fSettings.ForceBW = bw;
    fSettings.ColHdgBack = bw ? 0x00000000 : kDefaultColHdgBack;
}

void tPrintDialogModel::ResetDefaults(const QString &currentPrinter)
{
    const tPrintSettings old = fSettings;
    fSettings = DefaultPrintSettings();
    fSettings.PrinterID = currentPrinter;
    fSettings.OutputFile = old.OutputFile;
    fSettings.FromPage = 1;
    fSettings.ToPage = 0;
    fAllEqual = true;
}

void tPrintDialogModel::SetPageRange(bool pages, const QString &startText, const QString &stopText)
{
    if (!pages) {
        fSettings.FromPage = 1;
        fSettings.ToPage = 0;
        return;
    }
    fSettings.FromPage = std::max(1, StrToIntLoose(startText));
    fSettings.ToPage = std::max(fSettings.FromPage, StrToIntLoose(stopText));
}

tPrintSettings tPrintDialogModel::Result() const
{
    tPrintSettings result = fSettings;
    LimitColHdgFont(result);
    return result;
}
