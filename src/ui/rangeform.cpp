#include "ui/rangeform.h"

#include "base/davutils_numbers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

TRangeForm::TRangeForm(tQvh &history, int start, bool hideBonus, int end, QWidget *parent)
    : QDialog(parent), fRules(std::make_unique<tRangeRules>(history, start, hideBonus, end))
{
    setObjectName(QStringLiteral("TRangeForm"));
    setWindowTitle(fRules->Caption());
    setProperty("helpContext", kHelpContext);
    // A window of its own, shown in the task bar.
    setWindowFlag(Qt::Window, true);
    setModal(true);

    auto *layout = new QVBoxLayout(this);

    lvLayout = new QTreeWidget;
    lvLayout->setObjectName(QStringLiteral("lvLayout"));
    lvLayout->setHeaderLabels({tr("Draw Range"), tr("Date Range"), tr("Numbers Used")});
    lvLayout->setRootIsDecorated(false);
    lvLayout->setToolTip(tr("Click on a range to select it."));
    lvLayout->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (const tRangeEraRow &row : fRules->Eras())
        new QTreeWidgetItem(lvLayout, {row.DrawRange, row.DateRange, row.NumbersUsed});
    lvLayout->setMinimumHeight(lvLayout->sizeHintForRow(0) * 4 + lvLayout->header()->sizeHint().height() + 8);
    connect(lvLayout, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const int row = lvLayout->indexOfTopLevelItem(item);
        Apply([this, row] { fRules->SelectEra(row); });
    });
    layout->addWidget(lvLayout, 1);

    lbDescription = new QLabel(tRangeRules::Description());
    lbDescription->setObjectName(QStringLiteral("lbDescription"));
    lbDescription->setWordWrap(true);
    lbDescription->setMinimumHeight(lbDescription->fontMetrics().lineSpacing() * 6);
    lbDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lbDescription);

    cbHideBonus = new QCheckBox(fRules->HideBonusCaption());
    cbHideBonus->setObjectName(QStringLiteral("cbHideBonus"));
    cbHideBonus->setVisible(fRules->HideBonusVisible());
    cbHideBonus->setChecked(hideBonus);
    layout->addWidget(cbHideBonus);

    auto *fixedRow = new QHBoxLayout;
    cbFixedRange = new QCheckBox(tr("Use FIXED range of "));
    cbFixedRange->setObjectName(QStringLiteral("cbFixedRange"));
    edFixedRange = new QSpinBox;
    edFixedRange->setObjectName(QStringLiteral("edFixedRange"));
    edFixedRange->setSingleStep(tRangeRules::kFixedStep);
    edFixedRange->setRange(fRules->FixedMinimum(), std::max(fRules->FixedMinimum(), fRules->FixedMaximum()));
    edFixedRange->installEventFilter(this);
    fixedRow->addWidget(cbFixedRange);
    fixedRow->addWidget(edFixedRange);
    fixedRow->addWidget(new QLabel(tr("drawings")));
    fixedRow->addStretch();
    layout->addLayout(fixedRow);
    connect(cbFixedRange, &QCheckBox::clicked, this, [this](bool on) { Apply([this, on] { fRules->SetFixed(on); }); });
    connect(edFixedRange, &QSpinBox::valueChanged, this,
            [this](int n) { Apply([this, n] { fRules->SetFixedCount(n); }); });

    auto *grid = new QGridLayout;
    const int count = fRules->DrawingCount();
    edStart = new QSpinBox;
    edStart->setObjectName(QStringLiteral("edStart"));
    edStart->setRange(1, std::max(1, count));
    // The end may be typed past the last drawing: the rules put it back.
    edStop = new QSpinBox;
    edStop->setObjectName(QStringLiteral("edStop"));
    edStop->setRange(1, 99999);
    dtStart = new QDateEdit;
    dtStart->setObjectName(QStringLiteral("dtStart"));
    dtStop = new QDateEdit;
    dtStop->setObjectName(QStringLiteral("dtStop"));
    for (QDateEdit *d : {dtStart, dtStop}) {
        d->setCalendarPopup(true);
        d->setDateRange(DayToDate(fRules->FirstDay()), DayToDate(fRules->LastDay()));
    }
    grid->addWidget(new QLabel(tr("Starting Draw:")), 0, 0);
    grid->addWidget(edStart, 0, 1);
    grid->addWidget(dtStart, 0, 2);
    grid->addWidget(new QLabel(tr("Ending Draw:")), 1, 0);
    grid->addWidget(edStop, 1, 1);
    grid->addWidget(dtStop, 1, 2);
    layout->addLayout(grid);
    connect(edStart, &QSpinBox::valueChanged, this, [this](int v) { Apply([this, v] { fRules->EditStart(v); }); });
    connect(edStop, &QSpinBox::valueChanged, this, [this](int v) { Apply([this, v] { fRules->EditStop(v); }); });
    connect(edStop, &QSpinBox::editingFinished, this, [this] { Apply([this] { fRules->LeaveStop(); }); });
    connect(dtStart, &QDateEdit::dateChanged, this,
            [this](QDate d) { Apply([this, d] { fRules->PickStartDate(DateToDay(d)); }); });
    connect(dtStop, &QDateEdit::dateChanged, this,
            [this](QDate d) { Apply([this, d] { fRules->PickStopDate(DateToDay(d)); }); });

    auto *buttons = new QHBoxLayout;
    BtnOK = new QPushButton(tr("OK"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnClose = new QPushButton(tr("Cancel"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnClose);
    layout->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // The end edit may still hold a value it has not checked.
        Apply([this] { fRules->LeaveStop(); });
        fRules->SetHideBonus(cbHideBonus->isChecked());
        accept();
    });
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    Show();
    resize(std::max(480, sizeHint().width()), sizeHint().height());
}

TRangeForm::~TRangeForm() = default;

template <typename Edit>
void TRangeForm::Apply(Edit edit)
{
    if (fShowing)
        return;
    edit();
    Show();
}

void TRangeForm::Show()
{
    fShowing = true;
    cbFixedRange->setChecked(fRules->Fixed());
    edFixedRange->setValue(fRules->FixedCount());
    edStart->setValue(fRules->Start());
    edStart->setEnabled(fRules->StartEnabled());
    dtStart->setEnabled(fRules->StartEnabled());
    edStop->setValue(fRules->Stop());
    dtStart->setDate(DayToDate(fRules->StartDay()));
    dtStop->setDate(DayToDate(fRules->StopDay()));
    fShowing = false;
}

bool TRangeForm::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking the count ticks the fixed range.
    if (watched == edFixedRange && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        && !fRules->Fixed())
        Apply([this] { fRules->SetFixed(true); });
    return QDialog::eventFilter(watched, event);
}

bool ChooseRange(tQvh &history, int &start, bool &hideBonus, int &end, QWidget *parent)
{
    if (!history.IsOpen() || history.DrawingCount() == 0)
        return false;
    TRangeForm form(history, start, hideBonus, end, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    start = form.Rules().ResultStart();
    end = form.Rules().ResultEnd();
    hideBonus = form.Rules().HideBonus();
    return true;
}
