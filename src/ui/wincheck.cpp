#include "ui/wincheck.h"
#include "base/datetext.h"

#include "ui/qvhopenform.h"

#include "ui/usermessages.h"
#include "base/davutils_numbers.h"
#include "base/davutils_text.h"
#include "check/matchhistory.h"
#include "history/qvh.h"
#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/listwins.h"
#include "ui/themecolor.h"
#include "ui/wincheckreport.h"
#include "ui/winsettingsform.h"

#include <QDateEdit>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

// --- the entry boxes -------------------------------------------------------------------------

tWinCheckEdit::tWinCheckEdit(tWinCheckEntry &entry, tEntryBox box, QWidget *parent)
    : QLineEdit(parent), fEntry(entry), fBox(box)
{}

void tWinCheckEdit::Refresh()
{
    setText(fEntry.Text(fBox));
    setCursorPosition(fEntry.Caret(fBox));
}

void tWinCheckEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore();
        return;
    default:
        break;
    }
    char16_t key = 0;
    if (event->key() == Qt::Key_Backspace)
        key = tWinCheckEntry::kBackspace;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = tWinCheckEntry::kEnter;
    else if (event->text().size() == 1)
        key = event->text()[0].unicode();
    event->accept();
    if (key == 0)
        return;
    fEntry.SetCaret(fBox, cursorPosition());
    const tEntryAction action = fEntry.Key(fBox, key);
    Refresh();
    emit EntryAction(action);
}

// --- the window ------------------------------------------------------------------------------

namespace {

QString Html(const QString &text)
{
    return text.toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;"));
}

QString Coloured(const QString &text, bool yellow)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(yellow ? QStringLiteral("#ffff00") : QStringLiteral("#ffffff"), Html(text));
}

bool Holds(const std::vector<uint8_t> &list, uint8_t v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

} // namespace

