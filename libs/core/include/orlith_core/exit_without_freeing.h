#pragma once

#include <cstdio>
#include <cstdlib>

namespace orlith_core {

// Flushes the C streams and ends the process at once, running no destructor: a
// command-line tool's large workbook takes about as long to free as to read,
// and the system takes the memory back anyway.
[[noreturn]] inline void exit_without_freeing(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace orlith_core
