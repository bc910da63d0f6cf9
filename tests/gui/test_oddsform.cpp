// The Odds window: counted on a worker on opening, for the game that fits the wheel; the table,
// chart and sentence show the checking layer's figures; amounts give the return; a count can be
// stopped; the page prints; the viewer, the saved wheels list and the abbreviated-wheel window
// open it.

#include "base/helpindex.h"
#include "core/filteredwheel.h"
#include "output/printsettings.h"
#include "ui/abbrevform.h"
#include "ui/davutils_ui.h"
#include "ui/oddsform.h"
#include "ui/savedwheellist.h"
#include "ui/viewwheel.h"
#include "support/fixtures.h"
#include "version.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QEventLoop>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>

namespace {

// Written out as games.ini by SetUp: a default key and two game sections whose keys, pb5 and
// can649, are what the tests compare with the game combo box's item data.
const char kGames[] =
    "[drawfetch]\ndefault=pb5\n"
    "[pb5]\nname=Powerball\nstate=pb\npick=5\ndraw=5\nbonus=1\npower=1\nera1=2015-10-07,69,26\nsource1=pb.csv\n"
    "[can649]\nname=Lotto 6/49\nstate=can\npick=6\ndraw=6\nbonus=1\npower=0\nera1=1982-06-12,49,0\nsource1=c.csv\n";

// Builds a wheel over n consecutive numbers starting at first; Numbers[0] holds the count and
// slots 1 to n hold the numbers, so Def(6, 12) picks 6 from 1 through 12.
tWheelDef Def(int pick, int n, int power = 0, int first = 1)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = n;
    def.PowerCount = power;
    def.RangeTop = 49;
    def.Numbers[0] = uint8_t(n);
    for (int i = 1; i <= n; ++i)
        def.Numbers[size_t(i)] = uint8_t(first + i - 1);
    return def;
}

// Keeps a subset of the full wheel's tickets chosen by rank; the generator is seeded with 7, so
// every run keeps the same ranks.
tFilteredWheel Kept(int pick, int n, int tickets)
{
    tFilteredWheel wheel(Def(pick, n));
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> rank(1, uint32_t(wheel.FullCount()));
    tCardinalArray ranks;
    // Sorting and dropping duplicates after each draw makes size() count distinct ranks, so the
    // loop ends with exactly tickets ranks; tickets must not exceed FullCount(), or the loop
    // cannot end.
    while (ranks.size() < size_t(tickets)) {
        ranks.push_back(rank(rng));
        std::sort(ranks.begin(), ranks.end());
        ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    }
    wheel.SetKeptRanks(ranks);
    return wheel;
}

class OddsWindow : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString games;
    // Text of every message box the window shows; tests that expect silence check that it stays
    // empty.
    QStringList messages;
    // The runner in force before SetUp, put back by TearDown.
    MessageBoxRunner previous;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Points the home folder at the temporary directory, so the window reads and writes only
        // there.
        UseHomeFolder(dir.path());
        games = dir.filePath(QStringLiteral("games.ini"));
        QFile f(games);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kGames);
        // Boxes are answered Ok at once and their texts recorded, so no test blocks on a modal
        // box.
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
    }
    void TearDown() override { SetMessageBoxRunner(previous); }

    // Runs the event loop until the count under way ends (a minute at most).
    static void WaitForCount(TOddsForm &form)
    {
        // A count that already finished needs no loop; otherwise counted ends the loop, and the
        // 60000 ms timer ends it if counted never comes, which the assertion after it then
        // reports.
        if (form.Busy()) {
            QEventLoop loop;
            QObject::connect(&form, &TOddsForm::counted, &loop, &QEventLoop::quit);
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        ASSERT_FALSE(form.Busy());
    }
    // Builds the rules the window is expected to count with; Power is set only when power numbers
    // are given.
    static tOddsGame Game(int n, int d, int bonus, int power = 0)
    {
        tOddsGame g;
        g.Numbers = n;
        g.Drawn = d;
        g.Bonus = bonus;
        g.Power = power > 0;
        g.PowerNumbers = power;
        return g;
    }
};

