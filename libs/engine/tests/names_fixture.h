#pragma once

// A workbook of three sheets in a session, run through the whole command table.

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::testing {

inline Session three_sheets() {
    auto book = orlith_model::workbook::Workbook::make();
    for (const char* name : {"Sheet2", "Sheet3"})
        book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make(name)));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// A command's result as compact JSON text, or "error: " and its message.
inline std::string outcome(Session& session, std::string_view id, nlohmann::json params = nlohmann::json::object()) {
    auto result = session.execute(id, std::move(params));
    return result ? json_text(*result) : "error: " + result.error().message();
}

inline void enter(Session& session, std::string_view sheet, std::string_view cell, std::string_view input) {
    outcome(session, "cell.set", {{"sheet", sheet}, {"cell", cell}, {"input", input}});
}

// "=formula" or the value, as JSON text.
inline std::string cell_text(Session& session, std::string_view sheet, std::string_view cell) {
    auto result = session.execute("cell.get", {{"sheet", sheet}, {"cell", cell}});
    if (!result) return "error: " + result.error().message();
    const auto& formula = (*result)["formula"];
    return formula.is_string() ? formula.get<std::string>() : json_text((*result)["value"]);
}

}  // namespace orlith_engine::testing
