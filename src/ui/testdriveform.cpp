/*
 * Runs a wheel against a lottery history and shows the outcome in a modal dialog. TTestDriveForm
 * starts each run on a tWorker. tRunProgress shows a delayed progress window that can pause or
 * cancel the run. When the worker finishes, the form takes over any engine built on the worker. It
 * then refreshes the grid model, the totals panel and the hit chart. Commands that change the
 * history, range, bonus or prizes are refused while fRunning is set; otherwise they start a new
 * run.
 */
#include "ui/testdriveform.h"

#include "ui/usermessages.h"
#include "base/davutils_numbers.h"
#include "core/combinatorics.h"
#include "core/filteredwheel.h"
#include "history/qvh.h"
#include "output/backtestreports.h"
#include "ui/configdata.h"
#include "ui/davutils_ui.h"
#include "ui/qvhopenform.h"
#include "ui/rangeform.h"
#include "ui/themecolor.h"
#include "ui/winsettingsform.h"
#include "ui/worker.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Progress

namespace {

// Process-wide clock override shared by every progress window; while it is empty, Now reads the
// steady clock.
TTestDriveProgressForm::tClock &ClockHook()
{
    static TTestDriveProgressForm::tClock clock;
    return clock;
}

// Milliseconds a tRunProgress waits before opening its window, shared by all runs; runs that end
// sooner never show one.
int32_t &ShowDelay()
{
    static int32_t delay = 500;
    return delay;
}

// Process-wide callback handed each progress window right after it is shown; empty means none.
std::function<void(TTestDriveProgressForm &)> &Observer()
{
    static std::function<void(TTestDriveProgressForm &)> observer;
    return observer;
}

// Formats milliseconds as h:mm:ss, with negative input treated as zero; for example 3725000 ms
// gives 3725 s and "1:02:05".
QString ClockText(int64_t ms)
{
    const int64_t s = std::max<int64_t>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Replacing the hook affects every later Now call; passing an empty function restores the steady
// clock.
void TTestDriveProgressForm::SetClock(tClock clock)
{
    ClockHook() = std::move(clock);
}

// Milliseconds from an arbitrary origin, so only differences between two calls are meaningful.
int64_t TTestDriveProgressForm::Now()
{
    if (ClockHook())
        return ClockHook()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Stays on top of other windows. WA_DeleteOnClose is off because tRunProgress owns the form
// through a unique_ptr, and deletion on close would leave that pointer dangling.
TTestDriveProgressForm::TTestDriveProgressForm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TTestDriveProgressForm"));
    setWindowTitle(tr("Test Drive Progress"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    lbLotto = new QLabel;
    QFont bold = lbLotto->font();
    bold.setBold(true);
    lbLotto->setFont(bold);
    lbLotto->setAlignment(Qt::AlignCenter);
    lbRange = new QLabel;
    lbRange->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbLotto);
    layout->addWidget(lbRange);
    auto *row = new QHBoxLayout;
    lbDrawNr = new QLabel;
    lbDrawNr->setObjectName(QStringLiteral("lbDrawNr"));
    lbTotal = new QLabel;
    row->addStretch();
    row->addWidget(lbDrawNr);
    row->addWidget(lbTotal);
    row->addStretch();
    layout->addLayout(row);
    pbProgress = new QProgressBar;
    pbProgress->setTextVisible(false);
    layout->addWidget(pbProgress);
    lbLapsed = new QLabel;
    lbLapsed->setObjectName(QStringLiteral("lbLapsed"));
    lbRemaining = new QLabel;
    lbRemaining->setObjectName(QStringLiteral("lbRemaining"));
    lbRemaining->setAlignment(Qt::AlignRight);
    auto *times = new QHBoxLayout;
    times->addWidget(lbLapsed);
    times->addStretch();
    times->addWidget(lbRemaining);
    layout->addLayout(times);
    auto *buttons = new QHBoxLayout;
    btnPause = new QPushButton(tr("Pause"));
    btnCancel = new QPushButton(tr("Cancel"));
    buttons->addStretch();
    buttons->addWidget(btnPause);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(btnPause, &QPushButton::clicked, this, &TTestDriveProgressForm::TogglePause);
    connect(btnCancel, &QPushButton::clicked, this, &TTestDriveProgressForm::Cancel);
    setMinimumWidth(340);
}

// Must run before the first Report, because it sets the first drawing, the count and the start
// tick that Report measures from. For example, first 1001 and last 1100 give fTotal 100. Cancel
// and pause flags are reset here.
void TTestDriveProgressForm::Start(const QString &caption, int32_t first, int32_t last, const QString &lotto,
                                   int64_t startTick)
{
    setWindowTitle(caption);
    fFirst = first;
    fTotal = last - first + 1;
    // The maximum is at least 1, so a range of one or zero drawings still gets a valid, non-empty
    // bar range.
    pbProgress->setRange(0, std::max(1, fTotal));
    lbTotal->setText(tr("of %1").arg(fTotal));
    lbRange->setText(tr("(Drawings %1 to %2)").arg(first).arg(last));
    lbLotto->setText(lotto);
    fStartTick = startTick;
    fCancel = false;
    fPaused = false;
}

// Returns true once Cancel has run, so the caller can stop. The estimate scales elapsed time by
// total over done. For example, fTotal 100, position 25 and 10000 ms elapsed give 40000 ms in
// total, shown as "0:00:30" remaining.
bool TTestDriveProgressForm::Report(int32_t d)
{
    const int32_t position = d - fFirst;
    pbProgress->setValue(std::clamp(position, 0, std::max(1, fTotal)));
    lbDrawNr->setText(QString::number(position));
    // Nothing is done yet, so there is no rate to estimate from, and the division below would be
    // by zero.
    if (position == 0) {
        lbRemaining->clear();
    } else if (!fPaused) {
        const int64_t elapsed = Now() - fStartTick;
        lbLapsed->setText(tr("Elapsed time: ") + ClockText(elapsed));
        const int64_t estimate = int64_t(fTotal) * elapsed / position;
        lbRemaining->setText(tr("Estimated Remaining: ") + ClockText(estimate - elapsed));
    }
    return fCancel;
}

void TTestDriveProgressForm::TogglePause()
{
    if (!fPaused) {
        fPaused = true;
        fPauseTick = Now();
        btnPause->setText(tr("Resume"));
    } else {
        // Example: paused at tick 10000 and resumed at 13000, so fStartTick moves 3000 later and
        // the elapsed time skips the pause.
        fPaused = false;
        // The clock leaves the pause out.
        fStartTick += Now() - fPauseTick;
        btnPause->setText(tr("Pause"));
    }
    // tRunProgress wires this signal to tWorker::SetPaused, so the button pauses the work itself
    // as well as the clock.
    emit pausedChanged(fPaused);
}

void TTestDriveProgressForm::Cancel()
{
    // Repeated clicks, and a close after Cancel, emit cancelRequested only once.
    if (fCancel)
        return;
    fCancel = true;
    emit cancelRequested();
}

// Closing the window by its title bar counts as Cancel, so the run cannot keep going with no
// visible progress.
void TTestDriveProgressForm::closeEvent(QCloseEvent *event)
{
    Cancel();
    event->accept();
}

// fStart is taken now, not when the window appears, so the elapsed time shown after the delay
// includes the hidden part of the run.
tRunProgress::tRunProgress(QWidget *parent, const QString &caption, int32_t first, int32_t last, const QString &lotto,
                           tWorker &worker)
    : fParent(parent), fWorker(worker), fCaption(caption), fLotto(lotto), fFirst(first), fLast(last),
      fStart(TTestDriveProgressForm::Now())
{
    // Progress arrives as an index within the range; the total argument is ignored because the
    // window already knows it from Start.
    connect(&fWorker, &tWorker::progress, this, [this](qint64 index, qint64) { Update(index); });
    // A delay of zero or less opens the window at once. Otherwise the single shot is tied to this
    // object, so it is dropped if the run ends and this object dies first.
    if (ShowDelay() <= 0)
        ShowWindow();
    else
        QTimer::singleShot(ShowDelay(), this, &tRunProgress::ShowWindow);
}

tRunProgress::~tRunProgress() = default;

void tRunProgress::SetShowDelay(int32_t ms)
{
    ShowDelay() = ms;
}

void tRunProgress::SetObserver(std::function<void(TTestDriveProgressForm &)> observer)
{
    Observer() = std::move(observer);
}

// Opened at most once per run.
void tRunProgress::ShowWindow()
{
    if (fWindow)
        return;
    fWindow = std::make_unique<TTestDriveProgressForm>(fParent);
    fWindow->Start(fCaption, fFirst, fLast, fLotto, fStart);
    // Cancel marks this run as cancelled and asks the worker to stop.
    connect(fWindow.get(), &TTestDriveProgressForm::cancelRequested, this, [this] {
        fCancelled = true;
        fWorker.Stop();
    });
    connect(fWindow.get(), &TTestDriveProgressForm::pausedChanged, &fWorker, &tWorker::SetPaused);
    // Updates have been stored in fIndex while the window was hidden, so the window opens at the
    // current position rather than at zero.
    fWindow->Report(fFirst + fIndex);
    fWindow->show();
    fWindow->raise();
    if (Observer())
        Observer()(*fWindow);
}

void tRunProgress::Update(qint64 index)
{
    // The index is kept even with no window yet, for ShowWindow to start from.
    fIndex = int32_t(index);
    if (fWindow)
        fWindow->Report(fFirst + fIndex);
}

// ---------------------------------------------------------------------------------------------
// The grid

namespace {

// A wheel of many numbers hits many categories in one drawing, so its results run longer than
// the column: they wrap, and every row is as tall as the longest needs (one height for all rows
// keeps a grid of thousands of drawings quick).
void FitResultRows(QTableView *grid)
{
    // The row height starts at one line of the grid font plus 6 pixels and only grows below.
    const QAbstractItemModel *model = grid->model();
    const QFontMetrics metrics(grid->font());
    int height = metrics.height() + 6;
    // Margin on each side of the cell text, as the style reports it, plus one pixel.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // The column stretches to the header's end; a header just narrowed has not told it yet.
    const QHeaderView *header = grid->horizontalHeader();
    // Example: the header is 600 wide, column 2 starts at 200 and its width still reads 500, so
    // 400 is used. The header's minimum section size is the floor.
    const int column = std::min(grid->columnWidth(2),
                                std::max(header->minimumSectionSize(), header->width() - header->sectionPosition(2)));
    // Text width available inside the cell after both margins.
    const int width = column - 2 * margin;
    // Only results longer than one line ask the cell's delegate what their wrapped text needs,
    // and of those only the longest few: texts of a like length wrap to a like number of lines,
    // and laying out thousands of them at every resize would make the window drag.
    std::vector<std::pair<int, int>> longer; // advance, row
    // One pass over all rows measures each result as a single line; only rows wider than the cell
    // are kept.
    for (int r = 0; r < model->rowCount(); ++r) {
        const int advance = metrics.horizontalAdvance(model->index(r, 2).data().toString());
        if (advance > width)
            longer.emplace_back(advance, r);
    }
    // At most 64 rows are measured; partial_sort puts the widest 64 first, in descending order of
    // advance.
    const size_t asked = std::min<size_t>(longer.size(), 64);
    std::partial_sort(longer.begin(), longer.begin() + ptrdiff_t(asked), longer.end(), std::greater<>());
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.font = grid->font();
    option.fontMetrics = metrics;
    option.rect = QRect(0, 0, column, height);
    // Word wrap on and eliding off, so the delegate's size hint covers every wrapped line of the
    // result text.
    option.features |= QStyleOptionViewItem::WrapText;
    option.textElideMode = Qt::ElideNone;
    // One pixel for the grid line when grid lines are shown, so the last wrapped line is not drawn
    // under it.
    const int gridLine = grid->showGrid() ? 1 : 0;
    for (size_t i = 0; i < asked; ++i) {
        const QModelIndex index = model->index(longer[i].second, 2);
        height = std::max(height, grid->itemDelegateForIndex(index)->sizeHint(option, index).height() + gridLine);
    }
    // A single default height applies to every row, rather than a height per row.
    grid->verticalHeader()->setDefaultSectionSize(height);
}

// Fits the rows again whenever the grid's header changes width.
class tResultRowsFitter : public QObject
{
public:
    // Parented to the grid, so it is destroyed with it. It watches the header, whose width follows
    // the grid's.
    explicit tResultRowsFitter(QTableView *grid) : QObject(grid), fGrid(grid)
    {
        grid->horizontalHeader()->installEventFilter(this);
    }

    // Refits on every header resize, then passes the event on, so the header still handles it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            FitResultRows(fGrid);
        return QObject::eventFilter(watched, event);
    }

private:
    // The grid whose rows are refitted; it is also this object's parent.
    QTableView *fGrid;
};

} // namespace

// Marks the wheel's numbers in fWheelNumbers. Numbers is read from index 1 up to NumberCount, also
// bounded by the vector's size, and values above 100 are skipped. DrawingHint later shows these
// numbers in bold.
tTestDriveModel::tTestDriveModel(const tTestDrive &drive, const tQvh &history, const tWheelDef &wheel, QObject *parent)
    : QAbstractTableModel(parent), fDrive(drive), fHistory(history)
{
    for (int i = 1; i <= wheel.NumberCount && i < int(wheel.Numbers.size()); ++i)
        if (wheel.Numbers[size_t(i)] <= 100)
            fWheelNumbers[wheel.Numbers[size_t(i)]] = true;
}

// A full reset, because the row count changes between all drawings and only winners.
void tTestDriveModel::SetOnlyWinners(bool only)
{
    beginResetModel();
    fOnlyWinners = only;
    endResetModel();
}

// Toggling Showing changes the row count, so the views are rebuilt.
void tTestDriveModel::SetRunning(bool running)
{
    beginResetModel();
    fRunning = running;
    endResetModel();
}

// Forces attached views to re-read everything after the drive's results change in place.
void tTestDriveModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// Always reports at least one row, so an empty or hidden result shows one blank row; DrawingOfRow
// returns 0 for it.
int tTestDriveModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (!Showing())
        return 1;
    if (fOnlyWinners)
        return std::max(1, int(fDrive.Winners().size()));
    return std::max(1, fDrive.Count());
}

int tTestDriveModel::columnCount(const QModelIndex &parent) const
{
    // Three columns: the draw number, the date and the results.
    return parent.isValid() ? 0 : 3;
}

// Maps a grid row to a drawing number, with 0 meaning none. For example, First 1001 and Winners
// {4, 9} put row 1 at drawing 1010; without the filter, row 1 is drawing 1002.
int32_t tTestDriveModel::DrawingOfRow(int row) const
{
    if (!Showing() || row < 0)
        return 0;
    int32_t i = row;
    if (fOnlyWinners) {
        if (size_t(row) >= fDrive.Winners().size())
            return 0;
        i = fDrive.Winners()[size_t(row)];
    } else if (row >= fDrive.Count()) {
        return 0;
    }
    return fDrive.First() + i;
}

// Tooltips and text are given only for rows that map to a drawing; other roles fall through to an
// empty QVariant.
QVariant tTestDriveModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole) {
        // The draw number is right-aligned, the date centred and the results left-aligned, each
        // vertically centred.
        static const Qt::Alignment align[] = {Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft};
        return QVariant::fromValue(align[index.column()] | Qt::AlignVCenter);
    }
    const int32_t d = DrawingOfRow(index.row());
    if (role == Qt::ToolTipRole)
        return d > 0 ? QVariant(DrawingHint(d)) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    // A single space keeps the placeholder row a normal text row.
    if (d == 0)
        return QStringLiteral(" ");
    switch (index.column()) {
    case 0:
        return QString::number(d);
    case 1:
        return fHistory.DrawDateText(d);
    default: {
        // Results are indexed from the range's first drawing; an empty result shows "---".
        const QString &text = fDrive.Text(d - fDrive.First());
        return text.isEmpty() ? QStringLiteral("---") : text;
    }
    }
}

