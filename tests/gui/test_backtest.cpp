// The back-testing windows' wiring: the range dialog returns what the player chose; win
// information spins and prints; the test drive runs on show, switches to winners only, re-runs
// after bonus and range changes, shows progress only for long runs, closes on Cancel and prints;
// the number test shows its results or, without a history, none.
#include "ui/davutils_ui.h"
#include "ui/numbertestform.h"
#include "ui/rangeform.h"
#include "ui/testdriveform.h"
#include "ui/viewwheel.h"
#include "ui/wininfoform.h"
#include "ui/worker.h"

#include "core/filteredwheel.h"
#include "history/drawimport.h"
#include "history/historywriter.h"
#include "history/qvh.h"
#include "output/printengine.h"
#include "support/fixtures.h"
#include "support/game_fixtures.h"
#include "support/wheel_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The real histories, built once.
const QByteArray &HistoryBytes(const char *game)
{
    // Turns the C string into a Latin-1 name before the lookup, so game names are plain
    // identifiers such as "can649" and each call for the same name reads the same shared bytes.
    return BundledHistoryBytes(QLatin1String(game));
}

// Each call gives a fresh history over the shared bytes, named after the game with ".qvh" added. A
// failed open is only recorded through EXPECT, so the caller still gets the unopened history and
// the test carries on.
std::unique_ptr<tQvh> Open(const char *game)
{
    auto history = std::make_unique<tQvh>();
    EXPECT_TRUE(history->OpenData(HistoryBytes(game), QStringLiteral("%1.qvh").arg(QLatin1String(game))));
    return history;
}

// The test drive's run goes on on its worker: events are handled until it has ended.
bool RunEnds(TTestDriveForm &form, int ms = 60000)
{
    // Returns false only when the budget, 60 s by default, runs out. It returns true once a run
    // has stopped and its result is ready, or once a cancelled run has stopped.
    QElapsedTimer clock;
    clock.start();
    QApplication::processEvents(); // the first run starts from the window's show
    // Keeps waiting while a run is in progress or no finished result exists yet. A cancelled run
    // that has stopped is let through by the check below even without a ready result.
    while (form.Running() || !form.Drive().Ready()) {
        if (form.Drive().Cancelled() && !form.Running())
            return true;
        if (clock.elapsed() > ms)
            return false;
        // Handles events for at most 20 ms per pass, then sleeps 1 ms, so the loop does not spin
        // while the worker computes.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// Builds a wheel definition with a fixed range top of 99 and no power numbers unless asked.
tFilteredWheel Wheel(int pick, std::vector<uint8_t> numbers, int power = 0)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = int(numbers.size());
    def.PowerCount = power;
    def.RangeTop = 99;
    // Numbers[0] holds the count and the numbers follow from index 1. For example, {3, 7, 11} is
    // stored as 3, 3, 7, 11.
    def.Numbers[0] = uint8_t(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        def.Numbers[i + 1] = numbers[i];
    return tFilteredWheel(def);
}

// Every test gets its own temporary home folder. Message boxes are captured, and the static
// progress settings are reset both before and after, so no test leaks state into the next.
class Backtest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        // Each box is answered with Ok without being shown, and its text is appended to messages.
        // Tests then check exactly which boxes appeared, or that none did. The earlier runner is
        // kept for TearDown.
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
        // These settings are static. One test sets the delay to 0 and others install an observer,
        // so each test starts again from 500 ms and no observer.
        tRunProgress::SetShowDelay(500);
        tRunProgress::SetObserver({});
    }
    // Also clears the progress form's clock and the worker's job hook. Both are global, so a test
    // that installs one would otherwise slow down or fake later tests.
    void TearDown() override
    {
        SetMessageBoxRunner(previous);
        tRunProgress::SetShowDelay(500);
        tRunProgress::SetObserver({});
        TTestDriveProgressForm::SetClock({});
        tWorker::SetJobHook({});
    }
    // A print dialog that writes the report to a PDF file and the PDF read back as text.
    tBacktestPrintDialog ToPdf(const QString &name)
    {
        // The file path is kept in pdf for PdfTextPages. The returned dialog records the page
        // count and title it was given, points the output at the PDF printer and that file, and
        // returns true as if the player had confirmed.
        pdf = dir.filePath(name);
        return [this](int pages, tPrintSettings &s, const QString &title, QWidget *) {
            dialogPages = pages;
            dialogTitle = title;
            s.PrinterID = kPdfPrinterName;
            s.OutputFile = pdf;
            return true;
        };
    }

    QTemporaryDir dir;
    MessageBoxRunner previous;
    QStringList messages;
    QString pdf;
    int dialogPages = 0;
    QString dialogTitle;
};

