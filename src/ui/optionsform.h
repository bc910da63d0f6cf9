#pragma once
// Preferences: the splash, the start-up checks and the folder of history files.

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QToolButton;
class TBaseData;

// Bits of the flags byte passed in and out.
namespace PreferenceFlags {
constexpr uint8_t ShowSplash = 1;
constexpr uint8_t CheckVersion = 2;
constexpr uint8_t CheckNews = 4;
} // namespace PreferenceFlags

class TOptionsForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 10900;

    TOptionsForm(uint8_t flags, TBaseData &config, QWidget *parent = nullptr);

    uint8_t Flags() const;
    // Save: refuses (with a message naming it) a folder that holds no history files; otherwise
    // stores the folder and closes with OK.
    void Save();

    QCheckBox *ShowSplashBox() const { return ckShowSplash; }
    QCheckBox *AutoCheckBox() const { return ckAutoCheck; }
    QCheckBox *CheckNewsBox() const { return ckCheckNews; }
    QLineEdit *FolderEdit() const { return edQvhDir; }
    QToolButton *BrowseButton() const { return btnBrowse; }

private:
    void Browse();

    TBaseData &fConfig;
    QCheckBox *ckShowSplash = nullptr;
    QCheckBox *ckAutoCheck = nullptr;
    QCheckBox *ckCheckNews = nullptr;
    QLineEdit *edQvhDir = nullptr;
    QToolButton *btnBrowse = nullptr;
};

// Modal; true when saved, flags then hold the player's choice.
bool ShowPreferences(uint8_t &flags, TBaseData &config, QWidget *parent = nullptr);
