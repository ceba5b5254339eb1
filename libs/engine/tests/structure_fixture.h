#pragma once

// Running the sheet structure commands on a small workbook in tests.

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::testing {

inline Session session_with(orlith_model::workbook::Workbook book) {
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// A workbook whose sheets have these names.
inline orlith_model::workbook::Workbook book_of(std::initializer_list<std::string_view> names) {
    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
    book.sheets.clear();
    for (std::string_view name : names)
        book.sheets.emplace_back(orlith_model::sheet::Sheet::make(std::string(name)));
    return book;
}

// A command's result through the whole table as compact JSON, or "error: " and its message.
inline std::string exec(Session& session, std::string_view id, nlohmann::json params = nlohmann::json::object()) {
    auto result = session.execute(id, std::move(params));
    return result ? json_text(*result) : "error: " + result.error().message();
}

inline const orlith_model::sheet::Sheet& sheet_at(const Session& session, std::size_t index = 0) {
    return *session.active_doc()->wb->sheet(index);
}

}  // namespace orlith_engine::testing
