// The win check, its number pad and the winning tickets window as a player uses them: a wheel
// checked against the latest drawing of a small history, stepping back through drawings, typed
// numbers, prize settings that re-run the check, the winners list and both printed reports.
#include "ui/listwins.h"
#include "ui/wincheck.h"
#include "ui/wincheckreport.h"
#include "check/wincheck_fixtures.h"

#include "base/config.h"
#include "output/printengine.h"
#include "support/fixtures.h"
#include "support/wheel_fixtures.h"
#include "ui/davutils_ui.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class WinCheckWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        config = std::make_unique<tConfig>(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(OpenTinyHistory(history, TinyGame(), ThreeDrawings()));
        context.prizes.Config = config.get();
        context.prizes.PickSize = 6;
        context.prizes.History = &history;
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            boxes << box.text();
            return int(answer);
        });
    }
    void TearDown() override { SetMessageBoxRunner(previous); }

    std::unique_ptr<TWinCheck> Open(tFilteredWheel &wheel)
    {
        auto w = std::make_unique<TWinCheck>(wheel, context);
        w->Prepare();
        return w;
    }

    static void Type(QWidget *target, const QString &keys)
    {
        for (QChar c : keys) {
            const int key = c == u'\r' ? int(Qt::Key_Return) : c == u'\b' ? int(Qt::Key_Backspace) : int(c.unicode());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, c == u'\r' || c == u'\b' ? QString() : QString(c));
            QApplication::sendEvent(target, &press);
        }
    }

    QString Memo(const TWinCheck &w) const { return w.Memo1->toPlainText(); }

    QTemporaryDir dir;
    std::unique_ptr<tConfig> config;
    tQvh history;
    tWinCheckContext context;
    QStringList boxes;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    MessageBoxRunner previous;
};

TEST_F(WinCheckWindow, ChecksTheLatestDrawingAndStepsBack)
{
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49)); // 1 … 10, 210 tickets
    auto w = Open(wheel);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Win Checking Pick-6 Full Wheel with 10 Numbers in 210 Combinations"));
    ASSERT_TRUE(w->HistoryMode());
    EXPECT_EQ(w->SelectedDrawing(), 3);
    EXPECT_EQ(w->edSelectedQvh->text(), history.GameName());
    EXPECT_EQ(w->btnEnterNumbers->text(), QStringLiteral("Check Your Numbers"));
    // Drawn 1 … 6 + 7: one ticket 6 + 0, six tickets 5 + 1 (bonus category), 5 + 0 none.
    const QStringList lines = Memo(*w).split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("You Matched 6 numbers and 1 bonus number."));
    EXPECT_TRUE(lines.contains(QStringLiteral("    6 and 0 Bonus:     1 time")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    5 and 1 Bonus:     6 times")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    5 and 0 Bonus:    18 times")));
    EXPECT_TRUE(w->WheelNumbersHtml().contains(QStringLiteral("#ffff00\">07<"))); // the bonus number is a hit
    EXPECT_TRUE(w->WheelNumbersHtml().contains(QStringLiteral("#ffffff\">08<")));

    w->spnDrawDate->stepDown();
    EXPECT_EQ(w->SelectedDrawing(), 2);
    EXPECT_EQ(w->dpDrawDate->date(), QDate(2020, 1, 11));
    EXPECT_EQ(Memo(*w).section(u'\n', 0, 0), QStringLiteral("You Matched 3 numbers and 0 bonus numbers."));
    EXPECT_TRUE(w->DrawnNumbersHtml().contains(QStringLiteral("#ffff00\">03<")));
    EXPECT_TRUE(w->DrawnNumbersHtml().contains(QStringLiteral("#ffffff\">11<")));
    w->StepDrawing(-1);
    w->StepDrawing(-1); // already the first drawing
    EXPECT_EQ(w->SelectedDrawing(), 1);
    EXPECT_EQ(Memo(*w).section(u'\n', 0, 0), QStringLiteral("You Matched 1 number and 0 bonus numbers."));

    w->PickDate(QDate(2020, 1, 18));
    EXPECT_EQ(w->SelectedDrawing(), 3);
    w->PickDate(QDate(2019, 12, 1)); // before the range: ignored
    EXPECT_EQ(w->SelectedDrawing(), 3);
}

