// The abbreviated wheel window: opened from the picker with the picked numbers, a search that
// can be stopped, the proof and win information of its result, and the result handed to the
// viewer as any wheel.

#include "core/abbrevwheel.h"
#include "core/filteredwheel.h"
#include "ui/abbrevform.h"
#include "ui/davutils_ui.h"
#include "ui/picknumbers.h"
#include "ui/viewwheel.h"
#include "output/wheelreport.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class AbbrevWindow : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QStringList messages;
    MessageBoxRunner previous;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
    }
    void TearDown() override { SetMessageBoxRunner(previous); }

    // Starts the job and waits for its end, the window's events running meanwhile.
    static void MakeAndWait(TAbbrevForm &form)
    {
        form.Make();
        ASSERT_TRUE(form.Running());
        ASSERT_TRUE(WaitForFinished(form, 300'000));
        EXPECT_FALSE(form.Running());
    }

    // Runs the window's events until the job has finished or the time is up.
    static bool WaitForFinished(TAbbrevForm &form, int ms)
    {
        if (!form.Running())
            return true;
        QEventLoop loop;
        QObject::connect(&form, &TAbbrevForm::Finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return !form.Running();
    }

    static void Wait(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    static std::vector<int> Numbers(int count, int first = 5)
    {
        std::vector<int> numbers;
        for (int i = 0; i < count; ++i)
            numbers.push_back(first + i);
        return numbers;
    }
};

TEST_F(AbbrevWindow, PickerOpensItWithThePickedNumbersOnly)
{
    tWheelDef def;
    def.Pick = 5;
    def.NumberCount = 12;
    def.PowerCount = 1;
    tFilteredWheel wheel(def);
    TPickNumbers picker(wheel, {});
    picker.show();
    auto click = [&picker](int v) {
        const QPointF at(tPickerModel::GridCell(v).center());
        QMouseEvent press(QEvent::MouseButtonPress, at, picker.BoxPad->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(picker.BoxPad, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, picker.BoxPad->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picker.BoxPad, &release);
    };
    click(40); // the power number
    for (int v = 1; v <= 10; ++v)
        click(v);
    picker.btnAbbrev->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("You haven't selected enough Numbers.")});

    click(20);
    QString shown;
    int tTop = 0;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TAbbrevForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        const tAbbrevRequest r = form->Request();
        shown = form->lbNumbers->text();
        tTop = form->spnT->maximum();
        EXPECT_EQ(r.Numbers, (std::vector<int>{40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20}));
        EXPECT_EQ(r.Pick, 5);
        EXPECT_EQ(r.PowerCount, 1);
        EXPECT_EQ(r.RangeTop, 49);
        form->btnClose->click();
    });
    picker.btnAbbrev->click();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("40-01-02-03-04-05-06-07-08-09-10-20"))) << shown.toStdString();
    EXPECT_EQ(tTop, 4) << "a ticket holds four numbers besides the power number";
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.Result(), 0) << "the picker's own wheel is not made";
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(AbbrevWindow, MakesAProvenWheelShowsItsWinInformationAndViewsIt)
{
    tFilteredWheel *viewed = nullptr;
    tAbbrevContext context;
    context.View = [&viewed](tFilteredWheel &wheel, QWidget *) { viewed = &wheel; };
    TAbbrevForm form(Numbers(12), 5, 0, 49, context);
    form.show();
    EXPECT_FALSE(form.btnView->isEnabled());
    EXPECT_FALSE(form.btnStop->isEnabled());

    // t above m pulls m up; m below t pulls t down.
    form.spnM->setValue(3);
    form.spnT->setValue(4);
    EXPECT_EQ(form.spnM->value(), 4);
    form.spnM->setValue(3);
    EXPECT_EQ(form.spnT->value(), 3);
    form.spnM->setValue(4);
    EXPECT_EQ(form.lbBound->text(), QStringLiteral("Lower bound: 7 tickets (counting bound). The full wheel has 792."));
    form.spnT->setValue(4);
    EXPECT_EQ(form.lbBound->text(),
              QStringLiteral("Lower bound: 113 tickets (Schönheim bound). The full wheel has 792."));
    form.spnT->setValue(3);

    form.spnSeconds->setValue(2);
    MakeAndWait(form);
    ASSERT_NE(form.Wheel(), nullptr);
    EXPECT_TRUE(form.Result().Verified);
    EXPECT_EQ(form.lbVerified->text(), QStringLiteral("Guarantee verified: 3 if 4"));
    EXPECT_TRUE(
        form.lbProgress->text().startsWith(QStringLiteral("Size found: %1   Lower bound: ").arg(form.Result().Size)));
    EXPECT_TRUE(form.btnView->isEnabled());

    // Rows 5 … 1 drawn among yours; the 4-row's least is at least the guaranteed 3.
    ASSERT_EQ(form.WinGrid->rowCount(), 5);
    EXPECT_EQ(form.WinGrid->columnCount(), 8);
    EXPECT_EQ(form.WinGrid->horizontalHeaderItem(2)->text(), QStringLiteral("Match 5"));
    EXPECT_EQ(form.WinGrid->item(1, 0)->text(), QStringLiteral("4"));
    EXPECT_GE(form.WinGrid->item(1, 1)->text().toInt(), 3);
    EXPECT_EQ(form.WinGrid->item(1, 7)->text(), QStringLiteral("0")) << "nobody matches 0 of 4 drawn";

    form.btnView->click();
    ASSERT_EQ(viewed, form.Wheel());
    EXPECT_EQ(viewed->CombinationCount(), form.Result().Size);
    EXPECT_TRUE(VerifyWheelGuarantee(*viewed));
}

