#pragma once
// The bundled games as the updater's games file describes them, and the real draw results.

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
