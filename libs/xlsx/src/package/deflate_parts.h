#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace orlith_xlsx::package {

// One part's bytes and, once deflated, its raw deflate stream and CRC-32.
struct DeflatedPart {
    std::string_view raw;
    std::vector<std::uint8_t> data;
    std::uint32_t crc = 0;
};

// Deflates every part at `level`, a large part in pieces of a fixed size shared
// among a few threads, so the bytes never depend on the thread count. False
// when a compressor could not be allocated.
bool deflate_parts(std::deque<DeflatedPart>& parts, int level);

}  // namespace orlith_xlsx::package
