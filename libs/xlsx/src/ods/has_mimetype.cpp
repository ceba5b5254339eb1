/*
 * Tells whether a byte buffer is a zip archive whose mimetype entry holds exactly the OpenDocument
 * spreadsheet type. The archive is opened read-only over the caller's bytes, and the entry's size
 * and encryption are checked before it is read. Any failure on the way gives false instead of an
 * error.
 */
#include "orlith_xlsx/ods/has_mimetype.h"

#include <zip.h>

#include <array>
#include <memory>
#include <string_view>

namespace orlith_xlsx::ods {

namespace {

constexpr std::string_view SPREADSHEET = "application/vnd.oasis.opendocument.spreadsheet";
constexpr zip_int64_t MAX_ENTRIES = 200'000;

struct Discard {
    // Discarding closes the archive without writing anything back.
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct Close {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// Straight to the archive: the package index folds case, and this entry's name is exact.
bool has_mimetype(std::span<const std::uint8_t> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the buffer with the caller, so bytes must stay alive until the
    // archive is closed.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return false;
    }
    std::unique_ptr<zip_t, Discard> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (archive == nullptr) {
        // A successful open takes over the source; after a failed one it still has to be freed
        // here.
        zip_source_free(source);
        return false;
    }
    if (zip_get_num_entries(archive.get(), 0) > MAX_ENTRIES) return false;
    const zip_int64_t index = zip_name_locate(archive.get(), "mimetype", 0);
    if (index < 0) return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0) return false;
    if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size != SPREADSHEET.size()) return false;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) return false;
    std::unique_ptr<zip_file_t, Close> file(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (file == nullptr) return false;

    // One byte more than the 46 expected, so content that runs longer shows up in the comparison.
    std::array<char, SPREADSHEET.size() + 1> text;
    std::size_t got = 0;
    while (got < text.size()) {
        // A read may return fewer bytes than asked for, hence the loop until the end or a full
        // buffer.
        const zip_int64_t n = zip_fread(file.get(), text.data() + got, text.size() - got);
        if (n < 0) return false;
        if (n == 0) break;
        got += std::size_t(n);
    }
    return std::string_view(text.data(), got) == SPREADSHEET;
}

}  // namespace orlith_xlsx::ods
