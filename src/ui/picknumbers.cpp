#include "ui/picknumbers.h"
#include "ui/abbrevform.h"
#include "ui/numbertestform.h"

#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "core/filteredwheel.h"
#include "ui/numrangeform.h"
#include "ui/themecolor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace {

// Colours are kept in the 0x00BBGGRR form they are known by.
QColor Bgr(uint32_t v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

constexpr std::array<uint32_t, 6> kCellColours{0x00DCF8FF, 0x00C0C0C0, 0x00000080, 0x00CBC0FF, 0x003FFFFF, 0x0000A5FF};
constexpr uint32_t kTeal = 0x00808000;
constexpr uint32_t kSlotHighlight = 0x0000A5FF;
constexpr uint32_t kPowerSlot = 0x00000080;
constexpr uint32_t kPowerHighlight = 0x00CBC0FF;

QFont Font(const char *family, int points, bool bold)
{
    QFont font(QString::fromLatin1(family), points, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont TitleFont()
{
    return Font("Tahoma", 14, true);
}
QFont CountFont()
{
    return Font("Tahoma", 10, false);
}
QFont NumbersFont()
{
    return Font("Tahoma", 12, true);
}
QFont LabelFont(bool bold)
{
    return Font("Arial", 8, bold);
}
QFont SlotFont(bool bold)
{
    return Font("Tahoma", 11, bold);
}
QFont CellFont()
{
    return Font("Tahoma", 9, false);
}

constexpr int kMargin = 10;

} // namespace

// ---------------------------------------------------------------------------------------------
// Slot pad

tSlotPad::tSlotPad(TPickNumbers *picker) : QWidget(picker), fPicker(picker)
{
    setObjectName(QStringLiteral("NumPad"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void tSlotPad::Measure()
{
    const tPickerModel &model = fPicker->Model();
    const int n = model.NumberCount();
    fBoxWidth = std::max(logicalDpiX() / 3, 24);
    fPitchX = fBoxWidth + 2;
    fWidth = 20 * fPitchX + 20;

    const std::array<QFont, 3> fonts{TitleFont(), CountFont(), NumbersFont()};
    fHeaderHeight = 3;
    for (size_t i = 0; i < fonts.size(); ++i) {
        fLineHeights[i] = QFontMetrics(fonts[i]).height() + 2;
        fHeaderHeight += fLineHeights[i];
    }
    fHeaderHeight += 4;
    // The header lines must fit the pad, whatever fonts the system substitutes.
    const std::array<QString, 3> lines{model.HeaderTitle(), model.HeaderCount(), model.HeaderNumbers()};
    for (size_t i = 0; i < fonts.size(); ++i)
        fWidth = std::max(fWidth, QFontMetrics(fonts[i]).horizontalAdvance(lines[i]) + 20);

    const QRect tall = QFontMetrics(LabelFont(true)).boundingRect(QStringLiteral("Hg"));
    fLabelHeight = tall.height() + 4;
    fValueHeight = std::max(fLabelHeight * 3 / 2, QFontMetrics(SlotFont(true)).height() + 2);
    fAreaLeft = n > 19 ? 10 : (fWidth - n * fPitchX) / 2;
    fAreaTop = fHeaderHeight;
    const int rows = (n + 19) / 20;
    fHeight = fHeaderHeight + rows * (fLabelHeight + fValueHeight) + 10;
    setFixedSize(fWidth, fHeight);
}

QRect tSlotPad::SlotRect(int slot) const
{
    const int column = (slot - 1) % 20;
    const int row = (slot - 1) / 20;
    return QRect(fAreaLeft + column * fPitchX, fAreaTop + row * (fLabelHeight + fValueHeight), fBoxWidth,
                 fLabelHeight + fValueHeight);
}

QPoint tSlotPad::SlotCentre(int slot) const
{
    return SlotRect(slot).center();
}

int tSlotPad::SlotUnder(QPoint pos) const
{
    return fPicker->Model().SlotAt(pos.x() - fAreaLeft, pos.y() - fAreaTop, fPitchX, fLabelHeight + fValueHeight);
}

void tSlotPad::paintEvent(QPaintEvent *)
{
    const tPickerModel &model = fPicker->Model();
    QPainter painter(this);
    const QColor base = ThemeColor(tThemeRole::GridBase, palette());
    painter.fillRect(rect(), base);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));

    const std::array<QFont, 3> fonts{TitleFont(), CountFont(), NumbersFont()};
    const std::array<QString, 3> lines{model.HeaderTitle(), model.HeaderCount(), model.HeaderNumbers()};
    int y = 3;
    painter.setPen(ThemeColor(tThemeRole::GridText, palette()));
    for (size_t i = 0; i < fonts.size(); ++i) {
        painter.setFont(fonts[i]);
        painter.drawText(QRect(0, y, width(), fLineHeights[i]), Qt::AlignCenter, lines[i]);
        y += fLineHeights[i];
    }

    const int highlighted = fPicker->HighlightedSlot();
    for (int slot = 1; slot <= model.NumberCount(); ++slot) {
        const QRect box = SlotRect(slot);
        const bool power = slot <= model.PowerCount();
        const QRect label(box.left(), box.top(), fBoxWidth, fLabelHeight);
        painter.fillRect(label, power ? QColor(0xCC, 0, 0) : QColor(Qt::black)); // a red deep enough for white text
        painter.setPen(Qt::white);
        painter.setFont(LabelFont(power));
        painter.drawText(label, Qt::AlignCenter, NumberLetters(slot));

        const QRect value(box.left(), label.bottom() + 1, fBoxWidth, fValueHeight);
        const QString text = fPicker->SlotText(slot);
        QColor fill;
        QColor ink = Qt::black;
        if (power) {
            fill = slot == highlighted ? Bgr(kPowerHighlight) : Bgr(kPowerSlot);
            ink = slot == highlighted ? QColor(Qt::black) : QColor(Qt::white);
        } else {
            fill = slot == highlighted ? Bgr(kSlotHighlight)
                   : text.isEmpty()    ? base
                                       : ThemeColor(tThemeRole::GridBand, palette());
            ink = ReadableOn(fill, ThemeColor(tThemeRole::GridText, palette()));
        }
        painter.fillRect(value, fill);
        // An open box: left, bottom and right sides.
        painter.setPen(Qt::black);
        painter.drawLine(value.topLeft(), value.bottomLeft());
        painter.drawLine(value.bottomLeft(), value.bottomRight());
        painter.drawLine(value.topRight(), value.bottomRight());
        if (!text.isEmpty()) {
            painter.setPen(ink);
            painter.setFont(SlotFont(power));
            painter.drawText(value, Qt::AlignCenter, text);
        }
    }
}

void tSlotPad::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        fPicker->SlotPressed(SlotUnder(event->position().toPoint()));
}

void tSlotPad::mouseMoveEvent(QMouseEvent *event)
{
    fPicker->SlotHovered(SlotUnder(event->position().toPoint()));
}

void tSlotPad::leaveEvent(QEvent *)
{
    fPicker->SlotHovered(0);
}

// ---------------------------------------------------------------------------------------------
// Number grid

tNumberGrid::tNumberGrid(TPickNumbers *picker) : QWidget(picker), fPicker(picker)
{
    setObjectName(QStringLiteral("BoxPad"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Number grid"));
}

QSize tNumberGrid::sizeHint() const
{
    return QSize(fPicker->Model().GridWidth(), tPickerModel::kGridHeight);
}

void tNumberGrid::paintEvent(QPaintEvent *event)
{
    const tPickerModel &model = fPicker->Model();
    QPainter painter(this);
    painter.fillRect(rect(), TPickNumbers::OutsideColour());
    painter.setFont(CellFont());
    for (int v = model.Low(); v <= model.High(); ++v) {
        const QRect cell = tPickerModel::GridCell(v);
        if (!event->rect().intersects(cell))
            continue;
        const int state = model.CellState(v, fPicker->CellHighlighted(v));
        painter.fillRect(cell, TPickNumbers::CellColour(state));
        painter.setPen(TPickNumbers::CellTextColour(state));
        painter.drawText(cell.adjusted(5, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, TwoDigitText(v));
    }
    // The keyboard focus: a dotted frame in the cell's own text colour, so it shows on any state.
    if (hasFocus()) {
        const int v = fPicker->FocusNumber();
        const QRect cell = tPickerModel::GridCell(v);
        QPen pen(TPickNumbers::CellTextColour(model.CellState(v, fPicker->CellHighlighted(v))));
        pen.setStyle(Qt::DotLine);
        pen.setWidth(2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(2, 2, -2, -2));
    }
}

void tNumberGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        fPicker->GridPressed(fPicker->Model().NumberAt(p.x(), p.y()));
    }
}

void tNumberGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    fPicker->GridHovered(fPicker->Model().NumberAt(p.x(), p.y()));
}

void tNumberGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        fPicker->GridReleased(fPicker->Model().NumberAt(p.x(), p.y()));
    }
}

