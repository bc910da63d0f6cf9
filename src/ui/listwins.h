#pragma once
// The winning tickets window: one row per winning ticket of a wheel against the numbers of one
// win check. The rows are never listed: the grid's model shows a window of rows found on demand
// (check/winners.h) under a scroll bar over the whole count, so any wheel opens at once.

#include "check/winners.h"
#include "core/filteredwheel.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QScrollBar;
class QTableView;
class tConfigdata;
struct tPrintSettings;

// The rows first + 1 … first + rows of the winners list, as the grid shows them.
class tWinnersModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    tWinnersModel(const tWinnerList &list, std::vector<uint8_t> winning, std::vector<uint8_t> bonus,
                  QObject *parent = nullptr);

    int64_t First() const { return fFirst; }
    void SetFirst(int64_t first);
    void SetVisibleRows(int rows);
    int VisibleRows() const { return fRows; }
    // The grid keeps at least ten rows; rows past the last winner stay empty.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The cell text of winner row r (1-based) and column c, as the window's grid shows it.
    QString CellText(int64_t r, int c) const;

private:
    const tWinnerRow *RowAt(int64_t r) const;

    const tWinnerList &fList;
    std::vector<uint8_t> fWinning, fBonus;
    int64_t fFirst = 0; // 0-based index of the first row shown
    int fRows = 10;
    mutable std::vector<tWinnerRow> fCache;
    mutable int64_t fCacheFirst = -1;
};

// Draws a cell of markup: <b> bold, <font color="clblue"> coloured.
class tMarkupDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

struct tListWinsInput {
    std::vector<uint8_t> Winning, Bonus; // ascending
    uint16_t DateCode = 0;               // 0: typed numbers
    QString GameName, DateText;          // for printing, history mode
    tPrizeSettings Prizes;
};

class TListWins : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10550;

    TListWins(tFilteredWheel &wheel, const tListWinsInput &input, QWidget *parent = nullptr);
    ~TListWins() override;

    bool HistoryMode() const { return fInput.DateCode != 0; }
    const tWinnerList &List() const { return *fList; }
    tWinnersModel &Model() { return *fModel; }
    // Scrolls so that winner row r (1-based) is the first shown.
    void ScrollTo(int64_t r);
    void Print();

    QString SystemText() const;
    QString TopNumbersHtml() const;

    // Hooks for tests; empty: the real ones.
    tConfigdata *settings = nullptr;
    std::function<bool(int pageCount, tPrintSettings &settings, const QString &title, QWidget *parent)> printDialog;

    QLabel *lbSystem = nullptr, *lbYourNumbers = nullptr, *lbSavedRef = nullptr, *lbNumbersTested = nullptr,
           *lbTopNumbers = nullptr, *lbTested = nullptr;
    QTableView *grid = nullptr;
    QScrollBar *sbRows = nullptr;
    QPushButton *BtnPrint = nullptr, *btnOK = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitRows();

    tFilteredWheel &fWheel;
    tListWinsInput fInput;
    std::unique_ptr<tWinnerList> fList;
    std::unique_ptr<tWinnersModel> fModel;
};

// Opens the winning tickets window modally and frees it.
void ListWins(tFilteredWheel &wheel, const tListWinsInput &input, tConfigdata *settings, QWidget *parent = nullptr);
