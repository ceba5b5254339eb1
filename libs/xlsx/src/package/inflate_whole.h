#pragma once

#include <zip.h>

#include <optional>
#include <vector>

namespace orlith_xlsx::package {

// Parts up to this size inflate in one piece, twice as fast as a streamed read.
inline constexpr zip_uint64_t INFLATE_WHOLE_MAX = zip_uint64_t{16} << 20;

// The entry's data inflated at once when it is deflated, not encrypted, has a known
// size and CRC, and inflates to exactly that size with that CRC. Anything else gives
// none, and the caller reads the entry as a stream, which reports the fault.
std::optional<std::vector<char>> inflate_whole(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat);

}  // namespace orlith_xlsx::package