TWinCheck::TWinCheck(tFilteredWheel &wheel, const tWinCheckContext &context, QWidget *parent)
    : QDialog(parent), fWheel(wheel), fContext(context), fEntry(std::max(wheel.RangeTop(), wheel.TopNumber()))
{
    setProperty("helpContext", kHelpContext);
    fEngine = std::make_unique<tMatchEngine>(fWheel);

    auto *top = MakeBanner(this);
    top->setObjectName(QStringLiteral("PnTop"));

    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(11);
    lbYourNumbers = new QLabel(top);
    lbSavedRef = new QLabel(top);
    lbWheelNumbers = new QLabel(top);
    lbWheelNumbers->setFont(bold);
    lbWheelNumbers->setWordWrap(true);
    lbWheelNumbers->setTextFormat(Qt::RichText);
    lbWinningNrs = new QLabel(tr("Winning Numbers:"), top);
    edSelectedQvh = new QLineEdit(top);
    edSelectedQvh->setReadOnly(true);
    BtnSelectQvh = new QToolButton(top);
    BtnSelectQvh->setText(QStringLiteral("…"));
    dpDrawDate = new QDateEdit(top);
    dpDrawDate->setCalendarPopup(true);
    dpDrawDate->setDisplayFormat(ShortDateFormat());
    spnDrawDate = new QSpinBox(top);
    spnDrawDate->setObjectName(QStringLiteral("spnDrawDate"));
    spnDrawDate->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spnDrawDate->setToolTip(tr("Drawing number: type one and press Enter, or step with the arrows."));
    // A typed drawing number counts once it is complete (Enter or leaving the box), not at
    // every digit; the box is as wide as the style needs for five digits and its arrows.
    spnDrawDate->setKeyboardTracking(false);
    spnDrawDate->setRange(1, 99999);
    spnDrawDate->setMinimumWidth(spnDrawDate->sizeHint().width());
    spnDrawDate->setRange(0, 99);
    dpDrawDate->setKeyboardTracking(false);
    lbDrawnNumbers = new QLabel(top);
    lbDrawnNumbers->setFont(bold);
    lbDrawnNumbers->setTextFormat(Qt::RichText);
    edCheckNrs = new tWinCheckEdit(fEntry, tEntryBox::Winning, top);
    edBonusNrs = new tWinCheckEdit(fEntry, tEntryBox::Bonus, top);
    edCheckNrs->setMinimumWidth(edCheckNrs->fontMetrics().horizontalAdvance(QStringLiteral("99-")) * 12);
    edBonusNrs->setFixedWidth(edBonusNrs->fontMetrics().horizontalAdvance(QStringLiteral("99-99-99-99")) + 16);
    lbBonusNrs = new QLabel(tr("Bonus:"), top);
    lbNumCount = new QLabel(QStringLiteral("0/0"), top);
    btnNumPad = new QPushButton(tr("Pad"), top);
    BtnCheckNow = new QPushButton(tr("Check Now"), top);

    auto *numbersRow = new QHBoxLayout;
    numbersRow->addWidget(lbYourNumbers);
    numbersRow->addWidget(lbSavedRef);
    numbersRow->addStretch();
    auto *historyRow = new QHBoxLayout;
    historyRow->setSpacing(2);
    historyRow->addWidget(lbWinningNrs);
    historyRow->addWidget(edSelectedQvh, 1);
    historyRow->addWidget(BtnSelectQvh);
    historyRow->addSpacing(8);
    historyRow->addWidget(dpDrawDate);
    historyRow->addWidget(spnDrawDate);
    historyRow->addSpacing(8);
    historyRow->addWidget(lbDrawnNumbers, 2);
    historyRow->addWidget(edCheckNrs, 2);
    historyRow->addWidget(lbBonusNrs);
    historyRow->addWidget(edBonusNrs);
    historyRow->addWidget(lbNumCount);
    historyRow->addWidget(btnNumPad);
    historyRow->addWidget(BtnCheckNow);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->addLayout(numbersRow);
    topLayout->addWidget(lbWheelNumbers);
    topLayout->addLayout(historyRow);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(true);
    Memo1->setFont(fixed);

    btnPrint = new QPushButton(tr("Print"), this);
    BtnListWins = new QPushButton(tr("Winners"), this);
    btnPrizeSettings = new QPushButton(tr("Prize Settings"), this);
    btnEnterNumbers = new QPushButton(this);
    BtnClose = new QPushButton(tr("OK"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnPrint, BtnListWins, btnPrizeSettings, btnEnterNumbers})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnClose);
    for (QPushButton *b :
         {btnPrint, BtnListWins, btnPrizeSettings, btnEnterNumbers, BtnClose, btnNumPad, BtnCheckNow}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    ResizeWithinScreen(this, {760, 520});

    connect(spnDrawDate, &QSpinBox::valueChanged, this, [this](int value) {
        if (fSyncing)
            return;
        // The arrows step by one; a typed number goes straight to its drawing.
        if (std::abs(value - fSelected) == 1)
            StepDrawing(value - fSelected);
        else
            SelectDrawing(value);
    });
    connect(dpDrawDate, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (!fSyncing)
            PickDate(date);
    });
    connect(edCheckNrs, &tWinCheckEdit::EntryAction, this,
            [this](tEntryAction a) { EntryAction(tEntryBox::Winning, a); });
    connect(edBonusNrs, &tWinCheckEdit::EntryAction, this,
            [this](tEntryAction a) { EntryAction(tEntryBox::Bonus, a); });
    connect(btnNumPad, &QPushButton::clicked, this, &TWinCheck::NumberPad);
    connect(BtnCheckNow, &QPushButton::clicked, this, &TWinCheck::CheckNow);
    connect(btnPrint, &QPushButton::clicked, this, &TWinCheck::Print);
    connect(BtnListWins, &QPushButton::clicked, this, &TWinCheck::ListWinners);
    connect(btnPrizeSettings, &QPushButton::clicked, this, &TWinCheck::EditPrizeSettings);
    connect(btnEnterNumbers, &QPushButton::clicked, this, &TWinCheck::ToggleMode);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnSelectQvh, &QToolButton::clicked, this, &TWinCheck::ChangeHistory);

    // Names for screen readers where the control shows no words of its own, or only a label beside.
    edSelectedQvh->setAccessibleName(tr("History file"));
    BtnSelectQvh->setAccessibleName(tr("Choose history file"));
    BtnSelectQvh->setToolTip(tr("Choose the history file"));
    dpDrawDate->setAccessibleName(tr("Drawing date"));
    spnDrawDate->setAccessibleName(tr("Drawing number"));
    edCheckNrs->setAccessibleName(tr("Winning numbers"));
    edBonusNrs->setAccessibleName(tr("Bonus numbers"));
    Memo1->setAccessibleName(tr("Win check results"));
    // Tab follows the rows as they read: the drawing, its numbers, the results, the buttons.
    const QList<QWidget *> order{edSelectedQvh, BtnSelectQvh,     dpDrawDate,      spnDrawDate, edCheckNrs,
                                 edBonusNrs,    btnNumPad,        BtnCheckNow,     Memo1,       btnPrint,
                                 BtnListWins,   btnPrizeSettings, btnEnterNumbers, BtnClose};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

