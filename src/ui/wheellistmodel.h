#pragma once
// The wheel viewer's logic without widgets: the scroll arithmetic of the list, the rows of one
// screen produced from the wheel's cursor, and the texts of the header panel. The list is never
// materialised: a screen positions the cursor once and steps through consecutive combinations.

#include "core/filteredwheel.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// Scroll position of the list in plain line units. The bar runs 0 … max(count, L); every
// position from count − L on shows the last L lines.
class tWheelScroll
{
public:
    void SetCount(int64_t count);
    void SetVisibleRows(int rows);

    int64_t Count() const { return fCount; }
    int VisibleRows() const { return fRows; }
    int64_t Maximum() const { return std::max<int64_t>(fCount, fRows); }
    // The bar is of use only when the list is longer than the screen.
    bool BarEnabled() const { return fRows < Maximum(); }
    int64_t Position() const { return fPosition; }
    // 0-based index of the first line shown (the line number shown is this + 1).
    int64_t First() const;

    // Each returns true when the position changed.
    bool SetPosition(int64_t p); // clamped into 0 … Maximum
    bool LineUp();
    bool LineDown();
    bool PageUp();
    bool PageDown();
    // One notch of the mouse wheel: with Shift a line, otherwise a page; a delta ≤ 0 scrolls down.
    bool WheelNotch(int delta, bool shift);

private:
    int64_t fCount = 0;
    int fRows = 0;
    int64_t fPosition = 0;
};

// One row of the screen. Line 0 marks a row below the last line (filled, no text).
struct tWheelRow {
    int64_t Line = 0;
    int Pick = 0;
    std::array<uint8_t, 10> Numbers{};
    int Sum = 0;

    bool IsFiller() const { return Line == 0; }
};

class tWheelListModel
{
public:
    // The wheel stays the caller's; its cursor is moved by ScreenRows.
    explicit tWheelListModel(tFilteredWheel &wheel);

    tFilteredWheel &Wheel() const { return fWheel; }
    int64_t Count() const { return fScroll.Count(); }
    tWheelScroll &Scroll() { return fScroll; }
    const tWheelScroll &Scroll() const { return fScroll; }

    // The rows of the screen at the current scroll position: exactly VisibleRows rows, those
    // beyond the last line being fillers. rows is reused, so a screen allocates nothing.
    void ScreenRows(std::vector<tWheelRow> &rows);
    // The rows for lines first + 1 … first + rowCount.
    void RowsFrom(int64_t first, int rowCount, std::vector<tWheelRow> &rows);

    // "1,234:"
    static QString LineText(int64_t line);
    // "01-02-03-04-05-06"
    static QString CombinationText(const tWheelRow &row);
    // "(21)"
    static QString SumText(const tWheelRow &row);

    // "Your %d numbers:"
    QString HeaderTitle() const;
    // The wheel's numbers as two digits joined by "-", a line break after every 33.
    QString HeaderNumbers() const;
    // (N + 32) div 33
    int HeaderLineCount() const;

    // The texts whose widths set the line and combination columns.
    QString LineColumnSample() const;        // "9999 " + the count
    QString CombinationColumnSample() const; // "99-" repeated K times

private:
    tFilteredWheel &fWheel;
    tWheelScroll fScroll;
};

// The header's number text for any list: two digits each, "-" between, except "\n" after every perLine-th.
QString WrappedNumberText(const uint8_t *numbers, int count, int perLine = 33);
