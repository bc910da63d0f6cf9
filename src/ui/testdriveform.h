#pragma once
// The test drive window: a wheel against every drawing of the history's range, as a grid of
// per-drawing results (all drawings or only the winning ones), the totals per prize category, a
// chart of the hits, and the printed report. The counting is tTestDrive's; the progress window
// appears only for runs that last longer than about half a second.

#include "check/prizes.h"
#include "check/testdrive.h"
#include "ui/backtestprint.h"
#include "ui/hitcharts.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableView;
class QToolButton;
class tConfigdata;
class tFilteredWheel;
class tQvh;
class tWorker;

// ---------------------------------------------------------------------------------------------
// Progress

class TTestDriveProgressForm : public QWidget
{
    Q_OBJECT
public:
    // Milliseconds of a steady clock; tests replace it.
    using tClock = std::function<int64_t()>;
    static void SetClock(tClock clock);
    static int64_t Now();

    explicit TTestDriveProgressForm(QWidget *parent = nullptr);

    // startTick: when the run began (the window may appear after it started).
    void Start(const QString &caption, int32_t first, int32_t last, const QString &lotto, int64_t startTick);
    // Drawing d is next: the labels follow. True once Cancel was pressed.
    bool Report(int32_t d);
    bool CancelRequested() const { return fCancel; }
    bool Paused() const { return fPaused; }
    void TogglePause();

    QLabel *lbLotto = nullptr, *lbRange = nullptr, *lbDrawNr = nullptr, *lbTotal = nullptr;
    QLabel *lbLapsed = nullptr, *lbRemaining = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *btnPause = nullptr, *btnCancel = nullptr;

signals:
    // Cancel was pressed or the window closed.
    void cancelRequested();
    void pausedChanged(bool paused);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Cancel();

    int32_t fFirst = 0;
    int32_t fTotal = 0;
    int64_t fStartTick = 0;
    int64_t fPauseTick = 0;
    bool fPaused = false;
    bool fCancel = false;
};

// The progress of one run on a worker: the window is made only once the run has lasted the
// delay; it follows the worker's progress, and its Pause and Cancel reach the worker.
class tRunProgress : public QObject
{
    Q_OBJECT
public:
    tRunProgress(QWidget *parent, const QString &caption, int32_t first, int32_t last, const QString &lotto,
                 tWorker &worker);
    ~tRunProgress() override;
    TTestDriveProgressForm *Window() const { return fWindow.get(); }
    // The player pressed Cancel (or closed the progress window).
    bool Cancelled() const { return fCancelled; }

    // Milliseconds before the window appears (500; tests set 0: it then appears at once).
    static void SetShowDelay(int32_t ms);
    // Called when a progress window appears (tests press its buttons from here).
    static void SetObserver(std::function<void(TTestDriveProgressForm &)> observer);

private:
    void ShowWindow();
    void Update(qint64 index);

    QWidget *fParent;
    tWorker &fWorker;
    QString fCaption, fLotto;
    int32_t fFirst, fLast;
    int64_t fStart;
    int32_t fIndex = 0;
    std::unique_ptr<TTestDriveProgressForm> fWindow;
    bool fCancelled = false;
};

// ---------------------------------------------------------------------------------------------
// The grid

class tTestDriveModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    tTestDriveModel(const tTestDrive &drive, const tQvh &history, const tWheelDef &wheel, QObject *parent = nullptr);

    void SetOnlyWinners(bool only);
    bool OnlyWinners() const { return fOnlyWinners; }
    // While a run goes on (or before the first) every cell shows a single space.
    void SetRunning(bool running);
    // The results changed.
    void Reset();
    // Drawing number of a row (0 for the empty row).
    int32_t DrawingOfRow(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The hint of a drawing: its number, date and numbers, the wheel's in bold.
    QString DrawingHint(int32_t drawing) const;

private:
    bool Showing() const { return !fRunning && fDrive.Ready(); }

    const tTestDrive &fDrive;
    const tQvh &fHistory;
    std::array<bool, 101> fWheelNumbers{};
    bool fOnlyWinners = true;
    bool fRunning = false;
};

