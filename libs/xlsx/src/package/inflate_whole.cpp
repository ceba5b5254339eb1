/*
 * Inflates one archive entry in a single libdeflate call instead of a streamed read. The entry's
 * stat record is checked first, then its raw compressed bytes are collected through libzip,
 * inflated into a buffer of the declared size and compared with the declared CRC. Each check that
 * fails gives nullopt, with no reason attached.
 */
#include "inflate_whole.h"

#include "libdeflate_handles.h"

namespace orlith_xlsx::package {
namespace {

// Deflate never expands by more than this, so a size past it is a lie the stream reports.
constexpr zip_uint64_t MAX_RATIO = 1032;

// A field of zip_stat_t has meaning only when its bit is set in `valid`, so all five must be
// present.
constexpr zip_uint64_t NEEDED = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                                ZIP_STAT_ENCRYPTION_METHOD;

// The entry's raw compressed bytes, or none when they cannot all be read.
std::optional<std::vector<char>> compressed(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
    zip_file_t* file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED);
    if (file == nullptr) return std::nullopt;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::size_t at = 0;
    // zip_fread may give fewer bytes than asked, so it is repeated; an early end or an error
    // leaves `at` short and gives none.
    while (at < bytes.size()) {
        const zip_int64_t n = zip_fread(file, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    zip_fclose(file);
    if (at != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::vector<char>> inflate_whole(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat) {
    // Runs before either buffer is allocated, so sizes the entry merely claims cannot reserve more
    // than the maximum. With comp_size 10, a claimed size of 20,000 is refused, since 20,000 /
    // 1032 is 19, above 11.
    if ((stat.valid & NEEDED) != NEEDED || stat.comp_method != ZIP_CM_DEFLATE ||
        stat.encryption_method != ZIP_EM_NONE || stat.size > INFLATE_WHOLE_MAX ||
        stat.comp_size > INFLATE_WHOLE_MAX || stat.size / MAX_RATIO > stat.comp_size + 1) {
        return std::nullopt;
    }
    const auto in = compressed(archive, index, stat.comp_size);
    if (!in) return std::nullopt;
    const Decompressor decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) return std::nullopt;
    std::vector<char> out(static_cast<std::size_t>(stat.size));
    std::size_t made = 0;
    // Data longer than `out` fails in the call itself; shorter data succeeds and is caught by
    // `made`.
    if (libdeflate_deflate_decompress(decompressor.get(), in->data(), in->size(), out.data(), out.size(), &made) !=
            LIBDEFLATE_SUCCESS ||
        made != out.size() || libdeflate_crc32(0, out.data(), out.size()) != stat.crc) {
        return std::nullopt;
    }
    return out;
}

}  // namespace orlith_xlsx::package
