/*
 * Builds a zip archive in memory through libzip, with fixed time stamps and attributes so that
 * they do not vary between runs. Entries are registered by add(), but their data is read only when
 * finish() closes the archive, so the caller's bytes must stay alive until then. For deflated
 * output, finish() first compresses all entries together, then libzip copies the ready streams.
 * libzip writes into a Sink and reads from Packed readers through callbacks, and the first error
 * is kept and returned by later calls.
 */
#include "orlith_xlsx/package/zip_out.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

#include "deflate_parts.h"
#include "zip_text.h"

namespace orlith_xlsx::package {

using orlith_core::Result;

namespace {

// A DOS date packs years since 1980, month and day: year 0, month 1, day 1 give 33. Month and day
// count from 1, so a plain 0 would be no date.
constexpr zip_uint16_t DOS_DATE_1980_01_01 = (0 << 9) | (1 << 5) | 1;
// Octal: a regular file, readable by all and writable by its owner. add() shifts it by 16 because
// zip keeps the Unix mode in the upper half of the attributes.
constexpr zip_uint32_t REGULAR_FILE_0644 = 0100644;
constexpr int DEFLATE_LEVEL = 6;
// The zip format writes version 2.0, the first with deflate, as 20.
constexpr zip_uint8_t DEFLATE_VERSION_NEEDED = 20;
constexpr zip_uint16_t DEFLATE_LEVEL_BITS = 0x0006;  // both clear: the normal level

// Answers a source's read from `bytes` at `at`, which moves past what was copied.
zip_int64_t read_from(const std::vector<std::uint8_t>& bytes, std::uint64_t& at, void* data, zip_uint64_t len) {
    // `at` must not be past the end, or the subtraction would wrap. At the end this gives 0, which
    // libzip takes as the end of the data.
    const std::uint64_t n = std::min<std::uint64_t>(len, bytes.size() - at);
    if (n > 0) std::memcpy(data, bytes.data() + at, n);
    at += n;
    return zip_int64_t(n);
}

}  // namespace

struct ZipOut::Sink {
    std::vector<std::uint8_t> committed;
    std::vector<std::uint8_t> writing;
    std::uint64_t read_at = 0;
    std::uint64_t write_at = 0;
    std::uint64_t expected = 0;  // reserved when writing starts, so the vector never moves
    // A command that fails returns -1 and leaves its reason here, for libzip to fetch with
    // ZIP_SOURCE_ERROR.
    zip_error_t error;

    Sink() { zip_error_init(&error); }
    ~Sink() { zip_error_fini(&error); }

    static zip_int64_t call(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        return static_cast<Sink*>(self)->run(data, len, cmd);
    }

    zip_int64_t run(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        switch (cmd) {
            // libzip learns from this bitmap what the source can do, writing included, so a
            // command handled below must also be listed here. The -1 ends the argument list.
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                    ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                    ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                    ZIP_SOURCE_REMOVE, ZIP_SOURCE_SUPPORTS, -1);
            case ZIP_SOURCE_OPEN: read_at = 0; return 0;
            case ZIP_SOURCE_READ: return read_from(committed, read_at, data, len);
            case ZIP_SOURCE_CLOSE: return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                st->size = committed.size();
                st->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&error, data, len);
            // Nothing to release: the ZipOut owns the Sink, not libzip.
            case ZIP_SOURCE_FREE: return 0;
            case ZIP_SOURCE_SEEK: return seek(read_at, committed.size(), data, len);
            case ZIP_SOURCE_TELL: return zip_int64_t(read_at);
            case ZIP_SOURCE_BEGIN_WRITE:
                writing = {};
                writing.reserve(expected);
                write_at = 0;
                return 0;
            case ZIP_SOURCE_WRITE: {
                // Grows only for a write past the end; after a seek back, bytes are replaced in
                // place. With 100 bytes written, 4 bytes at position 30 leave the size at 100.
                if (write_at + len > writing.size()) writing.resize(write_at + len);
                std::memcpy(writing.data() + write_at, data, len);
                write_at += len;
                return zip_int64_t(len);
            }
            case ZIP_SOURCE_SEEK_WRITE: return seek(write_at, writing.size(), data, len);
            case ZIP_SOURCE_TELL_WRITE: return zip_int64_t(write_at);
            // Moves the buffer instead of copying the whole archive.
            case ZIP_SOURCE_COMMIT_WRITE: committed = std::exchange(writing, {}); return 0;
            case ZIP_SOURCE_ROLLBACK_WRITE: writing = {}; return 0;
            case ZIP_SOURCE_REMOVE: committed = {}; return 0;
            default: zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }

    // `data` holds the offset and its origin, which libzip's helper decodes and checks against
    // `size`. A bad seek records the error and leaves the position unchanged.
    zip_int64_t seek(std::uint64_t& at, std::uint64_t size, void* data, zip_uint64_t len) {
        const zip_int64_t to = zip_source_seek_compute_offset(at, size, data, len, &error);
        if (to >= 0) at = std::uint64_t(to);
        return to < 0 ? -1 : 0;
    }
};

// The entries waiting to be deflated, each with the reader that libzip calls for it. Both must
// stay alive until the archive is closed or discarded.
struct ZipOut::Packed {
    // One entry's compressed stream as libzip reads it during zip_close.
    struct Reader {
        const DeflatedPart* part;
        std::uint64_t read_at = 0;
        zip_error_t error;

        explicit Reader(const DeflatedPart* p) : part(p) { zip_error_init(&error); }
        ~Reader() { zip_error_fini(&error); }
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        static zip_int64_t call(void* self, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
            return static_cast<Reader*>(self)->run(data, len, cmd);
        }

        zip_int64_t run(void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
            switch (cmd) {
                case ZIP_SOURCE_SUPPORTS:
                    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                          ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                          ZIP_SOURCE_GET_FILE_ATTRIBUTES, ZIP_SOURCE_SUPPORTS, -1);
                case ZIP_SOURCE_OPEN: read_at = 0; return 0;
                case ZIP_SOURCE_READ: return read_from(part->data, read_at, data, len);
                case ZIP_SOURCE_CLOSE: return 0;
                case ZIP_SOURCE_STAT: {
                    // Compressed with its CRC known, so libzip copies the stream as it is.
                    auto* st = static_cast<zip_stat_t*>(data);
                    zip_stat_init(st);
                    // `size` is the length before compression and `comp_size` the length after.
                    // The stream length and CRC are right only once deflate_parts has run, so
                    // finish() calls it before zip_close.
                    st->size = part->raw.size();
                    st->comp_size = part->data.size();
                    st->crc = part->crc;
                    st->comp_method = ZIP_CM_DEFLATE;
                    st->encryption_method = ZIP_EM_NONE;
                    st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD |
                                 ZIP_STAT_ENCRYPTION_METHOD;
                    return sizeof(zip_stat_t);
                }
                case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
                    auto* attributes = static_cast<zip_file_attributes_t*>(data);
                    attributes->valid |= ZIP_FILE_ATTRIBUTES_VERSION_NEEDED | ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
                    attributes->version_needed = DEFLATE_VERSION_NEEDED;
                    attributes->general_purpose_bit_flags = 0;
                    // The mask names the flag bits this source decides; the zeros above clear
                    // those and leave the others to libzip.
                    attributes->general_purpose_bit_mask = DEFLATE_LEVEL_BITS;
                    return 0;
                }
                case ZIP_SOURCE_ERROR: return zip_error_to_data(&error, data, len);
                // The reader belongs to Packed, so libzip letting go of the source frees nothing.
                case ZIP_SOURCE_FREE: return 0;
                default: zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0); return -1;
            }
        }
    };

    std::deque<DeflatedPart> parts;  // a deque, so readers keep pointing at their part
    // libzip holds each reader's address and a Reader cannot be copied; a deque grows at its end
    // without moving its elements.
    std::deque<Reader> readers;
};

// Does not fail outright: an error met here is stored, and the first add() or finish() returns it.
ZipOut ZipOut::make(Entries entries) {
    ZipOut out;
    out.entries_ = entries;
    out.sink_ = std::make_unique<Sink>();
    out.packed_ = std::make_unique<Packed>();
    zip_error_t error;
    zip_error_init(&error);
    out.buffer_ = zip_source_function_create(&Sink::call, out.sink_.get(), &error);
    if (out.buffer_ == nullptr) {
        out.error_ = IoError::zip(take_text(error));
        return out;
    }
    // ZIP_TRUNCATE starts an empty archive whatever the source holds. On success the archive takes
    // over the reference to the buffer, so a second one is needed for buffer_; on failure the only
    // one remains with buffer_.
    out.archive_ = zip_open_from_source(out.buffer_, ZIP_TRUNCATE, &error);
    if (out.archive_ == nullptr) {
        out.error_ = IoError::zip(take_text(error));
        return out;
    }
    zip_error_fini(&error);
    // Closing the archive would free the buffer holding what it wrote.
    zip_source_keep(out.buffer_);
    return out;
}