TWinCheck::~TWinCheck() = default;

bool TWinCheck::HistoryUsable() const
{
    const tQvh *h = fContext.History();
    return h != nullptr && h->IsOpen() && h->DrawingCount() > 0
           && h->HighNumber() >= fWheel.Numbers()[size_t(std::clamp(fWheel.NumberCount(), 0, 99))];
}

void TWinCheck::Prepare()
{
    setWindowTitle(tr("Win Checking Pick-%1 %2 Wheel with %3 Numbers in %4 Combinations")
                       .arg(fWheel.Pick())
                       .arg(fWheel.IsFiltered() ? tr("Filtered") : tr("Full"))
                       .arg(fWheel.NumberCount())
                       .arg(fWheel.CombinationCount()));
    lbYourNumbers->setText(tr("Your %1 numbers:").arg(fWheel.NumberCount()));
    lbSavedRef->setText(QStringLiteral("[%1]").arg(fWheel.SavedText()));

    const bool history = HistoryUsable();
    fReady = false;
    if (history) {
        const tQvh &h = *fContext.History();
        fSelected = h.DrawingCount();
        fSyncing = true;
        dpDrawDate->setDateRange(DayToDate(h.DrawDate(std::max(h.RangeStart(), 1))),
                                 DayToDate(h.DrawDate(std::max(h.RangeEnd(), 1)) + 1));
        spnDrawDate->setRange(1, h.DrawingCount());
        fSyncing = false;
        edSelectedQvh->setText(h.GameName());
    } else {
        edSelectedQvh->setText(tr("No Lotto Selected"));
    }
    BtnSelectQvh->setToolTip(edSelectedQvh->toolTip());
    ApplyMode(history);
    fPrizes = LoadPrizes(fContext.prizes, history);
    fReady = true;
    Check();
}

