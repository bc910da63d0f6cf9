#include "ui/indexgrid.h"

#include "output/indexreports.h"

#include <QLocale>
#include <QCoreApplication>

namespace {

QString Plural(int32_t n)
{
    return n == 1 ? QString() : QStringLiteral("s");
}

QString Grouped(int64_t value)
{
    return QLocale().toString(static_cast<qlonglong>(value));
}

} // namespace

tIndexGrid::tIndexGrid(int32_t pick)
{
    SetPick(pick);
}

bool tIndexGrid::SetPick(int32_t pick)
{
    if (pick < kMinPick || pick > kMaxPick)
        return false;
    fPick = pick;
    return true;
}

bool tIndexGrid::IsDataCell(int32_t row, int32_t column) const
{
    return row >= 1 && row < RowCount() && column >= 1 && column < ColumnCount();
}

int64_t tIndexGrid::CellCount(int32_t row, int32_t column) const
{
    if (!IsDataCell(row, column))
        return 0;
    const int32_t n = NumbersOfRow(row);
    const int32_t p = PowerOfColumn(column);
    return Binomial(n - p, fPick - p);
}

bool tIndexGrid::TooBig(int32_t row, int32_t column) const
{
    return CellCount(row, column) > kLargestWheel;
}

bool tIndexGrid::UsesTooManyNumbers(int32_t row, int32_t column, const tIndexContext &context) const
{
    return IsDataCell(row, column) && context.HistoryLoaded && NumbersOfRow(row) > context.NumberRangeTop;
}

QString tIndexGrid::CellText(int32_t row, int32_t column) const
{
    return FullIndexCellText(fPick, row, column);
}

QString tIndexGrid::PowerText(int32_t power)
{
    if (power == 0)
        return QString();
    return QCoreApplication::translate("tIndexGrid", " with %1 power number%2").arg(power).arg(Plural(power));
}

QString tIndexGrid::HintCountText(int64_t count)
{
    return count < 1000000 ? QString::number(count) : BigNumberText(count);
}

QString tIndexGrid::Hint(int32_t row, int32_t column, const tIndexContext &context) const
{
    if (row == 0 && column == 0)
        return QCoreApplication::translate("tIndexGrid",
                                           "This column shows how many numbers will be used in your wheel.");
    if (row == 0) {
        const int32_t p = PowerOfColumn(column);
        return QCoreApplication::translate("tIndexGrid", "This column shows wheels with %1 Power Number%2.")
            .arg(p == 0 ? QCoreApplication::translate("tIndexGrid", "NO") : QString::number(p), Plural(p));
    }
    if (column == 0)
        return QCoreApplication::translate("tIndexGrid", "This row shows full wheels using %1 numbers.")
            .arg(NumbersOfRow(row));
    if (!IsDataCell(row, column))
        return QString();

    const int32_t n = NumbersOfRow(row);
    const int64_t count = CellCount(row, column);
    if (TooBig(row, column))
        return QCoreApplication::translate(
                   "tIndexGrid", "A pick %1 full wheel using %2 numbers%3 would require %4 Combinations, which "
                                 "is too big to actually use. It is shown here only for information.")
            .arg(fPick)
            .arg(n)
            .arg(PowerText(PowerOfColumn(column)), BigNumberText(count));
    if (UsesTooManyNumbers(row, column, context))
        return QCoreApplication::translate("tIndexGrid",
                                           "This wheel uses more numbers than can be used with your selected lottery ")
               + context.GameName + QLatin1Char('.');
    return QCoreApplication::translate("tIndexGrid",
                                       "Click here to make a Pick %1 full wheel using %2 numbers%3 in %4 combinations.")
        .arg(fPick)
        .arg(n)
        .arg(PowerText(PowerOfColumn(column)), HintCountText(count));
}

QString tIndexGrid::Balloon(int32_t row, int32_t column, const tIndexContext &context) const
{
    if (IsDataCell(row, column) && TooBig(row, column))
        return QCoreApplication::translate(
            "tIndexGrid", "This wheel is too big to actually use. It is shown here only for information.");
    return Hint(row, column, context);
}

QRgb tIndexGrid::TextColour(int32_t row, int32_t column, const tIndexContext &context) const
{
    if (!IsDataCell(row, column))
        return IndexColours::Black;
    if (TooBig(row, column))
        return IndexColours::Grey;
    if (context.HistoryLoaded && row > context.NumberRangeTop - std::min(fPick, context.LastBetsize))
        return IndexColours::Grey;
    return IndexColours::Black;
}

QRgb tIndexGrid::SelectedTextColour(int32_t row, int32_t column, const tIndexContext &context) const
{
    if (!IsDataCell(row, column))
        return IndexColours::Black;
    if (TooBig(row, column) || row > context.NumberRangeTop - std::min(fPick, context.LastBetsize))
        return IndexColours::Navy;
    return IndexColours::Black;
}

QRgb tIndexGrid::BandColour(int32_t row)
{
    return row % 2 == 0 ? IndexColours::Band : IndexColours::White;
}

