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
#include "sheet_fixture.h"

namespace orlith_engine::testing {

// "=…" a formula, "'…" a text, else a number.
inline void put(orlith_model::sheet::Sheet& sheet, std::string_view a1, std::string_view input,
                orlith_model::style::StyleId style = 0) {
    const CellRef at = cell(a1);
    orlith_model::cell::Cell c;
    c.style = style;
    if (input.starts_with('='))
        c.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(input));
    else if (input.starts_with('\''))
        c.value = Value::from(input.substr(1));
    else
        c.value = Value::number(std::stod(std::string(input)));
    sheet.set_cell(at.row, at.col, std::move(c));
}

// A cell as "=formula", "'text", a number, an error literal, or "" when empty.
inline std::string shown(const orlith_model::sheet::Sheet& sheet, std::string_view a1) {
    const CellRef at = cell(a1);
    const orlith_model::cell::Cell* c = sheet.cells.get(at.row, at.col);
    if (c == nullptr) return "";
    if (c->formula) return "=" + c->formula->text;
    const Value& v = c->value;
    if (v.is_number()) return orlith_core::value::number_to_text(v.as_number());
    if (v.is_text()) return "'" + std::string(v.as_text().view());
    if (v.is_error()) return std::string(v.as_error().literal());
    if (v.is_bool()) return v.as_bool() ? "TRUE" : "FALSE";
    return "";
}

inline Session session_with(orlith_model::workbook::Workbook book) {
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

inline void select(Session& session, std::string_view a1) {
    const RangeRef r = range(a1);
    session.active_doc()->sel = selection::Selection{r.start, r.start, {r}};
}

inline std::string run(Session& session, std::string_view id, nlohmann::json params) {
    auto result = cmd::execute_with(cmd::edit::specs(), session, id, std::move(params));
    return result ? json_text(*result) : "error: " + result.error().message();
}

inline const orlith_model::sheet::Sheet& sheet_of(const Session& session, std::size_t index = 0) {
    return *session.active_doc()->wb->sheet(index);
}

}  // namespace orlith_engine::testing
