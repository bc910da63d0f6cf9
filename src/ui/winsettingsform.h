#pragma once
// The prize settings dialog: a grid of check boxes, one per (main matches, bonus matches)
// category, the number of bonus numbers the categories use, the built-in defaults, and whether
// the choice also becomes the default for the pick size.

#include "check/prizes.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class tConfigdata;

// The context the program's settings object gives: its file, LastBetsize and current history.
tPrizeContext PrizeContextOf(tConfigdata &settings);

class TWinSettingsForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10580;

    TWinSettingsForm(const tPrizeContext &context, bool perHistory, const tPrizeSettings &settings,
                     QWidget *parent = nullptr);

    // The record the window holds: as opened, after Defaults, or as confirmed with OK.
    const tPrizeSettings &Settings() const { return fSettings; }
    // The record the grid and the spin show now.
    tPrizeSettings SettingsFromGrid() const;
    // The pick size whose rows the grid shows.
    int32_t GridPickSize() const { return fGridPick; }
    // The grid cell of (main, bonus): row for `main` matches, column bonus + 1; null when that
    // category has no check box.
    class QTableWidgetItem *CategoryItem(int32_t main, int32_t bonus) const;

    // The commands (also the buttons).
    void Defaults();
    void Accept();

    QLabel *lbHeading = nullptr;
    QLabel *lbLottoName = nullptr;
    QLabel *lbUseBonus = nullptr;
    QSpinBox *spnUseBonus = nullptr;
    QTableWidget *grid = nullptr;
    QCheckBox *cbxUseAsDefault = nullptr;
    QPushButton *BtnDefaults = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    static QString EmptyMessage();

public slots:
    void done(int result) override;

private:
    void Prepare();
    void BuildGrid();
    void BonusChanged(int value);

    tPrizeContext fContext;
    bool fPerHistory = false;
    tPrizeSettings fSettings;
    int32_t fGridPick = 0;
    bool fPreparing = false;
};

// Opens the dialog on a copy of settings; on OK the copy (already stored) is written back and
// the result is true.
bool EditPrizes(const tPrizeContext &context, bool perHistory, tPrizeSettings &settings, QWidget *parent = nullptr);
bool EditPrizes(tConfigdata &config, bool perHistory, tPrizeSettings &settings, QWidget *parent = nullptr);
