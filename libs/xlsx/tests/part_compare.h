#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_xlsx::testing {

// Where two XML parts differ: the element path from the root, local names with the
// position among same-named siblings ("worksheet/cols[1]/col[2]"), an attribute as a
// last "@name" step and the text as "#text"; and what differs there.
struct XmlDifference {
    std::vector<std::string> path;
    std::string what;
};

// One step of a path as it shows: "col[2]", "@width".
std::string show_path(const std::vector<std::string>& path);

// Element by element, as XML: names by namespace and local name (prefixes and
// namespace declarations do not count), attributes as a set (a value's spellings
// "true" and "1", "15" and "15.0", "ff0000" and "FF0000" alike), text as decoded, white
// space between elements dropped. Attributes in the relationships namespace hold
// relationship ids and are left out; so are the listed elements (local names).
// Children pair up in order by name, so a missing or added one is named by itself.
// None when either text is not XML.
std::optional<std::vector<XmlDifference>> xml_differences(std::string_view before, std::string_view after,
                                                          const std::vector<std::string>& ignored_elements = {});

}  // namespace orlith_xlsx::testing
