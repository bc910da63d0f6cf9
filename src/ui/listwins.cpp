#include "ui/listwins.h"

#include "base/davutils_numbers.h"
#include "base/davutils_text.h"
#include "output/printsettings.h"
#include "ui/davutils_ui.h"
#include "ui/themecolor.h"
#include "ui/wincheckreport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

// --- the model -------------------------------------------------------------------------------

tWinnersModel::tWinnersModel(const tWinnerList &list, std::vector<uint8_t> winning, std::vector<uint8_t> bonus,
                             QObject *parent)
    : QAbstractTableModel(parent), fList(list), fWinning(std::move(winning)), fBonus(std::move(bonus))
{}

void tWinnersModel::SetFirst(int64_t first)
{
    first = std::clamp<int64_t>(first, 0, std::max<int64_t>(fList.Count() - fRows, 0));
    if (first == fFirst)
        return;
    fFirst = first;
    emit dataChanged(index(0, 0), index(rowCount() - 1, 3));
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

void tWinnersModel::SetVisibleRows(int rows)
{
    rows = std::max(rows, 1);
    if (rows == fRows)
        return;
    beginResetModel();
    fRows = rows;
    fCacheFirst = -1;
    endResetModel();
    SetFirst(fFirst);
}

int tWinnersModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Ten rows at least while the winners fit in them; a screenful of a longer list.
    return fList.Count() <= 10 ? 10 : int(std::min<int64_t>(fRows, fList.Count()));
}

int tWinnersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

const tWinnerRow *tWinnersModel::RowAt(int64_t r) const
{
    if (r < 1 || r > fList.Count())
        return nullptr;
    // One screen of rows is found at a time.
    if (fCacheFirst < 0 || r < fCacheFirst || r >= fCacheFirst + int64_t(fCache.size())) {
        fCacheFirst = std::max<int64_t>(1, std::min(r, fFirst + 1));
        fList.Rows(fCacheFirst, std::max(fRows, 10), fCache);
        if (r >= fCacheFirst + int64_t(fCache.size())) {
            fCacheFirst = r;
            fList.Rows(r, std::max(fRows, 10), fCache);
        }
    }
    return &fCache[size_t(r - fCacheFirst)];
}

QString tWinnersModel::CellText(int64_t r, int c) const
{
    if (fList.Count() == 0)
        return r == 1 && c == 3 ? tr("No winning tickets") : QString();
    const tWinnerRow *row = RowAt(r);
    if (row == nullptr)
        return QString();
    switch (c) {
    case 0:
        return QString::number(r);
    case 1:
        return QString::number(row->Ticket);
    case 2:
        return row->Bonus > 0 ? QStringLiteral("%1 + b").arg(row->Main) : QString::number(row->Main);
    default:
        return WinnerCombinationMarkup(*row, fWinning, fBonus);
    }
}

