// The marker file that names a history folder's default game: whatever its bytes, the name read
// from it stays a plain name inside the folder.
#include "history/qvh.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = MarkerGameName(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (name.size() > 14 || name.contains(u'/') || name.contains(QChar(0)) || name == QLatin1String("..")
        || name == QLatin1String("."))
        __builtin_trap();
    return 0;
}
