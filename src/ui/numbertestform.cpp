#include "ui/numbertestform.h"

#include "ui/usermessages.h"
#include "base/davutils_numbers.h"
#include "core/combinatorics.h"
#include "core/filteredwheel.h"
#include "history/qvh.h"
#include "output/backtestreports.h"
#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/qvhopenform.h"
#include "ui/testdriveform.h"
#include "ui/themecolor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QStringList NumberTexts(const tFilteredWheel &wheel, bool boldPower)
{
    QStringList parts;
    for (int i = 1; i <= wheel.NumberCount(); ++i) {
        const QString two = TwoDigitText(wheel.Numbers()[size_t(i)]);
        parts << (boldPower && i <= wheel.PowerCount() ? QStringLiteral("<B>%1</B>").arg(two) : two);
    }
    return parts;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Results panel

tNumberTestPanel::tNumberTestPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnResults"));
}

void tNumberTestPanel::SetTest(const tNumberTest *test)
{
    fTest = test;
    updateGeometry();
    update();
}

int tNumberTestPanel::RowHeight() const
{
    return fontMetrics().height() * 7 / 6 + 4;
}

QSize tNumberTestPanel::sizeHint() const
{
    const int rows = fTest ? fTest->DrawSize() + 2 : 2;
    return {360, rows * RowHeight() + 1};
}

void tNumberTestPanel::paintEvent(QPaintEvent *)
{
    if (!fTest)
        return;
    QPainter p(this);
    const int rowH = RowHeight();
    const int w = width();
    const int c1 = w / 2, c2 = w * 3 / 4;
    QFont head = font();
    head.setPointSize(9);
    QFont body = font();
    body.setPointSize(fTest->SmallType() ? 10 : 11);
    p.fillRect(QRect(0, 0, w, rowH), Qt::black);
    p.setFont(head);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, c1, rowH), Qt::AlignCenter, tr("Numbers Matched"));
    p.drawText(QRect(c1, 0, c2 - c1, rowH), Qt::AlignCenter, tr("Count"));
    p.drawText(QRect(c2, 0, w - c2, rowH), Qt::AlignCenter, QStringLiteral("- % -"));
    p.drawLine(c1, 0, c1, rowH);
    p.drawLine(c2, 0, c2, rowH);
    p.setFont(body);
    const QFontMetrics fm(body);
    // Counts right-aligned so the widest is centred; percentages as if "99%" were centred.
    int widest = 0;
    for (int m = 0; m <= fTest->DrawSize(); ++m)
        widest = std::max(widest, fm.horizontalAdvance(fTest->Row(m).Count));
    const int countRight = c1 + (c2 - c1 + widest) / 2;
    const int percentRight = c2 + (w - c2 + fm.horizontalAdvance(QStringLiteral("99%"))) / 2;
    int y = rowH;
    for (int m = 0; m <= fTest->DrawSize(); ++m) {
        const tNumberTestRow row = fTest->Row(m);
        p.fillRect(QRect(0, y, w, rowH), ThemeColor(tThemeRole::GridBase, palette()));
        p.setPen(ThemeColor(tThemeRole::GridText, palette()));
        p.drawText(QRect(0, y, c1, rowH), Qt::AlignCenter, row.Matched);
        p.drawText(QRect(c1, y, countRight - c1, rowH), Qt::AlignRight | Qt::AlignVCenter, row.Count);
        p.drawText(QRect(c2, y, std::max(0, percentRight - c2), rowH), Qt::AlignRight | Qt::AlignVCenter, row.Percent);
        p.drawLine(0, y + rowH, w, y + rowH);
        p.drawLine(c1, y, c1, y + rowH);
        p.drawLine(c2, y, c2, y + rowH);
        y += rowH;
    }
    p.drawRect(0, 0, w - 1, y);
}

// ---------------------------------------------------------------------------------------------
// The window

