/*
 * Reads a column from JSON as either a non-negative integer, kept as an offset from some range's
 * first column, or column letters, kept as a sheet column; in() turns either into a sheet column
 * once that range is known.
 */
#include <limits>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/num.h"
#include "orlith_engine/cmd/data.h"

namespace orlith_engine::cmd::data {

std::optional<std::uint32_t> ColumnParam::in(std::uint32_t first) const noexcept {
    if (!offset) return static_cast<std::uint32_t>(index);
    // Checked before the narrowing cast, which would wrap: an offset of 4294967296 would become 0
    // and pick the first column.
    if (index > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return orlith_core::num::checked_add<std::uint32_t>(first, static_cast<std::uint32_t>(index));
}

std::optional<ColumnParam> column_param(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return ColumnParam{value.get<std::uint64_t>(), true};
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < 0) return std::nullopt;
        return ColumnParam{static_cast<std::uint64_t>(n), true};
    }
    if (!value.is_string()) return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    while (text.starts_with('$')) text.remove_prefix(1);
    const auto col = orlith_core::addr::parse_col_letters(text);
    if (!col) return std::nullopt;
    return ColumnParam{*col, false};
}

}  // namespace orlith_engine::cmd::data