// Only horizontal display text is overridden; other roles and the vertical header use the base
// class.
QVariant tTestDriveModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const names[] = {QT_TRANSLATE_NOOP("tTestDriveModel", "Draw #"),
                                        QT_TRANSLATE_NOOP("tTestDriveModel", "Date"),
                                        QT_TRANSLATE_NOOP("tTestDriveModel", "Results")};
    // The names are marked with QT_TRANSLATE_NOOP in the same context, so they are translated
    // here.
    return QCoreApplication::translate("tTestDriveModel", names[section]);
}

// Builds a one-line rich-text tip listing the drawing's main numbers, then its bonus numbers, with
// the wheel's numbers in bold.
QString tTestDriveModel::DrawingHint(int32_t drawing) const
{
    const tDrawingRef ref = fHistory.Drawing(drawing);
    const int main = fHistory.DrawSize();
    const int all = main + fHistory.BonusCount();
    QString numbers;
    for (int pos = 1; pos <= all; ++pos) {
        int v = ref.Number(pos);
        // Zero-based histories store each number one higher, so one is subtracted before display
        // and lookup.
        if (fHistory.ZeroBased())
            v = v - 1;
        const QString two = TwoDigitText(v);
        // Only values from 0 to 100 are looked up in fWheelNumbers; any other value prints plain.
        numbers += v >= 0 && v <= 100 && fWheelNumbers[size_t(v)] ? QStringLiteral("<b>%1</b>").arg(two) : two;
        // Two spaces close the main group and the bonus group, and hyphens separate numbers within
        // a group. trimmed() below drops the trailing pair.
        if (pos == main || pos == all)
            numbers += QStringLiteral("  ");
        else
            numbers += QLatin1Char('-');
    }
    // One line in the tip's own font: the bonus number stays beside the others.
    return QStringLiteral("<p style=\"white-space:pre\">%1 %2 %3</p>")
        .arg(drawing)
        .arg(fHistory.DrawDateText(drawing), numbers.trimmed());
}

