#include "orlith_engine/io/read_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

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

    // Blocks that double and never move: a file whose size says less than it holds (one
    // of /proc says 0 and never ends) costs no more than the limit before it is refused,
    // where one growing buffer would hold its old and new copies at once. The first
    // block is the stated size plus one, so that a file that keeps it is read into one.
    // Room for a chunk past the limit tells that more arrived than may; a whole chunk,
    // since some of /proc refuse a read of less than a record.
    const std::uint64_t most = limit + CHUNK;
    std::vector<std::vector<std::uint8_t>> blocks;
    std::size_t filled = 0;  // of the last block
    std::uint64_t used = 0;
    for (;;) {
        if (blocks.empty() || filled == blocks.back().size()) {
            const std::uint64_t first = stated > 0 ? stated + 1 : CHUNK;
            const std::uint64_t wanted = blocks.empty() ? first : std::max<std::uint64_t>(used, CHUNK);
            blocks.emplace_back(static_cast<std::size_t>(std::min(wanted, most - used)));
            filled = 0;
        }
        auto& block = blocks.back();
        const ssize_t n = ::read(file->descriptor(), block.data() + filled, block.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            return system_failure(path, errno);
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
        used += static_cast<std::uint64_t>(n);
        if (used > limit) return orlith_core::fail(std::string(TOO_LARGE));
    }
    blocks.back().resize(filled);
    if (blocks.size() == 1) return std::move(blocks.front());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(used));
    for (auto& block : blocks) {
        bytes.insert(bytes.end(), block.begin(), block.end());
        std::vector<std::uint8_t>().swap(block);
    }
    return bytes;
}

}  // namespace orlith_engine::io
