#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_xlsx/read/read_xlsx.h"

// Small workbook packages built in the tests.
namespace orlith_xlsx::testing {

using Part = std::pair<std::string, std::string>;

// One relationship whose type ends in the short kind.
std::string rel(std::string_view id, std::string_view kind, std::string_view target, bool external = false);
// A relationships part of the given relationships.
std::string rels(const std::vector<std::string>& items);

// A package of the parts, in the order given.
std::vector<std::uint8_t> package_of(const std::vector<Part>& parts);
// Every entry of an archive, in archive order.
std::vector<Part> unpack(const std::vector<std::uint8_t>& bytes);

// A package whose officeDocument is xl/workbook.xml with `body` inside its root, the
// workbook relationships given, and the extra parts (names from the package root).
std::vector<std::uint8_t> book(std::string_view body, const std::vector<std::string>& workbook_rels,
                               const std::vector<Part>& extra = {});

// A drawing part holding one chart frame, whose chart is the relationship `rel_id`.
std::string chart_frame_drawing(std::string_view rel_id);

// A worksheet part with `body` inside its root.
std::string worksheet(std::string_view body);

// The workbook and report read from the bytes; a failed read fails the test.
read::Imported imported(const std::vector<std::uint8_t>& bytes);

}  // namespace orlith_xlsx::testing
