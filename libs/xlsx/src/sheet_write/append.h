#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"

// Pieces of the worksheet text appended straight to its buffer.
namespace orlith_xlsx::sheet_write {

inline void append_uint(std::string& out, std::uint64_t n) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    out.append(buf, end);
}

// "B3": the column letters (bijective base 26) and the row counted from 1.
inline void append_cell(std::string& out, std::uint32_t row, std::uint32_t col) {
    char letters[8];
    std::size_t at = sizeof letters;
    for (std::uint64_t n = std::uint64_t(col) + 1; n > 0; n = (n - 1) / 26) letters[--at] = char('A' + (n - 1) % 26);
    out.append(letters + at, sizeof letters - at);
    append_uint(out, std::uint64_t(row) + 1);
}

// ` name="value"` for a value that needs no escaping.
inline void append_attr(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

inline void append_attr(std::string& out, std::string_view name, std::uint64_t value) {
    out += ' ';
    out += name;
    out += "=\"";
    append_uint(out, value);
    out += '"';
}

}  // namespace orlith_xlsx::sheet_write
