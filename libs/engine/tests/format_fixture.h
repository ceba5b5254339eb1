#pragma once

// Running the formatting commands on a one-sheet workbook in tests.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "sheet_fixture.h"

namespace orlith_engine::testing {

using FormatSetup = std::function<void(orlith_model::workbook::Workbook&, orlith_model::sheet::Sheet&)>;

// A session whose one document has one sheet, "Sheet1", prepared by `setup`.
inline Session format_session(const FormatSetup& setup = nullptr) {
    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
    if (setup) setup(book, *book.sheet_mut(0));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

inline const orlith_model::sheet::Sheet& formatted_sheet(const Session& session) {
    return *session.active_doc()->wb->sheet(0);
}

// The effective style of a cell of the first sheet.
inline const orlith_model::style::Style& style_at(const Session& session, std::string_view a1) {
    const CellRef at = cell(a1);
    return session.active_doc()->wb->styles.get(formatted_sheet(session).style_id(at.row, at.col));
}

// A formatting command's result as compact JSON text, or "error: " and its message.
inline std::string run_format(Session& session, std::string_view id,
                              nlohmann::json params = nlohmann::json::object()) {
    auto result = cmd::execute_with(cmd::format::specs(), session, id, std::move(params));
    return result ? json_text(*result) : "error: " + result.error().message();
}

}  // namespace orlith_engine::testing
