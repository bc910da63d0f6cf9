#pragma once
// The number picker window: the slot pad, the number grid, the counters, the fills and the
// range button. Its rules live in tPickerModel; this window shows them and forwards input.

#include "ui/pickermodel.h"

#include <QColor>
#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class tConfigdata;
class tFilteredWheel;
class TPickNumbers;

// What a picker needs from the program around it.
struct tPickContext {
    // Settings read at opening (ranges, random balance, hand-over flag); a changed range is
    // written back. Null: Settings below are used and nothing is stored.
    tConfigdata *Config = nullptr;
    tPickerModel::tSettings Settings{1, 49, 1, false};
    // The current history, not owned; null when none.
    tQvh *History = nullptr;
    // Random numbers for the fills; null: seeded from the clock.
    std::shared_ptr<tRandomSource> Random;
    QWidget *Parent = nullptr;
};

// The slot pad: header lines, then one labelled box per slot.
class tSlotPad : public QWidget
{
    Q_OBJECT
public:
    explicit tSlotPad(TPickNumbers *picker);
    // Sizes that depend on the screen and fonts; call before Layout.
    void Measure();
    QSize sizeHint() const override { return QSize(fWidth, fHeight); }
    // Centre of slot i (1-based), in pad pixels.
    QPoint SlotCentre(int slot) const;
    int SlotUnder(QPoint pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect SlotRect(int slot) const; // label and value box together

    TPickNumbers *fPicker;
    int fBoxWidth = 32;
    int fPitchX = 34;
    int fLabelHeight = 16;
    int fValueHeight = 24;
    int fHeaderHeight = 0;
    int fAreaLeft = 0;
    int fAreaTop = 0;
    int fWidth = 700;
    int fHeight = 100;
    std::array<int, 3> fLineHeights{};
};

// The number grid: ten rows, one column per ten numbers, teal outside the range.
class tNumberGrid : public QWidget
{
    Q_OBJECT
public:
    explicit tNumberGrid(TPickNumbers *picker);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TPickNumbers *fPicker;
};

class TPickNumbers : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10100;
    static constexpr int kResultMake = 2;

    TPickNumbers(tFilteredWheel &wheel, const tPickContext &context);
    ~TPickNumbers() override;

    // 0 until "Make Wheel" succeeded, then 2 (the wheel then holds the picks).
    int Result() const { return fResult; }
    tPickerModel &Model() { return *fModel; }
    const tPickerModel &Model() const { return *fModel; }

    // Mouse highlighting, for drawing.
    int HoveredNumber() const { return fHoverNumber; }
    int HighlightedSlot() const;
    bool CellHighlighted(int v) const;
    // Text of a slot's value box (the previewed number in the preview slot).
    QString SlotText(int slot) const;

    // Colour of a grid cell state (0 … 5) and of its text; the teal of cells outside the range.
    static QColor CellColour(int state);
    static QColor CellTextColour(int state);
    static QColor OutsideColour();

    // Input from the pads.
    void GridPressed(int v);
    void GridHovered(int v);
    void GridReleased(int v);
    void SlotPressed(int slot);
    void SlotHovered(int slot);
    // Typed character (every key pressed in the window comes here first).
    void KeyTyped(QChar ch);
    // The grid's keyboard focus: the arrows, Home and End move it, Space picks or removes its
    // number. True when the key was one of these.
    bool GridKey(int key);
    // The number the grid's keyboard focus is on (the first of the range until moved).
    int FocusNumber() const;
    // The grid's accessible description: where its focus is and whether that number is picked.
    QString FocusDescription() const;

    // Buttons.
    void MakeWheelClicked();
    void ClearClicked();
    void RangeClicked();
    void FillClicked(tFillMethod method);
    // "Test Numbers": the number test on a wheel of the picks (tests replace the window).
    void TestClicked();
    void SetNumberTestHook(std::function<void(const tFilteredWheel &wheel)> hook) { fNumberTestHook = std::move(hook); }
    // Opens the abbreviated wheel window on the picked numbers.
    void AbbrevClicked();

    tSlotPad *NumPad = nullptr;
    tNumberGrid *BoxPad = nullptr;
    QLabel *lbCount = nullptr;
    QLabel *lbOddEven = nullptr;
    QLabel *lbLowHigh = nullptr;
    QLabel *lbInstruction = nullptr;
    QLabel *lbLotto = nullptr;
    QPushButton *btnFill = nullptr;
    QMenu *pmFillwith = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnRange = nullptr;
    QPushButton *btnTest = nullptr;
    QPushButton *btnMake = nullptr;
    QPushButton *btnAbbrev = nullptr;
    QPushButton *btnCancel = nullptr;
    QAction *FillAction(tFillMethod method) const { return fFillActions[size_t(method)]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void UpdateTexts();
    void UpdateCounters();
    void RefreshPads();
    void LayoutControls();
    QSize ContentSize() const;
    int CounterWidth() const;
    void EndKeyEntry();
    void MovePointerTo(int v);
    void ApplyToWheel();

    tFilteredWheel &fWheel;
    tPickContext fContext;
    std::unique_ptr<tPickerModel> fModel;
    int fResult = 0;
    int fHoverNumber = -1;
    int fHoverSlot = 0;
    int fLastClicked = -1;
    int fClickedSlot = 0;
    int fKeyPreview = -1;
    int fFocusNumber = -1;
    int fPreviewSlot = 0;
    QChar fFirstDigit;
    bool fLaidOut = false;
    std::array<QAction *, kFillMethodCount> fFillActions{};
    std::function<void(const tFilteredWheel &wheel)> fNumberTestHook;
};

// Opens the picker on the wheel. 2 after "Make Wheel": the wheel then holds the picks, its range
// top and, when the picks changed, no filter and no saved mark. 0 otherwise, the wheel untouched.
int PickNumbers(tFilteredWheel &wheel, const tPickContext &context);
