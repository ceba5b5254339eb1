#pragma once

#include <cstddef>

// Heap allocations made so far by this executable (operator new is replaced in
// alloc_count.cpp), so a benchmark can show that what it measures allocates nothing.
std::size_t allocation_count() noexcept;
