#include "ResidentMemory.h"

#include <fstream>
#include <unistd.h>

std::uint64_t ResidentBytes()
{
    // The second field of statm is the number of resident pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t totalPages = 0, residentPages = 0;
    if (!(statm >> totalPages >> residentPages))
        return 0;
    return residentPages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}
