#pragma once
// The drawing range dialog without its widgets: the era list, and how the starting and ending
// drawing, the two dates and the fixed count of latest drawings follow each other as the player
// edits one of them. The dialog shows this state and forwards every edit here.

#include "history/qvh.h"

#include <QString>
#include <algorithm>
#include <vector>

// One row of the era list.
struct tRangeEraRow {
    int First = 0; // first drawing on or after the era's start date (the first of that date)
    int Last = 0;  // the drawing before the next era's first, or the last drawing
    QString DrawRange;
    QString DateRange;
    QString NumbersUsed;
};

class tRangeRules
{
public:
    static constexpr int kFixedStep = 50;
    static constexpr int kFixedMinimum = 5;
    static constexpr int kFixedInitial = 500;

    // start is a drawing number or −N for the last N drawings; the history must be open.
    tRangeRules(tQvh &history, int start, bool hideBonus, int end);

    // Texts of the window.
    QString Caption() const;
    static QString Description();
    bool HideBonusVisible() const;
    QString HideBonusCaption() const;

    const std::vector<tRangeEraRow> &Eras() const { return fEras; }
    // The era list's row r becomes the range (unticks the fixed range first).
    void SelectEra(int row);

    // The "Use FIXED range of" box ticked or unticked by the player.
    void SetFixed(bool on);
    // The count of latest drawings changed (which ticks the fixed range).
    void SetFixedCount(int n);
    // The starting or ending drawing typed (while its edit has the focus).
    void EditStart(int value);
    void EditStop(int value);
    // The ending drawing's edit loses the focus: an impossible value is replaced.
    void LeaveStop();
    // A date picked for the start or the end (day number).
    void PickStartDate(int32_t day);
    void PickStopDate(int32_t day);

    // What the controls show.
    int Start() const { return fStart; }
    int Stop() const { return fStop; }
    bool Fixed() const { return fFixed; }
    int FixedCount() const { return fFixedCount; }
    int FixedMaximum() const { return fCount; }
    int FixedMinimum() const { return std::min(kFixedMinimum, fCount); }
    bool StartEnabled() const { return !fFixed; }
    int32_t StartDay() const { return fStartDay; }
    int32_t StopDay() const { return fStopDay; }
    int32_t FirstDay() const;
    int32_t LastDay() const;
    int DrawingCount() const { return fCount; }
    bool HideBonus() const { return fHideBonus; }
    void SetHideBonus(bool hide) { fHideBonus = hide; }

    // What OK returns: −N for a fixed range, else the starting drawing; and the ending drawing.
    int ResultStart() const { return fFixed ? -fFixedCount : fStart; }
    int ResultEnd() const { return fStop; }

private:
    void BuildEras();
    int EraFirst(int e);
    int LastEraFirst();

    tQvh &fHistory;
    std::vector<tRangeEraRow> fEras;
    int fCount = 0;
    int fStart = 1;
    int fStop = 1;
    bool fFixed = false;
    int fFixedCount = kFixedInitial;
    bool fHideBonus = false;
    int32_t fStartDay = 0;
    int32_t fStopDay = 0;
};