TEST_F(WinCheckWindow, TheDrawingBoxTakesATypedDrawingNumberAndDate)
{
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    auto w = Open(wheel);
    w->show();
    ASSERT_EQ(w->SelectedDrawing(), 3);
    // Typed digits count once complete: "1" then Enter goes to drawing 1, not one step back.
    w->spnDrawDate->setFocus();
    w->spnDrawDate->selectAll();
    Type(w->spnDrawDate, QStringLiteral("1"));
    EXPECT_EQ(w->SelectedDrawing(), 3) << "nothing happens before Enter";
    Type(w->spnDrawDate, QStringLiteral("\r"));
    EXPECT_EQ(w->SelectedDrawing(), 1);
    EXPECT_EQ(w->dpDrawDate->date(), QDate(2020, 1, 4));
    EXPECT_EQ(Memo(*w).section(u'\n', 0, 0), QStringLiteral("You Matched 1 number and 0 bonus numbers."));
    w->spnDrawDate->selectAll();
    Type(w->spnDrawDate, QStringLiteral("3\r"));
    EXPECT_EQ(w->SelectedDrawing(), 3);
    // The arrows still step by one.
    w->spnDrawDate->stepDown();
    EXPECT_EQ(w->SelectedDrawing(), 2);

    // A typed date, in the box's own format, picks its drawing.
    w->dpDrawDate->setFocus();
    w->dpDrawDate->selectAll();
    Type(w->dpDrawDate, QDate(2020, 1, 18).toString(w->dpDrawDate->displayFormat()) + QStringLiteral("\r"));
    EXPECT_EQ(w->SelectedDrawing(), 3);

    // Room for five digits and both arrows.
    const int digits = w->spnDrawDate->fontMetrics().horizontalAdvance(QStringLiteral("99999"));
    EXPECT_GT(w->spnDrawDate->width(), digits + 12);
    EXPECT_EQ(w->spnDrawDate->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
}

TEST_F(WinCheckWindow, TypedNumbersAskBeforeAShortCheck)
{
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    auto w = Open(wheel);
    w->btnEnterNumbers->click();
    ASSERT_FALSE(w->HistoryMode());
    EXPECT_EQ(w->btnEnterNumbers->text(), QStringLiteral("Check History"));
    EXPECT_TRUE(Memo(*w).isEmpty());

    w->BtnCheckNow->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("You have not entered any numbers to check."));

    Type(w->edCheckNrs, QStringLiteral("2-1-"));
    EXPECT_EQ(w->edCheckNrs->text(), QStringLiteral("02-01"));
    EXPECT_EQ(w->lbNumCount->text(), QStringLiteral("2/0"));
    answer = QMessageBox::No;
    w->BtnCheckNow->click();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], QStringLiteral("You have only entered 2 numbers to check but your wheel has 6 numbers in each "
                                       "combination. Win Check anyway?"));
    EXPECT_TRUE(Memo(*w).isEmpty());                           // No leaves the results as they were
    EXPECT_EQ(w->edCheckNrs->text(), QStringLiteral("01-02")); // Check Now sorted the box

    Type(w->edCheckNrs, QStringLiteral("3 4-5,6\r"));
    Type(w->edBonusNrs, QStringLiteral("7\r")); // Enter in the bonus box checks
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(Memo(*w).section(u'\n', 0, 0), QStringLiteral("You Matched 6 numbers and 1 bonus number."));
    EXPECT_TRUE(w->ResultsShown());
}

