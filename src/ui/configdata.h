#pragma once
// This program's settings object: the number ranges per pick size, the stored pick size, the
// history last used per pick size, export, print and random-fill settings, and the logos. One
// lives from the main window's creation to its destruction; it writes its keys and the settings
// file when destroyed.

#include "ui/basedata.h"

class tQvh;

#include <QPixmap>
#include <memory>
#include <QString>
#include <array>
#include <cstdint>

// Reads up to eight integers from comma-separated text, one after another: each entry is an
// optional sign and the digits that follow (blanks around it ignored); anything else, and a
// missing entry, reads 0.
std::array<int32_t, 8> ParseHighRanges(const QString &text);

// Applies a stored "qvhrange" text ("first,last[,1]": a negative first is a last-N range, a
// trailing 1 leaves bonus numbers out) to an open history. True when it equals the history's
// default range and bonus choice, so that it need not be stored.
bool ApplyStoredRange(tQvh &history, const QString &text);
QString HighRangesText(const std::array<int32_t, 8> &ranges);
// Eight entries of comma-separated text; missing entries are empty.
std::array<QString, 8> ParseLastQvhList(const QString &text);
QString LastQvhListText(const std::array<QString, 8> &entries);

// The stored pick size made valid: above 10 → 10, below 3 → 6.
int32_t ValidPickSize(int32_t k);

class tConfigdata;
class tSavedWheels;

namespace detail {
// Brackets the whole life of tConfigdata in the run log: constructed before the shared layer
// (so "config.create.start" is the first line) and destroyed after it ("config.destroy.done"
// is the last).
struct tConfigdataLogBracket {
    tConfigdataLogBracket();
    ~tConfigdataLogBracket();
};
} // namespace detail

class tConfigdata : private detail::tConfigdataLogBracket, public TBaseData
{
public:
    static constexpr int32_t kDefaultLastBetsize = 6;
    static constexpr int32_t kDefaultLowRange = 1;
    static constexpr int32_t kDefaultMaxWheel = 1000000;
    static constexpr int32_t kDefaultRandomBalance = 1;
    static inline const QString kDefaultHighRanges = QStringLiteral("99,99,39,49,49,49,49,80");

    explicit tConfigdata(QWidget *mainWindow);
    ~tConfigdata() override;

    // "KVRX".
    static QString ProgramCodeText() { return QStringLiteral("KVRX"); }

    // --- pick size and number ranges ---
    int32_t LastBetsize() const { return fLastBetsize; }
    // Clamped (ValidPickSize), stored and written at once.
    void SetLastBetsize(int32_t k);
    int32_t LowRange() const { return fLowRange; }
    void SetLowRange(int32_t low) { fLowRange = low; }
    // k above 10 counts as 10; k below 3 raises std::out_of_range.
    int32_t HighRange(int32_t k) const;
    // k above 10 counts as 10; k below 3 is ignored.
    void SetHighRange(int32_t k, int32_t value);
    // HighRange(LastBetsize), or the open history's highest main number, clamped to
    // LastBetsize + 1 … 99.
    int32_t NumberRangeTop() const;
    int32_t MaxWheel() const { return fMaxWheel; }

    // --- last history per pick size ("base name" or "base name|catalogue state") ---
    QString LastQvh(int32_t k) const;
    void SetLastQvh(int32_t k, const QString &entry);

    // --- export and random fill ---
    // Folder of text exports, without a trailing "/"; the user's documents folder by default.
    QString ExportDir() const;
    void SetExportDir(const QString &folder);
    QString ExportRules() const;
    void SetExportRules(const QString &rules);
    // Written as 1 the first time it is read and missing.
    int32_t RandomBalance();
    void SetRandomBalance(int32_t value);

    // --- printing ---
    // "PrnTitleFont" and "PrnHdgFont" of the section "Printer" as read at start (stored form;
    // empty when absent, meaning the built-in fonts).
    const QString &PrnTitleFontText() const { return fPrnTitleFont; }
    const QString &PrnHdgFontText() const { return fPrnHdgFont; }

    // --- saved wheels ---
    // The saved-wheels store file: the settings file with the extension ".sw".
    const QString &SavedWheelsPath() const { return fSavedWheelsPath; }
    // The store, opened (held exclusively for the rest of the run) on the first call.
    tSavedWheels *EnsureSavedWheels();
    // The store once EnsureSavedWheels has opened it; asking earlier is a programming error.
    tSavedWheels &SavedWheels() const;

    // --- logos ---
    // The colour logo (resource ":/QV_Logo") or the black-and-white one (":/QV_LogoBW"), loaded
    // on the first call; a null pixmap when the resource is missing.
    const QPixmap &Logo(bool colour);

    // Seed of the key that unpacks the embedded updater ("updaterkeyseed"; the built-in value
    // by default), for the updater hand-off.
    uint16_t UpdaterKeySeed() const;

    // Started with "/o=" by a sibling program.
    bool HandedOver() const { return fHandedOver; }

    // --- the current history ---
    // A history is open and holds at least one drawing.
    bool HistoryLoaded() const;
    // A loaded power-ball game with bonus numbers: wheels use main numbers only.
    bool WheelsMainOnly() const;
    // The open game's pick size for wheeling: its draw size when WheelsMainOnly, else its pick
    // size; at most 10. 0 without a history.
    int32_t WheelPickSize() const;
    // Opens a history and applies the range stored for it.
    bool OpenHistory(const QString &path);
    // Reopens the history remembered for LastBetsize; its path, or empty with none open.
    QString OpenLastHistoryForPick();
    // Opens a history the player chose (or closes the current one with an empty path).
    void OpenHistoryFile(const QString &path);
    // The main window's history box: the game name or "No Lotto Selected", and its hint.
    QString HistoryBoxText() const;
    QString HistoryHint() const;

private:
    void SaveIni();
    void OpenStartupHistory();

    std::array<int32_t, 8> fHighRanges{};
    std::array<QString, 8> fLastQvhList;
    int32_t fLowRange = kDefaultLowRange;
    int32_t fLastBetsize = kDefaultLastBetsize;
    int32_t fMaxWheel = kDefaultMaxWheel;
    QString fPrnTitleFont;
    QString fPrnHdgFont;
    QString fSavedWheelsPath;
    std::unique_ptr<tSavedWheels> fSavedWheels;
    QPixmap fLogo;
    QPixmap fLogoBW;
    bool fLogoLoaded = false;
    bool fLogoBWLoaded = false;
    bool fHandedOver = false;
};
