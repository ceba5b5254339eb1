#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_xlsx::testing {

// Fields and records of the binary parts, encoded as a writer would.
std::string u16le(std::uint16_t v);
std::string u32le(std::uint32_t v);
std::string f64le(double v);
std::string wide(std::u16string_view text);  // a count, then the UTF-16 units
// A record with the shortest type and size encoding.
std::string record(std::uint16_t type, std::string_view payload = {});
// A row header without spans.
std::string row(std::uint32_t r);
// A cell record: the column, style 0, then the value's payload.
std::string cell_record(std::uint16_t type, std::uint32_t col, std::string_view value = {});
// The tail of a formula cell after its value: flags, one token, no extra bytes.
std::string formula_tail();
// A rich string without runs.
std::string rich(std::u16string_view text);
// A worksheet part: begin, the records before the data, the data, end.
std::string sheet_part(std::string_view data, std::string_view before_data = {});

// A relationship element of the transitional type `kind`.
std::string rel_xml(std::string_view id, std::string_view kind, std::string_view target, bool external = false);

// An Excel binary workbook package: its workbook part's sheet list, parts and relationships.
struct XlsbBuilder {
    struct Sheet {
        std::u16string name;
        std::string part;                 // the worksheet part; empty for a module sheet
        std::string kind = "worksheet";   // the relationship's short type
        std::uint32_t visibility = 0;
    };

    std::vector<Sheet> sheets;
    std::optional<std::vector<std::u16string>> strings;
    std::string book_records;  // after the workbook begin, before the sheet list
    std::string more_book_rels;                // appended to the workbook part's relationships
    std::optional<std::string> package_rels;   // replaces the package's own relationships

    XlsbBuilder& sheet(std::u16string name, std::string data, std::uint32_t visibility = 0);
    // The workbook part's records.
    std::string workbook_part() const;
    // `workbook` replaces the built workbook part when given.
    std::vector<std::uint8_t> build(std::optional<std::string> workbook = std::nullopt) const;
};

}  // namespace orlith_xlsx::testing
