#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/package/zip_out.h"

namespace orlith_fuzz {

// The package's relationships, naming xl/workbook.xml as the workbook part.
inline constexpr std::string_view PACKAGE_RELS =
    "<Relationships><Relationship Id=\"r1\" Type=\"urn:t/officeDocument\" Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

// A workbook part of one sheet "S", relationship rS.
inline constexpr std::string_view ONE_SHEET_WORKBOOK =
    "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"S\" r:id=\"rS\"/></sheets></workbook>";

// Small, so that budgets run out within one input.
inline constexpr orlith_xlsx::package::Limits SMALL_LIMITS{
    .entries = 64, .part = 1 << 16, .package = 1 << 20, .reserve = 1 << 12};

struct PartText {
    std::string_view name;
    std::string_view text;
};

// A package of the parts as given; none when the ZIP writer refuses one.
inline std::optional<std::vector<std::uint8_t>> package_of(std::span<const PartText> parts) {
    auto zip = orlith_xlsx::package::ZipOut::make(orlith_xlsx::package::ZipOut::Entries::Stored);
    for (const auto& [name, text] : parts) {
        if (!zip.add(name, text)) return std::nullopt;
    }
    auto bytes = std::move(zip).finish();
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

}  // namespace orlith_fuzz
