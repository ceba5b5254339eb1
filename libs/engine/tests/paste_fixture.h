/*
 * Reads and selects cells of a session's active document directly rather than through commands, so
 * paste tests can set up and check state without adding undo steps.
 */
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/number_text.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "edit_fixture.h"
#include "fill_fixture.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace orlith_engine::testing {

// A cell as "=formula", "'text", a number, an error literal, or "" when empty.
inline std::string as_typed(const orlith_model::sheet::Sheet& sheet, std::string_view a1) {
    const CellRef at = cell(a1);
    const orlith_model::cell::Cell* c = sheet.cells.get(at.row, at.col);
    // A missing entry looks the same as one with an empty value; tests that need the difference
    // ask sheet.cells.
    if (c == nullptr) return "";
    if (c->formula) return "=" + c->formula.text();
    const Value& v = c->value;
    if (v.is_number()) return orlith_core::value::number_to_text(v.as_number());
    if (v.is_text()) return "'" + std::string(v.as_text().view());
    if (v.is_error()) return std::string(v.as_error().literal());
    if (v.is_bool()) return v.as_bool() ? "TRUE" : "FALSE";
    return "";
}

inline void select(Session& session, std::string_view a1) {
    const RangeRef r = range(a1);
    // Replaces the whole selection, so ranges selected before are dropped.
    session.active_doc()->sel = selection::Selection{r.start, r.start, {r}};
}

inline const orlith_model::sheet::Sheet& sheet_of(const Session& session, std::size_t index = 0) {
    // A command can put another workbook in place, so get the reference after the command whose
    // outcome is checked.
    return *session.active_doc()->wb->sheet(index);
}

}  // namespace orlith_engine::testing