void TWinCheck::ApplyMode(bool historyMode)
{
    fHistoryMode = historyMode;
    for (QWidget *w :
         std::initializer_list<QWidget *>{edSelectedQvh, BtnSelectQvh, dpDrawDate, spnDrawDate, lbDrawnNumbers})
        w->setVisible(historyMode);
    for (QWidget *w :
         std::initializer_list<QWidget *>{edCheckNrs, edBonusNrs, lbBonusNrs, BtnCheckNow, btnNumPad, lbNumCount})
        w->setVisible(!historyMode);
    fResultsShown = false;
    fEntry.Clear();
    fDrawn = {};
    fTally = {};
    btnEnterNumbers->setToolTip(historyMode ? tr("Enter your own numbers to check for winners.")
                                            : tr("Use selected history file to check for winners."));
    setProperty("helpContext", historyMode ? kHelpContext : kTypedHelpContext);
    if (historyMode) {
        btnEnterNumbers->setText(tr("Check Your Numbers"));
        btnEnterNumbers->setVisible(true);
        ShowSelected();
    } else {
        Memo1->clear();
        lbNumCount->setText(QStringLiteral("0/0"));
        RefreshEntry();
        btnEnterNumbers->setText(tr("Check History"));
        btnEnterNumbers->setVisible(fContext.offerHistory && HistoryUsable());
        edCheckNrs->setFocus();
    }
    RefreshTop();
}

void TWinCheck::ToggleMode()
{
    ApplyMode(!fHistoryMode);
}

void TWinCheck::ShowSelected()
{
    tQvh *h = fContext.History();
    if (!fHistoryMode || h == nullptr || h->DrawingCount() == 0)
        return;
    if (fSelected < h->RangeStart())
        fSelected = h->RangeEnd();
    fSelected = std::clamp(fSelected, 1, h->DrawingCount());
    fSyncing = true;
    dpDrawDate->setDate(DayToDate(h->DrawDate(fSelected)));
    spnDrawDate->setValue(fSelected);
    fSyncing = false;
    // A power game with bonus numbers: wheels hold main numbers only.
    if (h->IsPowerGame() && h->BonusCount() > 0)
        h->SetBonusIncluded(0);
    Check();
}

void TWinCheck::SelectDrawing(int index)
{
    fSelected = index;
    ShowSelected();
}

void TWinCheck::StepDrawing(int delta)
{
    const tQvh *h = fContext.History();
    if (!fHistoryMode || h == nullptr)
        return;
    if (delta < 0 && fSelected > 1)
        SelectDrawing(fSelected - 1);
    else if (delta > 0 && fSelected < h->DrawingCount())
        SelectDrawing(fSelected + 1);
    else {
        fSyncing = true;
        spnDrawDate->setValue(fSelected);
        fSyncing = false;
    }
}

void TWinCheck::PickDate(const QDate &date)
{
    tQvh *h = fContext.History();
    if (!fHistoryMode || h == nullptr || !date.isValid())
        return;
    const tDateCode code = tQvh::DateToCode(DateToDay(date));
    if (code < h->DrawDateCode(h->RangeStart()) || code > h->DrawDateCode(h->RangeEnd()))
        return;
    SelectDrawing(h->FindDrawing(code));
    spnDrawDate->setFocus();
}

void TWinCheck::RefreshEntry()
{
    edCheckNrs->Refresh();
    edBonusNrs->Refresh();
    lbNumCount->setText(fEntry.CountText());
}

void TWinCheck::EntryAction(tEntryBox box, tEntryAction action)
{
    if (box == tEntryBox::Winning)
        edBonusNrs->Refresh(); // a winning number may have left the bonus box
    lbNumCount->setText(fEntry.CountText());
    if (action == tEntryAction::FocusBonus) {
        RefreshEntry();
        edBonusNrs->setFocus();
    } else if (action == tEntryAction::CheckNow) {
        RefreshEntry();
        Memo1->setFocus();
        CheckNow();
    }
}

QString TWinCheck::WheelNumbersHtml() const
{
    QStringList parts;
    const int n = std::clamp(fWheel.NumberCount(), 0, 99);
    for (int i = 1; i <= n; ++i) {
        const uint8_t v = fWheel.Numbers()[size_t(i)];
        const bool hit = fHistoryMode && (Holds(fDrawn.Main, v) || Holds(fDrawn.Bonus, v));
        parts << Coloured(TwoDigitText(v), hit);
    }
    // A zero-width space after each "-" lets the line wrap before the panel's edge.
    return parts.join(QStringLiteral("<span style=\"color:#ffffff\">-</span>&#8203;"));
}