// ---------------------------------------------------------------------------------------------
// Totals panel

tTotalsPanel::tTotalsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("panTotal"));
    setMinimumWidth(160);
}

// Takes the rows by value and moves them in. The panel paints only what fits its height, so its
// minimum height is raised to show them all.
void tTotalsPanel::SetRows(std::vector<tTestDriveTotalRow> rows)
{
    fRows = std::move(rows);
    // Tall enough for every row; the scroll area around the panel shows the rest when the
    // window is short.
    setMinimumHeight(NeededHeight());
    updateGeometry();
    // The scroll area around the panel (its viewport's parent) asks for the new height.
    if (QWidget *viewport = parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(viewport->parentWidget()))
            area->updateGeometry();
    update();
}

// The heading font is fixed at 8 points and rows at 10 points. Painting and NeededHeight both use
// these, so the measured and painted heights agree.
QFont tTotalsPanel::HeadFont() const
{
    QFont head = font();
    head.setPointSize(8);
    return head;
}

QFont tTotalsPanel::BodyFont() const
{
    QFont body = font();
    body.setPointSize(10);
    return body;
}

// Example: a 12-pixel heading line and a 16-pixel row line, with 5 rows, give 16 + 5×20 + 1 = 117.
int tTotalsPanel::NeededHeight() const
{
    const int headH = QFontMetrics(HeadFont()).height() + 4;
    const int rowH = QFontMetrics(BodyFont()).height() + 4;
    return headH + int(fRows.size()) * rowH + 1;
}

