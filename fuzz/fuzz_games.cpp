// The updater's games file.
#include "history/gamesfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const tGamesFile games = ParseGamesFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const auto &game : games.Games) {
        if (game.Eras.isEmpty() || game.Eras.size() > 10 || game.Draw + game.Bonus > 25)
            __builtin_trap();
        game.EraOn(QDate(2000, 1, 1));
    }
    return 0;
}
