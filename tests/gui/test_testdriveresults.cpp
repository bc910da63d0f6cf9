// The test drive's "Results" cells show their whole text at the window's default size, for a
// 49-number wheel whose results run far longer than the column: they wrap, and each row is tall
// enough for its wrapped text, also after the column narrows.
#include "ui/davutils_ui.h"
#include "ui/testdriveform.h"

#include "core/filteredwheel.h"
#include "history/qvh.h"
#include "support/fixtures.h"
#include "support/game_fixtures.h"
#include "support/wheel_fixtures.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Rows of the Results column whose text the view would cut: the delegate's own size for the
// text wrapped in the cell's width is taller than the row, or the view elides instead of wrapping.
QStringList CutResults(QTableView *grid)
{
    QStringList cut;
    if (!grid->wordWrap() && grid->textElideMode() != Qt::ElideNone)
        cut << QStringLiteral("the grid elides");
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 2);
        QStyleOptionViewItem option;
        option.initFrom(grid->viewport());
        option.font = grid->font();
        option.fontMetrics = QFontMetrics(grid->font());
        option.rect = QRect(0, 0, grid->columnWidth(2), grid->rowHeight(r));
        if (grid->wordWrap())
            option.features |= QStyleOptionViewItem::WrapText;
        option.textElideMode = grid->textElideMode();
        const QSize need = grid->itemDelegateForIndex(index)->sizeHint(option, index);
        const QString text = index.data().toString();
        const bool oneLineFits = option.fontMetrics.horizontalAdvance(text) + 8 <= grid->columnWidth(2);
        // The grid line takes the row's last pixel.
        if (need.height() + (grid->showGrid() ? 1 : 0) > grid->rowHeight(r) || (!grid->wordWrap() && !oneLineFits))
            cut << QStringLiteral("row %1 (%2 px of %3): %4")
                       .arg(r)
                       .arg(need.height())
                       .arg(grid->rowHeight(r))
                       .arg(text);
    }
    return cut;
}

// The layout settles over several turns of the event loop (the splitter, then the header's
// delayed resize).
void Settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class TestDriveResults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        previous = SetMessageBoxRunner([](QMessageBox &) { return int(QMessageBox::Ok); });
        tRunProgress::SetShowDelay(60000);
    }
    void TearDown() override
    {
        SetMessageBoxRunner(previous);
        tRunProgress::SetShowDelay(500);
    }

    QTemporaryDir dir;
    MessageBoxRunner previous;
};

TEST_F(TestDriveResults, AFortyNineNumberWheelsResultsWrapWhole)
{
    tQvh lotto;
    ASSERT_TRUE(lotto.OpenData(BundledHistoryBytes(QStringLiteral("can649")), QStringLiteral("can649.qvh")));
    lotto.SetRangeEnd(lotto.DrawingCount());
    lotto.SetRangeStart(-200); // more drawings than the fit lays out
    lotto.SetBonusIncluded(1);
    tFilteredWheel wheel(SequentialWheel(6, 49, 0, 49));
    tTestDriveContext context;
    context.history = &lotto;
    TTestDriveForm form(wheel, context);
    form.show();
    QElapsedTimer waited;
    waited.start();
    while (!form.Drive().Ready() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    Settle();
    ASSERT_TRUE(form.Drive().Ready());
    // The default size (the test screen may be smaller than the window would open).
    form.resize(880, 560);
    Settle();

    QTableView *grid = form.grid;
    ASSERT_GT(grid->model()->rowCount(), 0);
    // The case that matters: a result longer than its column on one line.
    const QFontMetrics metrics(grid->font());
    int longest = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        longest = std::max(longest, metrics.horizontalAdvance(grid->model()->index(r, 2).data().toString()));
    ASSERT_GT(longest, grid->columnWidth(2)) << "no result is longer than its column; the test shows nothing";

    EXPECT_TRUE(CutResults(grid).isEmpty()) << CutResults(grid).join(u'\n').toStdString();
    // The first row is whole in the view, not only in theory.
    EXPECT_LE(grid->rowHeight(0), grid->viewport()->height());

    // Narrower still: the rows grow with the column.
    const int tall = grid->rowHeight(0);
    form.resize(700, 560);
    Settle();
    EXPECT_TRUE(CutResults(grid).isEmpty()) << CutResults(grid).join(u'\n').toStdString();
    EXPECT_GE(grid->rowHeight(0), tall);

    // Only the winners, or every drawing: still whole.
    form.resize(880, 560);
    Settle();
    form.ckOnlyWinners->click();
    Settle();
    EXPECT_TRUE(CutResults(grid).isEmpty()) << CutResults(grid).join(u'\n').toStdString();
}

} // namespace
