/*
 * Compares a wheel's tickets with the same number of random tickets over every possible drawing of
 * a chosen lottery game, and shows per prize category the chances, expected hits and expected
 * return. The constructor loads the games file, picks a starting game and calls Recount. Recount
 * runs tWheelOdds::Compute on a worker thread over copies of its inputs and posts the result back
 * to the GUI thread, where Finished stores it in fResult and ShowResult fills the table, chart and
 * labels. Prize amounts typed into the table change fResult in place and are kept for later
 * counts. PaintOddsChart draws both the on-screen chart and the chart on the printed page.
 */
#include "ui/oddsform.h"

#include "history/qvh.h"
#include "history/stateabbrev.h"
#include "ui/configdata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <QCoreApplication>

namespace {

// The scale of the chart: 1 in 10^kDecades at its left edge, certain at its right.
constexpr int kDecades = 8;

// Maps a chance onto the chart's log scale, from 0 at 1 in 10^8 to 1 at certainty. Example: p =
// 0.01 gives (-2 + 8) / 8 = 0.75. Zero, negative and NaN chances fail p > 0 and give 0; chances
// below 1 in 10^8 clamp to 0.
double ScalePart(double p)
{
    if (!(p > 0))
        return 0;
    return std::clamp((std::log10(p) + kDecades) / kDecades, 0.0, 1.0);
}

} // namespace