// ---------------------------------------------------------------------------------------------

TEST_F(Backtest, RangeDialogReturnsTheChoiceOnOkOnly)
{
    auto lotto = Open("can649");
    const int count = lotto->DrawingCount();
    // act drives the open dialog, and accepted is what ChooseRange should return. start, end and
    // hide are the values expected afterwards. A negative start is a fixed "last N drawings"
    // range, and a start of 0 is resolved below.
    struct Case {
        const char *name;
        std::function<void(TRangeForm &)> act;
        bool accepted;
        int start, end;
        bool hide;
    };
    const Case cases[] = {
        {"fixed 500",
         [](TRangeForm &f) {
             f.cbFixedRange->click();
             f.edFixedRange->setValue(500);
             f.BtnOK->click();
         },
         true, -500, count, false},
        {"an era row",
         [](TRangeForm &f) {
             QTreeWidgetItem *last = f.lvLayout->topLevelItem(f.lvLayout->topLevelItemCount() - 1);
             emit f.lvLayout->itemClicked(last, 0);
             f.cbHideBonus->setChecked(true);
             f.BtnOK->click();
         },
         true, 0, count, true},
        {"end typed past the last drawing",
         [count](TRangeForm &f) {
             // The end is typed beyond the last drawing and editingFinished is sent by hand, so
             // the dialog handles the edit before OK. The expected end is clamped to count.
             f.edStart->setValue(100);
             f.edStop->setValue(count + 500);
             emit f.edStop->editingFinished();
             f.BtnOK->click();
         },
         true, 100, count, false},
        {"cancel", [](TRangeForm &f) { f.BtnClose->click(); }, false, 1, count, false},
    };
    for (const Case &c : cases) {
        // These are reset for every case to 1, count and false. The cancel case then proves that a
        // rejected dialog hands back the values it was given.
        int start = 1, end = count;
        bool hide = false;
        // ChooseRange runs the dialog modally and blocks. The zero-delay timer fires inside its
        // event loop and acts on the active modal widget. A failed ASSERT there only leaves the
        // lambda.
        QTimer::singleShot(0, [&c] {
            auto *form = qobject_cast<TRangeForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            c.act(*form);
        });
        EXPECT_EQ(ChooseRange(*lotto, start, hide, end), c.accepted) << c.name;
        // 0: the last era's first drawing.
        const int expected = c.start != 0 ? c.start : tRangeRules(*lotto, 1, false, count).Eras().back().First;
        EXPECT_EQ(start, expected) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(hide, c.hide) << c.name;
    }

    // Reopened on a last-500 range, the box is ticked with the range's length.
    lotto->SetRangeEnd(count);
    // A start of -500 stands for the last 500 drawings. The reopened dialog must tick the fixed
    // box with 500, disable the start field and show the last drawing's date.
    lotto->SetRangeStart(-500);
    TRangeForm form(*lotto, lotto->RangeStart(), false, lotto->RangeEnd());
    EXPECT_TRUE(form.cbFixedRange->isChecked());
    EXPECT_EQ(form.edFixedRange->value(), 500);
    EXPECT_FALSE(form.edStart->isEnabled());
    EXPECT_EQ(form.dtStop->date(), DayToDate(lotto->DrawDate(count)));
    EXPECT_TRUE(form.cbHideBonus->isVisibleTo(&form));

    // For the power game "pb5", the hide-bonus box is not visible, unlike "can649" above. The
    // title carries the game's name.
    auto power = Open("pb5");
    TRangeForm powerForm(*power, 1, false, power->DrawingCount());
    EXPECT_FALSE(powerForm.cbHideBonus->isVisibleTo(&powerForm));
    EXPECT_EQ(powerForm.windowTitle(), QStringLiteral("Set Range - ") + power->GameName());
}

// ---------------------------------------------------------------------------------------------

