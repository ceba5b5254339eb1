#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace orlith_bench {

// Resident-set figures of this process in KiB, from /proc/self/status ("VmRSS", "VmHWM").
inline long status_kib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return 0;
}

// Sets the peak back to the current resident set, so the next peak is one route's own.
inline void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace orlith_bench
