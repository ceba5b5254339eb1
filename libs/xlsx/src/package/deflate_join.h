#pragma once

#include <cstdint>
#include <vector>

namespace orlith_xlsx::package {

// Turns a complete raw deflate stream into one that another stream can follow:
// its final block is marked as not final and an empty stored block ends it on
// a byte boundary, so streams of consecutive pieces of a part, put one after
// the other, decode as the whole part. False, with `stream` unchanged, when the
// stream cannot be walked to its end (it never is, from a sound compressor).
bool continue_after(std::vector<std::uint8_t>& stream);

}  // namespace orlith_xlsx::package
