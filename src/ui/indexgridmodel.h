#pragma once
// The full wheel index as a table model: data cells are the index's rows 1 … and columns 1 …,
// the heading row and column are the model's header sections. Every cell is computed when it
// is asked for; the model keeps only the pick size and what it knows of the current history.

#include "ui/indexgrid.h"

#include <QAbstractTableModel>

class tIndexGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        BalloonRole = Qt::UserRole + 1, // the cell balloon's text
        SelectedTextColourRole,         // QColor of the text while the cell is selected
        CountRole,                      // qint64 combination count
    };

    explicit tIndexGridModel(QObject *parent = nullptr);

    const tIndexGrid &Grid() const { return fGrid; }
    const tIndexContext &Context() const { return fContext; }
    int32_t Pick() const { return fGrid.Pick(); }
    // Pick sizes outside 3 … 10 are ignored (false).
    bool SetPick(int32_t pick);
    void SetContext(const tIndexContext &context);

    // Index coordinates (row 0 and column 0 are headings) of a model index.
    static int IndexRow(const QModelIndex &index) { return index.row() + 1; }
    static int IndexColumn(const QModelIndex &index) { return index.column() + 1; }
    QModelIndex ModelIndexOf(int indexRow, int indexColumn) const { return index(indexRow - 1, indexColumn - 1); }

    QString CornerText() const { return fGrid.CellText(0, 0); }
    QString CornerHint() const { return fGrid.Hint(0, 0, fContext); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Texts, hints and alignment, alike for data cells and headings.
    QVariant TextData(int r, int c, int role) const;
    tIndexGrid fGrid;
    tIndexContext fContext;
};
