#include "ui/winsettingsform.h"
#include "ui/usermessages.h"

#include "ui/usermessages.h"
#include "history/qvh.h"
#include "ui/configdata.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

tPrizeContext PrizeContextOf(tConfigdata &settings)
{
    tPrizeContext context;
    context.Config = &settings;
    context.PickSize = settings.LastBetsize();
    context.History = &settings.History();
    return context;
}

QString TWinSettingsForm::EmptyMessage()
{
    return tr("If all prize categories are unchecked, no prizes can be shown.\r\n"
              "Please check at least one category.");
}

TWinSettingsForm::TWinSettingsForm(const tPrizeContext &context, bool perHistory, const tPrizeSettings &settings,
                                   QWidget *parent)
    : QDialog(parent), fContext(context), fPerHistory(perHistory), fSettings(settings)
{
    setWindowTitle(tr("Prizes Settings"));
    setProperty("helpContext", kHelpContext);

    lbHeading = new QLabel(tr("Check Matches to be shown in results for:"), this);
    lbHeading->setAlignment(Qt::AlignCenter);
    lbLottoName = new QLabel(this);
    lbLottoName->setAlignment(Qt::AlignCenter);
    QFont bold = lbLottoName->font();
    bold.setBold(true);
    lbLottoName->setFont(bold);

    lbUseBonus = new QLabel(tr("Bonus Nrs to use:"), this);
    spnUseBonus = new QSpinBox(this);
    spnUseBonus->setRange(0, 4);
    lbUseBonus->setBuddy(spnUseBonus);

    grid = new QTableWidget(this);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cbxUseAsDefault = new QCheckBox(tr("Set as default for Pick-%1 Lotteries").arg(fContext.PickSize), this);

    BtnDefaults = new QPushButton(tr("Defaults"), this);
    btnOK = new QPushButton(tr("OK"), this);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnOK->setDefault(true);

    auto *bonusRow = new QHBoxLayout;
    bonusRow->addStretch();
    bonusRow->addWidget(lbUseBonus);
    bonusRow->addWidget(spnUseBonus);
    bonusRow->addStretch();
    auto *gridRow = new QHBoxLayout;
    gridRow->addStretch();
    gridRow->addWidget(grid);
    gridRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnDefaults);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbHeading);
    layout->addWidget(lbLottoName);
    layout->addLayout(bonusRow);
    layout->addLayout(gridRow, 1);
    layout->addWidget(cbxUseAsDefault, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    connect(spnUseBonus, &QSpinBox::valueChanged, this, &TWinSettingsForm::BonusChanged);
    connect(BtnDefaults, &QPushButton::clicked, this, &TWinSettingsForm::Defaults);
    connect(btnOK, &QPushButton::clicked, this, &TWinSettingsForm::Accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    Prepare();
}

void TWinSettingsForm::Prepare()
{
    fPreparing = true;
    const tQvh *history = fContext.History;
    const bool open = history != nullptr && history->IsOpen();
    // Without an open history the grid follows the stored pick size rather than showing only the
    // row for 0 matches.
    fGridPick = std::min(open ? history->PickSize() : fContext.PickSize, 10);
    if (fPerHistory && open) {
        lbLottoName->setText(history->GameName());
        const bool hasBonus = history->BonusCount() > 0;
        lbUseBonus->setVisible(hasBonus);
        spnUseBonus->setVisible(hasBonus);
        spnUseBonus->setRange(0, std::min(history->BonusCount(), tPrizeSettings::kBonusSets - 1));
        spnUseBonus->setValue(history->BonusIncluded());
        fSettings.BonusToUse = uint8_t(spnUseBonus->value());
    } else {
        lbLottoName->setText(tr("Default for Pick-%1 Wheels").arg(fContext.PickSize));
        lbUseBonus->setVisible(true);
        spnUseBonus->setVisible(true);
        spnUseBonus->setRange(0, tPrizeSettings::kBonusSets - 1);
        spnUseBonus->setValue(fSettings.BonusToUse);
    }
    fPreparing = false;
    BuildGrid();
}

void TWinSettingsForm::BuildGrid()
{
    const int32_t p = fGridPick;
    const int32_t bonusToUse = std::min<int32_t>(fSettings.BonusToUse, tPrizeSettings::kBonusSets - 1);
    grid->clear();
    grid->setColumnCount(bonusToUse + 2);
    grid->setRowCount(p + 1);
    QStringList headings{tr("Match"), tr("No Bonus")};
    for (int32_t c = 2; c <= bonusToUse + 1; ++c)
        headings << tr("%1 Bonus").arg(c - 1);
    grid->setHorizontalHeaderLabels(headings);
    for (int32_t row = 0; row <= p; ++row) {
        const int32_t j = p - row;
        auto *label = new QTableWidgetItem(QString::number(j));
        label->setTextAlignment(Qt::AlignCenter);
        label->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, 0, label);
        for (int32_t c = 1; c <= bonusToUse + 1; ++c) {
            if (c >= 2 && p < j + c - 1)
                continue; // more matches than a ticket holds
            auto *item = new QTableWidgetItem(c == 1 ? QString::number(j) : tr("%1 + %2 bonus").arg(j).arg(c - 1));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(PrizeEnabled(fSettings, j, c - 1) ? Qt::Checked : Qt::Unchecked);
            grid->setItem(row, c, item);
        }
    }
    grid->resizeColumnsToContents();
    for (int32_t c = 0; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, grid->columnWidth(c) + 12);
    // Sized to its cells, so the layout centres it.
    int width = 2 * grid->frameWidth();
    for (int32_t c = 0; c < grid->columnCount(); ++c)
        width += grid->columnWidth(c);
    int height = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height();
    for (int32_t r = 0; r < grid->rowCount(); ++r)
        height += grid->rowHeight(r);
    grid->setFixedSize(width, height);
}

