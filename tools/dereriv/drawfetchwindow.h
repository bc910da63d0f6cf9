#pragma once
// Drawfetch's small window: the games with their state, a progress bar, Cancel, and at the end a
// summary of what changed and what was refused. The work runs on a thread of its own in
// tDrawFetch; this class only shows it.

#include "dereriv/drawfetch.h"

#include <QDialog>
#include <QThread>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class TDrawfetchForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDrawfetchForm(tDrawFetchOptions options, QWidget *parent = nullptr);
    ~TDrawfetchForm() override;

    // Starts the run (the window calls this itself once shown).
    void Start();
    int ExitCode() const { return fExitCode; }
    const tDrawFetchSummary &Summary() const { return fSummary; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void OnProgress(int index, const QString &step, qint64 done, qint64 total);
    void OnGameDone(int index, const tGameReport &report);
    void OnFinished(const tDrawFetchSummary &summary);
    void CancelOrClose();

    std::unique_ptr<tDrawFetch> fFetch;
    QThread *fThread = nullptr;
    QTreeWidget *fGames = nullptr;
    QLabel *lbStep = nullptr;
    QProgressBar *fProgress = nullptr;
    QPlainTextEdit *edSummary = nullptr;
    QCheckBox *cbOnlyFavorites = nullptr;
    QPushButton *btnCancel = nullptr;
    tDrawFetchSummary fSummary;
    bool fStarted = false;
    bool fRunning = false;
    bool fCloseWhenStopped = false; // closed during the run: closes once the run has stopped
    int fExitCode = 0;
};
