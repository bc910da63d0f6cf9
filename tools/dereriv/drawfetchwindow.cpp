#include "drawfetchwindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Column { ColGame, ColFile, ColStatus, ColDrawings, ColLast, ColumnCount };
}

TDrawfetchForm::TDrawfetchForm(tDrawFetchOptions options, QWidget *parent)
    : QDialog(parent), fFetch(std::make_unique<tDrawFetch>(std::move(options)))
{
    setWindowTitle(QStringLiteral("Drawfetch - %1").arg(fFetch->Options().HistoryFolder));
    auto *layout = new QVBoxLayout(this);

    fGames = new QTreeWidget(this);
    fGames->setColumnCount(ColumnCount);
    fGames->setHeaderLabels({QStringLiteral("Lottery"), QStringLiteral("File"), QStringLiteral("Status"),
                             QStringLiteral("Drawings"), QStringLiteral("Last Draw")});
    fGames->setRootIsDecorated(false);
    fGames->setUniformRowHeights(true);
    fGames->header()->setSectionResizeMode(ColGame, QHeaderView::Stretch);
    layout->addWidget(fGames, 2);

    lbStep = new QLabel(QStringLiteral("Getting ready ..."), this);
    layout->addWidget(lbStep);
    fProgress = new QProgressBar(this);
    layout->addWidget(fProgress);

    edSummary = new QPlainTextEdit(this);
    edSummary->setReadOnly(true);
    edSummary->setPlaceholderText(QStringLiteral("A summary of what changed appears here when the update ends."));
    layout->addWidget(edSummary, 1);

    auto *bottom = new QHBoxLayout;
    cbOnlyFavorites = new QCheckBox(QStringLiteral("List multi-state games only under their own state"), this);
    cbOnlyFavorites->setChecked(tDrawFetch::OnlyFavorites(fFetch->Options().HistoryFolder));
    connect(cbOnlyFavorites, &QCheckBox::toggled, this,
            [this](bool on) { tDrawFetch::SetOnlyFavorites(fFetch->Options().HistoryFolder, on); });
    bottom->addWidget(cbOnlyFavorites);
    bottom->addStretch();
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(btnCancel, &QPushButton::clicked, this, &TDrawfetchForm::CancelOrClose);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    resize(640, 460);
}

TDrawfetchForm::~TDrawfetchForm()
{
    // Gone mid-run (the program is quitting): the game in progress is abandoned before it
    // writes, and the run must end before the fetch it works on goes away.
    if (fThread) {
        fFetch->Cancel();
        fThread->wait();
        delete fThread;
    }
}

void TDrawfetchForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!fStarted)
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) // not when closed at once
                Start();
        });
}

void TDrawfetchForm::Start()
{
    if (fStarted)
        return;
    fStarted = true;
    if (!fFetch->Prepare()) {
        OnFinished(fFetch->Run()); // reports the problems Prepare found
        return;
    }
    const QStringList favorites = fFetch->Favorites();
    for (const auto &game : fFetch->Games()) {
        auto *item = new QTreeWidgetItem(fGames);
        item->setText(ColGame, favorites.contains(game.BaseName) ? game.Name + QStringLiteral(" *") : game.Name);
        item->setText(ColFile, game.BaseName);
        item->setText(ColStatus, QStringLiteral("waiting"));
        item->setTextAlignment(ColDrawings, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = ColFile; c < ColumnCount; ++c)
        fGames->resizeColumnToContents(c);
    fProgress->setRange(0, int(fFetch->Games().size()) * 100);
    fProgress->setValue(0);

    fFetch->SetProgressHandler([this](int index, const QString &step, qint64 done, qint64 total) {
        QMetaObject::invokeMethod(
            this, [=, this] { OnProgress(index, step, done, total); }, Qt::QueuedConnection);
    });
    fFetch->SetGameDoneHandler([this](int index, const tGameReport &report) {
        QMetaObject::invokeMethod(
            this, [=, this] { OnGameDone(index, report); }, Qt::QueuedConnection);
    });
    fRunning = true;
    fThread = QThread::create([this] {
        const tDrawFetchSummary summary = fFetch->Run();
        QMetaObject::invokeMethod(
            this, [=, this] { OnFinished(summary); }, Qt::QueuedConnection);
    });
    fThread->start();
}

void TDrawfetchForm::OnProgress(int index, const QString &step, qint64 done, qint64 total)
{
    if (QTreeWidgetItem *item = fGames->topLevelItem(index)) {
        item->setText(ColStatus, step);
        fGames->scrollToItem(item);
    }
    const QString name = index < fFetch->Games().size() ? fFetch->Games()[index].Name : QString();
    QString text = QStringLiteral("%1: %2").arg(name, step);
    if (done > 0)
        text += total > 0 ? QStringLiteral(" (%1 of %2 kB)").arg(done / 1024).arg(total / 1024)
                          : QStringLiteral(" (%1 kB)").arg(done / 1024);
    lbStep->setText(text);
    const int part = total > 0 ? int(qBound<qint64>(qint64(0), done * 90 / total, qint64(90))) : 0;
    fProgress->setValue(index * 100 + part);
}

void TDrawfetchForm::OnGameDone(int index, const tGameReport &report)
{
    QTreeWidgetItem *item = fGames->topLevelItem(index);
    if (!item)
        return;
    const QLocale locale;
    QString status = report.OutcomeText();
    if (!report.Faults.isEmpty() && report.Outcome != tGameOutcome::Refused)
        status += QStringLiteral(", %1 faulty row(s) left out").arg(report.Faults.size());
    item->setText(ColStatus, status);
    item->setToolTip(ColStatus, report.Reason);
    if (report.DrawingsAfter > 0) {
        item->setText(ColDrawings, locale.toString(report.DrawingsAfter));
        item->setText(ColLast, locale.toString(report.LastDate, QLocale::ShortFormat));
    }
    // Dark red on a light list, light red on a dark one: readable under either desktop theme.
    if (report.Outcome == tGameOutcome::Refused)
        item->setForeground(ColStatus, fGames->palette().color(QPalette::Base).lightness() < 128
                                           ? QColor(0xFF, 0x8A, 0x80)
                                           : QColor(0xB0, 0x20, 0x20));
    fProgress->setValue((index + 1) * 100);
    for (int c = ColFile; c < ColumnCount; ++c)
        fGames->resizeColumnToContents(c);
}

void TDrawfetchForm::OnFinished(const tDrawFetchSummary &summary)
{
    if (fThread) {
        fThread->wait();
        delete fThread;
        fThread = nullptr;
    }
    fRunning = false;
    fSummary = summary;
    fExitCode = summary.ExitCode();
    lbStep->setText(summary.Cancelled ? QStringLiteral("Cancelled.") : QStringLiteral("Done."));
    fProgress->setValue(fProgress->maximum());
    edSummary->setPlainText(summary.Text());
    btnCancel->setText(QStringLiteral("Close"));
    btnCancel->setEnabled(true);
    if (fCloseWhenStopped)
        close();
}

void TDrawfetchForm::CancelOrClose()
{
    if (fRunning) {
        fFetch->Cancel();
        btnCancel->setEnabled(false);
        lbStep->setText(QStringLiteral("Cancelling ... the game in progress keeps its old history."));
        return;
    }
    done(fExitCode == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void TDrawfetchForm::reject()
{
    CancelOrClose();
}

void TDrawfetchForm::closeEvent(QCloseEvent *event)
{
    // The window stays until the run has stopped, so that no history is left half done.
    if (fRunning) {
        fCloseWhenStopped = true;
        CancelOrClose();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