void PaintOddsChart(QPainter &painter, const QRectF &area, const tWheelOddsResult &r, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = painter.font();
    // Sizes the font to 11 pixels times scale, never below 1 pixel; the printed report passes its
    // dpi over 96, so print text matches the screen at 96 dpi.
    font.setPixelSize(std::max(1, int(std::lround(11 * scale))));
    painter.setFont(font);
    const QFontMetricsF fm(font);
    // One row per prize category plus a final "No prize" row. Both Best lists must have exactly
    // that many entries, or only a notice is drawn.
    const size_t rows = r.Categories.size() + 1;
    if (r.Wheel.Best.size() != rows || r.Random.Best.size() != rows) {
        painter.drawText(area, Qt::AlignCenter, QCoreApplication::translate("tOddsChartView", "No figures yet."));
        painter.restore();
        return;
    }
    QStringList labels;
    for (const tOddsCategory &c : r.Categories)
        labels << c.Label;
    labels << QCoreApplication::translate("tOddsChartView", "No prize");
    double labelWidth = fm.horizontalAdvance(QCoreApplication::translate("tOddsChartView", "Best ticket"));
    for (const QString &l : labels)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(l));
    // The width comes from a sample of the widest figure text, so the bar area stays the same
    // whatever the figures are.
    const double figureWidth = fm.horizontalAdvance(
        QCoreApplication::translate("tOddsChartView", "all but 1 in 99,999,999  /  all but 1 in 99,999,999"));
    const double left = area.left() + labelWidth + 8 * scale;
    const double right = area.right() - figureWidth - 6 * scale;
    const double top = area.top() + fm.height() * 1.6;
    const double bottom = area.bottom() - fm.height() * 1.4;
    // When the area is too small for a usable chart, nothing is drawn at all.
    if (right <= left + 20 || bottom <= top + 4) {
        painter.restore();
        return;
    }
    const double rowHeight = (bottom - top) / double(rows);
    // Each bar takes 36% of its row, so the wheel and random bars fit in one row with a gap
    // between them.
    const double bar = std::max(1.0, rowHeight * 0.36);

    // Legend and scale: decades from 1 in 10^8 to certain.
    const QColor wheelColor(40, 40, 40), randomColor(170, 170, 170);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wheelColor);
    const double lx = left, ly = area.top() + fm.height() * 0.3;
    painter.drawRect(QRectF(lx, ly, fm.height() * 0.8, fm.height() * 0.8));
    painter.setBrush(QBrush(randomColor, Qt::SolidPattern));
    // The second legend entry sits a fixed 120 units (times scale) right of the first.
    painter.drawRect(QRectF(lx + 120 * scale, ly, fm.height() * 0.8, fm.height() * 0.8));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(lx + fm.height(), ly + fm.ascent() * 0.8),
                     QCoreApplication::translate("tOddsChartView", "This wheel"));
    painter.drawText(QPointF(lx + 120 * scale + fm.height(), ly + fm.ascent() * 0.8),
                     QCoreApplication::translate("tOddsChartView", "Random tickets"));
    painter.drawText(QPointF(area.left(), ly + fm.ascent() * 0.8),
                     QCoreApplication::translate("tOddsChartView", "Best ticket"));
    QPen grid(QColor(210, 210, 210));
    grid.setWidthF(std::max(1.0, scale));
    // Gridlines every two decades: d = 0, 2, 4, 6, 8 give exponents 8, 6, 4, 2, 0 and the labels
    // "1 in 10^8", "1 in 10^6", "1 in 10^4", "1%" and "certain".
    for (int d = 0; d <= kDecades; d += 2) {
        const double x = left + (right - left) * double(d) / kDecades;
        painter.setPen(grid);
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
        painter.setPen(Qt::black);
        const int exponent = kDecades - d;
        const QString text = exponent == 0 ? QStringLiteral("certain")
                             : exponent <= 2
                                 ? QStringLiteral("%1%").arg(std::pow(10.0, 2 - exponent), 0, 'g', 3)
                                 : QCoreApplication::translate("tOddsChartView", "1 in 10^%1").arg(exponent);
        const double w = fm.horizontalAdvance(text);
        // The label is centred on its line but kept inside the area, so the outer labels don't
        // spill off the edges.
        painter.drawText(
            QPointF(std::clamp(x - w / 2, area.left(), area.right() - w), bottom + fm.ascent() + 2 * scale), text);
    }
    for (size_t i = 0; i < rows; ++i) {
        const double y = top + rowHeight * double(i);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y, labelWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         labels[qsizetype(i)]);
        // The wheel bar ends one unit above the row's middle and the random bar starts one unit
        // below it.
        const struct {
            double P;
            QColor Color;
            double Offset;
        } bars[] = {{r.Wheel.Best[i], wheelColor, rowHeight / 2 - bar - 1 * scale},
                    {r.Random.Best[i], randomColor, rowHeight / 2 + 1 * scale}};
        // Each figure beside its bar when the rows leave room for two lines; else both behind the longer bar.
        const bool twoLines = rowHeight >= fm.height() * 2.1;
        double longest = 0;
        for (const auto &b : bars) {
            const double w = (right - left) * ScalePart(b.P);
            longest = std::max(longest, w);
            painter.setPen(Qt::NoPen);
            painter.setBrush(b.Color);
            if (w > 0)
                painter.drawRect(QRectF(left, y + b.Offset, std::max(w, scale), bar));
            painter.setPen(Qt::black);
            if (twoLines)
                painter.drawText(QRectF(left + w + 4 * scale, y + b.Offset - fm.height(), figureWidth + 4 * scale,
                                        bar + 2 * fm.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter, tWheelOdds::ChanceText(b.P));
        }
        // In short rows both figures go on one line after the longer bar, wheel first, separated
        // by a slash.
        if (!twoLines)
            painter.drawText(QRectF(left + longest + 4 * scale, y, area.right() - left - longest, rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             tWheelOdds::ChanceText(bars[0].P) + QStringLiteral("  /  ")
                                 + tWheelOdds::ChanceText(bars[1].P));
    }
    painter.restore();
}

tOddsChartView::tOddsChartView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chart"));
    setMinimumHeight(160);
}

void tOddsChartView::SetResult(const tWheelOddsResult *result)
{
    // Only the pointer is kept, so the result must outlive the view; the form passes its own
    // fResult, or null to clear the chart.
    fResult = result;
    update();
}

void tOddsChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The chart is drawn as on paper (its printed copy shares the painting): dark ink on white
    // under any palette.
    painter.fillRect(rect(), Qt::white);
    if (fResult)
        PaintOddsChart(painter, QRectF(rect()).adjusted(6, 4, -6, -4), *fResult);
}

