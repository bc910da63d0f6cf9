#pragma once
// The editing rules of the print dialog, free of widgets: margins and their unit, the page
// range, the colour choice and the final settings handed back on "Print".

#include "output/printsettings.h"

#include <QString>

class tPrintDialogModel
{
public:
    // pageCount is what the dialog shows; the whole report prints whatever it says.
    tPrintDialogModel(const tPrintSettings &settings, int pageCount);

    const tPrintSettings &Settings() const { return fSettings; }
    tPrintSettings &Settings() { return fSettings; }
    int PageCount() const { return fPageCount; }
    // The report was counted again (other margins, fonts or orientation).
    void SetPageCount(int pageCount);

    // --- margins ---
    bool AllMarginsEqual() const { return fAllEqual; }
    // Reads the left margin from its edit text and, while checked, copies it to the others.
    void SetAllMarginsEqual(bool checked, const QString &leftText);
    // Leaving the left edit: re-read it and, while all are equal, copy it to the others.
    void LeftMarginEdited(const QString &leftText);
    void SetMarginText(int index, const QString &text);
    // What the margin edits show ("%.3f").
    QString MarginEditText(int index) const;
    // Converts the margins to the other unit; margins that cannot be shown reset to 0.500 inch.
    void SetUnit(bool inches);

    // --- colour ---
    // Black & White turns the heading band black, Color back to the default blue.
    void SetBlackAndWhite(bool bw);

    // --- defaults ---
    void ResetDefaults(const QString &currentPrinter);

    // --- the result of "Print" ---
    // FromPage 1 and ToPage 0 (to the last page, however many the job finds), or the two edits
    // read leniently when a range is chosen (the first page at least 1, the last not before the
    // first).
    void SetPageRange(bool pages, const QString &startText, const QString &stopText);
    // The settings to hand back; the column heading font is limited to the body font's size.
    tPrintSettings Result() const;

private:
    void FixUnshowableMargins();

    tPrintSettings fSettings;
    int fPageCount;
    bool fAllEqual = false;
};
