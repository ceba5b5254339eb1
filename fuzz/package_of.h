#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_xlsx/package/zip_out.h"

namespace orlith_fuzz {

struct PartText {
    std::string_view name;
    std::string_view text;
};

// A package of the parts as given; none when the ZIP writer refuses one.
inline std::optional<std::vector<std::uint8_t>> package_of(std::span<const PartText> parts) {
    auto zip = orlith_xlsx::package::ZipOut::make();
    for (const auto& [name, text] : parts) {
        if (!zip.add(name, text)) return std::nullopt;
    }
    auto bytes = std::move(zip).finish();
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

}  // namespace orlith_fuzz