QString TWinCheck::DrawnNumbersHtml() const
{
    if (!fHistoryMode)
        return QString();
    const std::vector<uint8_t> wheel(fWheel.Numbers().begin() + 1,
                                     fWheel.Numbers().begin() + 1 + std::clamp(fWheel.NumberCount(), 0, 99));
    auto run = [&](const std::vector<uint8_t> &list) {
        QStringList parts;
        for (uint8_t v : list)
            parts << ((v == 0 && !fDrawn.ZeroBased) ? Html(QStringLiteral("    "))
                                                    : Coloured(TwoDigitText(v), Holds(wheel, v)));
        return parts.join(QStringLiteral("-"));
    };
    QString html = run(fDrawn.Main) + Html(QStringLiteral("  "));
    if (!fDrawn.Bonus.empty())
        html += run(fDrawn.Bonus) + Html(QStringLiteral("  "));
    return html;
}

void TWinCheck::RefreshTop()
{
    lbWheelNumbers->setText(WheelNumbersHtml());
    lbDrawnNumbers->setText(DrawnNumbersHtml());
}

bool TWinCheck::Ready()
{
    if (fHistoryMode)
        return true;
    const int count = fEntry.WinningCount();
    if (count == 0) {
        InfoBox(tr("You have not entered any numbers to check."));
        return false;
    }
    if (count < fWheel.Pick()) {
        const QString question = tr("You have only entered %1 number%2 to check but your wheel has %3 "
                                    "numbers in each combination. Win Check anyway?")
                                     .arg(count)
                                     .arg(PluralSuffix(count))
                                     .arg(fWheel.Pick());
        return TaskMessage(tr("Verify Checking"), question, QString(), QString(), TaskButton::Yes | TaskButton::No,
                           TaskResult::Yes, TaskIcon::Question)
               == TaskResult::Yes;
    }
    return true;
}

void TWinCheck::CheckNow()
{
    fEntry.SetCaret(tEntryBox::Winning, int32_t(fEntry.Text(tEntryBox::Winning).size()));
    fEntry.Key(tEntryBox::Winning, tWinCheckEntry::kEnter);
    RefreshEntry();
    if (Ready())
        Check();
}

void TWinCheck::Check()
{
    Memo1->clear();
    if (!fReady)
        return;
    fDrawn = {};
    if (fHistoryMode) {
        const tQvh *h = fContext.History();
        const tMatchDrawings drawing = h ? tMatchDrawings::FromDrawing(*h, fSelected) : tMatchDrawings();
        if (!drawing.Empty()) {
            fDrawn.Main.assign(drawing[0].Main.begin(), drawing[0].Main.end());
            fDrawn.Bonus.assign(drawing[0].Bonus.begin(), drawing[0].Bonus.end());
            fDrawn.ZeroBased = drawing[0].ZeroBased;
        }
    } else {
        const QByteArray main = NumberListToBytes(fEntry.Text(tEntryBox::Winning));
        const QByteArray bonus = NumberListToBytes(fEntry.Text(tEntryBox::Bonus));
        fDrawn.Main.assign(main.begin(), main.end());
        fDrawn.Bonus.assign(bonus.begin(), bonus.end());
        for (int i = 1; i <= fWheel.NumberCount(); ++i)
            fDrawn.ZeroBased = fDrawn.ZeroBased || fWheel.Numbers()[size_t(i)] == 0;
    }
    fTally = WinCheckTally(*fEngine, fDrawn, fPrizes);
    Memo1->setPlainText(ResultLines().join(u'\n'));
    fResultsShown = true;
    RefreshTop();
}

QStringList TWinCheck::ResultLines() const
{
    return WinCheckResultLines(fWheel.Def(), fDrawn, fTally, fPrizes);
}