QTableWidgetItem *TWinSettingsForm::CategoryItem(int32_t main, int32_t bonus) const
{
    const int32_t row = fGridPick - main;
    if (row < 0 || row >= grid->rowCount() || bonus < 0 || bonus + 1 >= grid->columnCount())
        return nullptr;
    return grid->item(row, bonus + 1);
}

tPrizeSettings TWinSettingsForm::SettingsFromGrid() const
{
    tPrizeSettings settings;
    settings.BonusToUse = uint8_t(spnUseBonus->value());
    for (int32_t row = 0; row < grid->rowCount(); ++row)
        for (int32_t c = 1; c < grid->columnCount(); ++c)
            if (const QTableWidgetItem *item = grid->item(row, c); item && item->checkState() == Qt::Checked)
                SetPrizeEnabled(settings, fGridPick - row, c - 1);
    return settings;
}

void TWinSettingsForm::BonusChanged(int value)
{
    if (fPreparing)
        return;
    // Ticks made so far stay; the new columns show what the record holds.
    const tPrizeSettings ticked = SettingsFromGrid();
    for (int32_t b = 0; b < tPrizeSettings::kBonusSets; ++b)
        if (b < grid->columnCount() - 1)
            fSettings.PrizeSets[size_t(b)] = ticked.PrizeSets[size_t(b)];
    fSettings.BonusToUse = uint8_t(value);
    BuildGrid();
}

void TWinSettingsForm::Defaults()
{
    fSettings = DefaultPrizes(fContext);
    Prepare();
}

// NOLINTNEXTLINE(bugprone-virtual-near-miss): OK checks the grid before it closes the window
void TWinSettingsForm::Accept()
{
    const tPrizeSettings edited = SettingsFromGrid();
    if (edited.IsEmpty()) {
        InfoBox(EmptyMessage());
        return;
    }
    fSettings = edited;
    SavePrizes(fContext, fSettings, fPerHistory, cbxUseAsDefault->isChecked());
    QDialog::done(QDialog::Accepted);
}

void TWinSettingsForm::done(int result)
{
    // Accept() closes only with a category; every other way out checks the record held.
    if (result != QDialog::Accepted && fSettings.IsEmpty()) {
        InfoBox(EmptyMessage());
        return;
    }
    if (result == QDialog::Accepted && SettingsFromGrid().IsEmpty()) {
        InfoBox(EmptyMessage());
        return;
    }
    QDialog::done(result);
}

bool EditPrizes(const tPrizeContext &context, bool perHistory, tPrizeSettings &settings, QWidget *parent)
{
    TWinSettingsForm form(context, perHistory, settings, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    settings = form.Settings();
    return true;
}

bool EditPrizes(tConfigdata &config, bool perHistory, tPrizeSettings &settings, QWidget *parent)
{
    return EditPrizes(PrizeContextOf(config), perHistory, settings, parent);
}