TEST_F(OddsWindow, CountsTheFittingGameOnOpeningAndShowsTheLibrarysFigures)
{
    const tFilteredWheel wheel(Def(6, 12));
    // A six-pick wheel on twelve numbers fits the 6-of-49 game, so can649 is chosen and its count
    // starts without a click.
    TOddsForm form(wheel, nullptr, nullptr, games);
    EXPECT_EQ(form.property("helpContext").toInt(), TOddsForm::kHelpContext);
    EXPECT_EQ(form.cbGame->currentData().toString(), QStringLiteral("can649"));
    WaitForCount(form);
    const tOddsGame g = Game(49, 6, 1);
    // The figures are computed again here from the same library calls, so the table must match
    // them cell by cell.
    const tWheelOddsResult expected = tWheelOdds::Compute(wheel, g, tWheelOdds::DefaultPrizesFor(6, g));
    const std::vector<QStringList> rows = tWheelOdds::TableRows(expected);
    ASSERT_EQ(form.twOdds->rowCount(), int(rows.size()));
    for (int r = 0; r < form.twOdds->rowCount(); ++r)
        for (int c = 0; c < form.twOdds->columnCount(); ++c)
            EXPECT_EQ(form.twOdds->item(r, c)->text(), rows[size_t(r)].value(c)) << r << "," << c;
    EXPECT_EQ(form.lbMeaning->text(), tWheelOdds::Meaning(expected));
    EXPECT_TRUE(form.lbMeaning->text().contains(QStringLiteral("same number of prizes per ticket")));
    EXPECT_TRUE(form.lbStatus->text().contains(QStringLiteral("601,304,088 possible drawings")));
    EXPECT_TRUE(form.btnPrint->isEnabled());

    // An amount typed in: the expected return of the wheel and of random tickets (the same).
    form.twOdds->item(0, 1)->setText(QStringLiteral("1,000,000"));
    // Category 0 now carries 1,000,000, so the return per drawing is that amount times the wheel's
    // expected count of category-0 prizes; random tickets give the same figure because this wheel
    // keeps the same number of prizes per ticket.
    const double perDrawing = 1e6 * expected.Wheel.Expected[0];
    EXPECT_TRUE(form.lbReturn->text().contains(QString::number(perDrawing, 'f', 2)))
        << form.lbReturn->text().toStdString();
    EXPECT_DOUBLE_EQ(form.Result().Random.ReturnPerDrawing, perDrawing);

    // Another game counts again; the amount stays with its category.
    ASSERT_TRUE(form.SelectGame(QStringLiteral("pb5")));
    WaitForCount(form);
    EXPECT_EQ(form.Result().Game.RulesText(), QStringLiteral("5/69 + 1/26"));
    EXPECT_DOUBLE_EQ(form.Result().Categories[0].Amount, 0.0); // 6 matches is no category of Powerball
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OddsWindow, RulesTypedInAndAWheelOutsideThemSaySo)
{
    // A five-pick wheel on 14 numbers with 60 kept tickets: pb5 is the pick-5 game in the file and
    // is chosen.
    const tFilteredWheel wheel = Kept(5, 14, 60);
    TOddsForm form(wheel, nullptr, nullptr, games);
    EXPECT_EQ(form.cbGame->currentData().toString(), QStringLiteral("pb5"));
    WaitForCount(form);
    // Editing a rule by hand moves the combo box to its last item.
    form.seNumbers->setValue(12);
    EXPECT_EQ(form.cbGame->currentIndex(), form.cbGame->count() - 1); // "Other rules"
    form.seDrawn->setValue(5);
    form.sePower->setValue(0);
    form.chBonus->setChecked(true);
    form.btnCount->click();
    WaitForCount(form);
    const tOddsGame g = Game(12, 5, 1);
    // Expected figures for 12 numbers, 5 drawn, a bonus and no power numbers.
    const tWheelOddsResult expected = tWheelOdds::Compute(wheel, g, tWheelOdds::DefaultPrizesFor(5, g));
    EXPECT_FALSE(expected.SameExpectation); // numbers 13 and 14 lie outside
    EXPECT_EQ(form.lbMeaning->text(), tWheelOdds::Meaning(expected));
    EXPECT_EQ(form.twOdds->item(0, 2)->text(), tWheelOdds::TableRows(expected)[0][2]);

    // Rules no count can take: the reason, and nothing to print.
    form.seNumbers->setValue(4);
    // With 4 numbers and 5 drawn the count ends in an error, which fills the status line, empties
    // the table and disables Print.
    form.btnCount->click();
    WaitForCount(form);
    EXPECT_FALSE(form.Result().Error.isEmpty());
    EXPECT_EQ(form.lbStatus->text(), form.Result().Error);
    EXPECT_FALSE(form.btnPrint->isEnabled());
    EXPECT_EQ(form.twOdds->rowCount(), 0);
}