// Paints two columns split at half the width: match labels centred on the left, totals
// right-aligned with a 6-pixel right inset. Silver lines separate the rows.
void tTotalsPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ThemeColor(tThemeRole::GridBase, palette()));
    const QFont head = HeadFont();
    const QFont body = BodyFont();
    const int half = width() / 2;
    const int headH = QFontMetrics(head).height() + 4;
    p.fillRect(QRect(0, 0, width(), headH), palette().button());
    p.setFont(head);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(QRect(0, 0, half, headH), Qt::AlignCenter, tr("Match"));
    p.drawText(QRect(half, 0, width() - half, headH), Qt::AlignCenter, tr("Times"));
    const QColor silver(0xC0, 0xC0, 0xC0);
    p.setPen(silver);
    p.drawLine(half, 0, half, height());
    p.drawLine(0, headH, width(), headH);
    p.setFont(body);
    const int rowH = QFontMetrics(body).height() + 4;
    int y = headH;
    // Stops at the first row that would cross the bottom edge rather than drawing it cut off.
    for (const tTestDriveTotalRow &row : fRows) {
        if (y + rowH > height())
            break;
        p.setPen(ThemeColor(tThemeRole::GridText, palette()));
        p.drawText(QRect(0, y, half, rowH), Qt::AlignCenter, row.Label);
        p.drawText(QRect(half, y, width() - half - 6, rowH), Qt::AlignRight | Qt::AlignVCenter,
                   QLocale().toString(qlonglong(row.Total)));
        y += rowH;
        p.setPen(silver);
        p.drawLine(0, y, width(), y);
    }
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