TEST_F(Backtest, WinInformationSpinsAndPrints)
{
    // The grid and the labels are filled when the form is built. The power label stays hidden
    // while the wheel has no power numbers.
    TWinInfoForm form(SequentialWheel(6, 10, 0, 49), nullptr);
    form.show();
    EXPECT_EQ(form.WinGrid->rowCount(), 6);
    EXPECT_EQ(form.WinGrid->columnCount(), 6);
    EXPECT_EQ(form.WinGrid->item(1, 3)->text(), QStringLiteral("90"));
    EXPECT_EQ(form.lbTotalComb->text(), QStringLiteral("Total Combinations: 210"));
    EXPECT_FALSE(form.lbPwrRight->isVisible());

    // Each click recomputes the form, so the checks see the combined effect. After these clicks
    // the printed title below reads Pick-5, 11 numbers, 0 of 1 power numbers.
    form.scrbNumbersUp->click();
    EXPECT_EQ(form.lbNumbers->text(), QStringLiteral("11"));
    form.scrbPowerNrsUp->click();
    EXPECT_EQ(form.lbPowerNrs->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.lbPwrRight->isVisible());
    EXPECT_EQ(form.lbPwrRight->text(), QStringLiteral("1"));
    form.scrbPwrRightDown->click();
    EXPECT_EQ(form.WinGrid->item(1, 1)->text(), QStringLiteral("- "));
    form.scrBPickSizeDown->click();
    EXPECT_EQ(form.WinGrid->columnCount(), 5);

    // Printing goes through the injected dialog to a PDF. One page, the right title and no message
    // box show that the print path ran to the end.
    form.SetPrintDialog(ToPdf(QStringLiteral("wininfo.pdf")));
    form.Print();
    const QStringList pages = PdfTextPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(dialogTitle, QStringLiteral("Win Information"));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Pick-5 Wheel with 11 Numbers and 0 of 1 Power Numbers")))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Match 5"))) << pages[0].toStdString();
    EXPECT_TRUE(messages.isEmpty());
}

// ---------------------------------------------------------------------------------------------