TOddsForm::TOddsForm(const tFilteredWheel &wheel, tConfigdata *config, QWidget *parent, const QString &gamesFile)
    : QDialog(parent), fWheel(wheel), fConfig(config)
{
    setObjectName(QStringLiteral("TOddsForm"));
    setWindowTitle(tr("Odds of This Wheel"));
    setProperty("helpContext", kHelpContext);
    auto *layout = new QVBoxLayout(this);

    lbWheel = new QLabel(tr("%1 \u2014 %2 tickets").arg(fWheel.Description()).arg(fWheel.CombinationCount()));
    lbWheel->setObjectName(QStringLiteral("lbWheel"));
    QFont bold = lbWheel->font();
    bold.setBold(true);
    lbWheel->setFont(bold);
    layout->addWidget(lbWheel);

    // The game: one of the games file, or any rules typed in.
    auto *gameRow = new QHBoxLayout;
    cbGame = new QComboBox;
    cbGame->setObjectName(QStringLiteral("cbGame"));
    // With no games file given, the bundled games.ini is read. Each combo entry keeps the game's
    // BaseName as its data; the last entry, "Other rules", keeps an empty string, and Game()
    // treats every index past the listed games as typed rules.
    fGames = LoadGamesFile(gamesFile.isEmpty() ? QDir(BundledDataFolder()).filePath(QStringLiteral("games.ini"))
                                               : gamesFile);
    for (const tGameDef &def : fGames.Games)
        cbGame->addItem(QStringLiteral("%1 (%2)").arg(def.Name, tOddsGame::FromGameDef(def).RulesText()), def.BaseName);
    cbGame->addItem(tr("Other rules"), QString());
    auto spin = [](const char *name, int low, int high) {
        auto *s = new QSpinBox;
        s->setObjectName(QLatin1String(name));
        s->setRange(low, high);
        return s;
    };
    seNumbers = spin("seNumbers", 2, kMaxLotteryNumber);
    seDrawn = spin("seDrawn", 1, kMaxLotteryNumber - 1);
    sePower = spin("sePower", 0, kMaxLotteryNumber);
    // At its minimum of 0 the box shows "none", meaning no power ball.
    sePower->setSpecialValueText(QStringLiteral("none"));
    chBonus = new QCheckBox(tr("Bonus number"));
    chBonus->setObjectName(QStringLiteral("chBonus"));
    gameRow->addWidget(new QLabel(tr("Game:")));
    gameRow->addWidget(cbGame, 1);
    gameRow->addWidget(new QLabel(tr("Numbers 1 to")));
    gameRow->addWidget(seNumbers);
    gameRow->addWidget(new QLabel(tr("Drawn")));
    gameRow->addWidget(seDrawn);
    gameRow->addWidget(chBonus);
    gameRow->addWidget(new QLabel(tr("Power ball 1 to")));
    gameRow->addWidget(sePower);
    layout->addLayout(gameRow);

    auto *countRow = new QHBoxLayout;
    btnCount = new QPushButton(tr("Count"));
    btnCount->setObjectName(QStringLiteral("btnCount"));
    btnCount->setToolTip(tr("Count the odds again for the game shown."));
    btnCancel = new QPushButton(tr("Stop"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    prProgress = new QProgressBar;
    prProgress->setObjectName(QStringLiteral("prProgress"));
    prProgress->setRange(0, 1000);
    prProgress->setTextVisible(false);
    lbStatus = new QLabel;
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    countRow->addWidget(btnCount);
    countRow->addWidget(btnCancel);
    countRow->addWidget(prProgress, 1);
    countRow->addWidget(lbStatus, 2);
    layout->addLayout(countRow);

    twOdds = new QTableWidget;
    twOdds->setObjectName(QStringLiteral("twOdds"));
    twOdds->setColumnCount(int(tWheelOdds::TableHeadings().size()));
    QStringList headings;
    for (const QString &h : tWheelOdds::TableHeadings())
        headings << QString(h).replace(QStringLiteral(": "), QStringLiteral(":\n"));
    twOdds->setHorizontalHeaderLabels(headings);
    twOdds->verticalHeader()->setVisible(false);
    twOdds->setSelectionMode(QAbstractItemView::NoSelection);
    twOdds->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);
    twOdds->setToolTip(tr("Type a prize amount in the Amount column to see the expected return."));
    layout->addWidget(twOdds, 3);

    chart = new tOddsChartView;
    layout->addWidget(chart, 2);

    lbMeaning = new QLabel;
    lbMeaning->setObjectName(QStringLiteral("lbMeaning"));
    lbMeaning->setWordWrap(true);
    layout->addWidget(lbMeaning);
    lbReturn = new QLabel;
    lbReturn->setObjectName(QStringLiteral("lbReturn"));
    lbReturn->setWordWrap(true);
    layout->addWidget(lbReturn);

    auto *buttons = new QHBoxLayout;
    btnPrint = new QPushButton(tr("Print"));
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnClose = new QPushButton(tr("Close"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    fTimer = new QTimer(this);
    fTimer->setInterval(100);
    // The worker writes progress as thousandths, matching the bar's 0 to 1000 range; the timer
    // copies it to the bar every 100 ms.
    connect(fTimer, &QTimer::timeout, this, [this] {
        if (fProgress)
            prProgress->setValue(fProgress->load());
    });
    connect(cbGame, &QComboBox::currentIndexChanged, this, &TOddsForm::GameChosen);
    // Typing rules makes them "Other rules".
    auto ruleEdited = [this] {
        // GameChosen and the constructor set these boxes themselves with fFilling on; only a user
        // edit switches the game to "Other rules".
        if (!fFilling)
            cbGame->setCurrentIndex(cbGame->count() - 1);
    };
    connect(seNumbers, &QSpinBox::valueChanged, this, ruleEdited);
    connect(seDrawn, &QSpinBox::valueChanged, this, ruleEdited);
    connect(sePower, &QSpinBox::valueChanged, this, ruleEdited);
    connect(chBonus, &QCheckBox::toggled, this, ruleEdited);
    connect(btnCount, &QPushButton::clicked, this, &TOddsForm::Recount);
    connect(btnCancel, &QPushButton::clicked, this, &TOddsForm::Cancel);
    connect(btnPrint, &QPushButton::clicked, this, &TOddsForm::Print);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(twOdds, &QTableWidget::cellChanged, this, &TOddsForm::AmountEdited);

    // The first game whose tickets are as long as the wheel's; else the file's default game.
    int start = -1;
    for (int i = 0; i < int(fGames.Games.size()) && start < 0; ++i) {
        const tGameDef &def = fGames.Games[i];
        // A power-ball game is matched on its Draw count and other games on Pick, against the
        // length of the wheel's tickets.
        if ((def.Power ? def.Draw : def.Pick) == fWheel.Pick())
            start = i;
    }
    for (int i = 0; i < int(fGames.Games.size()) && start < 0; ++i)
        if (fGames.Games[i].BaseName == fGames.DefaultGame)
            start = i;
    // With no matching or default game, the rules become 49 numbers with up to 6 drawn, shown as
    // "Other rules".
    if (start < 0) {
        fFilling = true;
        seNumbers->setValue(49);
        seDrawn->setValue(std::min(6, fWheel.Pick()));
        fFilling = false;
        start = cbGame->count() - 1;
    }
    cbGame->setCurrentIndex(start);
    // The first addItem already made index 0 current, before the signal was connected, so choosing
    // 0 here emits nothing and GameChosen is called directly.
    if (start == 0)
        GameChosen(0);
    resize(1080, 680);
    Recount();
}

TOddsForm::~TOddsForm()
{
    // The worker captures this, so it is stopped and joined before the form goes away.
    StopWorker();
}

void TOddsForm::StopWorker()
{
    if (fCancel)
        *fCancel = true;
    if (fWorker.joinable())
        fWorker.join();
}

bool TOddsForm::SelectGame(const QString &baseName)
{
    const int index = cbGame->findData(baseName);
    // The empty base name belongs to "Other rules", so it cannot be selected this way.
    if (index < 0 || baseName.isEmpty())
        return false;
    cbGame->setCurrentIndex(index);
    return true;
}

void TOddsForm::GameChosen(int index)
{
    // "Other rules" and invalid indexes change no boxes and start no count.
    if (index < 0 || index >= int(fGames.Games.size()))
        return;
    const tOddsGame g = tOddsGame::FromGameDef(fGames.Games[index]);
    fFilling = true;
    seNumbers->setValue(g.Numbers);
    seDrawn->setValue(g.Drawn);
    chBonus->setChecked(g.Bonus > 0 && !g.Power);
    sePower->setValue(g.Power ? g.PowerNumbers : 0);
    fFilling = false;
    // A new game is counted only when a result already has a pick or a count is under way; during
    // construction the final Recount does the first count.
    if (fResult.Pick != 0 || fBusy)
        Recount();
}

tOddsGame TOddsForm::Game() const
{
    const int index = cbGame->currentIndex();
    if (index >= 0 && index < int(fGames.Games.size()))
        return tOddsGame::FromGameDef(fGames.Games[index]);
    tOddsGame g;
    g.Numbers = seNumbers->value();
    g.Drawn = seDrawn->value();
    // A power ball counts as a bonus number of a power game; otherwise the check box decides on a
    // plain bonus number.
    if (sePower->value() > 0) {
        g.Bonus = 1;
        g.Power = true;
        g.PowerNumbers = sePower->value();
    } else if (chBonus->isChecked()) {
        g.Bonus = 1;
    }
    g.Name = g.RulesText();
    return g;
}

void TOddsForm::Recount()
{
    // Any earlier worker is cancelled and joined first. New flag objects mean a finished thread
    // never shares flags with the next one.
    StopWorker();
    fCancel = std::make_shared<std::atomic<bool>>(false);
    fProgress = std::make_shared<std::atomic<int>>(0);
    fBusy = true;
    btnCount->setEnabled(false);
    btnCancel->setEnabled(true);
    btnPrint->setEnabled(false);
    prProgress->setValue(0);
    lbStatus->setText(tr("Counting every possible drawing \u2026"));
    fTimer->start();
    const tOddsGame game = Game();
    const tPrizeSettings prizes = tWheelOdds::DefaultPrizesFor(fWheel.Pick(), game);
    const tPrizeAmounts amounts = fAmounts;
    auto cancel = fCancel;
    auto progress = fProgress;
    // A result posted by an older run can still be waiting in the event queue; its generation no
    // longer matches, so it is dropped.
    const int generation = ++fGeneration;
    // The worker works on its own copy; the result comes back through the event loop.
    fWorker = std::thread([this, wheel = fWheel, game, prizes, amounts, cancel, progress, generation] {
        // The callback reports progress and returns false once cancel is set, which tells Compute
        // to stop.
        tWheelOddsResult result = tWheelOdds::Compute(wheel, game, prizes, amounts, [&](double part) {
            progress->store(int(part * 1000));
            return !cancel->load();
        });
        if (cancel->load())
            result.Cancelled = true;
        QMetaObject::invokeMethod(
            this,
            [this, result, generation] {
                if (generation == fGeneration)
                    Finished(result);
            },
            Qt::QueuedConnection);
    });
}

void TOddsForm::Cancel()
{
    // Only sets the flag; the worker then ends and Finished reports the stop.
    if (fCancel)
        *fCancel = true;
}

void TOddsForm::Finished(const tWheelOddsResult &result)
{
    if (fWorker.joinable())
        fWorker.join();
    fBusy = false;
    fTimer->stop();
    btnCount->setEnabled(true);
    btnCancel->setEnabled(false);
    // A stopped count keeps the previous fResult on screen, and counted is still emitted.
    if (result.Cancelled) {
        lbStatus->setText(tr("Stopped; the figures below are those of the last count."));
        prProgress->setValue(0);
        emit counted();
        return;
    }
    fResult = result;
    prProgress->setValue(fResult.Error.isEmpty() ? 1000 : 0);
    if (!fResult.Error.isEmpty())
        lbStatus->setText(fResult.Error);
    else
        lbStatus->setText(tr("%1 possible drawings of %2 counted%3.")
                              .arg(tWheelOdds::CountText(fResult.Drawings, true), fResult.Game.RulesText(),
                                   fResult.ClosedForm ? tr(" (full wheel, in closed form)") : QString()));
    ShowResult();
    emit counted();
}

void TOddsForm::ShowResult()
{
    // fFilling stops setItem's cellChanged signals from running AmountEdited while the table is
    // filled.
    fFilling = true;
    const std::vector<QStringList> rows = tWheelOdds::TableRows(fResult);
    twOdds->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c) {
            auto *item = new QTableWidgetItem(rows[size_t(r)][c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            // Only the Amount column of category rows can be edited; rows after the categories
            // stay read-only.
            if (c == 1 && r < int(fResult.Categories.size()))
                flags |= Qt::ItemIsEditable | Qt::ItemIsSelectable;
            item->setFlags(flags);
            twOdds->setItem(r, c, item);
        }
    }
    twOdds->resizeColumnsToContents();
    twOdds->resizeRowsToContents();
    fFilling = false;
    // A result with an error clears the chart and disables printing.
    chart->SetResult(fResult.Error.isEmpty() ? &fResult : nullptr);
    btnPrint->setEnabled(fResult.Error.isEmpty() && !fResult.Categories.empty());
    lbMeaning->setText(tWheelOdds::Meaning(fResult));
    ShowReturn();
}

void TOddsForm::AmountEdited(int row, int column)
{
    if (fFilling || column != 1 || row < 0 || row >= int(fResult.Categories.size()))
        return;
    tOddsCategory &cat = fResult.Categories[size_t(row)];
    // Commas are removed, so "1,000" reads as 1000. Empty, unreadable, zero, negative and infinite
    // amounts all become 0.
    const QString text = twOdds->item(row, column)->text().remove(u',').trimmed();
    bool ok = false;
    const double amount = text.isEmpty() ? 0.0 : text.toDouble(&ok);
    cat.Amount = (ok && amount > 0 && std::isfinite(amount)) ? amount : 0.0;
    // Keyed by the category's main and bonus hits, so Recount hands the amount on to the next
    // count.
    fAmounts[{cat.Main, cat.Bonus}] = cat.Amount;
    // Return per drawing is the sum of amount times expected hits per category. Example: amount 10
    // with 0.5 expected hits gives 5 per drawing; with 20 tickets that is 0.25 per ticket. Zero
    // tickets give 0 per ticket.
    for (tOddsFigures *f : {&fResult.Wheel, &fResult.Random}) {
        f->ReturnPerDrawing = 0;
        for (size_t c = 0; c < fResult.Categories.size(); ++c)
            f->ReturnPerDrawing += fResult.Categories[c].Amount * f->Expected[c];
        f->ReturnPerTicket = fResult.Tickets > 0 ? f->ReturnPerDrawing / double(fResult.Tickets) : 0;
    }
    ShowReturn();
}

void TOddsForm::ShowReturn()
{
    bool any = false;
    for (const tOddsCategory &c : fResult.Categories)
        any = any || c.Amount > 0;
    // The return appears only once some amount is positive and the count has no error.
    if (!any || !fResult.Error.isEmpty()) {
        lbReturn->setText(tr("Type the prize amounts in the Amount column to see the expected return."));
        return;
    }
    lbReturn->setText(tr("Expected return per drawing: %1 for the wheel, %2 for random tickets; per ticket %3 and %4.")
                          .arg(QString::number(fResult.Wheel.ReturnPerDrawing, 'f', 2),
                               QString::number(fResult.Random.ReturnPerDrawing, 'f', 2),
                               QString::number(fResult.Wheel.ReturnPerTicket, 'f', 4),
                               QString::number(fResult.Random.ReturnPerTicket, 'f', 4)));
}

void TOddsForm::Print()
{
    if (!fResult.Error.isEmpty() || fResult.Categories.empty())
        return;
    // The report gets its own copies, so later edits or counts don't change a report being
    // printed.
    const tWheelOddsResult result = fResult;
    const QString wheelText = lbWheel->text();
    PrintBacktestReport(
        this, fConfig, kHelpContext, tr("Odds"),
        [result, wheelText] { return std::make_unique<tOddsReport>(result, wheelText); }, fPrintDialog);
}

void ShowOdds(const tFilteredWheel &wheel, tConfigdata *config, QWidget *parent)
{
    TOddsForm form(wheel, config, parent);
    form.exec();
}

int tOddsReport::PageCount(tPrintSupport &)
{
    return 1;
}

void tOddsReport::PaintPage(tPrintSupport &job, int)
{
    const QString title = tConfigdata::ProgramCodeText() + QCoreApplication::translate("tOddsReport", " Odds ");
    PrintPageHeader(
        job, title, BacktestVersionLine(), fWheelText,
        QCoreApplication::translate("tOddsReport", "%1 (%2), %3 possible drawings")
            .arg(fResult.Game.Name, fResult.Game.RulesText(), tWheelOdds::CountText(fResult.Drawings, true)));
    const QStringList headings = tWheelOdds::TableHeadings();
    const std::vector<QStringList> rows = tWheelOdds::TableRows(fResult);
    int y = job.BodyTop();
    // The table is printed twice: once with the wheel columns and once with the random-ticket
    // columns.
    const QString sides[] = {QCoreApplication::translate("tOddsReport", "This wheel (%1 tickets)").arg(fResult.Tickets),
                             QCoreApplication::translate("tOddsReport", "%1 random tickets").arg(fResult.Tickets)};
    for (int side = 0; side < 2; ++side) {
        QList<QStringList> table;
        // Keeps the first two columns and then columns 2 to 5 for the wheel or 6 to 9 for random
        // tickets, with the "Wheel: " or "Random: " prefix removed.
        auto part = [side](const QStringList &row) {
            QStringList out{row.value(0), row.value(1)};
            for (int c = 2 + 4 * side; c < 6 + 4 * side; ++c)
                out << QString(row.value(c)).remove(QRegularExpression(QStringLiteral("^(Wheel|Random): ")));
            return out;
        };
        table << part(headings);
        for (const QStringList &row : rows)
            table << part(row);
        const tPrintTable grid(table);
        MeasureGrid(job, grid);
        y += job.RowHeight;
        PrintSectionHeading(job, y, sides[side]);
        ApplyFont(job, job.Settings.MainFont);
        y += job.RowHeight;
        // Centres the grid on the page, or aligns it to the left margin when it is wider than the
        // page.
        const int x = job.Left + std::max(0, (job.Width() - job.GridWidth) / 2);
        PrintGridHeading(job, grid, 1, job.RowHeight, y, x, grid.RowCount() - 1);
        y += job.RowHeight;
        y = PrintGridRows(job, grid, x, y, 1, grid.RowCount() - 1);
    }
    y += job.RowHeight / 2;
    const QString meaning = tWheelOdds::Meaning(fResult);
    const int lineHeight = job.LineHeight(job.Settings.MainFont);
    const QRect textBox(job.Left, y, job.Width(), lineHeight * 4);
    // With a canvas, y moves to the bottom of the wrapped text as drawn; without one, it moves by
    // three lines.
    if (job.Canvas) {
        job.Canvas->save();
        job.Canvas->setFont(job.Font(job.Settings.MainFont));
        QRect used;
        job.Canvas->drawText(textBox, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, meaning, &used);
        job.Canvas->restore();
        y = used.bottom();
    } else {
        y += lineHeight * 3;
    }
    y += lineHeight;
    // The chart is at most three inches high, and is drawn only when more than one inch is left
    // above the bottom margin.
    const int chartHeight = std::min(job.Bottom - y, job.PpiY * 3);
    if (job.Canvas && chartHeight > job.PpiY) {
        job.Canvas->save();
        job.Canvas->setFont(job.Font(job.Settings.MainFont));
        PaintOddsChart(*job.Canvas, QRectF(job.Left, y, job.Width(), chartHeight), fResult, double(job.PpiX) / 96.0);
        job.Canvas->restore();
    }
}