// A wheel counts as filtered if it is flagged so or if it keeps a chosen set of ranks.
bool IsFilteredWheel(const tFilteredWheel &wheel)
{
    return wheel.IsFiltered() || !wheel.KeptRanks().empty();
}

} // namespace

// The history comes from the context when given, else from the settings' history. The run and
// commands like ChangeRange and ToggleBonus act on that object.
TTestDriveForm::TTestDriveForm(const tFilteredWheel &wheel, const tTestDriveContext &context, QWidget *parent)
    : QDialog(parent), fWheel(wheel), fContext(context),
      fHistory(context.history ? *context.history : context.settings->History()),
      // A filtered wheel's engine takes long to build (a third of a second for a million
      // tickets): the first run builds it on the worker. Until then the full wheel of the same
      // numbers, cheap to make, stands in (it is never run).
      fDrive(IsFilteredWheel(wheel) ? std::make_unique<tTestDrive>(wheel.Def()) : std::make_unique<tTestDrive>(wheel)),
      fEngineBuilt(!IsFilteredWheel(wheel))
{
    // The worker is a child of the form; its finished signal drives RunEnded.
    fWorker = new tWorker(this);
    connect(fWorker, &tWorker::finished, this, &TTestDriveForm::RunEnded);
    setObjectName(QStringLiteral("TTestDriveForm"));
    setWindowTitle(tr("Test Drive"));
    setProperty("helpContext", kHelpContext);
    setMinimumHeight(351);
    auto *layout = new QVBoxLayout(this);

    // Top panel: the wheel and its numbers, power numbers in yellow.
    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("pnTop"));
    top->setAutoFillBackground(true);
    QPalette dark = top->palette();
    dark.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x68));
    dark.setColor(QPalette::WindowText, Qt::white);
    top->setPalette(dark);
    auto *topLayout = new QVBoxLayout(top);
    lbSystem = new QLabel;
    lbSystem->setObjectName(QStringLiteral("lbSystem"));
    QFont bold = lbSystem->font();
    bold.setBold(true);
    lbSystem->setFont(bold);
    lbSavedRef = new QLabel;
    lbSavedRef->setObjectName(QStringLiteral("lbSavedRef"));
    lbYourNumbers = new QLabel;
    lbYourNumbers->setObjectName(QStringLiteral("lbYourNumbers"));
    lbNumbers = new QLabel;
    lbNumbers->setObjectName(QStringLiteral("lbNumbers"));
    lbNumbers->setWordWrap(true);
    QFont numbersFont = lbNumbers->font();
    numbersFont.setPointSize(11);
    numbersFont.setBold(true);
    lbNumbers->setFont(numbersFont);
    auto *names = new QHBoxLayout;
    names->addWidget(lbSystem);
    names->addStretch();
    names->addWidget(lbSavedRef);
    topLayout->addLayout(names);
    auto *numbersRow = new QHBoxLayout;
    numbersRow->addWidget(lbYourNumbers);
    numbersRow->addWidget(lbNumbers, 1);
    topLayout->addLayout(numbersRow);

    auto *controls = new QHBoxLayout;
    edSelectedQvh = new QLineEdit;
    edSelectedQvh->setObjectName(QStringLiteral("edSelectedQvh"));
    edSelectedQvh->setReadOnly(true);
    edSelectedQvh->setMinimumWidth(180);
    BtnSelectQvh = new QToolButton;
    BtnSelectQvh->setObjectName(QStringLiteral("BtnSelectQvh"));
    BtnSelectQvh->setText(QStringLiteral("..."));
    btnRange = new QPushButton(tr("Range"));
    btnRange->setObjectName(QStringLiteral("btnRange"));
    btnBonus = new QPushButton;
    btnBonus->setObjectName(QStringLiteral("btnBonus"));
    ckOnlyWinners = new QCheckBox(tr("Show only winning draws"));
    ckOnlyWinners->setObjectName(QStringLiteral("ckOnlyWinners"));
    // Checked by default, so the grid opens listing only winning drawings.
    ckOnlyWinners->setChecked(true);
    QPalette white = ckOnlyWinners->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    ckOnlyWinners->setPalette(white);
    controls->addWidget(edSelectedQvh);
    controls->addWidget(BtnSelectQvh);
    controls->addWidget(btnRange);
    controls->addWidget(btnBonus);
    controls->addWidget(ckOnlyWinners);
    controls->addStretch();
    topLayout->addLayout(controls);
    layout->addWidget(top);

    // Grid, and beside it the totals and the chart.
    auto *split = new QSplitter(Qt::Horizontal);
    grid = new QTableView;
    grid->setObjectName(QStringLiteral("grid"));
    fModel = new tTestDriveModel(*fDrive, fHistory, fWheel.Def(), this);
    grid->setModel(fModel);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setWordWrap(true);
    grid->setTextElideMode(Qt::ElideNone);
    // Rows are refitted after every reset of the model, when the result texts may have changed.
    connect(fModel, &QAbstractItemModel::modelReset, grid, [this] { FitResultRows(grid); });
    new tResultRowsFitter(grid);
    // The delegate sizes depend on the results column's width, so that column's resizes refit too.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid, [this](int section) {
        if (section == 2)
            FitResultRows(grid);
    });
    split->addWidget(grid);

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    Panel3 = new QLabel;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFont(bold);
    panTotal = new tTotalsPanel;
    scrTotal = new QScrollArea;
    scrTotal->setObjectName(QStringLiteral("scrTotal"));
    scrTotal->setWidgetResizable(true);
    scrTotal->setFrameShape(QFrame::NoFrame);
    scrTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrTotal->setWidget(panTotal);
    // A Maximum vertical policy keeps the scroll area no taller than the totals panel asks for, so
    // the chart gets the rest.
    scrTotal->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    sideLayout->addWidget(Panel3);
    sideLayout->addWidget(scrTotal);
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(new QLabel(tr("Prize hits:")));
    cbChartMode = new QComboBox;
    cbChartMode->setObjectName(QStringLiteral("cbChartMode"));
    cbChartMode->addItems({tr("per drawing"), tr("cumulative")});
    chartRow->addWidget(cbChartMode);
    chartRow->addStretch();
    sideLayout->addLayout(chartRow);
    chart = new tHitChartView;
    // The totals come first; the chart takes what room is left.
    chart->setMinimumHeight(120);
    sideLayout->addWidget(chart, 1);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    // Index 1 ("cumulative") switches the chart to running totals; index 0 shows hits per drawing.
    connect(cbChartMode, &QComboBox::currentIndexChanged, this, [this](int i) { chart->SetCumulative(i == 1); });

    auto *buttons = new QHBoxLayout;
    btnSetPrizes = new QPushButton(tr("Prize Settings"));
    btnSetPrizes->setObjectName(QStringLiteral("btnSetPrizes"));
    BtnPrint = new QPushButton(tr("Print"));
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    btnOK = new QPushButton(tr("OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(btnSetPrizes);
    buttons->addStretch();
    buttons->addWidget(BtnPrint);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);

    // The filter is applied to whatever model is current when the box toggles, because fModel is
    // read inside the lambda.
    connect(ckOnlyWinners, &QCheckBox::toggled, this, [this](bool on) { fModel->SetOnlyWinners(on); });
    connect(btnBonus, &QPushButton::clicked, this, &TTestDriveForm::ToggleBonus);
    connect(btnRange, &QPushButton::clicked, this, &TTestDriveForm::ChangeRange);
    connect(BtnSelectQvh, &QToolButton::clicked, this, &TTestDriveForm::ChangeHistory);
    connect(btnSetPrizes, &QPushButton::clicked, this, &TTestDriveForm::ChangePrizes);
    connect(BtnPrint, &QPushButton::clicked, this, &TTestDriveForm::Print);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Fills in labels and prizes before the first show; the first run is started from showEvent.
    Prepare();
    ResizeWithinScreen(this, {880, 560});
}