TEST_F(Backtest, TestDriveRunsOnShowAndSwitchesToWinners)
{
    // The range is the last 500 drawings and the bonus is switched on for a power game, which has
    // no bonus switch. The observer only records whether the progress window ever appeared under
    // the default 500 ms delay.
    auto power = Open("pb5");
    power->SetRangeEnd(power->DrawingCount());
    power->SetRangeStart(-500);
    power->SetBonusIncluded(1);
    tFilteredWheel wheel = Wheel(5, {4, 9, 15, 21, 26, 33, 39, 44, 51, 62});
    tTestDriveContext context;
    context.history = power.get();
    bool progressShown = false;
    tRunProgress::SetObserver([&](TTestDriveProgressForm &) { progressShown = true; });

    TTestDriveForm form(wheel, context);
    form.show();
    ASSERT_TRUE(RunEnds(form));
    ASSERT_TRUE(form.Drive().Ready());
    EXPECT_FALSE(progressShown); // a run of milliseconds shows no progress
    EXPECT_EQ(form.Panel3->text(), QStringLiteral("Total  (500 draws)"));
    EXPECT_FALSE(form.btnBonus->isVisible()); // a power game has no bonus switch
    const int winners = int(form.Drive().Winners().size());
    ASSERT_GT(winners, 0);
    EXPECT_EQ(form.Model().rowCount(), winners);
    // Winners holds offsets from First(). Adding First() gives the drawing number shown in column
    // 0, and Text() of the same offset gives column 2.
    const int32_t firstWinner = form.Drive().First() + form.Drive().Winners()[0];
    EXPECT_EQ(form.Model().index(0, 0).data().toString(), QString::number(firstWinner));
    EXPECT_EQ(form.Model().index(0, 2).data().toString(), form.Drive().Text(form.Drive().Winners()[0]));

    // Unticking the box rebuilds the model over all 500 drawings. The loop below checks only the
    // first drawing with empty text, and passes without a check if every drawing won something.
    form.ckOnlyWinners->setChecked(false);
    EXPECT_EQ(form.Model().rowCount(), 500);
    // A drawing that won nothing reads "---".
    for (int r = 0; r < 500; ++r) {
        if (form.Drive().Text(r).isEmpty()) {
            EXPECT_EQ(form.Model().index(r, 2).data().toString(), QStringLiteral("---"));
            break;
        }
    }
    // Totals panel rows carry the run's totals.
    for (const tTestDriveTotalRow &row : form.panTotal->Rows())
        EXPECT_EQ(row.Total, form.Drive().Total(row.Main, row.Bonus));
    // The chart is filled from the same finished run.
    EXPECT_FALSE(form.ChartData().Series.empty());

    // The range button re-runs over the chosen range.
    context.chooseRange = [](tQvh &h, int &start, bool &, int &end, QWidget *) {
        start = -100;
        end = h.DrawingCount();
        return true;
    };
    TTestDriveForm ranged(wheel, context);
    ranged.ChangeRange();
    ASSERT_TRUE(RunEnds(ranged));
    EXPECT_EQ(ranged.Drive().Count(), 100);
    EXPECT_EQ(power->RangeLength(), 100); // the shared history keeps it
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Backtest, TestDriveBonusSwitchActsOnTheSharedHistory)
{
    // The last 300 drawings of a game with a bonus number, with the bonus counted.
    auto lotto = Open("can649");
    lotto->SetRangeEnd(lotto->DrawingCount());
    lotto->SetRangeStart(-300);
    lotto->SetBonusIncluded(1);
    tFilteredWheel wheel = Wheel(6, {3, 7, 11, 19, 23, 27, 31, 38, 42, 46});
    tTestDriveContext context;
    context.history = lotto.get();
    TTestDriveForm form(wheel, context);
    form.show();
    ASSERT_TRUE(RunEnds(form));
    EXPECT_EQ(form.btnBonus->text(), QStringLiteral("B+"));
    // The 5-plus-bonus total is taken before the switch so it can be compared after the re-run.
    const int64_t withBonus = form.Drive().Total(5, 1);
    // The click flips BonusIncluded on the shared history and starts a new run, which is why
    // RunEnds is needed again.
    form.btnBonus->click();
    ASSERT_TRUE(RunEnds(form));
    EXPECT_EQ(lotto->BonusIncluded(), 0);
    EXPECT_EQ(form.btnBonus->text(), QStringLiteral("B-"));
    EXPECT_EQ(form.btnBonus->toolTip(), QStringLiteral("Bonus numbers are EXCLUDED. Click to include them."));
    EXPECT_EQ(form.Drive().Total(5, 1), 0);
    EXPECT_GE(form.Drive().Total(5, 0), withBonus); // the (5, 1) tickets now count as plain 5s
    // The range button's tooltip also reports the excluded bonus.
    EXPECT_TRUE(form.btnRange->toolTip().endsWith(QStringLiteral(" Bonus numbers are being ignored.")));
}

