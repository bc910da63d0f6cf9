#pragma once
// "Add Drawing…": one drawing typed in or clicked on a number pad and added to a history file.
// The rules, the duplicate check and the writing live in history/historyedit.h; this window
// offers the game's next drawing day, takes the numbers and shows why a drawing is refused.

#include "history/historyedit.h"

#include <QDialog>
#include <functional>
#include <map>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

class TAddDrawingForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10960;

    // today: the day the form takes as today (drawings after it are refused).
    TAddDrawingForm(const QString &historyPath, const tGameDef *def, const QDate &today, QWidget *parent = nullptr);

    bool IsLoaded() const { return fLoaded; }
    const QString &LoadError() const { return fLoadError; }
    const tHistoryEdit &History() const { return fEdit; }
    const tDrawSchedule &Schedule() const { return fSchedule; }

    // A click on number n of the pad: main number, or with bonus the bonus (power) number. A
    // second click takes the number away.
    void ClickNumber(int n, bool bonus);
    // What "Add" does: true when the drawing was written (the window then closes).
    bool AddNow();

    // --- parts, for tests ---
    QDateEdit *DateEdit() const { return edDate; }
    QLineEdit *MainEdit() const { return edMain; }
    QLineEdit *BonusEdit() const { return edBonus; }
    QLabel *MessageLabel() const { return lbMessage; }
    QLabel *NextDayLabel() const { return lbNextDay; }
    QPushButton *AddButton() const { return btnAdd; }
    QToolButton *PadButton(int n) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void BuildPad();
    void SyncPad();
    bool ReadNumbers(const QLineEdit *edit, std::vector<int> &numbers) const;

    tHistoryEdit fEdit;
    tDrawSchedule fSchedule;
    QDate fToday;
    bool fLoaded = false;
    QString fLoadError;
    int fPadHigh = 0;

    QDateEdit *edDate = nullptr;
    QLabel *lbNextDay = nullptr;
    QLabel *lbMainRange = nullptr;
    QLabel *lbBonusRange = nullptr;
    QLineEdit *edMain = nullptr;
    QLineEdit *edBonus = nullptr;
    QWidget *fPad = nullptr;
    std::map<int, QToolButton *> fPadButtons;
    QLabel *lbPadHint = nullptr;
    QLabel *lbMessage = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnCancel = nullptr;
};

// Runs the form modally for a history file; true when a drawing was added. A history that
// cannot be read is reported in a message box.
bool AddDrawingToHistory(const QString &historyPath, QWidget *parent = nullptr);

// How the form is run once built (exec() by default); tests install their own. Returns the
// previous one.
using tAddDrawingRunner = std::function<void(TAddDrawingForm &form)>;
tAddDrawingRunner SetAddDrawingRunner(tAddDrawingRunner runner);
