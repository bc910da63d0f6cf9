#include "ui/wheellistmodel.h"

#include "ui/davutils_ui.h"

#include <QLocale>
#include <algorithm>
#include <QCoreApplication>

void tWheelScroll::SetCount(int64_t count)
{
    fCount = std::max<int64_t>(0, count);
    fPosition = std::clamp<int64_t>(fPosition, 0, Maximum());
}

void tWheelScroll::SetVisibleRows(int rows)
{
    fRows = std::max(0, rows);
    fPosition = std::clamp<int64_t>(fPosition, 0, Maximum());
}

int64_t tWheelScroll::First() const
{
    return std::max<int64_t>(0, std::min(fPosition, fCount - std::min<int64_t>(fRows, fCount)));
}

bool tWheelScroll::SetPosition(int64_t p)
{
    const int64_t clamped = std::clamp<int64_t>(p, 0, Maximum());
    const bool changed = clamped != fPosition;
    fPosition = clamped;
    return changed;
}

bool tWheelScroll::LineUp()
{
    return fPosition >= 1 && SetPosition(fPosition - 1);
}

bool tWheelScroll::LineDown()
{
    return fPosition < Maximum() && SetPosition(fPosition + 1);
}

bool tWheelScroll::PageUp()
{
    return SetPosition(std::max<int64_t>(0, fPosition - fRows + 1));
}

bool tWheelScroll::PageDown()
{
    return SetPosition(std::min(Maximum(), fPosition + fRows - 1));
}

bool tWheelScroll::WheelNotch(int delta, bool shift)
{
    if (shift)
        return delta <= 0 ? LineDown() : LineUp();
    return delta <= 0 ? PageDown() : PageUp();
}

// ---------------------------------------------------------------------------------------------

tWheelListModel::tWheelListModel(tFilteredWheel &wheel) : fWheel(wheel)
{
    fScroll.SetCount(wheel.CombinationCount());
}

void tWheelListModel::ScreenRows(std::vector<tWheelRow> &rows)
{
    RowsFrom(fScroll.First(), fScroll.VisibleRows(), rows);
}

void tWheelListModel::RowsFrom(int64_t first, int rowCount, std::vector<tWheelRow> &rows)
{
    rows.resize(size_t(std::max(0, rowCount)));
    const int64_t count = Count();
    const int k = std::clamp(fWheel.Pick(), 0, 10);
    tPositions out{};
    bool positioned = false;
    for (int r = 0; r < rowCount; ++r) {
        tWheelRow &row = rows[size_t(r)];
        const int64_t line = first + 1 + r;
        if (line < 1 || line > count) {
            row = tWheelRow{};
            continue;
        }
        if (!positioned) {
            // One seek, then consecutive steps: a screen costs O(L × K) wherever it lies.
            fWheel.SeekCombination(line);
            positioned = true;
        }
        fWheel.GetCombination(out, line);
        row.Line = line;
        row.Pick = k;
        int sum = 0;
        for (int j = 0; j < k; ++j) {
            row.Numbers[size_t(j)] = out[size_t(j)];
            sum += out[size_t(j)];
        }
        row.Sum = sum;
    }
}

QString tWheelListModel::LineText(int64_t line)
{
    return QLocale().toString(qlonglong(line)) + QLatin1Char(':');
}

QString tWheelListModel::CombinationText(const tWheelRow &row)
{
    QString text;
    text.reserve(row.Pick * 3);
    for (int j = 0; j < row.Pick; ++j) {
        if (j > 0)
            text += QLatin1Char('-');
        text += TwoDigitText(row.Numbers[size_t(j)]);
    }
    return text;
}

QString tWheelListModel::SumText(const tWheelRow &row)
{
    return QStringLiteral("(%1)").arg(row.Sum);
}

QString tWheelListModel::HeaderTitle() const
{
    return QCoreApplication::translate("tWheelListModel", "Your %1 numbers:").arg(fWheel.NumberCount());
}

QString WrappedNumberText(const uint8_t *numbers, int count, int perLine)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += (perLine > 0 && i % perLine == 0) ? QLatin1Char('\n') : QLatin1Char('-');
        text += TwoDigitText(numbers[i]);
    }
    return text;
}

QString tWheelListModel::HeaderNumbers() const
{
    const int n = std::clamp(fWheel.NumberCount(), 0, 99);
    return WrappedNumberText(fWheel.Numbers().data() + 1, n);
}

int tWheelListModel::HeaderLineCount() const
{
    return (std::max(0, fWheel.NumberCount()) + 32) / 33;
}

QString tWheelListModel::LineColumnSample() const
{
    return QStringLiteral("9999 ") + QLocale().toString(qlonglong(Count()));
}

QString tWheelListModel::CombinationColumnSample() const
{
    return QStringLiteral("99-").repeated(std::max(0, fWheel.Pick()));
}