TEST_F(WinCheckWindow, PrizeSettingsReRunTheCheckAndWinnersGetTheDrawing)
{
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    auto w = Open(wheel);
    bool askedPerHistory = false;
    context.editPrizes = [&](bool perHistory, tPrizeSettings &s, QWidget *) {
        askedPerHistory = perHistory;
        s = PrizesFromText(QStringLiteral("1 (5) (5) "));
        return true;
    };
    std::vector<uint8_t> gotWinning, gotBonus;
    uint16_t gotDate = 0;
    context.listWins = [&](tFilteredWheel &, const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus,
                           uint16_t date, const tPrizeSettings &, QWidget *) {
        gotWinning = winning;
        gotBonus = bonus;
        gotDate = date;
    };
    w = Open(wheel);
    w->btnPrizeSettings->click();
    EXPECT_TRUE(askedPerHistory);
    const QStringList lines = Memo(*w).split(u'\n');
    EXPECT_EQ(lines.mid(2), (QStringList{QStringLiteral("Matched:"), QStringLiteral("    5 and 0 Bonus:    18 times"),
                                         QStringLiteral("    5 and 1 Bonus:     6 times"), QString(),
                                         QStringLiteral("Winning tickets:    24")}));
    w->BtnListWins->click();
    EXPECT_EQ(gotWinning, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(gotBonus, (std::vector<uint8_t>{7}));
    EXPECT_EQ(gotDate, history.DrawDateCode(3));
}

TEST_F(WinCheckWindow, NumberPadClicks)
{
    struct Click {
        int v;
        bool bonus;
    };
    struct Case {
        const char *name;
        std::vector<Click> clicks;
        std::vector<uint8_t> winning, bonus;
    } cases[] = {
        {"left picks, left again clears", {{5, false}, {9, false}, {5, false}}, {9}, {}},
        {"right makes bonus, left clears it", {{5, true}, {6, true}, {5, false}}, {}, {6}},
        {"right moves between the sets", {{5, false}, {5, true}, {7, true}, {7, true}}, {7}, {5}},
        {"at most four bonus numbers", {{1, true}, {2, true}, {3, true}, {4, true}, {6, true}}, {}, {1, 2, 3, 4}},
        {"outside the range nothing", {{0, false}, {50, false}}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tWCNumPad pad(1, 49, {}, {});
        for (const Click &click : c.clicks)
            pad.ClickNumber(click.v, click.bonus);
        EXPECT_EQ(pad.Winning().Sorted(), c.winning);
        EXPECT_EQ(pad.Bonus().Sorted(), c.bonus);
    }
    tWCNumPad pad(1, 49, {3}, {4});
    EXPECT_EQ(pad.lbCount->text(), QStringLiteral("1/1 Selected"));
    EXPECT_EQ(pad.FillColor(3, false), QColor(255, 255, 63));
    EXPECT_EQ(pad.FillColor(3, true), QColor(255, 165, 0));
    EXPECT_EQ(pad.FillColor(4, false), QColor(0xCC, 0, 0)); // deep enough for white text (4.5:1)
    EXPECT_EQ(pad.TextColor(4, false), QColor(Qt::white));
    EXPECT_EQ(pad.FillColor(5, false), QColor(255, 248, 220));
    EXPECT_EQ(pad.NumberAt(tWCNumPad::CellRect(37).center()), 37);
    EXPECT_EQ(tWCNumPad::CellRect(37), QRect(QPoint(91, 173), QPoint(115, 191)));

    // The pad's sets come back into the boxes of the window.
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    context.numberPad = [](std::vector<uint8_t> &winning, std::vector<uint8_t> &bonus, QWidget *) {
        winning = {9, 2};
        bonus = {30};
        return true;
    };
    auto w = Open(wheel);
    w->btnEnterNumbers->click();
    w->btnNumPad->click();
    EXPECT_EQ(w->edCheckNrs->text(), QStringLiteral("02-09"));
    EXPECT_EQ(w->edBonusNrs->text(), QStringLiteral("30"));
    EXPECT_EQ(w->lbNumCount->text(), QStringLiteral("2/1"));
}

TEST_F(WinCheckWindow, BothReportsPrintToPdf)
{
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    QString pdf;
    tPrintSettings chosen;
    context.printDialog = [&](int, tPrintSettings &s, const QString &title, QWidget *) {
        EXPECT_EQ(title, QStringLiteral("Win-Check Results"));
        s.PrinterID = kPdfPrinterName;
        s.OutputFile = pdf = dir.filePath(QStringLiteral("results.pdf"));
        return true;
    };
    auto w = Open(wheel);
    w->btnPrint->click();
    const QStringList pages = PdfTextPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const char *text : {"KVRX Wincheck Results", "Your 10 Numbers", "Numbers Tested", "Results",
                             "Winning tickets:", "Pick-6 Full Wheel with 10 Numbers"})
        EXPECT_TRUE(pages[0].contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The winners of 1 … 6 + 7 among 6 of 1 … 20 under the defaults, printed from page 2 on.
    tFilteredWheel bigger(SequentialWheel(6, 20, 0, 49));
    tListWinsInput input{{1, 2, 3, 4, 5, 6},           {7},
                         history.DrawDateCode(3),      history.GameName(),
                         QStringLiteral("01/18/2020"), DefaultPrizes(6, 1)};
    TListWins list(bigger, input);
    list.printDialog = [&](int, tPrintSettings &s, const QString &title, QWidget *) {
        EXPECT_EQ(title, QStringLiteral("Win-Check Winning Tickets"));
        s.PrinterID = kPdfPrinterName;
        s.OutputFile = pdf = dir.filePath(QStringLiteral("winners.pdf"));
        s.FromPage = 2;
        s.ToPage = 2;
        return true;
    };
    list.BtnPrint->click();
    const QStringList winnerPages = PdfTextPages(pdf);
    ASSERT_EQ(winnerPages.size(), 1);
    EXPECT_TRUE(winnerPages[0].contains(QStringLiteral("Page 2")));
    EXPECT_TRUE(winnerPages[0].contains(QStringLiteral("Winning Combinations")));
    EXPECT_FALSE(winnerPages[0].contains(QStringLiteral("Numbers Tested"))); // page 1 only
    // The first row of page 2 follows the rows of page 1.
    tPrintSettings s = DefaultPrintSettings();
    s.PrinterID = kPdfPrinterName;
    tWinnersReport report(
        {bigger.Def(), QString(), QString(), input.Winning, input.Bonus, input.GameName, input.DateText}, list.List());
    tPageRenderer renderer(report);
    ASSERT_TRUE(renderer.Open(s, tPrintJobSpec{}));
    const int64_t first = report.FirstRowOf(2);
    const tWinnerRow row = list.List().Row(first);
    const QRegularExpression rowText(QStringLiteral("\\b%1\\s+%2\\s+%3\\b").arg(first).arg(row.Ticket).arg(row.Main));
    EXPECT_TRUE(winnerPages[0].contains(rowText)) << winnerPages[0].left(800).toStdString();

    // The whole list: the dialog is shown the real count, and "Entire Document" prints every
    // page, the last winner on the last one.
    int shown = 0;
    list.printDialog = [&](int pages, tPrintSettings &s, const QString &, QWidget *) {
        shown = pages;
        s.PrinterID = kPdfPrinterName;
        s.OutputFile = pdf = dir.filePath(QStringLiteral("all-winners.pdf"));
        s.FromPage = 1;
        s.ToPage = 0;
        return true;
    };
    list.BtnPrint->click();
    const QStringList all = PdfTextPages(pdf);
    EXPECT_GE(shown, 2);
    EXPECT_EQ(all.size(), shown);
    const tWinnerRow last = list.List().Row(list.List().Count());
    ASSERT_FALSE(all.isEmpty());
    EXPECT_TRUE(all.last().contains(
        QRegularExpression(QStringLiteral("\\b%1\\s+%2\\b").arg(list.List().Count()).arg(last.Ticket))));
}

TEST(ListWinsWindow, OpensOnAnyWheelWithItsCountAndCells)
{
    // The largest wheel the program makes: 1,120,529,256 tickets of 6 out of 99.
    tFilteredWheel huge(SequentialWheel(6, 99, 0, 99));
    tListWinsInput input;
    input.Winning = {1, 2, 3, 4, 5, 6};
    input.Bonus = {7};
    input.Prizes = DefaultPrizes(6, 1);
    TListWins w(huge, input);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Winning Tickets"));
    EXPECT_EQ(w.lbSystem->text(),
              QStringLiteral("Pick-6 Full Wheel 66099 in 1.1 Billion (1,120,529,256) combinations."));
    const int64_t count = w.List().Count();
    EXPECT_GT(count, 10);
    EXPECT_GT(w.Model().VisibleRows(), 10);
    EXPECT_EQ(w.Model().rowCount(), w.Model().VisibleRows());
    tWinnersModel &model = w.Model();
    EXPECT_EQ(model.CellText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(model.CellText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(model.CellText(1, 2), QStringLiteral("6"));
    EXPECT_EQ(model.CellText(2, 2), QStringLiteral("5 + b")); // 1 2 3 4 5 7
    EXPECT_EQ(model.CellText(1, 3).left(12), QStringLiteral("<b>01</b>-<b"));
    w.ScrollTo(count);
    EXPECT_EQ(model.First(), count - model.VisibleRows());
    const QModelIndex last = model.index(model.rowCount() - 1, 0);
    EXPECT_EQ(model.data(last).toString(), QString::number(count));

    // No winners: the first row says so.
    tListWinsInput none;
    none.Winning = {90};
    none.Prizes = DefaultPrizes(6, 0);
    tFilteredWheel small(SequentialWheel(6, 10, 0, 49));
    TListWins empty(small, none);
    EXPECT_EQ(empty.Model().rowCount(), 10);
    EXPECT_EQ(empty.Model().data(empty.Model().index(0, 3)).toString(), QStringLiteral("No winning tickets"));
    EXPECT_EQ(empty.Model().data(empty.Model().index(0, 0)).toString(), QString());

    // A filtered pick-10 wheel names its code with "A" and counts its tickets within the filter.
    tFilteredWheel filtered(SequentialWheel(10, 12, 0, 49));
    filtered.SetKeptRanks({66, 1, 30});
    filtered.SetFilterRecords({tFilterRecord{}});
    tListWinsInput all;
    all.Winning = {1};
    all.Prizes = PrizesFromText(QStringLiteral("0 (0,1) "));
    TListWins f(filtered, all);
    EXPECT_EQ(f.lbSystem->text(), QStringLiteral("Pick-10 Filtered Wheel 10A012 in 3 combinations"));
    EXPECT_EQ(f.Model().CellText(1, 1), QStringLiteral("1"));
    EXPECT_EQ(f.Model().CellText(3, 1), QStringLiteral("3"));
}

} // namespace

// Tab walks the controls as the rows read, and the controls without words of their own carry a
// name for screen readers.
TEST_F(WinCheckWindow, TabFollowsTheRowsAndControlsHaveNames)
{
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    auto w = Open(wheel);
    const QList<QWidget *> expected{w->edSelectedQvh,   w->BtnSelectQvh, w->dpDrawDate,  w->spnDrawDate,
                                    w->edCheckNrs,      w->edBonusNrs,   w->btnNumPad,   w->BtnCheckNow,
                                    w->Memo1,           w->btnPrint,     w->BtnListWins, w->btnPrizeSettings,
                                    w->btnEnterNumbers, w->BtnClose};
    QList<QWidget *> chain;
    QWidget *at = w->edSelectedQvh;
    for (int steps = 0; steps < 500 && chain.size() < expected.size(); ++steps, at = at->nextInFocusChain())
        if (expected.contains(at) && !chain.contains(at))
            chain << at;
    EXPECT_EQ(chain, expected);

    for (QWidget *named : {static_cast<QWidget *>(w->BtnSelectQvh), static_cast<QWidget *>(w->dpDrawDate),
                           static_cast<QWidget *>(w->spnDrawDate), static_cast<QWidget *>(w->edCheckNrs),
                           static_cast<QWidget *>(w->edBonusNrs), static_cast<QWidget *>(w->Memo1)})
        EXPECT_FALSE(named->accessibleName().isEmpty()) << named->metaObject()->className();
    EXPECT_EQ(w->BtnSelectQvh->accessibleName(), QStringLiteral("Choose history file"));
}
