#pragma once

// Workbooks for the solver's model layer: sheets named as given (the first
// active), cells entered as typed, and models and errors written as text.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace solver_fixture {

using nlohmann::json;
using orlith_engine::Session;
namespace solver = orlith_engine::cmd::solver;

// "Plan!B2" or "B2" on the first sheet, and the input typed there.
using Cells = std::initializer_list<std::pair<std::string_view, std::string_view>>;

inline Session book(std::initializer_list<std::string_view> sheets, Cells cells = {}) {
    auto wb = orlith_model::workbook::Workbook::make();
    wb.sheets.clear();
    for (std::string_view name : sheets)
        wb.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make(std::string(name))));
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(wb), std::nullopt, "Book1"));
    const std::string first(*sheets.begin());
    for (const auto& [at, input] : cells) {
        const std::size_t bang = at.rfind('!');
        const json params{{"sheet", bang == std::string_view::npos ? first : std::string(at.substr(0, bang))},
                          {"cell", bang == std::string_view::npos ? at : at.substr(bang + 1)},
                          {"input", input}};
        EXPECT_TRUE(session.execute("cell.set", params)) << at;
    }
    return session;
}

inline const orlith_model::workbook::Workbook& workbook(const Session& session) { return *session.docs[0].wb; }

inline std::string cells_text(const std::vector<orlith_core::addr::CellRef>& cells) {
    std::string out;
    for (const auto& cell : cells) out += (out.empty() ? "" : ",") + cell.a1();
    return out;
}

// "B5 <= 10 (number 10)", "B2,B3 >= C2:C3 (cells C2,C3)", "B2 int".
inline std::string constraint_text(const solver::Constraint& c) {
    static constexpr const char* OPS[] = {"<=", "=", ">=", "int", "bin"};
    std::string out = cells_text(c.lhs) + " " + OPS[c.rel.kind];
    if (const auto* number = std::get_if<solver::Rhs::Number>(&c.rhs))
        out += " " + c.rhs_text + " (number " + json(number->value).dump() + ")";
    if (const auto* cells = std::get_if<solver::Rhs::Cells>(&c.rhs))
        out += " " + c.rhs_text + " (cells " + cells_text(cells->cells) + ")";
    return out;
}

template <typename T, typename Show>
std::string shown_or_error(const orlith_core::Result<T, orlith_engine::EngineError>& result, Show show) {
    return result ? show(*result) : result.error().message();
}

}  // namespace solver_fixture
