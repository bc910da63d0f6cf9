// Process and memory helpers.

#include "app/davutils.h"

#include <malloc.h>

uint64_t MemoryInUse()
{
    // Bytes in use from the main heap plus the blocks served directly by mmap.
    const struct mallinfo2 info = mallinfo2();
    return uint64_t(info.uordblks) + uint64_t(info.hblkhd);
}
