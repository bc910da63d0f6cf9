#include "ui/wininfoform.h"

#include "core/combinatorics.h"
#include "ui/configdata.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TWinInfoForm::TWinInfoForm(const tWheelDef &def, tConfigdata *config, QWidget *parent)
    : QDialog(parent), fInfo(def), fConfig(config)
{
    setObjectName(QStringLiteral("TWinInfoForm"));
    setWindowTitle(tr("Guaranteed Matches"));
    setProperty("helpContext", kHelpContext);
    auto *layout = new QVBoxLayout(this);

    lbWheelName = new QLabel;
    lbWheelName->setObjectName(QStringLiteral("lbWheelName"));
    QFont nameFont = lbWheelName->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() + 3);
    lbWheelName->setFont(nameFont);
    lbWheelName->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbWheelName);

    // One spin pair per figure: caption, value, up and down.
    auto *spins = new QGridLayout;
    auto addSpin = [&](int row, const QString &caption, QLabel *&value, QToolButton *&up, QToolButton *&down,
                       void (tWinInfo::*upStep)(), void (tWinInfo::*downStep)(), QLabel **captionOut = nullptr) {
        auto *label = new QLabel(caption);
        value = new QLabel;
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000")));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        up = new QToolButton;
        up->setArrowType(Qt::UpArrow);
        down = new QToolButton;
        down->setArrowType(Qt::DownArrow);
        connect(up, &QToolButton::clicked, this, [this, upStep] {
            (fInfo.*upStep)();
            Recompute();
        });
        connect(down, &QToolButton::clicked, this, [this, downStep] {
            (fInfo.*downStep)();
            Recompute();
        });
        spins->addWidget(label, row, 0);
        spins->addWidget(value, row, 1);
        spins->addWidget(up, row, 2);
        spins->addWidget(down, row, 3);
        if (captionOut)
            *captionOut = label;
    };
    addSpin(0, tr("Pick Size:"), lbPickSize, scrBPickSizeUp, scrBPickSizeDown, &tWinInfo::PickUp, &tWinInfo::PickDown);
    addSpin(1, tr("Numbers:"), lbNumbers, scrbNumbersUp, scrbNumbersDown, &tWinInfo::NumbersUp, &tWinInfo::NumbersDown);
    addSpin(2, tr("Power Nrs:"), lbPowerNrs, scrbPowerNrsUp, scrbPowerNrsDown, &tWinInfo::PowerUp,
            &tWinInfo::PowerDown);
    addSpin(3, tr("Power Nrs Right:"), lbPwrRight, scrbPwrRightUp, scrbPwrRightDown, &tWinInfo::PowerRightUp,
            &tWinInfo::PowerRightDown, &lbPwrRightCaption);
    lbPickSize->setObjectName(QStringLiteral("lbPickSize"));
    lbNumbers->setObjectName(QStringLiteral("lbNumbers"));
    lbPowerNrs->setObjectName(QStringLiteral("lbPowerNrs"));
    lbPwrRight->setObjectName(QStringLiteral("lbPwrRight"));
    auto *spinRow = new QHBoxLayout;
    spinRow->addStretch();
    spinRow->addLayout(spins);
    spinRow->addStretch();
    layout->addLayout(spinRow);

    WinGrid = new QTableWidget;
    WinGrid->setObjectName(QStringLiteral("WinGrid"));
    QFont gridFont(QStringLiteral("Tahoma"));
    gridFont.setPixelSize(16);
    WinGrid->setFont(gridFont);
    WinGrid->horizontalHeader()->setVisible(false);
    WinGrid->verticalHeader()->setVisible(false);
    WinGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WinGrid->setSelectionMode(QAbstractItemView::NoSelection);
    WinGrid->setToolTip(tr("To print this information, right click and choose Print or type ctrl-P."));
    WinGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    GridMenu = new QMenu(this);
    QAction *printAction = GridMenu->addAction(tr("Print"));
    printAction->setShortcut(QKeySequence(tr("Ctrl+P")));
    printAction->setShortcutContext(Qt::WindowShortcut);
    addAction(printAction);
    connect(printAction, &QAction::triggered, this, &TWinInfoForm::Print);
    connect(WinGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { GridMenu->popup(WinGrid->viewport()->mapToGlobal(pos)); });
    layout->addWidget(WinGrid, 1);

    lbTotalComb = new QLabel;
    lbTotalComb->setObjectName(QStringLiteral("lbTotalComb"));
    lbTotalComb->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbTotalComb);

    lbNotShown = new QLabel;
    lbNotShown->setObjectName(QStringLiteral("lbNotShown"));
    lbNotShown->setWordWrap(true);
    lbNotShown->setAlignment(Qt::AlignCenter);
    layout->insertWidget(1, lbNotShown);
    // The nearest wheel the spins can reach stands in for one they cannot: its figures are shown
    // under its own name and the spins show it, and the note says which wheel was asked for.
    const QString asked = tr("Full Wheel ") + WheelCode(def.Pick, def.NumberCount, def.PowerCount);
    if (def.PowerCount > fInfo.Power())
        fNotShownText = tr("%1 has %2 power numbers; this window shows wheels with at most %3 power "
                           "numbers for pick %4. Shown is the nearest wheel it shows, %5.")
                            .arg(asked)
                            .arg(def.PowerCount)
                            .arg(fInfo.Power())
                            .arg(fInfo.Pick())
                            .arg(fInfo.WheelName());
    else if (def.Pick != fInfo.Pick() || def.NumberCount != fInfo.Numbers())
        fNotShownText = tr("%1 (pick %2 of %3 numbers) is beyond what this window shows (pick 3 to 10 "
                           "of up to 99 numbers). Shown is the nearest wheel it shows, %4.")
                            .arg(asked)
                            .arg(def.Pick)
                            .arg(def.NumberCount)
                            .arg(fInfo.WheelName());
    for (QToolButton *spin : {scrBPickSizeUp, scrBPickSizeDown, scrbNumbersUp, scrbNumbersDown, scrbPowerNrsUp,
                              scrbPowerNrsDown, scrbPwrRightUp, scrbPwrRightDown})
        connect(spin, &QToolButton::clicked, this, [this] {
            if (fNotShownText.isEmpty())
                return;
            fNotShownText.clear();
            Recompute();
        });

    auto *buttons = new QHBoxLayout;
    btnPrint = new QPushButton(tr("Print"));
    btnOK = new QPushButton(tr("OK"));
    btnOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, &TWinInfoForm::Print);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    Recompute();
}

