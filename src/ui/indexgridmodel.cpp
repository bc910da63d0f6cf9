#include "ui/indexgridmodel.h"

#include "ui/themecolor.h"

#include <QColor>

tIndexGridModel::tIndexGridModel(QObject *parent) : QAbstractTableModel(parent) {}

bool tIndexGridModel::SetPick(int32_t pick)
{
    if (pick < tIndexGrid::kMinPick || pick > tIndexGrid::kMaxPick)
        return false;
    beginResetModel();
    fGrid.SetPick(pick);
    endResetModel();
    return true;
}

void tIndexGridModel::SetContext(const tIndexContext &context)
{
    fContext = context;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int tIndexGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fGrid.RowCount() - 1;
}

int tIndexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fGrid.ColumnCount() - 1;
}

namespace {

// The index's design colours as the desktop's palette shows them.
QColor ThemedIndexColour(QRgb colour)
{
    switch (colour) {
    case IndexColours::Band:
        return ThemeColor(tThemeRole::GridBand);
    case IndexColours::White:
        return ThemeColor(tThemeRole::GridBase);
    case IndexColours::Grey:
        return ThemeColor(tThemeRole::GridDim);
    case IndexColours::Navy:
        return ThemeColor(tThemeRole::SelectionDim);
    case IndexColours::Black:
        return ThemeColor(tThemeRole::GridText);
    default:
        return QColor::fromRgb(colour);
    }
}

} // namespace

QVariant tIndexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const int r = IndexRow(index);
    const int c = IndexColumn(index);
    if (!fGrid.IsDataCell(r, c))
        return {};
    switch (role) {
    case Qt::ForegroundRole:
        return ThemedIndexColour(fGrid.TextColour(r, c, fContext));
    case Qt::BackgroundRole:
        return ThemedIndexColour(tIndexGrid::BandColour(r));
    case SelectedTextColourRole: {
        const QRgb selected = fGrid.SelectedTextColour(r, c, fContext);
        return selected == IndexColours::Black ? ThemeColor(tThemeRole::SelectionText) : ThemedIndexColour(selected);
    }
    case CountRole:
        return QVariant::fromValue<qint64>(fGrid.CellCount(r, c));
    default:
        return TextData(r, c, role);
    }
}

QVariant tIndexGridModel::TextData(int r, int c, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return fGrid.CellText(r, c);
    case Qt::ToolTipRole:
        return fGrid.Hint(r, c, fContext);
    case BalloonRole:
        return fGrid.Balloon(r, c, fContext);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant tIndexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int r = orientation == Qt::Horizontal ? 0 : section + 1;
    const int c = orientation == Qt::Horizontal ? section + 1 : 0;
    if (r >= fGrid.RowCount() || c >= fGrid.ColumnCount() || section < 0)
        return {};
    return TextData(r, c, role);
}

Qt::ItemFlags tIndexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