void TWinCheck::ListWinners()
{
    if (!Ready())
        return;
    std::vector<uint8_t> winning, bonus;
    uint16_t dateCode = 0;
    if (fHistoryMode) {
        for (uint8_t v : fDrawn.Main)
            if ((v != 0 || fDrawn.ZeroBased) && !Holds(winning, v))
                winning.push_back(v);
        for (uint8_t v : fDrawn.Bonus)
            if ((v != 0 || fDrawn.ZeroBased) && !Holds(bonus, v))
                bonus.push_back(v);
        std::sort(winning.begin(), winning.end());
        std::sort(bonus.begin(), bonus.end());
        dateCode = fContext.History() ? fContext.History()->DrawDateCode(fSelected) : 0;
    } else {
        winning = fEntry.Set(tEntryBox::Winning).Sorted();
        bonus = fEntry.Set(tEntryBox::Bonus).Sorted();
    }
    if (fContext.listWins) {
        fContext.listWins(fWheel, winning, bonus, dateCode, fPrizes, this);
        return;
    }
    tListWinsInput input;
    input.Winning = winning;
    input.Bonus = bonus;
    input.DateCode = dateCode;
    input.Prizes = fPrizes;
    if (fHistoryMode && fContext.History()) {
        input.GameName = fContext.History()->GameName();
        input.DateText = ShortDateText(dpDrawDate->date());
    }
    ListWins(fWheel, input, fContext.settings, this);
}

void TWinCheck::EditPrizeSettings()
{
    tPrizeSettings copy = fPrizes;
    const bool ok = fContext.editPrizes ? fContext.editPrizes(fHistoryMode, copy, this)
                                        : EditPrizes(fContext.prizes, fHistoryMode, copy, this);
    if (!ok)
        return;
    fPrizes = copy;
    if (fResultsShown)
        Check();
}

void TWinCheck::NumberPad()
{
    std::vector<uint8_t> winning = fEntry.Set(tEntryBox::Winning).Sorted();
    std::vector<uint8_t> bonus = fEntry.Set(tEntryBox::Bonus).Sorted();
    const bool ok = fContext.numberPad ? fContext.numberPad(winning, bonus, this)
                                       : ::NumberPad(fContext.lowRange, fEntry.TopOfRange(), winning, bonus, this);
    if (!ok)
        return;
    fEntry.SetSets(winning, bonus);
    RefreshEntry();
}

void TWinCheck::ChangeHistory()
{
    if (!fContext.chooseHistory)
        return;
    fContext.chooseHistory(this);
    const tQvh *h = fContext.History();
    edSelectedQvh->setText(h && h->IsOpen() ? h->GameName() : tr("No Lotto Selected"));
    if (HistoryUsable()) {
        fSelected = h->DrawingCount();
        fSyncing = true;
        spnDrawDate->setRange(1, h->DrawingCount());
        dpDrawDate->setDateRange(DayToDate(h->DrawDate(std::max(h->RangeStart(), 1))),
                                 DayToDate(h->DrawDate(std::max(h->RangeEnd(), 1)) + 1));
        fSyncing = false;
        ShowSelected();
    }
}

void TWinCheck::Print()
{
    tWinCheckReportData data;
    data.Wheel = fWheel.Def();
    data.Title = lbSavedRef->text();
    data.Subtitle = windowTitle().mid(12);
    data.Main = fDrawn.Main;
    data.Bonus = fDrawn.Bonus;
    if (fHistoryMode && fContext.History()) {
        data.GameName = fContext.History()->GameName();
        data.DateText = ShortDateText(dpDrawDate->date());
    }
    data.Lines = ResultLines();
    PrintCheckReport(this, fContext.settings, fContext.printDialog, tr("Win-Check Results"), kHelpContext,
                     WinCheckReportJobTitle(), [data] {
                         return std::make_unique<tSequentialReport>(
                             [data](tPrintSupport &job) { PaintWinCheckReport(job, data); });
                     });
}