void tNumberGrid::leaveEvent(QEvent *)
{
    fPicker->GridHovered(-1);
}

void tNumberGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)
        || !fPicker->GridKey(event->key()))
        QWidget::keyPressEvent(event);
}

void tNumberGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    setAccessibleDescription(fPicker->FocusDescription());
    update();
}

void tNumberGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

// ---------------------------------------------------------------------------------------------
// The window

QColor TPickNumbers::CellColour(int state)
{
    // A number not picked is a grid cell: under a dark palette it is dark too.
    if (state == 0 && IsDarkPalette(QGuiApplication::palette()))
        return ThemeColor(tThemeRole::GridBand);
    return state >= 0 && state < 6 ? Bgr(kCellColours[size_t(state)]) : OutsideColour();
}

QColor TPickNumbers::CellTextColour(int state)
{
    const QColor design = state == 2   ? QColor(Qt::white)
                          : state == 0 ? ThemeColor(tThemeRole::GridText)
                                       : QColor(Qt::black);
    return ReadableOn(CellColour(state), design);
}

QColor TPickNumbers::OutsideColour()
{
    return Bgr(kTeal);
}

TPickNumbers::TPickNumbers(tFilteredWheel &wheel, const tPickContext &context)
    : QDialog(context.Parent), fWheel(wheel), fContext(context)
{
    tPickerModel::tSettings settings = context.Settings;
    if (tConfigdata *config = context.Config) {
        settings.LowRange = config->LowRange();
        settings.HighRange = config->HighRange(std::clamp<int32_t>(wheel.Pick(), 3, 10));
        settings.RandomBalance = config->RandomBalance();
        settings.HandedOver = config->HandedOver();
    }
    fModel = std::make_unique<tPickerModel>(wheel.Def(), context.History, settings, context.Random);

    setWindowTitle(tr("Enter Your Numbers to Wheel"));
    setProperty("helpContext", kHelpContext);
    CreateControls();
    UpdateTexts();
    UpdateCounters();
    NumPad->Measure();
    const QSize content = ContentSize();
    setMinimumSize(content);
    resize(content + QSize(2 * kMargin, 2 * kMargin));
    LayoutControls();

    BoxPad->setFocus(); // the grid takes the keys from the start
    // Every key pressed anywhere in the window goes to the keyboard entry first.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        if (!qobject_cast<QMenu *>(child))
            child->installEventFilter(this);
}

