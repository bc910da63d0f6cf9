// The favourites line of the updater's settings: every name comes back trimmed, lower case and
// once, and a tidied line reads back the same.
#include "dereriv/drawfetch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList names = ParseFavoritesLine(line);
    for (const QString &name : names)
        if (name.isEmpty() || name.contains(u',') || name != name.trimmed() || name != name.toLower()
            || names.count(name) != 1)
            __builtin_trap();
    if (ParseFavoritesLine(names.join(u',')) != names)
        __builtin_trap();
    return 0;
}
