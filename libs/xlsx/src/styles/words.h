#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "orlith_model/style/style.h"

// The attribute words of the styles part, indexed by enumerator, for reading and writing.
namespace orlith_xlsx::styles::words {

namespace st = orlith_model::style;

inline constexpr std::array<std::string_view, 19> PATTERN = {
    "none", "solid", "mediumGray", "darkGray", "lightGray", "gray125", "gray0625",
    "darkHorizontal", "darkVertical", "darkDown", "darkUp", "darkGrid", "darkTrellis",
    "lightHorizontal", "lightVertical", "lightDown", "lightUp", "lightGrid", "lightTrellis",
};
inline constexpr std::array<std::string_view, 14> BORDER = {
    "none", "thin", "medium", "thick", "dashed", "dotted", "double", "hair",
    "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot", "mediumDashDotDot", "slantDashDot",
};
inline constexpr std::array<std::string_view, 5> UNDERLINE = {
    "none", "single", "double", "singleAccounting", "doubleAccounting",
};
inline constexpr std::array<std::string_view, 3> VERT_ALIGN = {"baseline", "superscript", "subscript"};
inline constexpr std::array<std::string_view, 8> HALIGN = {
    "general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed",
};
inline constexpr std::array<std::string_view, 5> VALIGN = {"top", "center", "bottom", "justify", "distributed"};
// The number format code of a check-box cell's style.
inline constexpr std::string_view CHECKBOX_CODE = "checkbox";

// The enumerator of a word, compared exactly; none for a word not in the table.
template <typename E, std::size_t N>
std::optional<E> find(const std::array<std::string_view, N>& table, std::string_view word) noexcept {
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] == word) return static_cast<E>(i);
    }
    return std::nullopt;
}

template <typename E, std::size_t N>
std::string_view of(const std::array<std::string_view, N>& table, E value) noexcept {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? table[i] : table[0];
}

}  // namespace orlith_xlsx::styles::words
