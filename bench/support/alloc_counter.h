#pragma once

#include <cstddef>

namespace orlith_bench {

// Heap allocations made so far by this benchmark program (every bench executable
// replaces the global operator new to count them).
std::size_t allocations() noexcept;

}  // namespace orlith_bench
