#include "orlith_engine/io/read_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "orlith_core/regular_file.h"

namespace orlith_engine::io {
namespace {

constexpr std::string_view TOO_LARGE = "files larger than 2 GB aren't supported";
constexpr std::size_t CHUNK = std::size_t{1} << 20;

orlith_core::Failure system_failure(std::string_view path, int error) {
    return orlith_core::fail(std::string(path) + ": " + std::error_code(error, std::system_category()).message());
}

}  // namespace

orlith_core::Result<std::vector<std::uint8_t>> read_file(std::string_view path, std::uint64_t limit) {
    const auto file = orlith_core::RegularFile::open(std::filesystem::path(std::string(path)));
    if (!file) return orlith_core::fail(file.error());
    const std::uint64_t stated = file->size();
    if (stated > limit) return orlith_core::fail(std::string(TOO_LARGE));

    // One byte past the limit is room enough to tell that more arrived than may.
    const std::uint64_t most = limit + 1;
    std::vector<std::uint8_t> bytes;
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The stated size plus one, so that a file that keeps it ends without growing.
            const std::uint64_t wanted = used == 0 && stated > 0 ? stated + 1 : std::max<std::uint64_t>(2 * used, CHUNK);
            bytes.resize(static_cast<std::size_t>(std::min(wanted, most)));
        }
        const ssize_t n = ::read(file->descriptor(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return system_failure(path, errno);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > limit) return orlith_core::fail(std::string(TOO_LARGE));
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace orlith_engine::io