// --- the number pad --------------------------------------------------------------------------

class tNumPadArea : public QWidget
{
public:
    explicit tNumPadArea(tWCNumPad &pad) : QWidget(&pad), fPad(pad)
    {
        setMouseTracking(true);
        const int columns = fPad.fTop / 10 + 1;
        setFixedSize(29 * columns + 8, 24 * 10 + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont f = font();
        f.setPointSize(9);
        p.setFont(f);
        const int columns = fPad.fTop / 10 + 1;
        for (int v = 0; v < columns * 10; ++v) {
            const QRect cell = tWCNumPad::CellRect(v);
            if (v < fPad.fLow || v > fPad.fTop) {
                p.fillRect(cell, QColor(0, 128, 128));
                continue;
            }
            const bool hot = v == fPad.fHot;
            p.fillRect(cell, fPad.FillColor(v, hot));
            p.setPen(fPad.TextColor(v, hot));
            p.drawText(cell.adjusted(5, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, TwoDigitText(v));
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const int v = fPad.NumberAt(e->position().toPoint());
        if (v != fPad.fHot) {
            fPad.fHot = v;
            update();
        }
    }
    void leaveEvent(QEvent *) override
    {
        fPad.fHot = -1;
        update();
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const int v = fPad.NumberAt(e->position().toPoint());
        if (v < 0)
            return;
        const bool bonus = e->button() == Qt::RightButton || (e->modifiers() & Qt::ShiftModifier);
        fPad.ClickNumber(v, bonus);
    }

private:
    tWCNumPad &fPad;
};

tWCNumPad::tWCNumPad(int32_t low, int32_t top, const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus,
                     QWidget *parent)
    : QDialog(parent), fLow(std::max(low, 0)), fTop(std::clamp(top, 0, 99))
{
    setWindowTitle(tr("Pick Numbers to Check"));
    setProperty("helpContext", kHelpContext);
    for (uint8_t v : winning)
        if (fWinning.Count() < tWinCheckEntry::kWinningLimit)
            fWinning.Add(v);
    for (uint8_t v : bonus)
        if (!fWinning.Has(v) && fBonus.Count() < tWinCheckEntry::kBonusLimit)
            fBonus.Add(v);

    pad = new tNumPadArea(*this);
    lbInstruction = new QLabel(tr("Click to select/unselect your numbers"), this);
    lb1 = new QLabel(this);
    lb2 = new QLabel(this);
    lbBonus = new QLabel(this);
    lbCount = new QLabel(this);
    btnClear = new QPushButton(tr("Clear"), this);
    btnOK = new QPushButton(tr("OK"), this);
    btnCancel = new QPushButton(tr("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbInstruction);
    layout->addWidget(pad, 0, Qt::AlignHCenter);
    layout->addWidget(lb1);
    layout->addWidget(lb2);
    layout->addWidget(lbBonus);
    layout->addWidget(lbCount);
    layout->addLayout(buttons);
    connect(btnClear, &QPushButton::clicked, this, &tWCNumPad::ClearAll);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Refresh();
}

QRect tWCNumPad::CellRect(int32_t v)
{
    const int x = 29 * (v / 10) + 4, y = 24 * (v % 10) + 5;
    return QRect(QPoint(x, y), QPoint(29 * (v / 10) + 29 - 1, 24 * (v % 10) + 24 - 1));
}

int32_t tWCNumPad::NumberAt(const QPoint &p) const
{
    for (int v = fLow; v <= fTop; ++v)
        if (CellRect(v).contains(p))
            return v;
    return -1;
}

QColor tWCNumPad::FillColor(int32_t v, bool hot) const
{
    if (fBonus.Has(v))
        return hot ? QColor(0, 255, 0) : QColor(0xCC, 0, 0); // a red deep enough for white text
    if (fWinning.Has(v))
        return hot ? QColor(255, 165, 0) : QColor(255, 255, 63);
    // A number not drawn is a grid cell: dark under a dark palette.
    if (!hot && IsDarkPalette(QGuiApplication::palette()))
        return ThemeColor(tThemeRole::GridBand);
    return hot ? QColor(192, 192, 192) : QColor(255, 248, 220);
}

QColor tWCNumPad::TextColor(int32_t v, bool hot) const
{
    const bool plain = !hot && !fBonus.Has(v) && !fWinning.Has(v);
    const QColor design = fBonus.Has(v) && !hot ? QColor(Qt::white)
                          : plain               ? ThemeColor(tThemeRole::GridText)
                                                : QColor(Qt::black);
    return ReadableOn(FillColor(v, hot), design);
}

void tWCNumPad::ClickNumber(int32_t v, bool bonusClick)
{
    if (v < fLow || v > fTop)
        return;
    const bool winning = fWinning.Has(v), bonus = fBonus.Has(v);
    if (!bonusClick) {
        if (winning)
            fWinning.Remove(v);
        else if (bonus)
            fBonus.Remove(v);
        else if (fWinning.Count() < tWinCheckEntry::kWinningLimit)
            fWinning.Add(v);
    } else {
        if (winning) {
            if (fBonus.Count() < tWinCheckEntry::kBonusLimit) {
                fWinning.Remove(v);
                fBonus.Add(v);
            }
        } else if (bonus) {
            if (fWinning.Count() < tWinCheckEntry::kWinningLimit) {
                fBonus.Remove(v);
                fWinning.Add(v);
            }
        } else if (fBonus.Count() < tWinCheckEntry::kBonusLimit) {
            fBonus.Add(v);
        }
    }
    Refresh();
}

void tWCNumPad::ClearAll()
{
    fWinning.Clear();
    fBonus.Clear();
    Refresh();
}

void tWCNumPad::Refresh()
{
    // lb2 takes over once lb1 holds 30 or more characters.
    QString first, second;
    for (uint8_t v : fWinning.Sorted()) {
        QString &line = first.size() >= 30 ? second : first;
        if (!line.isEmpty())
            line += u'-';
        line += TwoDigitText(v);
    }
    lb1->setText(first);
    lb2->setText(second);
    lbBonus->setText(tWinCheckEntry::ListText(fBonus.Sorted()));
    lbCount->setText(tr("%1/%2 Selected").arg(fWinning.Count()).arg(fBonus.Count()));
    pad->update();
}

bool NumberPad(int32_t low, int32_t top, std::vector<uint8_t> &winning, std::vector<uint8_t> &bonus, QWidget *parent)
{
    tWCNumPad pad(low, top, winning, bonus, parent);
    if (pad.exec() != QDialog::Accepted)
        return false;
    winning = pad.Winning().Sorted();
    bonus = pad.Bonus().Sorted();
    return true;
}

// --- entry points ----------------------------------------------------------------------------

void WinCheck(tFilteredWheel &wheel, const tWinCheckContext &context, QWidget *parent)
{
    TWinCheck window(wheel, context, parent);
    window.Prepare();
    window.exec();
}

tWinCheckContext WinCheckContextOf(tConfigdata &settings)
{
    tWinCheckContext context;
    context.settings = &settings;
    context.prizes = PrizeContextOf(settings);
    context.lowRange = settings.LowRange();
    // A history handed over on the command line is not the program's own start-up choice.
    context.offerHistory = settings.HandedOverHistory().isEmpty();
    context.chooseHistory = [&settings](QWidget *parent) { OpenHistoryChooser(settings, parent); };
    return context;
}

void WinCheck(tFilteredWheel &wheel, tConfigdata &settings, QWidget *parent)
{
    tWinCheckContext context = WinCheckContextOf(settings);
    // The defaults follow the wheel being checked, which need not be of the stored pick size.
    context.prizes.PickSize = wheel.Pick();
    WinCheck(wheel, context, parent);
}