TEST_F(AbbrevWindow, StopKeepsTheBestWheelAndClosingDuringTheSearchStopsIt)
{
    TAbbrevForm form(Numbers(18), 5, 0, 49, {});
    form.show();
    form.spnT->setValue(3);
    form.spnM->setValue(5);
    form.spnSeconds->setValue(60);
    int reports = 0;
    QObject::connect(&form, &TAbbrevForm::Progressed, [&](int64_t, double) {
        if (++reports == 1)
            form.btnStop->click();
    });
    QElapsedTimer clock;
    clock.start();
    MakeAndWait(form);
    EXPECT_LT(clock.elapsed(), 30'000) << "Stop ends the search long before its minute";
    EXPECT_GE(reports, 1);
    EXPECT_TRUE(form.Result().Stopped);
    EXPECT_TRUE(form.Result().Verified);
    ASSERT_NE(form.Wheel(), nullptr);
    EXPECT_TRUE(form.lbProgress->text().endsWith(QStringLiteral("(stopped)")));
    EXPECT_TRUE(form.isVisible());

    // Closing while it runs: the search stops and the window closes once it has returned.
    QObject::disconnect(&form, &TAbbrevForm::Progressed, nullptr, nullptr);
    QObject::connect(&form, &TAbbrevForm::Progressed, [&](int64_t, double) {
        if (form.Running())
            form.btnClose->click();
    });
    MakeAndWait(form);
    EXPECT_TRUE(form.Result().Stopped);
    EXPECT_FALSE(form.isVisible());
}

// The search runs off the window's thread: while a long search of a whole 40-number field runs
// on two threads, a timer of the window keeps firing, the controls are locked, and Stop ends it
// with a proved wheel. A window closed and destroyed mid-search ends its job cleanly.
TEST_F(AbbrevWindow, StaysResponsiveWhileTheSearchRunsOnWorkers)
{
    TAbbrevForm form(Numbers(40, 1), 6, 0, 49, {});
    form.show();
    form.spnT->setValue(3);
    form.spnM->setValue(6);
    form.spnSeconds->setValue(600);
    form.spnThreads->setValue(2);
    EXPECT_TRUE(form.grpAdvanced->isEnabled());
    form.Make();
    ASSERT_TRUE(form.Running());
    EXPECT_FALSE(form.grpAdvanced->isEnabled());
    EXPECT_FALSE(form.btnMake->isEnabled());
    EXPECT_TRUE(form.btnStop->isEnabled());

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longestGap = 0;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
        if (++ticks == 60)
            form.btnStop->click();
    });
    timer.start(20);
    ASSERT_TRUE(WaitForFinished(form, 120'000));
    timer.stop();
    EXPECT_GE(ticks, 60);
    EXPECT_LT(longestGap, 1'000) << "the window's events waited " << longestGap << " ms";
    EXPECT_TRUE(form.Result().Stopped);
    EXPECT_TRUE(form.Result().Verified);
    EXPECT_EQ(form.Result().Threads, 2);
    ASSERT_NE(form.Wheel(), nullptr);
    EXPECT_TRUE(form.btnMake->isEnabled());

    // Destroyed mid-search: the destructor stops the job and waits for it.
    auto doomed = std::make_unique<TAbbrevForm>(Numbers(40, 1), 6, 0, 49, tAbbrevContext{});
    doomed->spnT->setValue(3);
    doomed->spnM->setValue(6);
    doomed->spnSeconds->setValue(600);
    doomed->Make();
    Wait(200);
    clock.restart();
    doomed.reset();
    EXPECT_LT(clock.elapsed(), 60'000);
}

// Same seed, move limit and threads: the same wheel twice.
TEST_F(AbbrevWindow, AMoveLimitRepeatsTheWheel)
{
    TAbbrevForm form(Numbers(14), 5, 0, 49, {});
    form.spnT->setValue(3);
    form.spnM->setValue(4);
    form.spnSeconds->setValue(600);
    form.spnThreads->setValue(2);
    form.spnMoves->setValue(20'000);
    EXPECT_EQ(form.Request().MaxMoves, 20'000);
    EXPECT_EQ(form.Request().Threads, 2);
    MakeAndWait(form);
    const std::vector<std::vector<int>> first = form.Result().Tickets;
    MakeAndWait(form);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(form.Result().Tickets, first);
}

TEST_F(AbbrevWindow, TheViewerShowsTheGuaranteeInItsCaption)
{
    TAbbrevForm form(Numbers(10), 5, 0, 49, {});
    form.spnT->setValue(3);
    form.spnM->setValue(3);
    form.spnSeconds->setValue(1);
    MakeAndWait(form);
    ASSERT_NE(form.Wheel(), nullptr);
    QString caption;
    QTimer::singleShot(0, [&caption] {
        auto *viewer = qobject_cast<TViewPrint *>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        caption = viewer->windowTitle();
        viewer->btnClose->click();
    });
    form.btnView->click();
    EXPECT_EQ(caption, QStringLiteral("Abbreviated Wheel 55010 in %1 combinations, Guarantee verified: 3 if 3")
                           .arg(form.Result().Size));
    EXPECT_EQ(WheelReportTitle(*form.Wheel()),
              QStringLiteral("Pick-5 Abbreviated Wheel 55010 in %1 combinations, Guarantee verified: 3 if 3.")
                  .arg(form.Result().Size));
}

// Win Info of the viewer proves the guarantee again and counts the win information, where a
// filtered wheel only gets the explanation.
TEST_F(AbbrevWindow, TheViewersWinInfoShowsTheProvedGuarantee)
{
    TAbbrevForm form(Numbers(9), 5, 0, 49, {});
    form.spnT->setValue(3);
    form.spnM->setValue(4);
    form.spnSeconds->setValue(1);
    MakeAndWait(form);
    ASSERT_NE(form.Wheel(), nullptr);
    tViewerContext context;
    TViewPrint viewer(*form.Wheel(), context);
    QString guarantee;
    int rows = 0;
    // The rows come from a worker: looked at until they are there.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        guarantee = dialog->findChild<QLabel *>(QStringLiteral("lbGuarantee"))->text();
        rows = dialog->findChild<QTableWidget *>(QStringLiteral("WinGrid"))->rowCount();
        if (rows > 1)
            static_cast<QDialog *>(dialog)->accept();
    });
    poll.start(10);
    viewer.WinInfo();
    EXPECT_TRUE(guarantee.endsWith(QStringLiteral("Guarantee verified: 3 if 4"))) << guarantee.toStdString();
    EXPECT_EQ(rows, 5);
}

} // namespace
