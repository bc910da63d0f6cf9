// Draw-results CSV text through the import for a power-ball game and a bonus game, both modes.
#include "history/drawimport.h"
#include "import_checks.h"
#include "support/game_fixtures.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The input's length picks the game and the mode, so that every run is one import.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    static const tHistoryGame power = BundledGame(QStringLiteral("pb5"));
    static const tHistoryGame bonus = BundledGame(QStringLiteral("can649"));
    const tHistoryGame &game = size % 2 ? bonus : power;
    const tImportMode mode = size % 4 >= 2 ? tImportMode::Strict : tImportMode::KeepSound;
    const tDrawImport::Result r = tDrawImport(game, mode).ImportText(text, QStringLiteral("fuzz.csv"));
    CheckImportResult(r, game);
    // A line is refused as too long exactly when it is, and every fault names a line there is.
    const QList<QByteArray> lines = text.split('\n');
    for (const tImportFault &f : r.Faults) {
        if (f.Line < 1 || f.Line > lines.size())
            __builtin_trap();
        QByteArray line = lines[f.Line - 1];
        if (line.endsWith('\r'))
            line.chop(1);
        if ((f.Kind == tImportFaultKind::LineTooLong) != (line.size() > kMaxSourceLineLength))
            __builtin_trap();
    }
    return 0;
}