// The worker is stopped and waited for first, so no run touches members while they are destroyed.
TTestDriveForm::~TTestDriveForm()
{
    // The run reads the results and the history.
    fWorker->StopAndWait();
    // The grid and its model read the results, which go before the window's children do.
    delete grid;
    // Deleted after the grid that reads it.
    delete fModel;
}

// A filtered wheel is described by pick, wheel code and its combination count in the locale's
// format; a full wheel by its full wheel text.
QString TTestDriveForm::SystemText() const
{
    if (IsFilteredWheel(fWheel))
        return tr("Pick-%1 Filtered Wheel %2 in %3 combinations")
            .arg(fWheel.Pick())
            .arg(WheelCode(fWheel.Pick(), fWheel.NumberCount(), fWheel.PowerCount()),
                 QLocale().toString(qlonglong(fWheel.CombinationCount())));
    return tr("Pick-%1 %2.").arg(fWheel.Pick()).arg(FullWheelText(fWheel.Def()));
}

// Reloads everything that depends on the history and the settings. ChangeHistory calls it again
// after a new history is chosen.
void TTestDriveForm::Prepare()
{
    lbSystem->setText(SystemText());
    lbYourNumbers->setText(tr("Your %1 Wheeled Numbers:").arg(fWheel.NumberCount()));
    QStringList power, other;
    // Numbers is read from index 1. The first PowerCount numbers are the power numbers, shown in
    // yellow ahead of the rest.
    for (int i = 1; i <= fWheel.NumberCount(); ++i)
        (i <= fWheel.PowerCount() ? power : other) << TwoDigitText(fWheel.Numbers()[size_t(i)]);
    QString html;
    if (!power.isEmpty())
        html += QStringLiteral("<span style=\"color:#FFFF00\">%1</span> ").arg(WrappingNumberList(power));
    html += QStringLiteral("<span style=\"color:#FFFFFF\">%1</span>").arg(WrappingNumberList(other));
    lbNumbers->setText(html);
    lbSavedRef->setText(QStringLiteral("(%1)").arg(fWheel.SavedText()));
    Panel3->setText(tr("Total  (%1 draws)").arg(fHistory.IsOpen() ? fHistory.RangeLength() : 0));

    // With settings, the prizes come from them. Without, they are loaded for the wheel's pick size
    // and this form's history.
    if (fContext.settings) {
        fPrizes = LoadPrizes(PrizeContextOf(*fContext.settings), true);
    } else {
        tPrizeContext prizeContext;
        prizeContext.PickSize = fWheel.Pick();
        prizeContext.History = &fHistory;
        fPrizes = LoadPrizes(prizeContext, true);
    }
    UpdateHints();
}

