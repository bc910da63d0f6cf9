// The picker window's wiring: mouse and keys reach the picks, the fills and buttons do their
// work, and only "Make Wheel" with every slot filled writes into the wheel.

#include "ui/davutils_ui.h"
#include "base/davutils_numbers.h"
#include "core/filteredwheel.h"
#include "ui/numrangeform.h"
#include "ui/picknumbers.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

tWheelDef Def(int k, int n, int p)
{
    tWheelDef def;
    def.Pick = k;
    def.NumberCount = n;
    def.PowerCount = p;
    return def;
}

class PickNumbersWindow : public ::testing::Test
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

    static void Click(QWidget *target, QPoint at)
    {
        const QPointF local(at);
        const QPointF global(target->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    static void ClickNumber(TPickNumbers &picker, int v) { Click(picker.BoxPad, tPickerModel::GridCell(v).center()); }
    // A key typed while the focus sits on one of the window's buttons.
    static void Type(TPickNumbers &picker, const QString &keys)
    {
        for (QChar ch : keys) {
            const int key = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : Qt::Key_A + (ch.toUpper().unicode() - 'A');
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(picker.btnClear, &press);
        }
    }
    static std::vector<int> Slots(const TPickNumbers &picker)
    {
        std::vector<int> out;
        for (int i = 1; i <= picker.Model().NumberCount(); ++i)
            out.push_back(picker.Model().Slot(i));
        return out;
    }
};

constexpr int E = tPickerModel::kEmpty;

TEST_F(PickNumbersWindow, ClicksOnTheGridPickAndUnpick)
{
    tFilteredWheel wheel(Def(6, 10, 0));
    TPickNumbers picker(wheel, {});
    picker.show();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Enter Your Numbers to Wheel"));
    EXPECT_EQ(picker.lbInstruction->text(), QStringLiteral("Click your 10 numbers"));
    EXPECT_EQ(picker.btnRange->text(), QStringLiteral("Range 01-49"));

    ClickNumber(picker, 7);
    ClickNumber(picker, 44);
    ClickNumber(picker, 3);
    EXPECT_EQ(Slots(picker), (std::vector<int>{3, 7, 44, E, E, E, E, E, E, E}));
    EXPECT_EQ(picker.lbCount->text(), QStringLiteral("3 of 10"));
    EXPECT_EQ(picker.lbOddEven->text(), QStringLiteral("O / E: 2 / 1"));
    EXPECT_EQ(picker.lbLowHigh->text(), QStringLiteral("L / H: 2 / 1"));

    ClickNumber(picker, 7); // a second click takes it out again
    // Cells outside the range (0 here) and the grid's margin pick nothing.
    ClickNumber(picker, 0);
    Click(picker.BoxPad, QPoint(1, 1));
    EXPECT_EQ(Slots(picker), (std::vector<int>{3, 44, E, E, E, E, E, E, E, E}));
    EXPECT_EQ(picker.lbCount->text(), QStringLiteral("2 of 10"));
}

// The grid is a control of its own: it has the focus at first, the arrows, Home and End move
// its focus cell and Space picks or removes that number; Tab goes on to the buttons in order.
TEST_F(PickNumbersWindow, TheGridTakesArrowsHomeEndAndSpace)
{
    tFilteredWheel wheel(Def(6, 10, 0));
    TPickNumbers picker(wheel, {});
    picker.show();
    QApplication::setActiveWindow(&picker);
    const auto key = [&](int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, k == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QApplication::sendEvent(picker.BoxPad, &press);
        return press.isAccepted();
    };
    EXPECT_EQ(picker.BoxPad->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(picker.BoxPad->accessibleName(), QStringLiteral("Number grid"));
    EXPECT_EQ(picker.FocusNumber(), 1);

    key(Qt::Key_Space); // 1
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Space); // 13
    key(Qt::Key_End);
    key(Qt::Key_Space); // 49
    key(Qt::Key_Right); // stays on 49
    key(Qt::Key_Space); // 49 out again
    key(Qt::Key_Home);
    key(Qt::Key_Up); // stays on 1
    EXPECT_EQ(picker.FocusNumber(), 1);
    EXPECT_EQ(Slots(picker), (std::vector<int>{1, 13, E, E, E, E, E, E, E, E}));
    EXPECT_EQ(picker.lbCount->text(), QStringLiteral("2 of 10"));
    EXPECT_TRUE(picker.BoxPad->accessibleDescription().startsWith(QStringLiteral("Number 1, picked.")))
        << picker.BoxPad->accessibleDescription().toStdString();
    EXPECT_FALSE(key(Qt::Key_A)); // other keys go on to the window

    // Typed digits still pick through the window's entry while the grid has the focus.
    QKeyEvent two(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(picker.BoxPad, &two);
    QApplication::sendEvent(picker.BoxPad, &five);
    EXPECT_EQ(picker.Model().SlotOf(25), 3);

    // Tab order: the grid, the buttons left of it top down, those right of it.
    std::vector<QWidget *> order;
    int steps = 0;
    for (QWidget *w = picker.BoxPad; order.size() < 8 && ++steps < 200; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&picker))
            order.push_back(w);
    EXPECT_EQ(order, (std::vector<QWidget *>{picker.BoxPad, picker.btnFill, picker.btnClear, picker.btnRange,
                                             picker.btnTest, picker.btnMake, picker.btnAbbrev, picker.btnCancel}));
}

TEST_F(PickNumbersWindow, PowerSlotsFillFirstAndASlotClickRemoves)
{
    tFilteredWheel wheel(Def(5, 6, 2));
    TPickNumbers picker(wheel, {});
    picker.show();
    for (int v : {30, 10, 20})
        ClickNumber(picker, v);
    EXPECT_EQ(Slots(picker), (std::vector<int>{10, 30, 20, E, E, E}));
    EXPECT_EQ(picker.Model().CellState(10, false), 2);
    EXPECT_EQ(picker.Model().CellState(20, false), 4);

    Click(picker.NumPad, picker.NumPad->SlotCentre(1));
    EXPECT_EQ(Slots(picker), (std::vector<int>{30, E, 20, E, E, E}));
    Click(picker.NumPad, picker.NumPad->SlotCentre(4)); // an empty slot: nothing
    ClickNumber(picker, 5);
    EXPECT_EQ(Slots(picker), (std::vector<int>{5, 30, 20, E, E, E}));
}

TEST_F(PickNumbersWindow, TwoDigitsTypedAnywhereInTheWindowPickANumber)
{
    tFilteredWheel wheel(Def(6, 10, 0));
    TPickNumbers picker(wheel, {});
    picker.show();
    Type(picker, QStringLiteral("07"));
    EXPECT_EQ(Slots(picker).front(), 7);
    Type(picker, QStringLiteral("4"));
    EXPECT_EQ(picker.SlotText(2), QStringLiteral("47")) << "the preview keeps the units of the last entry";
    Type(picker, QStringLiteral("x"));
    EXPECT_EQ(picker.Model().PickedCount(), 1);
    EXPECT_EQ(picker.SlotText(2), QString()) << "a cancelled entry leaves no preview behind";
    Type(picker, QStringLiteral("07")); // the same number again takes it out
    EXPECT_EQ(picker.Model().PickedCount(), 0);
    EXPECT_EQ(picker.lbCount->text(), QStringLiteral("0 of 10"));
}

TEST_F(PickNumbersWindow, FillMenuOffersOnlyRandomFillsWithoutHistory)
{
    tFilteredWheel wheel(Def(6, 10, 0));
    TPickNumbers picker(wheel, {});
    picker.show();
    ASSERT_EQ(picker.btnFill->menu(), picker.pmFillwith);
    QStringList visible;
    for (QAction *action : picker.pmFillwith->actions())
        if (action->isVisible())
            visible << action->text();
    EXPECT_EQ(visible, (QStringList{QStringLiteral("&Balanced Random"), QStringLiteral("&Random Numbers")}));
    EXPECT_EQ(picker.FillAction(tFillMethod::Random)->toolTip(), QStringLiteral("Selects random numbers."));

    ClickNumber(picker, 12);
    picker.FillAction(tFillMethod::Random)->trigger();
    EXPECT_EQ(picker.Model().PickedCount(), 10);
    EXPECT_TRUE(picker.Model().IsPicked(12)) << "a fill keeps the picks already made";
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(picker.Model().InRange(picker.Model().Slot(i)));
    EXPECT_EQ(picker.lbCount->text(), QStringLiteral("10 of 10"));

    picker.btnClear->click();
    EXPECT_EQ(picker.Model().PickedCount(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PickNumbersWindow, MakeWheelNeedsEverySlotFilled)
{
    tFilteredWheel wheel(Def(6, 10, 0));
    wheel.SetSavedId(4);
    const tWheelDef before = wheel.Def();
    TPickNumbers picker(wheel, {});
    picker.show();
    for (int v = 1; v <= 9; ++v)
        ClickNumber(picker, v);
    picker.btnMake->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("You haven't selected enough Numbers.")});
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.Result(), 0);
    EXPECT_EQ(wheel.Def(), before);
    EXPECT_EQ(wheel.SavedId(), 4);

    ClickNumber(picker, 40);
    picker.btnMake->click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.Result(), 2);
    const std::array<uint8_t, 100> &list = wheel.Numbers();
    EXPECT_EQ(list[0], 10);
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(list[size_t(i)], i);
    EXPECT_EQ(list[10], 40);
    EXPECT_EQ(wheel.RangeTop(), 49);
    EXPECT_EQ(wheel.SavedId(), 0) << "new numbers make a new, unsaved wheel";
}

