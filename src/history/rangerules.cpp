#include "history/rangerules.h"

#include <algorithm>
#include <cstdlib>
#include <QCoreApplication>

tRangeRules::tRangeRules(tQvh &history, int start, bool hideBonus, int end)
    : fHistory(history), fCount(history.DrawingCount()), fHideBonus(hideBonus)
{
    fStop = std::clamp(end, std::min(1, fCount), fCount);
    if (fHistory.IsRelativeRange()) {
        fFixed = true;
        fFixedCount = fHistory.RangeLength();
        fStart = std::max(1, fStop - fFixedCount + 1);
    } else {
        fStart = std::abs(start);
    }
    fFixedCount = std::clamp(fFixedCount, FixedMinimum(), std::max(FixedMinimum(), fCount));
    fStartDay = fHistory.DrawDate(fStart);
    fStopDay = fHistory.DrawDate(fStop);
    BuildEras();
}

QString tRangeRules::Caption() const
{
    return QCoreApplication::translate("tRangeRules", "%1 Range - %2")
        .arg(QCoreApplication::translate("tRangeRules", "Set"), fHistory.GameName());
}

QString tRangeRules::Description()
{
    return QCoreApplication::translate("tRangeRules", "RANGE affects Win Checking, and Test Drive results\n"
                                                      "and drawings considered by some ZKVR filters.\n"
                                                      "Changes made affect ONLY this program.");
}

bool tRangeRules::HideBonusVisible() const
{
    return fHistory.BonusCount() > 0 && !fHistory.IsPowerGame();
}

QString tRangeRules::HideBonusCaption() const
{
    return QCoreApplication::translate("tRangeRules", "Hide %1 number%2")
        .arg(fHistory.BonusName(), fHistory.BonusCount() > 1 ? QStringLiteral("s") : QString());
}

int32_t tRangeRules::FirstDay() const
{
    return fHistory.DrawDate(1);
}

int32_t tRangeRules::LastDay() const
{
    return fHistory.DrawDate(fCount);
}

// The first drawing on or after the era's start date, moved back to the first drawing of its
// date: the history finds the last drawing of a date.
int tRangeRules::EraFirst(int e)
{
    int first = fHistory.FindDrawing(EraStartCode(fHistory.Eras(), e));
    if (first == 0)
        first = fHistory.LastFound();
    while (first > 1 && fHistory.DrawDateCode(first - 1) == fHistory.DrawDateCode(first))
        --first;
    return first;
}

int tRangeRules::LastEraFirst()
{
    const int eras = EraCount(fHistory.Eras());
    return eras > 0 ? EraFirst(eras - 1) : 1;
}

void tRangeRules::BuildEras()
{
    fEras.clear();
    const tEraTable &table = fHistory.Eras();
    const int eras = EraCount(table);
    const int bonus = fHistory.BonusCount();
    for (int e = 0; e < eras; ++e) {
        tRangeEraRow row;
        row.First = EraFirst(e);
        // The row ends where the next one starts, so two drawings on the next era's first date
        // both belong to that era.
        row.Last = e + 1 < eras ? std::max(row.First, EraFirst(e + 1) - 1) : fCount;
        row.DrawRange = QCoreApplication::translate("tRangeRules", "%1 to %2").arg(row.First).arg(row.Last);
        row.DateRange = fHistory.DrawDateText(row.First) + QStringLiteral(" - ") + fHistory.DrawDateText(row.Last);
        row.NumbersUsed = QStringLiteral("%1/%2").arg(fHistory.DrawSize()).arg(EraHigh(table, e));
        if (bonus > 0) {
            if (fHistory.IsPowerGame())
                row.NumbersUsed += QCoreApplication::translate("tRangeRules", " + pb %1/%2")
                                       .arg(bonus)
                                       .arg(fHistory.BonusHighOfEra(e));
            else if (bonus == 1)
                row.NumbersUsed += QStringLiteral(" + b");
            else
                row.NumbersUsed += QStringLiteral(" + %1b").arg(bonus);
        }
        fEras.push_back(row);
    }
}

void tRangeRules::SelectEra(int row)
{
    if (row < 0 || row >= int(fEras.size()))
        return;
    if (fFixed)
        SetFixed(false);
    fStart = fEras[size_t(row)].First;
    fStop = fEras[size_t(row)].Last;
    fStartDay = fHistory.DrawDate(fStart);
    fStopDay = fHistory.DrawDate(fStop);
}

void tRangeRules::SetFixed(bool on)
{
    if (on == fFixed)
        return;
    fFixed = on;
    if (on) {
        fStart = std::max(1, fStop - fFixedCount + 1);
    } else {
        fStart = LastEraFirst();
    }
    fStartDay = fHistory.DrawDate(fStart);
}

void tRangeRules::SetFixedCount(int n)
{
    fFixedCount = std::clamp(n, FixedMinimum(), std::max(FixedMinimum(), fCount));
    fFixed = true;
    // The disabled start edit shows where the fixed range begins.
    fStart = std::max(1, fStop - fFixedCount + 1);
    fStartDay = fHistory.DrawDate(fStart);
}

void tRangeRules::EditStart(int value)
{
    int a = std::max(1, value);
    fStart = a;
    if (fStop < a) {
        fStart = std::max(1, fStop - 1);
        a = fStart;
    }
    fStartDay = fHistory.DrawDate(a);
}

void tRangeRules::EditStop(int value)
{
    fStop = value;
    int a = fFixed ? std::max(value, fFixedCount + 1) : std::max(value, fStart + 1);
    if (a > fCount) {
        a = fCount;
        fStop = a;
    }
    fStopDay = fHistory.DrawDate(a);
}

void tRangeRules::LeaveStop()
{
    const bool valid = fFixed ? fStop > fCount - fFixedCount : (fStop > fStart && fStop <= fCount);
    if (valid)
        return;
    fStop = fStop > fStart ? fCount : fStart;
    fStopDay = fHistory.DrawDate(fStop);
}

void tRangeRules::PickStartDate(int32_t day)
{
    int c = fHistory.FindDrawing(tQvh::DateToCode(day));
    fStartDay = day;
    if (c == 0) {
        c = fHistory.LastFound();
        fStartDay = fHistory.DrawDate(c);
    }
    fStart = c;
}

void tRangeRules::PickStopDate(int32_t day)
{
    int c = fHistory.FindDrawing(tQvh::DateToCode(day));
    fStopDay = day;
    if (c == 0) {
        c = fHistory.LastFound();
        fStopDay = fHistory.DrawDate(c);
    }
    fStop = c;
}
