#pragma once
// The full wheel index of one pick size: for every count of numbers wheeled (rows) and of power
// numbers (columns) the combination count of the full wheel, with the texts, hints and colours
// the main window shows for it. Cells are computed on demand; nothing here knows of widgets.
//
// Coordinates are those of the whole grid: row 0 is the heading row, column 0 the heading
// column; row r ≥ 1 stands for r + pick numbers, column c ≥ 1 for c − 1 power numbers.

#include "core/combinatorics.h"

#include <QRgb>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// What the index needs to know of the current history and the settings.
struct tIndexContext {
    bool HistoryLoaded = false;  // a history is open and has at least one drawing
    int32_t NumberRangeTop = 99; // highest number the game (or the stored range) allows
    int32_t LastBetsize = 6;     // the stored pick size
    QString GameName;            // the current history's game name
};

enum class tMakeWheelCheck { Ok, TooLarge, TooManyNumbers };

// Column widths and window width worked out by the index layout.
struct tIndexLayout {
    int RowHeight = 0;
    std::vector<int> ColumnWidths; // [0] is the heading column
    int Total = 0;                 // client width the grid needs
};

namespace IndexColours {
constexpr QRgb Grey = 0xFF808080; // a wheel too big, or wider than the game
constexpr QRgb Navy = 0xFF000080; // selected text of such a wheel
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Band = 0xFFFFFFC1; // every other row
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb PickShown = 0xFFFFFFFF; // the pick label of the pick size shown
constexpr QRgb PickOther = 0xFFC0C0C0; // the other pick labels
} // namespace IndexColours

class tIndexGrid
{
public:
    static constexpr int32_t kMinPick = 3;
    static constexpr int32_t kMaxPick = 10;
    static constexpr int32_t kTopNumber = 99;
    static constexpr int64_t kLargestWheel = 2147483647; // larger wheels are shown, never made

    explicit tIndexGrid(int32_t pick = 6);

    int32_t Pick() const { return fPick; }
    // Only 3 … 10 is taken; anything else leaves the index as it is and answers false.
    bool SetPick(int32_t pick);

    int32_t RowCount() const { return 100 - fPick; }
    int32_t ColumnCount() const { return std::min(fPick - 2, 8) + 2; }
    int32_t NumbersOfRow(int32_t row) const { return row + fPick; }
    static int32_t PowerOfColumn(int32_t column) { return column - 1; }
    bool IsDataCell(int32_t row, int32_t column) const;

    // 0 for a heading or a cell outside the grid.
    int64_t CellCount(int32_t row, int32_t column) const;
    bool TooBig(int32_t row, int32_t column) const;
    bool UsesTooManyNumbers(int32_t row, int32_t column, const tIndexContext &context) const;

    QString CellText(int32_t row, int32_t column) const;
    QString Hint(int32_t row, int32_t column, const tIndexContext &context) const;
    QString Balloon(int32_t row, int32_t column, const tIndexContext &context) const;

    QRgb TextColour(int32_t row, int32_t column, const tIndexContext &context) const;
    QRgb SelectedTextColour(int32_t row, int32_t column, const tIndexContext &context) const;
    static QRgb BandColour(int32_t row);

    tWheelDef WheelDef(int32_t row, int32_t column) const;

    // The checks Make Wheel runs, in order, and the message each failure shows.
    tMakeWheelCheck CheckMakeWheel(int32_t row, int32_t column, const tIndexContext &context) const;
    static QString TooLargeTitle();
    static QString TooLargeMessage();
    QString TooManyNumbersMessage(int32_t row, const tIndexContext &context) const;

    // Largest count of numbers whose full wheel without power numbers can still be made.
    static int32_t LastUsableNumbers(int32_t pick);

    // Column widths from the grid font's text width and line height (BuildIndexGrid).
    // cellPadding is the room the view keeps around a cell's text.
    tIndexLayout Layout(const std::function<int(const QString &)> &textWidth, int lineHeight, int gridLineWidth,
                        int cellPadding) const;

    // Keys the main window previews: "1" selects pick 10, "3" … "9" that pick; 0 for others.
    static int32_t PickForKey(const QString &keyText);

    static QString PickLabelHint(int32_t pick);
    static QString WheelName(int32_t pick);

    // Ticking the lock: the pick size to show for the loaded game, or 0 for no change.
    static int32_t PickOnLock(bool historyLoaded, int32_t gamePick, int32_t currentPick);
    static QString LockHint(bool locked);

    // A count as a hint writes it: plain digits below 1,000,000, else with a magnitude word.
    static QString HintCountText(int64_t count);

private:
    static QString PowerText(int32_t power);

    int32_t fPick = 6;
};