void TWinInfoForm::Recompute()
{
    // The name, the spins and the figures are always those of one wheel, the one shown.
    lbNotShown->setText(fNotShownText);
    lbNotShown->setVisible(!fNotShownText.isEmpty());
    lbWheelName->setText(fInfo.WheelName());
    lbPickSize->setText(QString::number(fInfo.Pick()));
    lbNumbers->setText(QString::number(fInfo.Numbers()));
    lbPowerNrs->setText(QString::number(fInfo.Power()));
    lbPwrRight->setText(QString::number(fInfo.PowerRight()));
    lbTotalComb->setText(fInfo.TotalText());
    for (QWidget *w : std::initializer_list<QWidget *>{lbPwrRightCaption, lbPwrRight, scrbPwrRightUp, scrbPwrRightDown})
        w->setVisible(fInfo.PowerRightVisible());

    const std::vector<QStringList> table = fInfo.Table();
    WinGrid->clear();
    WinGrid->setRowCount(int(table.size()));
    WinGrid->setColumnCount(int(table[0].size()));
    const QFontMetrics metrics(WinGrid->font());
    for (int r = 0; r < int(table.size()); ++r) {
        for (int c = 0; c < int(table[size_t(r)].size()); ++c) {
            auto *item = new QTableWidgetItem(table[size_t(r)][c]);
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (r == 0) {
                QFont bold = WinGrid->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(palette().button());
            }
            WinGrid->setItem(r, c, item);
        }
    }
    // Column c as wide as "Match 10" and c − 1 times "II", or its widest text (the heading in
    // bold) when that is wider.
    QFont boldFont = WinGrid->font();
    boldFont.setBold(true);
    const QFontMetrics boldMetrics(boldFont);
    const int padding = 2 * WinGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, WinGrid) + 12;
    int width = 0;
    for (int c = 0; c < WinGrid->columnCount(); ++c) {
        int w = metrics.horizontalAdvance(tr("Match 10") + QStringLiteral("II").repeated(std::max(0, c - 1)));
        for (int r = 0; r < int(table.size()); ++r)
            if (c < int(table[size_t(r)].size()))
                w = std::max(w, (r == 0 ? boldMetrics : metrics).horizontalAdvance(table[size_t(r)][c]));
        w += padding;
        WinGrid->setColumnWidth(c, w);
        width += w;
    }
    int height = 0;
    for (int r = 0; r < WinGrid->rowCount(); ++r) {
        WinGrid->setRowHeight(r, metrics.height() + 8);
        height += metrics.height() + 8;
    }
    WinGrid->setFixedSize(width + 2 * WinGrid->frameWidth(), height + 2 * WinGrid->frameWidth());
    adjustSize();
}

void TWinInfoForm::Print()
{
    const tWinInfo info = fInfo;
    PrintBacktestReport(
        this, fConfig, kHelpContext, tr("Win Information"), [info] { return std::make_unique<tWinInfoReport>(info); },
        fPrintDialog);
}

void ShowWinInformation(const tWheelDef &def, tConfigdata *config, QWidget *parent)
{
    TWinInfoForm form(def, config, parent);
    form.exec();
}
