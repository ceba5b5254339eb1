#include "orlith_xlsx/package/zip_out.h"

#include <zip.h>

#include <string>
#include <utility>

#include "zip_text.h"

namespace orlith_xlsx::package {

using orlith_core::Result;

namespace {

constexpr zip_uint16_t DOS_DATE_1980_01_01 = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint32_t REGULAR_FILE_0644 = 0100644;

}  // namespace

ZipOut ZipOut::make() {
    ZipOut out;
    zip_error_t error;
    zip_error_init(&error);
    out.buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (out.buffer_ == nullptr) {
        out.error_ = IoError::zip(take_text(error));
        return out;
    }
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

ZipOut::ZipOut(ZipOut&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)),
      buffer_(std::exchange(other.buffer_, nullptr)),
      error_(std::move(other.error_)) {}

ZipOut::~ZipOut() {
    if (archive_ != nullptr) zip_discard(archive_);
    if (buffer_ != nullptr) zip_source_free(buffer_);
}

IoError ZipOut::fail(IoError error) {
    error_ = std::move(error);
    return *error_;
}

Result<void, IoError> ZipOut::add(std::string_view name, std::string_view bytes) {
    if (error_) return *error_;
    zip_source_t* data = zip_source_buffer(archive_, bytes.data(), bytes.size(), 0);
    if (data == nullptr) return fail(IoError::zip(zip_strerror(archive_)));
    const zip_int64_t added = zip_file_add(archive_, std::string(name).c_str(), data, ZIP_FL_ENC_UTF_8);
    if (added < 0) {
        zip_source_free(data);
        return fail(IoError::zip(zip_strerror(archive_)));
    }
    const auto index = static_cast<zip_uint64_t>(added);
    // The DOS time stamp, not zip_file_set_mtime, which converts through the local time zone.
    if (zip_set_file_compression(archive_, index, ZIP_CM_DEFLATE, 6) != 0 ||
        zip_file_set_dostime(archive_, index, 0, DOS_DATE_1980_01_01, 0) != 0 ||
        zip_file_set_external_attributes(archive_, index, 0, ZIP_OPSYS_UNIX, REGULAR_FILE_0644 << 16) != 0) {
        return fail(IoError::zip(zip_strerror(archive_)));
    }
    return {};
}

Result<std::vector<std::uint8_t>, IoError> ZipOut::finish() && {
    if (error_) return *error_;
    if (zip_close(archive_) != 0) return fail(IoError::zip(zip_strerror(archive_)));
    archive_ = nullptr;

    std::vector<std::uint8_t> bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer_, &stat) != 0 || zip_source_open(buffer_) != 0) {
        return fail(IoError::zip(zip_error_strerror(zip_source_error(buffer_))));
    }
    bytes.resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t read = zip_source_read(buffer_, bytes.data(), bytes.size());
    zip_source_close(buffer_);
    if (read < 0 || static_cast<std::uint64_t>(read) != stat.size) {
        return fail(IoError::zip(zip_error_strerror(zip_source_error(buffer_))));
    }
    return bytes;
}

}  // namespace orlith_xlsx::package
