#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_ui/gui/rgba.h"

namespace orlith_ui::editor {

// One cell or range reference of formula text. Byte offsets count in the whole
// text, its "=" included; the range is normalised so that first <= last.
struct RefSpan {
    std::optional<std::string> sheet;
    std::size_t start = 0, end = 0;
    std::uint32_t first_row = 0, last_row = 0, first_col = 0, last_col = 0;
    std::uint8_t color = 0;  // into REF_COLORS

    bool operator==(const RefSpan&) const = default;
};

// The reference colours of the editor's text and of the grid's outlines.
inline constexpr std::array<gui::Rgba, 8> REF_COLORS{
    gui::Rgba::opaque(0x2E6FD8), gui::Rgba::opaque(0xD03C3C), gui::Rgba::opaque(0x7A4FC9),
    gui::Rgba::opaque(0x2B9A4A), gui::Rgba::opaque(0xC25E1E), gui::Rgba::opaque(0x1D92A6),
    gui::Rgba::opaque(0xB83B8E), gui::Rgba::opaque(0x8A7A1F),
};

// The A1 cell and range references of a formula, in text order; equal references
// ("A1", "$a$1") share a colour, numbered by first appearance. Whole rows and
// columns, names and text that does not tokenize give none.
std::vector<RefSpan> formula_refs(std::string_view text);

// F4: the reference around `caret` (characters) with its "$" anchors moved on
// (A1 -> $A$1 -> A$1 -> $A1 -> A1, each end of a range alike), and the caret
// after it; nothing when no reference holds the caret.
std::optional<std::pair<std::string, std::uint32_t>> cycle_anchors(std::string_view text, std::uint32_t caret);

}  // namespace orlith_ui::editor
