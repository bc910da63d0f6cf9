#pragma once
// Prize settings: which (main matches, bonus matches) categories count as prizes, their built-in
// defaults, their text form and their storage in section "WinCheck" of the settings file. Every
// checking window asks PrizeEnabled, and hands the engine PrizeCategories of the same record.

#include "check/matchengine.h"

#include <QString>
#include <array>
#include <cstdint>

class tConfig;
class tQvh;

struct tPrizeSettings {
    static constexpr int32_t kBonusSets = 5;

    uint8_t BonusToUse = 0;                       // bonus numbers the categories may involve
    std::array<uint32_t, kBonusSets> PrizeSets{}; // bit m of PrizeSets[b]: (m, b) is a prize

    // No category at all is a prize.
    bool IsEmpty() const;
    bool operator==(const tPrizeSettings &) const = default;
};

bool PrizeEnabled(const tPrizeSettings &settings, int32_t main, int32_t bonus);
// Sets or clears (main, bonus); ignored outside 0 … 31 and 0 … 4.
void SetPrizeEnabled(tPrizeSettings &settings, int32_t main, int32_t bonus, bool on = true);

// The engine's form of the same categories.
tPrizeCategories PrizeCategories(const tPrizeSettings &settings);

// "1 (3,4,5,6) (3,4,5) ": BonusToUse, then one group per b = 0 … BonusToUse, each followed by a space.
QString PrizesToText(const tPrizeSettings &settings);
// Lenient: whatever groups parse; groups beyond the fifth and values above 31 are ignored.
tPrizeSettings PrizesFromText(const QString &text);

// The built-in categories for a pick size with bonusIncluded bonus numbers: m = k − 3 (0 below
// pick 3) up to k − b main numbers for every b ≤ bonusIncluded with b < m.
tPrizeSettings DefaultPrizes(int32_t pickSize, int32_t bonusIncluded);

// Where the settings live and what "current" means: the settings file, the stored pick size and
// the current history (may be closed or absent).
struct tPrizeContext {
    tConfig *Config = nullptr; // null: nothing stored, nothing read
    int32_t PickSize = 0;      // the stored pick size (LastBetsize)
    const tQvh *History = nullptr;

    // A history is open and holds drawings.
    bool HistoryLoaded() const;
    // The lower-case base name of the history file; empty without a loaded history.
    QString HistoryKey() const;
    // The history's BonusIncluded, 0 without one.
    int32_t BonusIncluded() const;
};

inline const QString kPrizeSection = QStringLiteral("WinCheck");

// "pick-6".
QString PrizePickKey(int32_t pickSize);

tPrizeSettings DefaultPrizes(const tPrizeContext &context);
// The pick size's stored default (or the built-in one), then, per history, the game's own.
tPrizeSettings LoadPrizes(const tPrizeContext &context, bool perHistory);
// Stores the record under the history's key (per history) and, when asked, under the pick
// size's key; a text equal to the built-in defaults deletes the key instead.
void SavePrizes(const tPrizeContext &context, const tPrizeSettings &settings, bool perHistory, bool asPickDefault);