TEST_F(OddsWindow, StopKeepsTheLastFiguresAndClosingWhileCountingWaits)
{
    // A large wheel: the first assertion requires the count to be still running right after the
    // window opens.
    const tFilteredWheel wheel = Kept(6, 40, 2000);
    {
        TOddsForm form(wheel, nullptr, nullptr, games);
        ASSERT_TRUE(form.Busy());
        // Cancel during a count stops it; the status then starts with Stopped, no rows are shown
        // and Count is enabled again.
        form.btnCancel->click();
        WaitForCount(form);
        EXPECT_TRUE(form.lbStatus->text().startsWith(QStringLiteral("Stopped")));
        EXPECT_EQ(form.twOdds->rowCount(), 0);
        EXPECT_TRUE(form.btnCount->isEnabled());
        form.btnCount->click();
        EXPECT_TRUE(form.Busy());
    } // destroyed while counting: the worker is stopped and joined
    SUCCEED();
}

TEST_F(OddsWindow, PrintsTheTablesTheSentenceAndTheChart)
{
    // Nine numbers, pick 6: the full wheel has C(9, 6) = 84 tickets, the figure the printed
    // headings carry.
    const tFilteredWheel wheel(Def(6, 9));
    TOddsForm form(wheel, nullptr, nullptr, games);
    WaitForCount(form);
    const QString pdf = dir.filePath(QStringLiteral("odds.pdf"));
    QString title;
    // The print dialog is replaced by a function that records the title, sends output to the PDF
    // printer and file, and returns true as if confirmed.
    form.SetPrintDialog([&](int, tPrintSettings &s, const QString &t, QWidget *) {
        title = t;
        s.PrinterID = kPdfPrinterName;
        s.OutputFile = pdf;
        return true;
    });
    form.Print();
    // One page is expected; its text is whitespace-collapsed before the searches.
    const QStringList pages = PdfTextPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(title, QStringLiteral("Odds"));
    const QString page = QString(pages[0]).simplified();
    for (const QString &text :
         {QStringLiteral("This wheel (84 tickets)"), QStringLiteral("84 random tickets"), QStringLiteral("Best ticket"),
          QStringLiteral("No prize"), QStringLiteral("Random tickets"), QStringLiteral("possible drawings")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(OddsWindow, TheViewerSavedWheelsAndAbbreviatedWheelWindowOpenItWithItsHelpPage)
{
    tFilteredWheel wheel(Def(6, 8));
    tViewerContext context;
    TViewPrint viewer(wheel, context);
    ASSERT_NE(viewer.btnOdds, nullptr);
    bool opened = false;
    // Runs once the viewer's modal Odds window is open and rejects it, so click() returns.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TOddsForm *>(QApplication::activeModalWidget());
        opened = form != nullptr;
        if (form)
            form->reject();
    });
    viewer.btnOdds->click();
    EXPECT_TRUE(opened);

    // F1 finds the window's own page.
    const tHelpIndex help(QStringLiteral(TESSARO_SOURCE_HELP_DIR));
    // The window's help context must map to odds.html in the source help folder.
    EXPECT_EQ(help.PageFor(TOddsForm::kHelpContext), QStringLiteral("odds.html"));

    // The saved wheels' right-click menu offers it.
    TSavedWheelList saved(nullptr);
    ASSERT_NE(saved.acOdds, nullptr);
    EXPECT_TRUE(saved.PopupMenu()->actions().contains(saved.acOdds));

    tAbbrevContext abbrev;
    // Ten numbers, pick 6, and no wheel built yet.
    TAbbrevForm form({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 6, 0, 49, abbrev);
    ASSERT_NE(form.btnOdds, nullptr);
    EXPECT_FALSE(form.btnOdds->isEnabled()); // no wheel yet
}

} // namespace
