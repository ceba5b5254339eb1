/*
 * Serves one part's data in chunks, either from a libzip file or from bytes already inflated in
 * memory, and enforces the size limits on both in the same way. The strictest of part cap, package
 * remainder and declared size becomes one allowance that read() checks. The first error is kept
 * and returned by each later read. A part's bytes join the package total only when its end is
 * reached, which is why finish() drains what a caller left unread.
 */
#include "orlith_xlsx/package/part_reader.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <utility>

namespace orlith_xlsx::package {

using orlith_core::Result;

PartReader::PartReader(zip_file* file, std::string name, std::uint64_t cap, std::uint64_t remaining,
                       std::uint64_t declared, std::uint64_t& read_total) noexcept
    : file_(file),
      name_(std::move(name)),
      cap_(cap),
      remaining_(remaining),
      allowance_(std::min({cap, remaining, declared})),
      declared_(declared),
      read_total_(&read_total) {}

// The source gives up its file handle, so only one destructor closes it. The total stays a pointer
// to the counter given at construction, which must outlive the reader.
PartReader::PartReader(PartReader&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      whole_(std::move(other.whole_)),
      served_(other.served_),
      name_(std::move(other.name_)),
      cap_(other.cap_),
      remaining_(other.remaining_),
      allowance_(other.allowance_),
      declared_(other.declared_),
      got_(other.got_),
      read_total_(other.read_total_),
      error_(std::move(other.error_)),
      done_(other.done_) {}

PartReader::~PartReader() {
    if (file_ != nullptr) zip_fclose(file_);
}

IoError PartReader::fail(IoError error) {
    error_ = std::move(error);
    return *error_;
}

Result<std::size_t, IoError> PartReader::read(std::span<char> buf) {
    if (error_) return *error_;
    if (done_ || buf.empty()) return std::size_t{0};

    // This bound, not the archive reader, stops a part whose data outgrows its
    // declared size or its limit: one byte past the allowance is enough to tell, so the
    // inflater never makes more than that.
    std::size_t want = std::min(buf.size(), CHUNK);
    // No underflow: a read that takes got_ past the allowance stores an error, and later calls
    // return before this line.
    const std::uint64_t left = allowance_ - got_;
    // With 100 bytes allowed and 100 read, `want` is 1: a result of 0 is the proper end, a result
    // of 1 means too much data. The result still fits `buf`, as `left` was below `want`.
    if (left < want) want = static_cast<std::size_t>(left) + 1;

    zip_int64_t n = 0;
    if (file_ == nullptr) {
        n = static_cast<zip_int64_t>(std::min(want, whole_.size() - served_));
        std::copy_n(whole_.data() + served_, n, buf.data());
        served_ += static_cast<std::size_t>(n);
    } else {
        n = zip_fread(file_, buf.data(), want);
        if (n < 0) return fail(IoError::zip(name_ + ": " + zip_file_strerror(file_)));
    }
    if (n == 0) {
        // Set with the total, so further reads return 0 early and the part is counted once.
        done_ = true;
        *read_total_ += got_;
        return std::size_t{0};
    }
    got_ += static_cast<std::uint64_t>(n);
    if (got_ > allowance_) {
        // Finds which of the three bounds was the tightest, so the message names it. A declared
        // size equal to another bound is not blamed: with declared and cap both 50 and 80
        // remaining, the cap is reported.
        if (declared_ < std::min(cap_, remaining_)) {
            return fail(IoError::too_large(name_ + " expands past the " + std::to_string(declared_) +
                                     " bytes its archive entry declares"));
        }
        if (remaining_ >= cap_) {
            return fail(IoError::too_large(name_ + " expands to more than " + std::to_string(cap_) + " bytes"));
        }
        return fail(IoError::too_large("package expands to more than 1 GB"));
    }
    return static_cast<std::size_t>(n);
}

Result<void, IoError> PartReader::finish() {
    std::array<char, 64 * 1024> sink;
    while (true) {
        auto n = read(sink);
        if (!n) return n.error();
        if (*n == 0) return {};
    }
}

}  // namespace orlith_xlsx::package