// The totals: one row per prize category with how often it was hit.
class tTotalsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit tTotalsPanel(QWidget *parent = nullptr);
    void SetRows(std::vector<tTestDriveTotalRow> rows);
    const std::vector<tTestDriveTotalRow> &Rows() const { return fRows; }
    QSize sizeHint() const override { return {220, std::max(200, NeededHeight())}; }
    // The height that shows the header and every row.
    int NeededHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont HeadFont() const;
    QFont BodyFont() const;

    std::vector<tTestDriveTotalRow> fRows;
};

// ---------------------------------------------------------------------------------------------
// The window

// What the window works with; empty members use the real dialogs (tests answer them here).
struct tTestDriveContext {
    tConfigdata *settings = nullptr; // prize and print settings, logos; its history when history is null
    tQvh *history = nullptr;
    std::function<bool(tQvh &history, int &start, bool &hide, int &end, QWidget *parent)> chooseRange;
    std::function<bool(tPrizeSettings &settings, QWidget *parent)> editPrizes;
    // The history chooser; it opens the chosen history as the current one. Empty: the program's
    // chooser when there is a settings object.
    std::function<void(QWidget *parent)> chooseHistory;
    tBacktestPrintDialog printDialog;
};

class TTestDriveForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10250;

    TTestDriveForm(const tFilteredWheel &wheel, const tTestDriveContext &context, QWidget *parent = nullptr);
    ~TTestDriveForm() override;

    // Starts one run over the range on the worker (not while one runs); runFinished tells when
    // it ends. Shows "No history file is selected." without a history. A run the player
    // cancels closes the window; closing the window stops the run and waits for it.
    void Run();
    void Print();
    // The buttons' commands.
    void ToggleBonus();
    void ChangeRange();
    void ChangePrizes();
    // The history box's button: another history, its prizes, and a new run.
    void ChangeHistory();

    const tTestDrive &Drive() const { return *fDrive; }
    tTestDriveModel &Model() const { return *fModel; }
    const tPrizeSettings &Prizes() const { return fPrizes; }
    tHitChartData ChartData() const;
    // The wheel line ("Pick-6 Full Wheel ...").
    QString SystemText() const;
    bool Running() const { return fRunning; }
    tWorker &Worker() const { return *fWorker; }
    void done(int result) override;

signals:
    void runFinished();

public:
    QLabel *lbSystem = nullptr, *lbYourNumbers = nullptr, *lbSavedRef = nullptr, *lbNumbers = nullptr;
    QLineEdit *edSelectedQvh = nullptr;
    QToolButton *BtnSelectQvh = nullptr;
    QPushButton *btnRange = nullptr, *btnBonus = nullptr;
    QCheckBox *ckOnlyWinners = nullptr;
    QTableView *grid = nullptr;
    QLabel *Panel3 = nullptr;
    tTotalsPanel *panTotal = nullptr;
    QScrollArea *scrTotal = nullptr;
    tHitChartView *chart = nullptr;
    QComboBox *cbChartMode = nullptr;
    QPushButton *btnSetPrizes = nullptr, *BtnPrint = nullptr, *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Prepare();
    void RunEnded();
    // The drive whose engine the first run built takes the stand-in's place.
    void AdoptBuiltDrive();
    // Stops a run and waits for it; its results are not shown.
    void StopRun();
    void ShowResults();
    void UpdateHints();

    const tFilteredWheel &fWheel;
    tTestDriveContext fContext;
    tQvh &fHistory;
    std::unique_ptr<tTestDrive> fDrive;
    std::unique_ptr<tTestDrive> fBuilt; // made by the worker, taken over once it has ended
    tTestDriveModel *fModel = nullptr;
    tPrizeSettings fPrizes;
    tWorker *fWorker = nullptr;
    std::unique_ptr<tRunProgress> fProgress;
    bool fRunning = false;
    bool fCompleted = true; // written by the worker, read once it has ended
    bool fEngineBuilt = false;
    bool fRanOnce = false;
};

// Shows the test drive for the wheel, modally.
void TestDrive(const tFilteredWheel &wheel, const tTestDriveContext &context, QWidget *parent = nullptr);