TPickNumbers::~TPickNumbers() = default;

void TPickNumbers::CreateControls()
{
    NumPad = new tSlotPad(this);
    BoxPad = new tNumberGrid(this);

    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    lbCount = label("lbCount");
    lbOddEven = label("lbOddEven");
    lbOddEven->setToolTip(tr("Selected Odd/Even Numbers"));
    lbLowHigh = label("lbLowHigh");
    lbInstruction = label("lbInstruction");
    lbLotto = label("lbLotto");
    QFont bold = lbCount->font();
    bold.setBold(true);
    lbCount->setFont(bold);
    lbInstruction->setFont(bold);
    lbLotto->setFont(bold);

    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnFill = button(tr("Fill  With ..."), "btnFill");
    pmFillwith = new QMenu(this);
    pmFillwith->setObjectName(QStringLiteral("pmFillwith"));
    pmFillwith->setToolTipsVisible(true);
    // Menu order; the enum values are the tags.
    constexpr std::array<tFillMethod, kFillMethodCount> order{
        tFillMethod::BalancedRandom, tFillMethod::Random,       tFillMethod::MostHitting,
        tFillMethod::LeastHitting,   tFillMethod::MostRecent,   tFillMethod::Oldest,
        tFillMethod::SpecialMix,     tFillMethod::KeenBalanced, tFillMethod::KeenNotBalanced};
    for (tFillMethod method : order) {
        QAction *action = pmFillwith->addAction(fModel->FillCaption(method));
        action->setData(int(method));
        action->setToolTip(tPickerModel::FillHint(method));
        action->setVisible(fModel->FillOffered(method));
        connect(action, &QAction::triggered, this, [this, method] { FillClicked(method); });
        fFillActions[size_t(method)] = action;
    }
    btnFill->setMenu(pmFillwith);

    btnClear = button(tr("Clear"), "btnClear");
    connect(btnClear, &QPushButton::clicked, this, &TPickNumbers::ClearClicked);
    btnRange = button(QString(), "btnRange");
    connect(btnRange, &QPushButton::clicked, this, &TPickNumbers::RangeClicked);
    btnTest = button(tr("Test Numbers"), "btnTest");
    connect(btnTest, &QPushButton::clicked, this, &TPickNumbers::TestClicked);
    btnTest->installEventFilter(this);
    btnMake = button(tr("Make Wheel"), "btnMake");
    connect(btnMake, &QPushButton::clicked, this, &TPickNumbers::MakeWheelClicked);
    btnAbbrev = button(tr("Abbreviated..."), "btnAbbrev");
    btnAbbrev->setToolTip(tr("Make a smaller wheel of these numbers with a proven guarantee."));
    connect(btnAbbrev, &QPushButton::clicked, this, &TPickNumbers::AbbrevClicked);
    btnCancel = button(tr("Cancel"), "btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Tab goes through the grid, then the buttons left of it top down, then those right of it.
    NumPad->setAccessibleName(tr("Picked numbers"));
    QWidget *previous = BoxPad;
    for (QWidget *next :
         {static_cast<QWidget *>(btnFill), static_cast<QWidget *>(btnClear), static_cast<QWidget *>(btnRange),
          static_cast<QWidget *>(btnTest), static_cast<QWidget *>(btnMake), static_cast<QWidget *>(btnAbbrev),
          static_cast<QWidget *>(btnCancel)}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

void TPickNumbers::UpdateTexts()
{
    btnRange->setText(fModel->RangeCaption());
    btnRange->setToolTip(fModel->RangeHint());
    lbLowHigh->setToolTip(fModel->LowHighHint());
    lbInstruction->setText(fModel->Instruction());
    lbLotto->setText(fModel->GameName());
    lbLotto->setVisible(fModel->HistoryUsable());
}

void TPickNumbers::UpdateCounters()
{
    lbCount->setText(fModel->CountText());
    lbOddEven->setText(fModel->OddEvenText());
    lbLowHigh->setText(fModel->LowHighText());
}

void TPickNumbers::RefreshPads()
{
    NumPad->update();
    BoxPad->update();
}

namespace {

struct tStack {
    QList<QPushButton *> Buttons;
    int Width = 0;
    int Height = 0;
    int Pitch = 0;
};

tStack MeasureStack(QList<QPushButton *> buttons)
{
    tStack stack;
    stack.Buttons = std::move(buttons);
    int buttonHeight = 0;
    for (QPushButton *b : std::as_const(stack.Buttons)) {
        stack.Width = std::max(stack.Width, b->sizeHint().width() + (b->menu() ? 32 : 16));
        buttonHeight = std::max(buttonHeight, b->sizeHint().height());
    }
    stack.Pitch = buttonHeight * 3 / 2;
    stack.Height = int(stack.Buttons.size() - 1) * stack.Pitch + buttonHeight;
    return stack;
}

} // namespace

// Wide enough for the longest counter text, so the row never moves while picking.
int TPickNumbers::CounterWidth() const
{
    const int n = fModel->NumberCount();
    const QString widest = QStringLiteral("%1 / %1").arg(n);
    int width = QFontMetrics(lbCount->font()).horizontalAdvance(tr("%1 of %1").arg(n));
    width = std::max(width, lbOddEven->fontMetrics().horizontalAdvance(QStringLiteral("O / E: ") + widest));
    width = std::max(width, lbLowHigh->fontMetrics().horizontalAdvance(QStringLiteral("L / H: ") + widest));
    return width + 12;
}

QSize TPickNumbers::ContentSize() const
{
    const tStack left = MeasureStack({btnFill, btnClear, btnRange, btnTest});
    const tStack right = MeasureStack({btnMake, btnAbbrev, btnCancel});
    const QSize grid = BoxPad->sizeHint();
    const int side = std::max(left.Width, right.Width) + 2 * kMargin;
    const int width = std::max({NumPad->width(), grid.width() + 2 * side, 3 * CounterWidth() + 4 * kMargin,
                                lbInstruction->sizeHint().width(), lbLotto->sizeHint().width()});
    const int height = NumPad->height() + kMargin + lbCount->sizeHint().height() + kMargin
                       + std::max({grid.height(), left.Height, right.Height}) + kMargin
                       + lbInstruction->sizeHint().height() + lbLotto->sizeHint().height();
    return QSize(width, height);
}

void TPickNumbers::LayoutControls()
{
    const QSize content = ContentSize();
    const int top = std::max(0, (height() - content.height()) / 2);
    const int w = width();

    NumPad->move((w - NumPad->width()) / 2, top);
    int y = NumPad->geometry().bottom() + 1 + kMargin;

    const int rowHeight = lbCount->sizeHint().height();
    const int counterWidth = CounterWidth();
    lbCount->setGeometry((w - counterWidth) / 2, y, counterWidth, rowHeight);
    lbOddEven->setGeometry(lbCount->x() - kMargin - counterWidth, y, counterWidth, rowHeight);
    lbLowHigh->setGeometry(lbCount->geometry().right() + 1 + kMargin, y, counterWidth, rowHeight);
    y += rowHeight + kMargin;

    const QSize gridSize = BoxPad->sizeHint();
    const tStack left = MeasureStack({btnFill, btnClear, btnRange, btnTest});
    const tStack right = MeasureStack({btnMake, btnAbbrev, btnCancel});
    const int band = std::max({gridSize.height(), left.Height, right.Height});
    const QRect grid((w - gridSize.width()) / 2, y + (band - gridSize.height()) / 2, gridSize.width(),
                     gridSize.height());
    BoxPad->setGeometry(grid);

    auto place = [&](const tStack &stack, int spaceLeft, int spaceRight) {
        const int x = spaceLeft + (spaceRight - spaceLeft - stack.Width) / 2;
        int by = grid.center().y() - stack.Height / 2;
        for (QPushButton *b : stack.Buttons) {
            b->setGeometry(x, by, stack.Width, b->sizeHint().height());
            by += stack.Pitch;
        }
    };
    place(left, 0, grid.left());
    place(right, grid.right() + 1, w);

    y += band + kMargin;
    for (QLabel *label : {lbInstruction, lbLotto}) {
        const QSize hint = label->sizeHint();
        label->setGeometry(0, y, w, hint.height());
        y += hint.height();
    }
}

void TPickNumbers::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LayoutControls();
    RefreshPads();
}

void TPickNumbers::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

bool TPickNumbers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btnTest && event->type() == QEvent::Enter)
        btnTest->setToolTip(fModel->PickedCount() < fModel->NumberCount()
                                ? tr("You haven't selected enough numbers to use this option.")
                                : tr("Click here to test your set of numbers against past drawings."));
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        const QChar ch = text.isEmpty() ? QChar() : text.front();
        KeyTyped(ch);
        // Digits belong to the entry; anything else still does its usual work.
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- highlighting ----------------------------------------------------------------------------

int TPickNumbers::HighlightedSlot() const
{
    if (fHoverSlot > 0)
        return fHoverSlot;
    if (fPreviewSlot > 0)
        return fPreviewSlot;
    if (fHoverNumber >= 0)
        return fModel->SlotOf(fHoverNumber);
    return fModel->SlotOf(fLastClicked);
}

bool TPickNumbers::CellHighlighted(int v) const
{
    if (v < 0)
        return false;
    if (v == fHoverNumber || v == fLastClicked || v == fKeyPreview)
        return true;
    return fHoverSlot > 0 && fModel->Slot(fHoverSlot) == v;
}

QString TPickNumbers::SlotText(int slot) const
{
    if (slot == fPreviewSlot && slot > 0) {
        if (fKeyPreview >= 0)
            return TwoDigitText(fKeyPreview);
        if (!fFirstDigit.isNull())
            return QString(fFirstDigit);
    }
    const int v = fModel->Slot(slot);
    return v == tPickerModel::kEmpty ? QString() : TwoDigitText(v);
}

// --- input -----------------------------------------------------------------------------------

void TPickNumbers::EndKeyEntry()
{
    fModel->ResetKeyEntry();
    fKeyPreview = -1;
    fPreviewSlot = 0;
    fFirstDigit = QChar();
}

void TPickNumbers::GridPressed(int v)
{
    EndKeyEntry();
    if (v >= 0 && fModel->Toggle(v))
        UpdateCounters();
    RefreshPads();
}

void TPickNumbers::GridHovered(int v)
{
    if (v == fHoverNumber && fHoverSlot == 0)
        return;
    fHoverNumber = v;
    fHoverSlot = 0;
    RefreshPads();
}

void TPickNumbers::GridReleased(int v)
{
    fLastClicked = v;
    RefreshPads();
}

void TPickNumbers::SlotPressed(int slot)
{
    const int v = fModel->Slot(slot);
    if (slot > 0 && v != tPickerModel::kEmpty && fModel->Remove(v)) {
        UpdateCounters();
        RefreshPads();
    }
}

void TPickNumbers::SlotHovered(int slot)
{
    if (slot == fHoverSlot)
        return;
    fHoverSlot = slot;
    RefreshPads();
}

void TPickNumbers::KeyTyped(QChar ch)
{
    const tKeyEntryResult result = fModel->KeyPress(ch);
    fPreviewSlot = result.PreviewSlot;
    fKeyPreview = result.Preview;
    fFirstDigit = fModel->KeyDigitCount() == 1 ? ch : QChar();
    if (result.Toggled >= 0) {
        UpdateCounters();
        // The number keeps its highlight in the slot it went to (none once removed).
        fPreviewSlot = fModel->SlotOf(result.Toggled);
    }
    if (result.Preview >= 0)
        MovePointerTo(result.Preview);
    RefreshPads();
}

int TPickNumbers::FocusNumber() const
{
    return fModel->InRange(fFocusNumber) ? fFocusNumber : fModel->Low();
}

QString TPickNumbers::FocusDescription() const
{
    const int v = FocusNumber();
    return tr("Number %1, %2. Arrow keys, Home and End move; Space picks or removes.")
        .arg(v)
        .arg(fModel->SlotOf(v) > 0 ? tr("picked") : tr("not picked"));
}

bool TPickNumbers::GridKey(int key)
{
    if (key == Qt::Key_Space) {
        const int v = FocusNumber();
        GridPressed(v);
        fLastClicked = v;
    } else {
        const int to = fModel->FocusAfterKey(FocusNumber(), key);
        if (to < 0)
            return false;
        fFocusNumber = to;
        fLastClicked = to; // highlighted with its slot, as after a click
    }
    BoxPad->setAccessibleDescription(FocusDescription());
    RefreshPads();
    return true;
}

void TPickNumbers::MovePointerTo(int v)
{
    if (!BoxPad->isVisible())
        return;
    const QRect cell = tPickerModel::GridCell(v);
    const QPoint point(cell.left() + cell.width() - cell.width() / 5, cell.top() + cell.height() - cell.height() / 5);
    QCursor::setPos(BoxPad->mapToGlobal(point));
}

// --- buttons ---------------------------------------------------------------------------------

void TPickNumbers::FillClicked(tFillMethod method)
{
    EndKeyEntry();
    const QString message = fModel->Fill(method);
    UpdateCounters();
    RefreshPads();
    if (!message.isEmpty())
        InfoBox(message);
}

void TPickNumbers::ClearClicked()
{
    EndKeyEntry();
    fModel->ClearPicks();
    UpdateCounters();
    RefreshPads();
}

void TPickNumbers::RangeClicked()
{
    EndKeyEntry();
    int low = fModel->Low();
    int high = fModel->High();
    const int maxHigh = fModel->HistoryUsable() && fContext.History ? fContext.History->HighNumber() : 99;
    if (!EditNumberRange(low, high, fModel->NumberCount(), maxHigh, this))
        return;
    const bool keepLow = fModel->ApplyRange(low, high);
    if (tConfigdata *config = fContext.Config) {
        if (keepLow)
            config->SetLowRange(fModel->Low());
        config->SetHighRange(fModel->Pick(), fModel->High());
    }
    fHoverNumber = fLastClicked = -1;
    fHoverSlot = 0;
    UpdateTexts();
    UpdateCounters();
    BoxPad->resize(BoxPad->sizeHint());
    setMinimumSize(ContentSize());
    LayoutControls();
    RefreshPads();
}

void TPickNumbers::MakeWheelClicked()
{
    if (!fModel->CanMake()) {
        InfoBox(tr("You haven't selected enough Numbers."));
        return;
    }
    ApplyToWheel();
    fResult = kResultMake;
    accept();
}

void TPickNumbers::AbbrevClicked()
{
    if (!fModel->CanMake()) {
        InfoBox(tr("You haven't selected enough Numbers."));
        return;
    }
    const std::array<uint8_t, 100> list = fModel->NumberList();
    tAbbrevContext abbrev;
    abbrev.Config = fContext.Config;
    abbrev.History = fContext.History;
    abbrev.Parent = this;
    ShowAbbrevForm(std::vector<int>(list.begin() + 1, list.begin() + 1 + list[0]), fWheel.Pick(), fWheel.PowerCount(),
                   fModel->High(), abbrev);
}

void TPickNumbers::ApplyToWheel()
{
    fWheel.SetNumbers(fModel->NumberList());
    fWheel.SetRangeTop(fModel->High());
    if (fModel->Changed()) {
        fWheel.ClearFilter();
        fWheel.SetSavedId(0);
    }
}

void TPickNumbers::TestClicked()
{
    if (fModel->PickedCount() < fModel->NumberCount()) {
        InfoBox(tr("You have not picked enough numbers."));
        return;
    }
    // A wheel of its own: the one being made stays as it is until Make Wheel.
    tFilteredWheel picks(fWheel.Def());
    picks.SetNumbers(fModel->NumberList());
    picks.SetRangeTop(fModel->High());
    if (fNumberTestHook) {
        fNumberTestHook(picks);
        return;
    }
    tNumberTestContext context;
    context.settings = fContext.Config;
    context.history = fContext.History;
    NumberTest(picks, context, this);
}

int PickNumbers(tFilteredWheel &wheel, const tPickContext &context)
{
    TPickNumbers form(wheel, context);
    form.exec();
    return form.Result();
}
