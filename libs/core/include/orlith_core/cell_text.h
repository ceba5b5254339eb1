#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_core/value.h"

// The longest text one cell holds, shared by cells, worksheet functions and text boxes.
namespace orlith_core::cell_text {

// Characters are Unicode scalar values, not bytes.
inline constexpr std::size_t MAX_CHARS = 32'767;

inline constexpr std::string_view TOO_LONG = "A cell can hold at most 32,767 characters.";

// More than MAX_CHARS characters (counted only when the bytes exceed that).
bool too_long(std::string_view text) noexcept;

// The first MAX_CHARS characters of the text; true when anything was cut.
bool cut(std::string& text);

// A text value cut to MAX_CHARS characters; true when it was cut. Other values stay.
bool cut(value::Value& value);

// The one warning of a read that cut `cells` cell texts.
std::string cut_warning(std::uint64_t cells);

}  // namespace orlith_core::cell_text
