#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read_report.h"

namespace orlith_xlsx::xlsb {

using Span = std::span<const std::uint8_t>;

inline constexpr std::uint64_t MAX_RECORDS = 5'000'000;
inline constexpr std::size_t MAX_BLOCK_DEPTH = 64;
inline constexpr std::uint32_t MAX_TEXT_CHARS = 32'767;

inline constexpr std::string_view BLOCKS_SKIPPED_WARNING =
    "Unsupported XLSB future-record and alternate-content blocks were skipped.";

// A record of a binary part; the payload borrows the part's bytes.
struct Record {
    std::uint16_t type = 0;
    Span payload;
};

// The records of one binary part, with the extension blocks of newer writers skipped.
// The part's bytes must outlive the cursor and every record it gives.
class Records {
public:
    explicit Records(Span data) noexcept : data_(data) {}

    // The next record outside every extension block; none at the end of the part.
    orlith_core::Result<std::optional<Record>, IoError> next(ReadReport& report);
    // The part's end record had a payload of `payload_size` bytes: it must be empty and last.
    orlith_core::Result<void, IoError> end(std::size_t payload_size, ReadReport& report);

private:
    std::vector<std::uint16_t> ends_;  // the end type each open block expects, innermost last
    Span data_;
    std::uint64_t count_ = 0;  // skipped records included
};

// A cursor over one payload.
class Bytes {
public:
    explicit Bytes(Span payload) noexcept : data_(payload) {}

    orlith_core::Result<Span, IoError> take(std::size_t count);
    orlith_core::Result<std::uint8_t, IoError> byte();
    orlith_core::Result<std::uint32_t, IoError> u32();
    // A wide string of at most `max_chars` UTF-16 units; none for the nullable marker.
    orlith_core::Result<std::optional<std::string>, IoError> string(std::uint32_t max_chars, bool nullable);
    // "unexpected bytes after record payload" unless the payload is used up.
    orlith_core::Result<void, IoError> done() const;

    std::size_t left() const noexcept { return data_.size(); }

private:
    Span data_;
};

// The text of a rich string; its formatting and phonetic data are dropped.
orlith_core::Result<std::string, IoError> rich_string(Bytes& bytes);

}  // namespace orlith_xlsx::xlsb