// Controls that need an open history are hidden without one. The bonus button shows only for
// histories with bonus numbers that are not power games.
void TTestDriveForm::UpdateHints()
{
    const bool open = fHistory.IsOpen();
    edSelectedQvh->setText(open ? fHistory.GameName() : tr("No Lotto Selected"));
    btnRange->setVisible(open);
    btnBonus->setVisible(open && fHistory.BonusCount() > 0 && !fHistory.IsPowerGame());
    if (!open)
        return;
    QString hint = tr("Range is %1 drawings, draw #%2 to #%3 (%4 to %5).  Click to change.")
                       .arg(fHistory.RangeLength())
                       .arg(fHistory.RangeStart())
                       .arg(fHistory.RangeEnd())
                       .arg(fHistory.DrawDateText(fHistory.RangeStart()), fHistory.DrawDateText(fHistory.RangeEnd()));
    if (fHistory.BonusCount() > 0 && !fHistory.IsPowerGame())
        hint += fHistory.BonusIncluded() > 0 ? tr(" Bonus numbers are being included.")
                                             : tr(" Bonus numbers are being ignored.");
    btnRange->setToolTip(hint);
    // Any positive BonusIncluded count is shown as included.
    const bool included = fHistory.BonusIncluded() > 0;
    btnBonus->setText(included ? QStringLiteral("B+") : QStringLiteral("B-"));
    btnBonus->setToolTip(included ? tr("Bonus numbers are INCLUDED. Click to exclude them.")
                                  : tr("Bonus numbers are EXCLUDED. Click to include them."));
}

void TTestDriveForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first run starts once the window is up, so its progress shows above it.
    if (!fRanOnce) {
        fRanOnce = true;
        QTimer::singleShot(0, this, &TTestDriveForm::Run);
    }
}

// Ignored while a run is in progress. Without an open history it only shows a message. The prizes
// are copied into the task by value, so later edits to fPrizes do not reach a run in progress.
void TTestDriveForm::Run()
{
    if (fRunning)
        return;
    if (!fHistory.IsOpen()) {
        InfoBox(tr("No history file is selected."));
        return;
    }
    fRunning = true;
    ckOnlyWinners->setEnabled(false);
    fModel->SetRunning(true);
    // Stays true only if the drive's Run returns true; RunEnded closes the dialog when it is
    // false.
    fCompleted = true;
    // The history is not changed while the run reads it: every command that would change it
    // waits for the run's end.
    const tPrizeCategories prizes = PrizeCategories(fPrizes);
    const int64_t total = fHistory.RangeLength();
    // A null drive tells the task to build the filtered engine on the worker first. The result is
    // left in fBuilt for AdoptBuiltDrive.
    tTestDrive *drive = fEngineBuilt ? fDrive.get() : nullptr;
    fWorker->Start([this, drive, prizes, total](tWorker &worker) {
        tTestDrive *runner = drive;
        if (!runner) {
            fBuilt = std::make_unique<tTestDrive>(fWheel);
            runner = fBuilt.get();
        }
        fCompleted =
            runner->Run(fHistory, prizes, [&worker, total](int32_t index) { return worker.Report(index, total); });
    });
    // Created after the task is started, so progress reports reach it through the worker's
    // progress signal.
    fProgress = std::make_unique<tRunProgress>(this, tr("Test Drive Progress"), fHistory.RangeStart(),
                                               fHistory.RangeEnd(), fHistory.GameName(), *fWorker);
}

// Does nothing unless a run built an engine. The new model keeps the only-winners choice of the
// old one.
void TTestDriveForm::AdoptBuiltDrive()
{
    if (!fBuilt)
        return;
    // The grid's model reads the drive: a new model for the new drive, then the stand-in goes.
    auto *model = new tTestDriveModel(*fBuilt, fHistory, fWheel.Def(), this);
    model->SetOnlyWinners(fModel->OnlyWinners());
    QItemSelectionModel *selection = grid->selectionModel();
    grid->setModel(model);
    // setModel does not delete the old selection model, so it is deleted here, along with the old
    // model.
    delete selection;
    delete fModel;
    fModel = model;
    fDrive = std::move(fBuilt);
    fEngineBuilt = true;
}

