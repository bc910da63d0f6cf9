#pragma once
// The win check: one wheel against one drawing of the current history or against numbers typed
// or clicked on a number pad, with the count of tickets per prize category, the winners list,
// the prize settings and a printed report. The key rules, the tally and the results text live
// in check/ without widgets; this window shows them and forwards input.

#include "check/matchengine.h"
#include "check/prizes.h"
#include "check/wincheckentry.h"
#include "check/wincheckresult.h"
#include "core/filteredwheel.h"

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <vector>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class tConfigdata;
class tQvh;
struct tPrintSettings;

// What the win check works with besides the wheel. WinCheck(wheel, settings, parent) fills it
// from the program's settings object; tests fill it themselves.
struct tWinCheckContext {
    tConfigdata *settings = nullptr; // print settings, fonts, logos; may be null
    tPrizeContext prizes;            // settings file, pick size and the current history
    int32_t lowRange = 1;            // first number of the pad
    // "Check History" is offered in typed mode (the start-up history was opened by the program).
    bool offerHistory = true;

    // The windows the check opens; empty members use the real ones. Tests answer them here.
    std::function<bool(bool perHistory, tPrizeSettings &settings, QWidget *parent)> editPrizes;
    std::function<void(tFilteredWheel &wheel, const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus,
                       uint16_t dateCode, const tPrizeSettings &prizes, QWidget *parent)>
        listWins;
    std::function<bool(std::vector<uint8_t> &winning, std::vector<uint8_t> &bonus, QWidget *parent)> numberPad;
    std::function<bool(int pageCount, tPrintSettings &settings, const QString &title, QWidget *parent)> printDialog;
    // The history chooser; it opens the chosen history as the current one.
    std::function<void(QWidget *parent)> chooseHistory;

    tQvh *History() const { return const_cast<tQvh *>(prizes.History); }
};

// An entry box: every key goes to the entry rules.
class tWinCheckEdit : public QLineEdit
{
    Q_OBJECT
public:
    tWinCheckEdit(tWinCheckEntry &entry, tEntryBox box, QWidget *parent = nullptr);
    // Shows the entry's text and caret.
    void Refresh();

signals:
    void EntryAction(tEntryAction action);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    tWinCheckEntry &fEntry;
    tEntryBox fBox;
};

class TWinCheck : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10500;
    static constexpr int kTypedHelpContext = 10525;

    TWinCheck(tFilteredWheel &wheel, const tWinCheckContext &context, QWidget *parent = nullptr);
    ~TWinCheck() override;

    // Chooses the mode, the latest drawing, loads the prize settings and runs the check.
    void Prepare();

    bool HistoryMode() const { return fHistoryMode; }
    int SelectedDrawing() const { return fSelected; }
    bool ResultsShown() const { return fResultsShown; }
    const tPrizeSettings &Prizes() const { return fPrizes; }
    const tWinCheckNumbers &Drawn() const { return fDrawn; }
    const tMatchTally &Tally() const { return fTally; }
    tWinCheckEntry &Entry() { return fEntry; }
    QStringList ResultLines() const;
    // The numbers of the top panel as rich text.
    QString WheelNumbersHtml() const;
    QString DrawnNumbersHtml() const;

    // The commands (also the buttons).
    void SelectDrawing(int index); // shows drawing `index` and checks it
    void StepDrawing(int delta);   // the spin button
    void PickDate(const QDate &date);
    void ToggleMode(); // btnEnterNumbers
    void CheckNow();
    void Check();
    void ListWinners();
    void EditPrizeSettings();
    void NumberPad();
    void Print();
    // Typed mode: asks when fewer numbers than the pick size were entered.
    bool Ready();

    QLabel *lbYourNumbers = nullptr, *lbSavedRef = nullptr, *lbWheelNumbers = nullptr, *lbWinningNrs = nullptr;
    QLabel *lbDrawnNumbers = nullptr, *lbBonusNrs = nullptr, *lbNumCount = nullptr;
    QLineEdit *edSelectedQvh = nullptr;
    QToolButton *BtnSelectQvh = nullptr;
    QDateEdit *dpDrawDate = nullptr;
    QSpinBox *spnDrawDate = nullptr;
    tWinCheckEdit *edCheckNrs = nullptr, *edBonusNrs = nullptr;
    QPushButton *btnNumPad = nullptr, *BtnCheckNow = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnPrint = nullptr, *BtnListWins = nullptr, *btnPrizeSettings = nullptr, *btnEnterNumbers = nullptr,
                *BtnClose = nullptr;

private:
    void ApplyMode(bool historyMode);
    void ShowSelected();
    void EntryAction(tEntryBox box, tEntryAction action);
    void RefreshEntry();
    void RefreshTop();
    void ChangeHistory();
    bool HistoryUsable() const;

    tFilteredWheel &fWheel;
    tWinCheckContext fContext;
    std::unique_ptr<tMatchEngine> fEngine;
    tWinCheckEntry fEntry;
    tPrizeSettings fPrizes;
    tWinCheckNumbers fDrawn;
    tMatchTally fTally;
    bool fHistoryMode = false;
    int fSelected = 0;
    bool fReady = false;
    bool fResultsShown = false;
    bool fSyncing = false;
};

// The number pad: numbers from the low range to the wheel's top of range in columns of ten;
// left click winning, right click or Shift-click bonus.
class tWCNumPad : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10575;

    tWCNumPad(int32_t low, int32_t top, const std::vector<uint8_t> &winning, const std::vector<uint8_t> &bonus,
              QWidget *parent = nullptr);

    const tEntrySet &Winning() const { return fWinning; }
    const tEntrySet &Bonus() const { return fBonus; }
    // A click on number v: left (winning) or right/Shift (bonus).
    void ClickNumber(int32_t v, bool bonusClick);
    void ClearAll();
    // The cell of number v, in the pad's coordinates; fill and text colours of a number.
    static QRect CellRect(int32_t v);
    QColor FillColor(int32_t v, bool hot) const;
    QColor TextColor(int32_t v, bool hot) const;
    int32_t NumberAt(const QPoint &p) const;

    QWidget *pad = nullptr;
    QLabel *lb1 = nullptr, *lb2 = nullptr, *lbBonus = nullptr, *lbCount = nullptr, *lbInstruction = nullptr;
    QPushButton *btnClear = nullptr, *btnOK = nullptr, *btnCancel = nullptr;

private:
    friend class tNumPadArea;
    void Refresh();

    int32_t fLow, fTop;
    tEntrySet fWinning, fBonus;
    int32_t fHot = -1;
};

// The pad as the win check opens it: on OK the sets are written back and the result is true.
bool NumberPad(int32_t low, int32_t top, std::vector<uint8_t> &winning, std::vector<uint8_t> &bonus,
               QWidget *parent = nullptr);

// Opens the win check for the wheel, modally, and frees it.
void WinCheck(tFilteredWheel &wheel, const tWinCheckContext &context, QWidget *parent = nullptr);
// The program's entry point: the context comes from the settings object.
void WinCheck(tFilteredWheel &wheel, tConfigdata &settings, QWidget *parent = nullptr);
tWinCheckContext WinCheckContextOf(tConfigdata &settings);
