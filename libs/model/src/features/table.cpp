/*
 * Finds a table column's position by name, ignoring ASCII case; the first match wins and no match
 * gives nullopt.
 */
#include "orlith_model/features/table.h"

#include "orlith_core/utf8.h"

namespace orlith_model::features {

std::optional<std::size_t> Table::column_index(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (orlith_core::utf8::eq_ignore_ascii_case(columns[i].name, name)) return i;
    }
    return std::nullopt;
}

}  // namespace orlith_model::features