// Reached through the worker's finished signal. The built drive is adopted before results are
// read, so the totals and chart come from the drive that ran.
void TTestDriveForm::RunEnded()
{
    AdoptBuiltDrive();
    fProgress.reset();
    Panel3->setText(tr("Total  (%1 draws)").arg(fHistory.RangeLength()));
    fRunning = false;
    ckOnlyWinners->setEnabled(true);
    fModel->SetRunning(false);
    ShowResults();
    emit runFinished();
    // When the drive's Run returned false, the dialog closes as accepted.
    if (!fCompleted)
        done(QDialog::Accepted);
}

// Used by done; does nothing when no run is in progress. It waits for the worker, then takes over
// any engine built before the stop. Unlike RunEnded, it does not refresh the results.
void TTestDriveForm::StopRun()
{
    if (!fRunning)
        return;
    fWorker->StopAndWait();
    AdoptBuiltDrive();
    fProgress.reset();
    fRunning = false;
    ckOnlyWinners->setEnabled(true);
    fModel->SetRunning(false);
    emit runFinished();
}

// Every way of closing the dialog stops a run in progress before the base class closes it.
void TTestDriveForm::done(int result)
{
    StopRun();
    QDialog::done(result);
}

void TTestDriveForm::ShowResults()
{
    // Totals are grouped by the prize settings' bonus choice.
    panTotal->SetRows(fDrive->TotalRows(fPrizes.BonusToUse));
    chart->SetData(ChartData());
    grid->scrollToTop();
}

tHitChartData TTestDriveForm::ChartData() const
{
    return TestDriveChartData(*fDrive);
}

// Switches between no bonus numbers and all of them, then runs again with the new choice.
void TTestDriveForm::ToggleBonus()
{
    if (fRunning || !fHistory.IsOpen())
        return;
    fHistory.SetBonusIncluded(fHistory.BonusIncluded() > 0 ? 0 : fHistory.BonusCount());
    UpdateHints();
    Run();
}

void TTestDriveForm::ChangeRange()
{
    if (fRunning || !fHistory.IsOpen())
        return;
    // A relative range is passed as the negative count of last drawings, for example -100 for the
    // last 100. Otherwise the absolute first drawing is passed.
    int start = fHistory.IsRelativeRange() ? -fHistory.RangeLastN() : fHistory.RangeStart();
    int end = fHistory.RangeEnd();
    bool hide = fHistory.BonusCount() > 0;
    const bool ok = fContext.chooseRange ? fContext.chooseRange(fHistory, start, hide, end, this)
                                         : ChooseRange(fHistory, start, hide, end, this);
    // Nothing changes if the dialog is cancelled or if either the start or the end came back as
    // zero.
    if (!ok || int64_t(start) * end == 0)
        return;
    // The hide choice is the bonus button's business here.
    fHistory.SetRangeEnd(end);
    fHistory.SetRangeStart(start);
    UpdateHints();
    Run();
}

void TTestDriveForm::ChangeHistory()
{
    if (fRunning)
        return;
    // A chooser from the context takes precedence; without it or settings the command does
    // nothing.
    if (fContext.chooseHistory)
        fContext.chooseHistory(this);
    else if (fContext.settings)
        OpenHistoryChooser(*fContext.settings, this);
    else
        return;
    Prepare();
    Run();
}

void TTestDriveForm::ChangePrizes()
{
    if (fRunning)
        return;
    // The editor starts from the saved prizes when settings exist, else from the form's current
    // prizes. A cancelled edit leaves fPrizes unchanged and starts no run.
    tPrizeSettings edited = fContext.settings ? LoadPrizes(PrizeContextOf(*fContext.settings), true) : fPrizes;
    bool ok = false;
    if (fContext.editPrizes)
        ok = fContext.editPrizes(edited, this);
    else if (fContext.settings)
        ok = EditPrizes(*fContext.settings, true, edited, this);
    if (!ok)
        return;
    fPrizes = edited;
    Run();
}

void TTestDriveForm::Print()
{
    if (fRunning)
        return;
    // An empty report is refused when the grid lists only winners and there are none.
    if (fModel->OnlyWinners() && fDrive->Winners().empty()) {
        InfoBox(tr("No drawings in this lotto history match your Prize Settings"));
        return;
    }
    PrintBacktestReport(
        this, fContext.settings, kHelpContext, tTestDriveReport::JobTitle(fHistory.GameName()),
        [this] {
            // The drawings in the order the grid lists them.
            std::vector<int32_t> drawings;
            // Placeholder rows map to drawing 0 and are left out.
            for (int r = 0; r < fModel->rowCount(); ++r)
                if (const int32_t d = fModel->DrawingOfRow(r))
                    drawings.push_back(d);
            return std::make_unique<tTestDriveReport>(
                TestDriveReportData(fWheel, SystemText(), *fDrive, fHistory, drawings));
        },
        fContext.printDialog);
}

// Shows the form modally and returns when it closes. The form lives on the stack, and its
// destructor stops any run that is still going.
void TestDrive(const tFilteredWheel &wheel, const tTestDriveContext &context, QWidget *parent)
{
    TTestDriveForm form(wheel, context, parent);
    form.exec();
}
