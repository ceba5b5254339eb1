#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/xml/el.h"
#include "orlith_xlsx/xml/source.h"

namespace orlith_xlsx::xml {

// At most this many elements and attributes are held in one tree at a time: a tree
// costs about a hundred bytes an element, so the byte limit of a part alone does not
// bound its memory.
inline constexpr std::size_t DEFAULT_ELEMENT_BUDGET = 8'000'000;

struct ParseOptions {
    std::string_view part_name = "the part";  // names the part in the too-large message
    std::size_t element_budget = DEFAULT_ELEMENT_BUDGET;
};

// Takes a streamed element; it may keep it by moving from it. An error ends the parse.
using Handler = std::function<orlith_core::Result<void, IoError>(El&&)>;

// The root element of the part, read leniently: stray and mismatched end tags close
// the innermost element, unclosed elements close at the end, later roots are dropped,
// undeclared references stay literal. Fails with an Xml error on markup that cannot be
// delimited, text that is not UTF-8, more than 256 open elements or no element at all,
// and with TooLarge past the element budget.
orlith_core::Result<El, IoError> parse(std::string_view bytes, const ParseOptions& options = {});
orlith_core::Result<El, IoError> parse(Source& source, const ParseOptions& options = {});

// As parse, but every element below the root whose local name is listed goes to the
// handler as soon as it ends, and is not attached to its parent.
orlith_core::Result<El, IoError> parse_streaming(std::string_view bytes, std::initializer_list<std::string_view> names,
                                                 const Handler& handler, const ParseOptions& options = {});
orlith_core::Result<El, IoError> parse_streaming(Source& source, std::initializer_list<std::string_view> names,
                                                 const Handler& handler, const ParseOptions& options = {});

}  // namespace orlith_xlsx::xml
