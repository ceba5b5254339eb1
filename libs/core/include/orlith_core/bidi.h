#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Right-to-left text laid out for drawing: the Unicode Bidirectional Algorithm
// over one line, its paragraph direction taken from the first strong character.
namespace orlith_core::bidi {

enum class Direction : std::uint8_t { Ltr, Rtl };

// A stretch of one embedding level. `text` is a slice of the logical text, in
// logical order: a right-to-left run shows its characters from last to first.
struct VisualRun {
    Direction direction = Direction::Ltr;
    std::uint8_t level = 0;  // even left-to-right, odd right-to-left
    std::string_view text;
};

// Whether the text holds a right-to-left character (Hebrew, Arabic, …) or
// override; ASCII answers without decoding.
bool has_rtl(std::string_view text) noexcept;

// From the first strong character; left-to-right when there is none.
Direction paragraph_direction(std::string_view text) noexcept;

// The runs of a line from left to right; one left-to-right run of the whole
// text when it holds nothing right-to-left, none when it is empty.
std::vector<VisualRun> visual_runs(std::string_view text);

// The line as a toolkit that draws code points one after another must draw it:
// Arabic mapped to its joined presentation forms, then reordered, with mirrored
// brackets in right-to-left runs. A text without right-to-left characters comes
// back unchanged.
std::string visual_text(std::string_view text);

}  // namespace orlith_core::bidi
