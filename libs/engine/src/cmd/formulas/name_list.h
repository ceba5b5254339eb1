#pragma once

// What the defined-name commands share about the workbook's name list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_model/sheet/names.h"

namespace orlith_engine::cmd::formulas {

// Two names are one when their texts match ignoring ASCII case and their scopes are equal.
inline bool same_name(const orlith_model::workbook::DefinedName& name, std::string_view text,
                      std::optional<std::size_t> scope) {
    const bool same_scope = name.scope ? scope && *name.scope == *scope : !scope;
    return same_scope && orlith_core::utf8::eq_ignore_ascii_case(name.name, text);
}

// "$B$2".
inline std::string absolute_cell(orlith_core::addr::CellRef at) {
    return "$" + orlith_core::addr::col_to_letters(at.col) + "$" + std::to_string(at.row + 1);
}

}  // namespace orlith_engine::cmd::formulas
