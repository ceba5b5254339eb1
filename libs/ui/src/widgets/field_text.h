#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/utf8.h"

// Character and line arithmetic of the text field, over UTF-8 as
// `orlith_core::utf8::decode` reads it (an invalid byte is one character).
namespace orlith_ui::widgets::detail {

// The byte offset where character `chars` starts; the end when the text is shorter.
inline std::size_t byte_at(std::string_view text, std::uint32_t chars) noexcept {
    return orlith_core::utf8::first_chars(text, chars).size();
}
// The number of characters, at most the largest caret.
std::uint32_t char_count(std::string_view text) noexcept;

// A line's bytes [start, end), without its line feed.
struct LineSpan {
    std::size_t start = 0, end = 0;
};
// The lines at line feeds into `lines` (emptied first); an empty text is one empty line.
void line_spans(std::string_view text, std::vector<LineSpan>& lines);

// What typing or pasting puts in: line breaks as line feeds (or spaces where
// the field has one line), tabs kept, every other control character dropped.
std::string typeable(std::string_view text, bool line_feeds);

}  // namespace orlith_ui::widgets::detail
