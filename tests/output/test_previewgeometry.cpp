// Where a preview puts its pages: sizes for each zoom, the stack with its gaps, what the view
// shows and which page is current, and scroll steps for reports of millions of pages.

#include "output/printlayout.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(PreviewGeometry, PageSizesFollowTheZoom)
{
    struct Case {
        tPreviewZoom zoom;
        QSize view;
        QSize page;
    };
    // Letter paper, 8.5 × 11: the gap of 12 pixels stays free on each side.
    for (const Case c :
         {Case{tPreviewZoom::FitWidth, {624, 400}, {600, 776}}, Case{tPreviewZoom::FitPage, {624, 400}, {291, 376}},
          Case{tPreviewZoom::FitPage, {324, 2000}, {300, 388}}, // width binds first
          Case{tPreviewZoom::FitWidth, {0, 0}, {16, 21}}}) {    // never below a thumbnail
        tPreviewGeometry g;
        g.Set(QSizeF(8.5, 11), c.view, 10, c.zoom);
        EXPECT_EQ(g.PageSize(), c.page) << c.view.width() << "x" << c.view.height();
        EXPECT_EQ(g.PageLeft(), std::max(tPreviewGeometry::kGap, (c.view.width() - c.page.width()) / 2));
    }
}

TEST(PreviewGeometry, PagesStackWithGapsAndTheViewFindsThem)
{
    tPreviewGeometry g;
    g.Set(QSizeF(8.5, 11), QSize(624, 400), 10, tPreviewZoom::FitWidth); // pages 776 high, slot 788
    EXPECT_EQ(g.PageTop(0), 12);
    EXPECT_EQ(g.PageTop(3), 12 + 3 * 788);
    EXPECT_EQ(g.ContentHeight(), 12 + 10 * 788);
    EXPECT_EQ(g.MaxScroll(), 12 + 10 * 788 - 400);

    struct Case {
        int64_t scroll;
        int first, last, current;
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{787, 0, 1, 1}, // page 0's last row and page 1's top
                         Case{788, 1, 1, 1},                   // page 0 just gone
                         Case{600, 0, 1, 1},                   // the middle of the view lies in page 1
                         Case{5000, 6, 6, 6}, Case{g.MaxScroll(), 9, 9, 9}}) {
        const auto [first, last] = g.VisibleRange(c.scroll);
        EXPECT_EQ(first, c.first) << c.scroll;
        EXPECT_EQ(last, c.last) << c.scroll;
        EXPECT_EQ(g.CurrentIndex(c.scroll), c.current) << c.scroll;
    }
    EXPECT_EQ(g.ScrollForPage(0), 0);
    EXPECT_EQ(g.ScrollForPage(4), 4 * 788);
    EXPECT_EQ(g.ScrollForPage(9), 9 * 788);
    tPreviewGeometry tall;
    tall.Set(QSizeF(8.5, 11), QSize(624, 2000), 2, tPreviewZoom::FitWidth);
    EXPECT_EQ(tall.MaxScroll(), 0);
    EXPECT_EQ(tall.ScrollForPage(1), 0) << "a page never scrolls past the end";
    EXPECT_EQ(tall.VisibleRange(0), std::make_pair(0, 1));
    EXPECT_EQ(g.IndexAt(-5), 0);
    EXPECT_EQ(g.IndexAt(int64_t(1) << 40), 9);

    tPreviewGeometry none;
    none.Set(QSizeF(8.5, 11), QSize(624, 400), 0, tPreviewZoom::FitWidth);
    EXPECT_GT(none.VisibleRange(0).first, none.VisibleRange(0).second);
}

TEST(PreviewGeometry, ScrollStepsStayInsideIntForTheLargestReports)
{
    tPreviewGeometry g;
    // The pages of two billion lines at a wide window: far beyond what an int can count.
    g.Set(QSizeF(8.5, 11), QSize(3000, 1000), 9'000'000, tPreviewZoom::FitWidth);
    ASSERT_GT(g.MaxScroll(), int64_t(INT_MAX));
    const int64_t unit = g.ScrollUnit();
    EXPECT_LT(g.MaxScroll() / unit, int64_t(INT_MAX) / 2);
    EXPECT_EQ(g.IndexAt(g.PageTop(8'999'999)), 8'999'999);
    EXPECT_EQ(g.VisibleRange(g.ScrollForPage(8'999'999)).first, 8'999'999);

    tPreviewGeometry small;
    small.Set(QSizeF(8.5, 11), QSize(624, 400), 50, tPreviewZoom::FitWidth);
    EXPECT_EQ(small.ScrollUnit(), 1);
}

} // namespace
