#pragma once

// A session of one workbook (Sheet1 active, Sheet2 and It's) for the what-if
// commands, with cells entered as typed and their contents read back as text.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace whatif_fixture {

using nlohmann::json;
using orlith_engine::Session;

// "B2" on Sheet1, or "Sheet2!B2"; an input as typed into the cell.
using Cells = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The sheet and cell parts of "Sheet2!B2"; "B2" is on Sheet1.
inline json place(std::string_view at) {
    const std::size_t bang = at.find('!');
    if (bang == std::string_view::npos) return {{"sheet", "Sheet1"}, {"cell", at}};
    return {{"sheet", at.substr(0, bang)}, {"cell", at.substr(bang + 1)}};
}

inline void enter(Session& session, std::string_view at, std::string_view input) {
    json params = place(at);
    params["input"] = input;
    EXPECT_TRUE(session.execute("cell.set", params)) << at;
}

// Sheet1 (active), Sheet2 and It's, with the cells entered as typed.
inline Session book(Cells cells = {}) {
    auto wb = orlith_model::workbook::Workbook::make();
    for (const char* name : {"Sheet2", "It's"})
        wb.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make(name)));
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(wb), std::nullopt, "Book1"));
    for (const auto& [at, input] : cells) enter(session, at, input);
    return session;
}

// The cell's formula ("=B2*2") or its value as JSON text.
inline std::string shown(Session& session, std::string_view at) {
    const auto got = session.execute("cell.get", place(at));
    if (!got) return "error: " + got.error().message();
    const json& formula = (*got)["formula"];
    return formula.is_string() ? formula.get<std::string>() : orlith_engine::json_text((*got)["value"]);
}

inline std::string shown(Session& session, std::initializer_list<std::string_view> cells) {
    std::string out;
    for (std::string_view at : cells) out += (out.empty() ? "" : " ") + shown(session, at);
    return out;
}

inline std::string outcome(Session& session, std::string_view id, const json& params) {
    const auto result = session.execute(id, params);
    return result ? orlith_engine::json_text(*result) : "error: " + result.error().message();
}

// A command that must fail: its message. The document keeps its workbook and history.
inline std::string refusal(Session& session, std::string_view id, const json& params) {
    const orlith_engine::WorkbookHandle before = session.docs[0].wb;
    const std::size_t undo = session.docs[0].undo.size();
    const auto result = session.execute(id, params);
    EXPECT_TRUE(session.docs[0].wb.ptr_eq(before)) << params.dump();
    EXPECT_EQ(session.docs[0].undo.size(), undo) << params.dump();
    return result ? "ran: " + orlith_engine::json_text(*result) : result.error().message();
}

}  // namespace whatif_fixture
