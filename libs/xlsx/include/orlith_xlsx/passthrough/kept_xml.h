#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text tools over kept XML: every result is cut from the source bytes, never re-serialised.
namespace orlith_xlsx::passthrough {

// The content type of a legacy (VML) drawing part.
inline constexpr std::string_view VML_TYPE = "application/vnd.openxmlformats-officedocument.vmlDrawing";

// (prefix, namespace as written) of an "xmlns:" attribute of the worksheet root.
using Declaration = std::pair<std::string, std::string>;

struct SheetScan {
    std::vector<std::pair<std::string, std::string>> fragments;  // (place, text), one per place
    std::optional<std::string> legacy_drawing;
    std::optional<std::string> page_setup;
};

// The worksheet's kept candidates; none when the text cannot be read as XML.
std::optional<SheetScan> scan_sheet(std::string_view text);

// Records one candidate element, with the root's declarations it lacks added to its tag.
void push_fragment(std::vector<std::pair<std::string, std::string>>& fragments, std::string_view text,
                   std::string_view name, const std::vector<Declaration>& declarations);

// The raw value of the first prefixed attribute named "id" in a start tag.
std::optional<std::string> rel_id_attr(std::string_view attrs);

// The text with every relationship attribute's value replaced by f(value); none when
// it cannot be rewritten or f gives none.
using RelIdMap = std::function<std::optional<std::string>(std::string_view)>;
std::optional<std::string> map_rel_ids(std::string_view xml, const RelIdMap& f);

// The byte spans of the drawing's v:shape elements, in order.
std::vector<std::pair<std::size_t, std::size_t>> shape_spans(std::string_view vml);
// The drawing without the shapes that draw notes.
std::string strip_notes(std::string_view vml);

}  // namespace orlith_xlsx::passthrough