TEST_F(PickNumbersWindow, UnchangedPicksKeepTheWheelsFilterAndSavedMark)
{
    tWheelDef def = Def(3, 4, 0);
    def.Numbers = {4, 2, 11, 23, 35};
    def.RangeTop = 40;
    tFilteredWheel wheel(def);
    tFilterRecord record;
    record.Kind = 3;
    wheel.SetFilterRecords({record});
    wheel.SetKeptRanks({1, 3});
    wheel.SetSavedId(9);
    wheel.SetReference(QStringLiteral("kept"));

    TPickNumbers picker(wheel, {});
    picker.show();
    EXPECT_EQ(Slots(picker), (std::vector<int>{2, 11, 23, 35})) << "reopening restores the stored picks";
    picker.btnMake->click();
    EXPECT_EQ(picker.Result(), 2);
    EXPECT_EQ(wheel.SavedId(), 9);
    EXPECT_EQ(wheel.Reference(), QStringLiteral("kept"));
    EXPECT_EQ(wheel.KeptRanks(), (tCardinalArray{1, 3}));
    EXPECT_EQ(wheel.FilterRecordCount(), 1);
    EXPECT_EQ(wheel.RangeTop(), 49);
}

TEST_F(PickNumbersWindow, ChangedPicksClearTheFilterResult)
{
    tWheelDef def = Def(3, 4, 0);
    def.Numbers = {4, 2, 11, 23, 35};
    tFilteredWheel wheel(def);
    wheel.SetKeptRanks({1, 3});
    wheel.SetSavedId(9);
    TPickNumbers picker(wheel, {});
    picker.show();
    ClickNumber(picker, 35);
    ClickNumber(picker, 36);
    picker.btnMake->click();
    EXPECT_EQ(wheel.Numbers()[4], 36);
    EXPECT_TRUE(wheel.KeptRanks().empty());
    EXPECT_EQ(wheel.CombinationCount(), 4);
    EXPECT_EQ(wheel.SavedId(), 0);
}

