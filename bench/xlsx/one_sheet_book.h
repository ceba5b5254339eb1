/*
 * Builds a minimal workbook package in memory from ready-made row XML and lends it to a reader as
 * bytes. The string returned by one_sheet_book owns the archive, and bytes_of only views it, so
 * the string has to outlive the span.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "orlith_xlsx/package/zip_out.h"

namespace orlith_bench {

// A package of one sheet part whose sheetData holds `rows`.
inline std::string one_sheet_book(const std::string& rows) {
    auto zip = orlith_xlsx::package::ZipOut::make();
    (void)zip.add("_rels/.rels",
                  R"(<Relationships><Relationship Id="r1" Type="urn:t/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    (void)zip.add("xl/workbook.xml", R"(<workbook><sheets><sheet name="S" r:id="rS"/></sheets></workbook>)");
    (void)zip.add("xl/_rels/workbook.xml.rels",
                  R"(<Relationships><Relationship Id="rS" Type="urn:t/worksheet" Target="s.xml"/></Relationships>)");
    const std::string part = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";  // borrowed until finish
    (void)zip.add("xl/s.xml", part);
    auto bytes = std::move(zip).finish();
    // A failed finish comes back as an empty string, so callers can test for that.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

inline std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace orlith_bench
