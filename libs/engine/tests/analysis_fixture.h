#pragma once

// A session of one workbook for the analysis command: cells filled as
// range.setValues takes them, the command's result or message, cells read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace analysis_fixture {

using nlohmann::json;
using orlith_engine::Session;

// Sheet1 (active) and then the named sheets.
inline Session book(std::initializer_list<const char*> more = {}) {
    auto wb = orlith_model::workbook::Workbook::make();
    for (const char* name : more)
        wb.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make(name)));
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(wb), std::nullopt, "Book1"));
    return session;
}

// The samples of a golden line as rows of columns A, B, …; shorter columns end
// early.
inline json sample_rows(const std::vector<json>& columns) {
    std::size_t height = 0;
    for (const json& column : columns) height = std::max(height, column.size());
    json rows = json::array();
    for (std::size_t r = 0; r < height; ++r) {
        json row = json::array();
        for (const json& column : columns) row.push_back(r < column.size() ? column[r] : json());
        rows.push_back(std::move(row));
    }
    return rows;
}

// Rows of values from `at` on the active sheet; texts starting with "=" are formulas.
inline void fill(Session& session, std::string_view at, const json& rows) {
    EXPECT_TRUE(session.execute("range.setValues", {{"range", at}, {"values", rows}})) << at;
}

inline std::string outcome(const orlith_core::Result<json, orlith_engine::EngineError>& result) {
    return result ? orlith_engine::json_text(*result) : "error: " + result.error().message();
}

inline std::string analyse(Session& session, const json& params) {
    return outcome(session.execute("data.analysisToolPak", params));
}

// A command that must fail: its message; the document keeps its workbook and history.
inline std::string refusal(Session& session, const json& params) {
    const orlith_engine::WorkbookHandle before = session.docs[0].wb;
    const std::size_t undo = session.docs[0].undo.size();
    const auto result = session.execute("data.analysisToolPak", params);
    const std::string got = result ? "ran: " + orlith_engine::json_text(*result) : result.error().message();
    EXPECT_TRUE(session.docs[0].wb.ptr_eq(before)) << params.dump();
    EXPECT_EQ(session.docs[0].undo.size(), undo) << params.dump();
    return got;
}

// The values of the range as rows, JSON text.
inline std::string read(Session& session, std::string_view sheet, std::string_view range) {
    const auto got = session.execute("sheet.read", {{"sheet", sheet}, {"range", range}});
    return got ? orlith_engine::json_text((*got)["values"]) : "error: " + got.error().message();
}

// The report written from H1 on the active sheet, its rows as "a b; c d" with
// "-" for an empty cell, or the message.
inline std::string report(Session& session, json params) {
    params["output"] = "H1";
    const auto got = session.execute("data.analysisToolPak", params);
    if (!got) return got.error().message();
    const auto* sheet = session.docs[0].wb->sheet(0);
    std::string out;
    for (std::uint32_t row = 0; row < (*got)["rows"].get<std::uint32_t>(); ++row) {
        out += row ? "; " : "";
        for (std::uint32_t col = 0; col < (*got)["cols"].get<std::uint32_t>(); ++col)
            out +=
                (col ? " " : "") + (sheet->value(row, 7 + col).is_empty() ? "-" : sheet->value(row, 7 + col).display());
    }
    return out;
}

}  // namespace analysis_fixture