TNumberTestForm::TNumberTestForm(const tFilteredWheel &wheel, const tNumberTestContext &context, QWidget *parent)
    : QDialog(parent), fWheel(wheel), fContext(context),
      fHistory(context.history ? context.history : (context.settings ? &context.settings->History() : nullptr)),
      fTest(std::make_unique<tNumberTest>(wheel.Def()))
{
    setObjectName(QStringLiteral("TNumberTestForm"));
    setWindowTitle(tr("Number Test"));
    setProperty("helpContext", kHelpContext);
    auto *outer = new QHBoxLayout(this);
    auto *layout = new QVBoxLayout;
    // The labels keep a left margin of a tenth of the width.
    outer->addStretch(1);
    outer->addLayout(layout, 8);
    outer->addStretch(1);

    lbWheelName = new QLabel(tr("Pick-%1 %2.").arg(wheel.Pick()).arg(FullWheelText(wheel.Def())));
    lbWheelName->setObjectName(QStringLiteral("lbWheelName"));
    QFont bold = lbWheelName->font();
    bold.setBold(true);
    lbWheelName->setFont(bold);
    lbYourNumbers = new QLabel(tr("Your %1 numbers:").arg(wheel.NumberCount()));
    lbYourList = new QLabel;
    lbYourList->setObjectName(QStringLiteral("lbYourList"));
    lbYourList->setFont(bold);
    // As many "00-" as fit on a line, then a break.
    const QStringList numbers = NumberTexts(wheel, false);
    const int perLine =
        std::max(1, (560 - lbYourList->fontMetrics().horizontalAdvance(QStringLiteral("0")))
                        / std::max(1, lbYourList->fontMetrics().horizontalAdvance(QStringLiteral("00-"))));
    QString list;
    for (int i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            list += (i % perLine == 0) ? QStringLiteral("-\n") : QStringLiteral("-");
        list += numbers[i];
    }
    lbYourList->setText(list);
    layout->addWidget(lbWheelName);
    layout->addWidget(lbYourNumbers);
    layout->addWidget(lbYourList);

    auto *historyRow = new QHBoxLayout;
    lbHistory = new QLabel(tr("History:"));
    edSelectedQvh = new QLineEdit;
    edSelectedQvh->setObjectName(QStringLiteral("edSelectedQvh"));
    edSelectedQvh->setReadOnly(true);
    BtnSelectQvh = new QToolButton;
    BtnSelectQvh->setObjectName(QStringLiteral("BtnSelectQvh"));
    BtnSelectQvh->setText(QStringLiteral("..."));
    historyRow->addWidget(lbHistory);
    historyRow->addWidget(edSelectedQvh, 1);
    historyRow->addSpacing(2);
    historyRow->addWidget(BtnSelectQvh);
    connect(BtnSelectQvh, &QToolButton::clicked, this, &TNumberTestForm::ChangeHistory);
    layout->addSpacing(lbYourList->fontMetrics().height() / 2);
    layout->addLayout(historyRow);

    lbDescribe = new QLabel;
    lbDescribe->setObjectName(QStringLiteral("lbDescribe"));
    lbDescribe->setWordWrap(true);
    lbDescribe->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbDescribe);
    pnResults = new tNumberTestPanel;
    layout->addWidget(pnResults);
    chart = new tDistributionChartView;
    layout->addWidget(chart, 1);

    auto *buttons = new QHBoxLayout;
    BtnPrint = new QPushButton(tr("Print"));
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    btnOK = new QPushButton(tr("Close"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addStretch();
    buttons->addWidget(BtnPrint);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(BtnPrint, &QPushButton::clicked, this, &TNumberTestForm::Print);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    ResizeWithinScreen(this, {640, 620});
    RunTest();
}

TNumberTestForm::~TNumberTestForm()
{
    // The panel reads the results, which go before the window's children do.
    pnResults->SetTest(nullptr);
}

void TNumberTestForm::ChangeHistory()
{
    if (fRunning)
        return;
    if (fContext.chooseHistory)
        fContext.chooseHistory(this);
    else if (fContext.settings)
        OpenHistoryChooser(*fContext.settings, this);
    else
        return;
    RunTest();
}

void TNumberTestForm::RunTest()
{
    if (fRunning)
        return;
    const bool open = fHistory && fHistory->IsOpen();
    edSelectedQvh->setText(open ? fHistory->GameName() : tr("No Lotto Selected"));
    lbDescribe->hide();
    pnResults->hide();
    chart->hide();
    fHasResults = false;
    if (!open)
        return;
    fRunning = true;
    // A fraction of a millisecond even over the longest history (bench_testdrive): no worker.
    fTest->Run(*fHistory);
    lbDescribe->setText(fTest->Description(fHistory->GameName()));
    lbDescribe->show();
    pnResults->SetTest(fTest.get());
    pnResults->show();
    QStringList labels;
    std::vector<int64_t> counts;
    for (int m = 0; m <= fTest->DrawSize(); ++m) {
        labels << fTest->Row(m).Matched;
        counts.push_back(fTest->Count(m));
    }
    chart->SetData(labels, counts);
    chart->show();
    fHasResults = true;
    fRunning = false;
}

void TNumberTestForm::Print()
{
    if (!fHistory || !fHistory->IsOpen()) {
        InfoBox(tr("No results are available without selecting a history first."));
        return;
    }
    const QString game = fHistory->GameName();
    PrintBacktestReport(
        this, fContext.settings, kHelpContext, tNumberTestReport::JobTitle(game),
        [this, game] {
            return std::make_unique<tNumberTestReport>(NumberTestReportData(fWheel, *fTest, game, lbDescribe->text()));
        },
        fContext.printDialog);
}

void NumberTest(const tFilteredWheel &wheel, const tNumberTestContext &context, QWidget *parent)
{
    TNumberTestForm form(wheel, context, parent);
    form.exec();
}
