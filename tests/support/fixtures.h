#pragma once
// Fixtures shared by the test programs: the bundled games as the updater describes them, the
// real draw results, and a wheel of consecutive numbers.

#include "core/combinatorics.h"
#include "history/drawfetch.h"
#include "history/gamesfile.h"

#include <QString>

// The real draw results bundled with the program.
inline QString DrawsPath(const QString &name)
{
    return QStringLiteral(TESSARO_DRAWS_DIR "/") + name;
}

// A game of the bundled games file ("pb5", "mm5", "can649") as the history writer takes it.
inline tHistoryGame BundledGame(const QString &baseName)
{
    static const tGamesFile games = LoadGamesFile(QStringLiteral(TESSARO_DRAWS_DIR "/../games.ini"));
    const tGameDef *def = games.Find(baseName);
    return def ? HistoryGameOf(*def) : tHistoryGame{};
}

// A wheel of the numbers first … first + n − 1 in order.
inline tWheelDef SequentialWheel(int pick, int n, int power, int rangeTop, int first = 1)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = n;
    def.PowerCount = power;
    def.RangeTop = rangeTop;
    def.Numbers[0] = uint8_t(n);
    for (int j = 1; j <= n; ++j)
        def.Numbers[size_t(j)] = uint8_t(first + j - 1);
    return def;
}
