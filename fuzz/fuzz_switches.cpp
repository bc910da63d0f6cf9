// The command line other programs of the suite hand this one: any text parses, and a handed-over
// folder or history never carries the switch text itself.
#include "history/programfolders.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const tStartupSwitches s = ParseStartupSwitches(line);
    if (s.Folder.size() > line.size() || s.HistoryFile.size() > line.size())
        __builtin_trap();
    if (!s.FolderSwitch && !s.Folder.isEmpty())
        __builtin_trap();
    if (!s.HistorySwitch && !s.HistoryFile.isEmpty())
        __builtin_trap();
    return 0;
}