TEST_F(Backtest, ProgressForLongRunsAndCancelClosesTheWindow)
{
    auto lotto = Open("can649");
    tFilteredWheel wheel = Wheel(6, {3, 7, 11, 19, 23, 27, 31, 38, 42, 46});
    tTestDriveContext context;
    context.history = lotto.get();
    // With a delay of 0, every run shows the progress window.
    tRunProgress::SetShowDelay(0); // every run counts as long
    // The run waits for the Cancel below, however fast the machine.
    tWorker::SetJobHook([](tWorker &worker) {
        while (!worker.StopRequested())
            QThread::msleep(1);
    });
    // The observer runs once per window shown. It checks the total label against the range length,
    // then clicks Cancel. That click must stop the worker and close the test drive window with
    // Accepted.
    int shown = 0;
    tRunProgress::SetObserver([&](TTestDriveProgressForm &progress) {
        ++shown;
        EXPECT_EQ(progress.windowTitle(), QStringLiteral("Test Drive Progress"));
        EXPECT_EQ(progress.lbTotal->text(), QStringLiteral("of %1").arg(lotto->RangeLength()));
        progress.btnCancel->click();
    });
    TTestDriveForm form(wheel, context);
    form.show();
    ASSERT_TRUE(RunEnds(form));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(form.Drive().Cancelled());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(Backtest, PausedTimeIsLeftOutOfTheElapsedClock)
{
    // A fake clock in milliseconds, moved by hand, so the elapsed and remaining times are exact.
    int64_t now = 0;
    TTestDriveProgressForm::SetClock([&] { return now; });
    TTestDriveProgressForm progress;
    std::vector<bool> pauses;
    // Records each pause and resume signal in order.
    QObject::connect(&progress, &TTestDriveProgressForm::pausedChanged, [&](bool paused) { pauses.push_back(paused); });
    progress.Start(QStringLiteral("Test Drive Progress"), 1, 100, QStringLiteral("Lotto"), 0);
    progress.show();
    // Report returns false while the window is open and the run may go on.
    EXPECT_FALSE(progress.Report(1));
    now = 10000;
    progress.btnPause->click();
    EXPECT_EQ(progress.btnPause->text(), QStringLiteral("Resume"));
    // A minute passes paused; then the player resumes.
    now = 70000;
    progress.btnPause->click();
    EXPECT_EQ(progress.btnPause->text(), QStringLiteral("Pause"));
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    now = 80000;
    progress.Report(21);
    EXPECT_EQ(progress.lbLapsed->text(), QStringLiteral("Elapsed time: 0:00:20"));
    // 20 positions in 20 s of 100: 80 s to go.
    EXPECT_EQ(progress.lbRemaining->text(), QStringLiteral("Estimated Remaining: 0:01:20"));
    progress.close();
    // Once the window is closed, Report returns true.
    EXPECT_TRUE(progress.Report(22));
}

TEST_F(Backtest, TestDrivePrintsOrSaysThereIsNothing)
{
    auto lotto = Open("can649");
    lotto->SetRangeEnd(lotto->DrawingCount());
    // The last 60 drawings, so a run is short.
    lotto->SetRangeStart(-60);
    tFilteredWheel wheel = Wheel(6, {3, 7, 11, 19, 23, 27, 31, 38, 42, 46});
    tTestDriveContext context;
    context.history = lotto.get();
    context.printDialog = ToPdf(QStringLiteral("drive.pdf"));
    // The injected prize editor is used by ChangePrizes below in place of a dialog.
    context.editPrizes = [](tPrizeSettings &s, QWidget *) {
        s = tPrizeSettings{};
        SetPrizeEnabled(s, 6, 0); // a jackpot only: 60 drawings will not have one
        return true;
    };
    TTestDriveForm form(wheel, context);
    // Run() is called directly; the window is never shown.
    form.Run();
    ASSERT_TRUE(RunEnds(form));
    ASSERT_FALSE(form.Drive().Winners().empty());
    form.Print();
    const QStringList pages = PdfTextPages(pdf);
    ASSERT_GE(pages.size(), 1);
    EXPECT_EQ(dialogTitle, QStringLiteral("Test Drive Results - ") + lotto->GameName());
    // The page count the dialog was told must match the pages the PDF really has.
    EXPECT_EQ(dialogPages, pages.size());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Totals (60 Drawings)"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Your 10 Numbers")));
    // The last winning drawing's number must appear somewhere in the report, on any page.
    const int32_t d = form.Drive().First() + form.Drive().Winners().back();
    EXPECT_TRUE(pages.join(QString()).contains(QString::number(d)));

    // The new prize settings re-run the drive. With no winners, the model keeps one blank row, and
    // Print shows a message instead of the dialog.
    form.ChangePrizes();
    ASSERT_TRUE(RunEnds(form));
    ASSERT_TRUE(form.Drive().Winners().empty());
    EXPECT_EQ(form.Model().rowCount(), 1); // one empty row
    EXPECT_EQ(form.Model().index(0, 2).data().toString(), QStringLiteral(" "));
    form.Print();
    EXPECT_EQ(messages, QStringList{QStringLiteral("No drawings in this lotto history match your Prize Settings")});
}

// ---------------------------------------------------------------------------------------------

