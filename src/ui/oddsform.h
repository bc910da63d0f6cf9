#pragma once
// The Odds window: a wheel's exact odds against every drawing of a game, beside the same number
// of random tickets, as a table and a chart of where the best ticket falls; counted on a worker
// with progress, printable.

#include "check/odds.h"
#include "core/filteredwheel.h"
#include "history/gamesfile.h"
#include "ui/backtestprint.h"

#include <QDialog>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;
class tConfigdata;

// Per category, best first, then "No prize": the chance that the best ticket falls there, for
// the wheel and for random tickets, as bars on a logarithmic scale with their figures beside
// them. pixelScale sizes text and pens (1 on screen, the printer's dots per screen pixel).
void PaintOddsChart(QPainter &painter, const QRectF &area, const tWheelOddsResult &result, double pixelScale = 1.0);

class tOddsChartView : public QWidget
{
    Q_OBJECT
public:
    explicit tOddsChartView(QWidget *parent = nullptr);
    void SetResult(const tWheelOddsResult *result);
    QSize sizeHint() const override { return {560, 220}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const tWheelOddsResult *fResult = nullptr;
};

class TOddsForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10270;

    // The window keeps its own copy of the wheel; games come from the games file given (empty:
    // the bundled one).
    TOddsForm(const tFilteredWheel &wheel, tConfigdata *config, QWidget *parent = nullptr,
              const QString &gamesFile = QString());
    ~TOddsForm() override;

    // Counts again for the game the controls show (cancelling a count under way).
    void Recount();
    void Cancel();
    bool Busy() const { return fBusy; }
    const tWheelOddsResult &Result() const { return fResult; }
    // The game the controls describe.
    tOddsGame Game() const;
    // Selects a game of the list by base name; false when it is not there.
    bool SelectGame(const QString &baseName);
    void Print();
    void SetPrintDialog(tBacktestPrintDialog dialog) { fPrintDialog = std::move(dialog); }

    QLabel *lbWheel = nullptr;
    QComboBox *cbGame = nullptr;
    QSpinBox *seNumbers = nullptr, *seDrawn = nullptr, *sePower = nullptr;
    QCheckBox *chBonus = nullptr;
    QPushButton *btnCount = nullptr, *btnCancel = nullptr;
    QProgressBar *prProgress = nullptr;
    QLabel *lbStatus = nullptr;
    QTableWidget *twOdds = nullptr;
    tOddsChartView *chart = nullptr;
    QLabel *lbMeaning = nullptr;
    QLabel *lbReturn = nullptr;
    QPushButton *btnPrint = nullptr, *btnClose = nullptr;

signals:
    void counted(); // a count ended (done, refused or cancelled)

private:
    void GameChosen(int index);
    void Finished(const tWheelOddsResult &result);
    void ShowResult();
    void ShowReturn();
    void AmountEdited(int row, int column);
    void StopWorker();

    tFilteredWheel fWheel;
    tConfigdata *fConfig = nullptr;
    tGamesFile fGames;
    tPrizeAmounts fAmounts;
    tWheelOddsResult fResult;
    std::thread fWorker;
    std::shared_ptr<std::atomic<bool>> fCancel;
    std::shared_ptr<std::atomic<int>> fProgress; // per mille
    QTimer *fTimer = nullptr;
    bool fBusy = false;
    int fGeneration = 0; // of the count under way; a stopped count's late answer is dropped
    bool fFilling = false;
    tBacktestPrintDialog fPrintDialog;
};

// Opens the window for a wheel, modally.
void ShowOdds(const tFilteredWheel &wheel, tConfigdata *config, QWidget *parent = nullptr);

// The printed page: header, the wheel's table and the random tickets' table, the sentence and
// the chart.
class tOddsReport : public tPagedReport
{
public:
    tOddsReport(tWheelOddsResult result, QString wheelText)
        : fResult(std::move(result)), fWheelText(std::move(wheelText))
    {}
    int PageCount(tPrintSupport &job) override;
    void PaintPage(tPrintSupport &job, int page) override;

private:
    tWheelOddsResult fResult;
    QString fWheelText;
};