QVariant tWinnersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(fFirst + index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        return int((c <= 1 ? Qt::AlignRight : c == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

QVariant tWinnersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const QStringList headings{tr("Win #"), tr("Ticket Number"), tr("Matched"), tr("Combinations")};
    if (role == Qt::DisplayRole && section >= 0 && section < 4)
        return headings[section];
    if (role == Qt::TextAlignmentRole)
        return int((section == 3 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    return {};
}

// --- the markup delegate ---------------------------------------------------------------------

void tMarkupDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data().toString();
    if (!text.contains(u'<')) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    plain.text.clear();
    plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    painter->save();
    // Marked pieces keep their colour where it reads on the cell, else the nearest that does.
    const bool selected = plain.state & QStyle::State_Selected;
    const QColor back = selected                                       ? plain.palette.color(QPalette::Highlight)
                        : plain.backgroundBrush.style() != Qt::NoBrush ? plain.backgroundBrush.color()
                                                                       : plain.palette.color(QPalette::Base);
    const QColor ink = plain.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    int x = option.rect.left() + 4;
    for (const tCellPiece &piece : ParseCellMarkup(text)) {
        QFont f = option.font;
        f.setBold(piece.Bold);
        painter->setFont(f);
        painter->setPen(piece.Color ? ReadableOn(back, ToQColor(*piece.Color)) : ink);
        const QFontMetrics fm(f);
        painter->drawText(QRect(x, option.rect.top(), fm.horizontalAdvance(piece.Text) + 1, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, piece.Text);
        x += fm.horizontalAdvance(piece.Text);
    }
    painter->restore();
}

QSize tMarkupDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QFont bold = option.font;
    bold.setBold(true);
    size.setWidth(QFontMetrics(bold).horizontalAdvance(StripTags(index.data().toString())) + 8);
    return size;
}

// --- the window ------------------------------------------------------------------------------

TListWins::TListWins(tFilteredWheel &wheel, const tListWinsInput &input, QWidget *parent)
    : QDialog(parent), fWheel(wheel), fInput(input)
{
    setWindowTitle(tr("Winning Tickets"));
    setProperty("helpContext", kHelpContext);
    fList = std::make_unique<tWinnerList>(wheel, fInput.Winning, fInput.Bonus, fInput.Prizes);
    fModel = std::make_unique<tWinnersModel>(*fList, fInput.Winning, fInput.Bonus);

    auto *top = MakeBanner(this);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    lbSystem = new QLabel(SystemText(), top);
    lbYourNumbers = new QLabel(tr("Your %1 Wheeled Numbers:").arg(wheel.NumberCount()), top);
    lbSavedRef = new QLabel(QStringLiteral("(%1)").arg(wheel.SavedText()), top);
    lbTopNumbers = new QLabel(top);
    lbTopNumbers->setFont(bold);
    lbTopNumbers->setWordWrap(true);
    lbTopNumbers->setTextFormat(Qt::RichText);
    lbNumbersTested = new QLabel(tr("Winning Numbers Tested:"), top);
    lbTested = new QLabel(top);
    lbTested->setFont(bold);
    lbTested->setTextFormat(Qt::RichText);
    const QString html = TopNumbersHtml();
    const qsizetype split = html.indexOf(QStringLiteral("<br>"));
    lbTopNumbers->setText(html.left(split));
    lbTested->setText(html.mid(split + 4));
    auto *topLayout = new QVBoxLayout(top);
    auto *line1 = new QHBoxLayout;
    line1->addWidget(lbSystem);
    line1->addStretch();
    line1->addWidget(lbSavedRef);
    topLayout->addLayout(line1);
    topLayout->addWidget(lbYourNumbers);
    topLayout->addWidget(lbTopNumbers);
    auto *line2 = new QHBoxLayout;
    line2->addWidget(lbNumbersTested);
    line2->addWidget(lbTested, 1);
    topLayout->addLayout(line2);

    grid = new QTableView(this);
    QFont gridFont = grid->font();
    gridFont.setPointSize(10);
    grid->setFont(gridFont);
    grid->setModel(fModel.get());
    grid->setItemDelegateForColumn(3, new tMarkupDelegate(grid));
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(gridFont).height() + 6);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QFontMetrics hm(grid->horizontalHeader()->font());
    grid->setColumnWidth(0, hm.horizontalAdvance(tr("Win #%")) + 24);
    grid->setColumnWidth(1, hm.horizontalAdvance(tr("Ticket Number%")) + 24);
    grid->setColumnWidth(2, hm.horizontalAdvance(tr("Matched%")) + 24);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->viewport()->installEventFilter(this);

    sbRows = new QScrollBar(Qt::Vertical, this);
    connect(sbRows, &QScrollBar::valueChanged, this, [this](int value) { fModel->SetFirst(value); });

    BtnPrint = new QPushButton(tr("Print"), this);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setDefault(true);
    connect(BtnPrint, &QPushButton::clicked, this, &TListWins::Print);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    gridRow->addWidget(grid, 1);
    gridRow->addWidget(sbRows);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnPrint);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addLayout(gridRow, 1);
    layout->addLayout(buttons);
    setMinimumSize(2 * 11 + BtnPrint->sizeHint().width() + btnOK->sizeHint().width(), 240);
    ResizeWithinScreen(this, {640, 560});
    FitRows();
}

TListWins::~TListWins() = default;

QString TListWins::SystemText() const
{
    return WinnersSystemText(fWheel);
}

QString TListWins::TopNumbersHtml() const
{
    auto coloured = [](uint8_t v, bool yellow) {
        return QStringLiteral("<span style=\"color:%1\">%2</span>")
            .arg(yellow ? QStringLiteral("#ffff00") : QStringLiteral("#ffffff"), TwoDigitText(v));
    };
    auto holds = [](const std::vector<uint8_t> &list, uint8_t v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    const std::vector<uint8_t> wheel(fWheel.Numbers().begin() + 1,
                                     fWheel.Numbers().begin() + 1 + std::clamp(fWheel.NumberCount(), 0, 99));
    QStringList numbers;
    for (uint8_t v : wheel)
        numbers << coloured(v, holds(fInput.Winning, v) || holds(fInput.Bonus, v));
    QStringList tested, bonus;
    for (uint8_t v : fInput.Winning)
        tested << coloured(v, holds(wheel, v));
    for (uint8_t v : fInput.Bonus)
        bonus << coloured(v, holds(wheel, v));
    // A zero-width space after each "-" lets the wheel's numbers wrap.
    return numbers.join(QStringLiteral("-&#8203;")) + QStringLiteral("<br>") + tested.join(u'-')
           + QStringLiteral("&nbsp;&nbsp;&nbsp;") + bonus.join(u'-');
}

void TListWins::FitRows()
{
    const int rowHeight = std::max(grid->verticalHeader()->defaultSectionSize(), 1);
    const int rows = std::max(1, (grid->viewport()->height()) / rowHeight);
    fModel->SetVisibleRows(rows);
    const int64_t maximum = std::max<int64_t>(fList->Count() - rows, 0);
    sbRows->setRange(0, int(std::min<int64_t>(maximum, INT32_MAX)));
    sbRows->setPageStep(rows);
    sbRows->setEnabled(maximum > 0);
}

void TListWins::ScrollTo(int64_t r)
{
    sbRows->setValue(int(std::clamp<int64_t>(r - 1, 0, sbRows->maximum())));
    fModel->SetFirst(r - 1);
}

void TListWins::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FitRows();
}

bool TListWins::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int notches = wheel->angleDelta().y() / 120;
        sbRows->setValue(sbRows->value() - notches * 3);
        return true;
    }
    if (watched == grid->viewport() && event->type() == QEvent::Resize)
        FitRows();
    return QDialog::eventFilter(watched, event);
}

void TListWins::Print()
{
    tWinnersReportData data;
    data.Wheel = fWheel.Def();
    data.Title = lbSavedRef->text();
    data.Subtitle = lbSystem->text();
    data.Winning = fInput.Winning;
    data.Bonus = fInput.Bonus;
    if (HistoryMode()) {
        data.GameName = fInput.GameName;
        data.DateText = fInput.DateText;
    }
    const tWinnerList &list = *fList;
    PrintCheckReport(this, settings, printDialog, tr("Win-Check Winning Tickets"), kHelpContext,
                     WinnersReportJobTitle(), [data, &list] { return std::make_unique<tWinnersReport>(data, list); });
}

void ListWins(tFilteredWheel &wheel, const tListWinsInput &input, tConfigdata *settings, QWidget *parent)
{
    TListWins window(wheel, input, parent);
    window.settings = settings;
    window.exec();
}