TEST_F(PickNumbersWindow, CancelLeavesTheWheelUntouched)
{
    tFilteredWheel wheel(Def(6, 8, 0));
    const tWheelDef before = wheel.Def();
    // The modal loop is answered from inside: fill, then cancel.
    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<TPickNumbers *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        picker->FillAction(tFillMethod::BalancedRandom)->trigger();
        EXPECT_TRUE(picker->Model().IsFull());
        picker->btnCancel->click();
    });
    EXPECT_EQ(PickNumbers(wheel, {}), 0);
    EXPECT_EQ(wheel.Def(), before);
}

TEST_F(PickNumbersWindow, RangeButtonNarrowsTheGridAndClearsPicks)
{
    tFilteredWheel wheel(Def(6, 10, 0));
    TPickNumbers picker(wheel, {});
    picker.show();
    ClickNumber(picker, 30);
    const int wide = picker.BoxPad->width();
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TNumRangeForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->sbLow->setValue(0);
        form->sbHigh->setValue(20);
        form->btnOK->click();
    });
    picker.RangeClicked();
    EXPECT_EQ(picker.Model().Low(), 0);
    EXPECT_EQ(picker.Model().High(), 20);
    EXPECT_EQ(picker.Model().PickedCount(), 0);
    EXPECT_EQ(picker.btnRange->text(), QStringLiteral("Range 00-20"));
    EXPECT_LT(picker.BoxPad->width(), wide);
    EXPECT_EQ(picker.BoxPad->width(), picker.Model().GridWidth());
    ClickNumber(picker, 0);
    EXPECT_TRUE(picker.Model().IsPicked(0)) << "0 is a number once the range starts there";
    ClickNumber(picker, 21);
    EXPECT_FALSE(picker.Model().IsPicked(21));

    // Cancel keeps the range and the picks.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TNumRangeForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->sbHigh->setValue(30);
        form->btnCancel->click();
    });
    picker.RangeClicked();
    EXPECT_EQ(picker.Model().High(), 20);
    EXPECT_TRUE(picker.Model().IsPicked(0));
}

