#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_xlsx::tables {

// The code of a built-in number format id; none for ids without one (23 to 36, 50 and up).
std::optional<std::string_view> builtin_format(std::uint32_t id) noexcept;

}  // namespace orlith_xlsx::tables
