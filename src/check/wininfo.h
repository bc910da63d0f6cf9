#pragma once
// What a full wheel guarantees, without the window: for h of the player's numbers drawn, how many
// tickets match exactly v of them, with the spin rules that keep pick size, number count, power
// numbers and power numbers drawn consistent.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

struct tWheelDef;

class tWinInfo
{
public:
    tWinInfo(int32_t pick, int32_t numbers, int32_t power);
    explicit tWinInfo(const tWheelDef &def);

    int32_t Pick() const { return fK; }
    int32_t Numbers() const { return fN; }
    int32_t Power() const { return fP; }
    int32_t PowerRight() const { return fR; }

    // The spin buttons; a step the rules do not allow changes nothing.
    void PickUp();
    void PickDown();
    void NumbersUp();
    void NumbersDown();
    void PowerUp();
    void PowerDown();
    void PowerRightUp();
    void PowerRightDown();

    // The table: Columns() × Rows() data cells below a heading row and beside a label column
    // (min(K, 6) columns and rows in all).
    int32_t Columns() const { return std::min(fK, 6) - 1; }
    int32_t Rows() const { return std::min(fK, 6) - 1; }
    int32_t LowestRow() const { return fK >= 6 ? fK - 4 : 2; }
    // Tickets matching exactly v when h are drawn (R of them power numbers).
    int64_t Count(int32_t v, int32_t h) const;
    // Heading of column c (0 … Columns()): "Correct", then "Match K ", "Match K − 1 ", ...
    QString Heading(int32_t c) const;
    // Label of data row r (1 … Rows()): h = K − r + 1, a blank in front below 10.
    QString RowLabel(int32_t r) const;
    // Cell of data row r, data column c (both 1-based).
    QString Cell(int32_t r, int32_t c) const;
    // The whole table, heading row first, each row the label then the cells.
    std::vector<QStringList> Table() const;

    int64_t Total() const;
    QString TotalText() const { return TotalText(Total()); }
    // "Total Combinations: 210", with the words in brackets above 1000.
    static QString TotalText(int64_t total);
    QString WheelName() const;  // "Full Wheel " + the wheel code
    QString PrintTitle() const; // "Pick-6 Wheel with 10 Numbers ..."
    bool PowerRightVisible() const { return fP > 0; }

private:
    int32_t fK, fN, fP, fR;
};
