#pragma once

#include <cstddef>
#include <string_view>

#include "orlith_numfmt/number_format.h"

// Each thread's map of parsed formats by exact code text: a hit allocates nothing.
namespace orlith_numfmt::parse_cache {

inline constexpr std::size_t MAX_CACHED_CODE_BYTES = 256;
inline constexpr std::size_t MAX_ENTRIES = 64;

NumberFormat get(std::string_view code);

// The number of entries in this thread's map.
std::size_t size() noexcept;

}  // namespace orlith_numfmt::parse_cache
