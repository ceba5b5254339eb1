#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where each element of a part's text lies, so that a kept part can be written again
// with some of its elements replaced and every other byte as it was.
namespace orlith_xlsx::chart {

struct Span {
    std::string_view local;   // the name without its prefix
    std::size_t begin = 0;    // the "<" of the start tag
    std::size_t inner = 0;    // past the start tag; equals `end` for an empty tag
    std::size_t end = 0;      // past the end tag
    bool empty = false;       // written as <name/>
    bool names_part = false;  // one of its attributes is a relationship id
    std::vector<Span> kids;

    const Span* kid(std::string_view name) const noexcept;
    const Span* last_kid(std::string_view name) const noexcept;
};

struct PartSpans {
    Span root;
    std::vector<std::pair<std::string_view, std::string_view>> declarations;  // the root's xmlns:prefix = URI
};

// The root element of UTF-8 text with its elements' places; none when the text holds no
// element or markup that cannot be delimited. Views point into `text`.
std::optional<PartSpans> part_spans(std::string_view text);

struct Edit {
    std::size_t begin = 0;
    std::size_t end = 0;  // begin for an insertion
    std::string text;
};

// The text with the edits made. Insertions at one place keep their order and come
// before an edit that starts there; of overlapping edits only the first is made.
std::string spliced(std::string_view text, std::vector<Edit> edits);

}  // namespace orlith_xlsx::chart
