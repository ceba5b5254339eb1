#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"

namespace orlith_engine::io {

// The largest file the open path reads: 2 GiB.
inline constexpr std::uint64_t MAX_FILE_SIZE = std::uint64_t{1} << 31;

// The whole file. Fails when it holds more than `limit` bytes, whether its size says
// so or more arrives than it said (a file still growing). Only a regular file is
// read: "<path> is not a regular file." for anything else.
orlith_core::Result<std::vector<std::uint8_t>> read_file(std::string_view path, std::uint64_t limit = MAX_FILE_SIZE);

}  // namespace orlith_engine::io