tWheelDef tIndexGrid::WheelDef(int32_t row, int32_t column) const
{
    tWheelDef def;
    def.Pick = fPick;
    def.NumberCount = NumbersOfRow(row);
    def.PowerCount = PowerOfColumn(column);
    return def;
}

tMakeWheelCheck tIndexGrid::CheckMakeWheel(int32_t row, int32_t column, const tIndexContext &context) const
{
    const int32_t n = NumbersOfRow(row);
    const int32_t p = PowerOfColumn(column);
    if (Binomial(n - p, fPick - p) > kLargestWheel)
        return tMakeWheelCheck::TooLarge;
    if (context.HistoryLoaded && context.NumberRangeTop < n)
        return tMakeWheelCheck::TooManyNumbers;
    return tMakeWheelCheck::Ok;
}

QString tIndexGrid::TooLargeTitle()
{
    return QCoreApplication::translate("tIndexGrid", "Wheel Too Large");
}

QString tIndexGrid::TooLargeMessage()
{
    return QCoreApplication::translate(
        "tIndexGrid", "This wheel has more than 2 billion combinations and is included in the index for "
                      "odds information only. It is too large to make or view.");
}

QString tIndexGrid::TooManyNumbersMessage(int32_t row, const tIndexContext &context) const
{
    const int32_t n = NumbersOfRow(row);
    return QCoreApplication::translate(
               "tIndexGrid", "This wheel uses %1 numbers. Your chosen lottery file only uses %2 numbers. If you "
                             "really want to wheel %1 numbers, choose a different lottery or select NO LOTTERY.")
        .arg(n)
        .arg(context.NumberRangeTop);
}

int32_t tIndexGrid::LastUsableNumbers(int32_t pick)
{
    int32_t n = pick;
    while (n < kTopNumber && Binomial(n + 1, pick) <= kLargestWheel)
        ++n;
    return n;
}

tIndexLayout tIndexGrid::Layout(const std::function<int(const QString &)> &textWidth, int lineHeight, int gridLineWidth,
                                int cellPadding) const
{
    tIndexLayout layout;
    layout.RowHeight = lineHeight * 7 / 6;
    const int columns = ColumnCount();
    const int column0 = textWidth(QCoreApplication::translate("tIndexGrid", "Numbers")) + cellPadding;
    const int powerWidth = textWidth(QCoreApplication::translate("tIndexGrid", "8 Power"));
    // Every data column is as wide as the widest count the pick-10 index can show in it.
    const auto widthOf = [&](int c) {
        const QString widest = Grouped(Binomial(kTopNumber, 11 - c)) + QLatin1Char('#');
        return std::max(textWidth(widest), powerWidth) + cellPadding;
    };

    layout.ColumnWidths.assign(columns, 0);
    layout.ColumnWidths[0] = column0;
    int total = column0;
    for (int c = 1; c < columns; ++c) {
        layout.ColumnWidths[c] = widthOf(c);
        total += layout.ColumnWidths[c] + gridLineWidth;
    }
    // The window is never narrower than a grid of seven columns.
    for (int c = columns; c <= 6; ++c)
        total += widthOf(c) + gridLineWidth;
    layout.Total = total;

    if (fPick < 7) {
        const int even = (total - column0 - gridLineWidth * columns) / (columns - 1);
        for (int c = 1; c < columns; ++c)
            layout.ColumnWidths[c] = std::max(layout.ColumnWidths[c], even);
    }
    return layout;
}

int32_t tIndexGrid::PickForKey(const QString &keyText)
{
    if (keyText.size() != 1)
        return 0;
    const QChar key = keyText.at(0);
    if (key == QLatin1Char('1'))
        return 10;
    if (key >= QLatin1Char('3') && key <= QLatin1Char('9'))
        return key.unicode() - '0';
    return 0;
}

QString tIndexGrid::PickLabelHint(int32_t pick)
{
    return QCoreApplication::translate("tIndexGrid", "Click to select pick-%1 full wheels.").arg(pick);
}

QString tIndexGrid::WheelName(int32_t pick)
{
    return QCoreApplication::translate("tIndexGrid", "Pick %1 Full Wheels").arg(pick);
}

int32_t tIndexGrid::PickOnLock(bool historyLoaded, int32_t gamePick, int32_t currentPick)
{
    if (!historyLoaded || gamePick == currentPick)
        return 0;
    return std::min(gamePick, kMaxPick);
}

QString tIndexGrid::LockHint(bool locked)
{
    if (locked)
        return QCoreApplication::translate(
            "tIndexGrid",
            "The lotto file and pick size buttons are connected. Changing the pick size will automatically select "
            "the last lotto file used with it.\r\n\r\nUncheck this box to disconnect the lotto file from the pick "
            "size buttons so different pick size wheels can be used with the same lottery.");
    return QCoreApplication::translate(
        "tIndexGrid", "The lotto file and pick size buttons are NOT connected. Changing the pick size will NOT "
                      "select a different lotto file.\r\n\r\nCheck this box or select a different lottery to "
                      "re-connect them.");
}
