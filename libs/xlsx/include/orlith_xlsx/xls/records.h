#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::xls::records {

using Bytes = std::span<const std::uint8_t>;

inline constexpr std::uint16_t CONTINUE = 0x003C;
// The records that open and close each substream (the globals, every sheet).
inline constexpr std::uint16_t BOF = 0x0809;
inline constexpr std::uint16_t EOF_ = 0x000A;
inline constexpr std::size_t MAX_PIECES = 65'536;

// One record without joining. The body borrows the stream.
struct Raw {
    std::uint16_t id = 0;
    Bytes body;
};

// A record with the bodies of the CONTINUE records that follow it, all borrowed. Most
// records have no CONTINUE, so a lone body is kept without allocating.
class Record {
public:
    Record(std::uint16_t id, Bytes body) noexcept : id(id), first_(body) {}

    std::uint16_t id = 0;

    void append(Bytes body);
    std::span<const Bytes> pieces() const noexcept {
        if (joined_.empty()) return {&first_, 1};
        return joined_;
    }

private:
    Bytes first_;
    std::vector<Bytes> joined_;  // every piece, the first included, once there are two
};

// Cuts a Workbook stream into records. The stream must outlive the reader and every
// record it returns.
class Records {
public:
    explicit Records(Bytes data, std::uint64_t position = 0) noexcept : data_(data), position_(position) {}

    // None at the end of the stream.
    orlith_core::Result<std::optional<Raw>, IoError> raw();
    orlith_core::Result<std::optional<Record>, IoError> next_record();

    std::uint64_t position() const noexcept { return position_; }

private:
    Bytes data_;
    std::uint64_t position_;
};

// A reading position inside one record's pieces. Reads continue across pieces byte by
// byte and skip empty pieces; only `chars` gives a piece boundary a meaning.
class Cursor {
public:
    explicit Cursor(std::span<const Bytes> pieces) noexcept;

    orlith_core::Result<std::uint8_t, IoError> u8();
    orlith_core::Result<std::uint16_t, IoError> u16();
    orlith_core::Result<std::uint32_t, IoError> u32();
    orlith_core::Result<double, IoError> f64();
    orlith_core::Result<void, IoError> skip(std::uint64_t count);
    std::uint64_t remaining() const noexcept { return remaining_; }
    std::vector<std::uint8_t> rest();

    // UTF-8 text of `count` characters, 16-bit when `high`; a piece boundary inside the
    // characters starts with a flags byte whose bit 0 replaces `high`.
    orlith_core::Result<std::string, IoError> chars(std::uint32_t count, bool high);
    // The same appended to `out`, so that a loop over many strings reuses one buffer.
    orlith_core::Result<void, IoError> append_chars(std::uint32_t count, bool high, std::string& out);
    orlith_core::Result<std::string, IoError> string();        // u16 count
    orlith_core::Result<std::string, IoError> short_string();  // u8 count

private:
    // Moves off a used-up piece onto the next non-empty one; false when none is left.
    bool next_piece() noexcept;
    // The unread bytes of the current piece, after moving off a used-up one.
    Bytes here() noexcept;
    orlith_core::Result<void, IoError> take(std::span<std::uint8_t> out);

    std::span<const Bytes> pieces_;
    std::size_t piece_ = 0;
    std::size_t offset_ = 0;
    std::uint64_t remaining_ = 0;
};

}  // namespace orlith_xlsx::xls::records