TEST_F(Backtest, NumberTestWithAndWithoutHistory)
{
    tFilteredWheel wheel = Wheel(5, {4, 9, 15, 21, 26, 33, 39, 44, 51, 62, 65, 69});
    // A history never opened stands for "no history". The form then builds no results and hides
    // the results panel.
    tQvh closed;
    tNumberTestContext none;
    none.history = &closed;
    TNumberTestForm empty(wheel, none);
    EXPECT_EQ(empty.edSelectedQvh->text(), QStringLiteral("No Lotto Selected"));
    EXPECT_FALSE(empty.HasResults());
    EXPECT_TRUE(empty.pnResults->isHidden());
    empty.Print();
    EXPECT_EQ(messages, QStringList{QStringLiteral("No results are available without selecting a history first.")});

    auto power = Open("pb5");
    tNumberTestContext context;
    context.history = power.get();
    context.printDialog = ToPdf(QStringLiteral("numbers.pdf"));
    TNumberTestForm form(wheel, context);
    ASSERT_TRUE(form.HasResults());
    EXPECT_FALSE(form.pnResults->isHidden());
    // Each drawing falls in exactly one bucket from 0 to 5 matched numbers, so the buckets add up
    // to the range length.
    int64_t sum = 0;
    for (int m = 0; m <= 5; ++m)
        sum += form.Test().Count(m);
    EXPECT_EQ(sum, power->RangeLength());
    EXPECT_TRUE(form.lbDescribe->text().startsWith(QStringLiteral("This shows how many times your 12 numbers")));
    form.Print();
    const QStringList pages = PdfTextPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Numbers Matched")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Your 12 Numbers")));
    // Row 1's count text must appear in the printed page.
    EXPECT_TRUE(pages[0].contains(form.Test().Row(1).Count));
}

// The history boxes' buttons choose another history and run again on it.
TEST_F(Backtest, HistoryBoxesChooseAnotherHistoryAndRunAgain)
{
    // The same history object is shared by both forms. choose opens "can649" into it and counts
    // how often the player was asked.
    tQvh history; // nothing open yet
    int asked = 0;
    const auto choose = [&](QWidget *) {
        ++asked;
        ASSERT_TRUE(history.OpenData(HistoryBytes("can649"), QStringLiteral("can649.qvh")));
    };
    tFilteredWheel wheel = Wheel(6, {3, 7, 11, 19, 23, 27, 31, 38, 42, 46});

    tTestDriveContext drive;
    drive.history = &history;
    drive.chooseHistory = choose;
    TTestDriveForm form(wheel, drive);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.edSelectedQvh->text(), QStringLiteral("No Lotto Selected"));
    messages.clear();
    // The click asks for a history through chooseHistory, then runs on it. PrizeChecks above 0
    // shows that drawings were really evaluated.
    form.BtnSelectQvh->click();
    ASSERT_TRUE(RunEnds(form));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.edSelectedQvh->text(), history.GameName());
    EXPECT_GT(form.Drive().PrizeChecks(), 0);
    form.close();

    // Closing the history lets the number test start without results. Its button computes them at
    // once, with no wait for a worker.
    history.Close();
    tNumberTestContext numbers;
    numbers.history = &history;
    numbers.chooseHistory = choose;
    TNumberTestForm test(wheel, numbers);
    EXPECT_FALSE(test.HasResults());
    test.BtnSelectQvh->click();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(test.HasResults());
    EXPECT_EQ(test.edSelectedQvh->text(), history.GameName());
}

// ---------------------------------------------------------------------------------------------

TEST_F(Backtest, ViewerCommandsForFilteredWheelsAndWithoutHistory)
{
    // With ranks kept, the wheel counts as filtered, and the context has no history. Both buttons
    // answer with a message instead of calling the callbacks, so opened stays 0.
    tFilteredWheel wheel(SequentialWheel(6, 8, 0, 49));
    wheel.SetKeptRanks({1, 2, 3});
    tViewerContext context;
    int opened = 0;
    context.winInfo = [&](const tWheelDef &, QWidget *) { ++opened; };
    context.testDrive = [&](tFilteredWheel &, QWidget *) { ++opened; };
    TViewPrint viewer(wheel, context);
    viewer.btnWinInfo->click();
    viewer.btnTestDrive->click();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The specific win guarantee for a filtered wheel")));
    EXPECT_TRUE(
        messages[1].startsWith(QStringLiteral("The test drive checks this wheel against a game's past drawings")))
        << messages[1].toStdString();

    // An unfiltered wheel with a history opens both windows through the callbacks.
    tFilteredWheel full(SequentialWheel(6, 8, 0, 49));
    auto lotto = Open("can649");
    context.history = lotto.get();
    TViewPrint fullViewer(full, context);
    fullViewer.btnWinInfo->click();
    fullViewer.btnTestDrive->click();
    EXPECT_EQ(opened, 2);
}

} // namespace
