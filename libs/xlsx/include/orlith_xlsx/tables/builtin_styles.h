#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_xlsx::tables {

// The builtinId of a built-in cell style's name, exactly as spelled; none for the
// others. The outline level styles, which also need a level, are left out.
std::optional<std::uint32_t> builtin_style_id(std::string_view name) noexcept;

}  // namespace orlith_xlsx::tables
