// A results form described in a games file and a results text read in it: the form's keys come
// before the first NUL byte (without one, a shipped form is used), the results text after it.
#include "history/drawimport.h"
#include "history/gamesfile.h"
#include "history/resultsformat.h"
#include "history/stateabbrev.h"
#include "import_checks.h"
#include "support/game_fixtures.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    static const tHistoryGame power = BundledGame(QStringLiteral("pb5"));
    static const tHistoryGame bonus = BundledGame(QStringLiteral("can649"));
    static const tGamesFile shipped = LoadGamesFile(BundledDataFolder() + QStringLiteral("games.ini"));
    const qsizetype nul = input.indexOf('\0');
    tResultsFormat form;
    QByteArray text = input;
    if (nul >= 0) {
        const tGamesFile described = ParseGamesFile("[form:fuzz]\n" + input.left(nul));
        if (described.Forms.size() != 1)
            return 0;
        form = described.Forms.first();
        text = input.mid(nul + 1);
    } else if (!shipped.Forms.isEmpty()) {
        form = shipped.Forms[qsizetype(size % size_t(shipped.Forms.size()))];
    }
    const qsizetype lineEnd = text.indexOf('\n');
    QStringList columns;
    form.SplitLine(QString::fromUtf8(text.left(lineEnd < 0 ? text.size() : lineEnd)), columns);
    for (const QString &c : columns)
        (void)form.ReadDate(c);
    const tHistoryGame &game = size % 2 ? bonus : power;
    const tImportMode mode = size % 4 >= 2 ? tImportMode::Strict : tImportMode::KeepSound;
    CheckImportResult(tDrawImport(game, mode, form).ImportText(text, QStringLiteral("fuzz.csv")), game);
    return 0;
}