TEST_F(PickNumbersWindow, GridCellsUseTheirStateColours)
{
    struct Case {
        int state;
        QColor cell;
        QColor text;
    };
    const Case cases[] = {
        {0, QColor(0xFF, 0xF8, 0xDC), Qt::black}, {1, QColor(0xC0, 0xC0, 0xC0), Qt::black},
        {2, QColor(0x80, 0x00, 0x00), Qt::white}, {3, QColor(0xFF, 0xC0, 0xCB), Qt::black},
        {4, QColor(0xFF, 0xFF, 0x3F), Qt::black}, {5, QColor(0xFF, 0xA5, 0x00), Qt::black},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TPickNumbers::CellColour(c.state), c.cell) << c.state;
        EXPECT_EQ(TPickNumbers::CellTextColour(c.state), c.text) << c.state;
    }
    EXPECT_EQ(TPickNumbers::OutsideColour(), QColor(0x00, 0x80, 0x80));

    // What the grid paints: a picked power number in maroon, an unpicked one in cream, teal
    // outside the range.
    tFilteredWheel wheel(Def(4, 6, 1));
    TPickNumbers picker(wheel, {});
    picker.show();
    ClickNumber(picker, 15);
    Click(picker.BoxPad, QPoint(2, 2)); // moves the last-clicked highlight off 15
    const QImage image = picker.BoxPad->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    auto at = [&](QPoint p) { return image.pixelColor(QPoint(int(p.x() * ratio), int(p.y() * ratio))); };
    EXPECT_EQ(at(tPickerModel::GridCell(15).topLeft() + QPoint(1, 1)), QColor(0x80, 0x00, 0x00));
    EXPECT_EQ(at(tPickerModel::GridCell(16).topLeft() + QPoint(1, 1)), QColor(0xFF, 0xF8, 0xDC));
    EXPECT_EQ(at(tPickerModel::GridCell(0).topLeft() + QPoint(1, 1)), QColor(0x00, 0x80, 0x80));
}

TEST_F(PickNumbersWindow, StaysWithinItselfWhenResized)
{
    tFilteredWheel wheel(Def(10, 99, 3));
    TPickNumbers picker(wheel, {});
    picker.show();
    for (const QSize extra : {QSize(0, 0), QSize(300, 200)}) {
        picker.resize(picker.minimumSize() + extra);
        QApplication::processEvents();
        const QRect inside = picker.rect();
        for (QWidget *w : {static_cast<QWidget *>(picker.NumPad), static_cast<QWidget *>(picker.BoxPad),
                           static_cast<QWidget *>(picker.btnFill), static_cast<QWidget *>(picker.btnRange),
                           static_cast<QWidget *>(picker.btnMake), static_cast<QWidget *>(picker.btnCancel),
                           static_cast<QWidget *>(picker.lbInstruction)})
            EXPECT_TRUE(inside.contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_LT(picker.btnRange->geometry().right(), picker.BoxPad->x());
        EXPECT_GT(picker.btnMake->x(), picker.BoxPad->geometry().right());
        EXPECT_FALSE(picker.lbOddEven->geometry().intersects(picker.lbCount->geometry()));
        EXPECT_FALSE(picker.lbLowHigh->geometry().intersects(picker.lbCount->geometry()));
    }
}

} // namespace
