#pragma once

#include <cstdint>
#include <string_view>

namespace orlith_xlsx {

// The variant of workbook package written on save. The macro kinds have the low bit set.
struct XlsxKind {
    enum Kind : std::uint8_t { Xlsx, Xlsm, Xltx, Xltm };

    Kind kind = Xlsx;

    constexpr XlsxKind() = default;
    constexpr XlsxKind(Kind k) : kind(k) {}

    // From the extension of the path's file name, ASCII letter case ignored;
    // anything but xlsm, xltx and xltm gives Xlsx.
    static XlsxKind from_path(std::string_view path) noexcept;

    friend constexpr bool operator==(XlsxKind a, XlsxKind b) = default;
};

}  // namespace orlith_xlsx