// The old object's handles become null, so its destructor releases nothing. The addresses libzip
// holds stay valid, since Sink and Packed move by pointer.
ZipOut::ZipOut(ZipOut&& other) noexcept
    : sink_(std::move(other.sink_)),
      packed_(std::move(other.packed_)),
      archive_(std::exchange(other.archive_, nullptr)),
      buffer_(std::exchange(other.buffer_, nullptr)),
      added_(other.added_),
      error_(std::move(other.error_)) {}

// Runs before sink_ and packed_ are destroyed, which matters because libzip still calls into them
// while it lets its sources go. The archive is non-null here only if it was never closed
// successfully.
ZipOut::~ZipOut() {
    if (archive_ != nullptr) zip_discard(archive_);
    if (buffer_ != nullptr) zip_source_free(buffer_);
}

IoError ZipOut::fail(IoError error) {
    error_ = std::move(error);
    return *error_;
}

// `bytes` is borrowed in both modes, while `name` is needed only during the call. A name already
// in the archive is an error, as no overwrite flag is passed.
Result<void, IoError> ZipOut::add(std::string_view name, std::string_view bytes) {
    if (error_) return *error_;
    const bool deflated = entries_ == Entries::Deflated;
    zip_source_t* data = nullptr;
    if (deflated) {
        // The part holds only a view for now; its stream and CRC are filled in by finish().
        Packed::Reader& reader = packed_->readers.emplace_back(&packed_->parts.emplace_back(DeflatedPart{bytes, {}, 0}));
        data = zip_source_function(archive_, &Packed::Reader::call, &reader);
    } else {
        data = zip_source_buffer(archive_, bytes.data(), bytes.size(), 0);
    }
    if (data == nullptr) return fail(IoError::zip(zip_strerror(archive_)));
    const zip_int64_t added = zip_file_add(archive_, std::string(name).c_str(), data, ZIP_FL_ENC_UTF_8);
    if (added < 0) {
        // libzip takes over the source only when the add succeeds, so after a failure it is freed
        // here.
        zip_source_free(data);
        return fail(IoError::zip(zip_strerror(archive_)));
    }
    const auto index = static_cast<zip_uint64_t>(added);
    // Estimates the entry's share of the output: the name appears in both the local header and the
    // central directory, and 256 leaves room for the fixed fields. 1,000 bytes under a
    // 20-character name count as 1,296.
    added_ += bytes.size() + 2 * name.size() + 256;
    // A deflated entry keeps the default method, which takes the method its source reports.
    // The DOS time stamp, not zip_file_set_mtime, which converts through the local time zone.
    if ((!deflated && zip_set_file_compression(archive_, index, ZIP_CM_STORE, 0) != 0) ||
        zip_file_set_dostime(archive_, index, 0, DOS_DATE_1980_01_01, 0) != 0 ||
        zip_file_set_external_attributes(archive_, index, 0, ZIP_OPSYS_UNIX, REGULAR_FILE_0644 << 16) != 0) {
        return fail(IoError::zip(zip_strerror(archive_)));
    }
    return {};
}

// Callable only on an rvalue, since it closes the archive and gives its bytes away.
Result<std::vector<std::uint8_t>, IoError> ZipOut::finish() && {
    if (error_) return *error_;
    // With stored entries `parts` is empty and there is nothing to compress.
    if (!deflate_parts(packed_->parts, DEFLATE_LEVEL)) return fail(IoError::zip("Not enough memory to compress the file"));
    // Deflate never grows an entry by more than a few bytes in 16 KiB; headers come on top.
    sink_->expected = added_ + added_ / 1024 + 65'536;
    // All entry data is read and the whole archive written in this call. On failure the archive
    // stays open, and the destructor discards it.
    if (zip_close(archive_) != 0) return fail(IoError::zip(zip_strerror(archive_)));
    // A successful close has freed the archive, so the destructor must not discard it again.
    archive_ = nullptr;

    return std::exchange(sink_->committed, {});
}

}  // namespace orlith_xlsx::package
