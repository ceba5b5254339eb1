/*
 * Builds a session around a prepared workbook and runs pivot commands on it by id. Construction
 * reshapes the book, refreshes its pivots and then moves the workbook into `session.docs`; from
 * then on the accessors go through `session.docs[0]`, since `book.wb` has been moved from. A test
 * can check a command by its reply text, by the stored definition or by the cells written to the
 * sheet.
 */
#pragma once

// The worked report written once on Sheet2 (A3:B6), in a session with Sheet2
// active, and the few ways the pivot command tests drive it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/pivot.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "pivot_write_fixture.h"

namespace orlith_engine::testing {

struct PivotSession {
    PivotBook book;
    Session session;

    // `shape` edits the book before the refresh, so its changes already show in the written cells.
    // Pivots whose source text contains "Gone" are left unrefreshed; if the refresh of another one
    // fails, so does the test.
    explicit PivotSession(void (*shape)(PivotBook&) = nullptr) {
        if (shape) shape(book);
        for (std::size_t s = 0; s < book.wb.sheets.size(); ++s) {
            for (std::size_t p = 0; p < book.wb.sheet(s)->pivots.size(); ++p) {
                if (book.wb.sheet(s)->pivots[p].source.find("Gone") == std::string::npos) {
                    EXPECT_TRUE(pivot::refresh(book.wb, s, p, false));
                }
            }
        }
        // Set before the move below, which takes the workbook out of `book`.
        book.wb.active_sheet = 1;
        session.docs.push_back(DocState::make(std::move(book.wb), std::nullopt, "Book1"));
    }

    orlith_core::Result<nlohmann::json, EngineError> run(std::string_view id,
                                                         nlohmann::json params = nlohmann::json::object()) {
        const auto table = cmd::pivot::specs();
        return cmd::execute_with(table, session, id, std::move(params));
    }
    // The result as compact JSON text, or the failure's message.
    std::string outcome(std::string_view id, nlohmann::json params = nlohmann::json::object()) {
        auto result = run(id, std::move(params));
        return result ? json_text(*result) : result.error().message();
    }
    const orlith_model::workbook::Workbook& wb() const { return *session.docs[0].wb; }
    orlith_model::workbook::Workbook& edit_wb() { return session.docs[0].wb.make_mut(); }
    const orlith_model::features::PivotTable& def(std::size_t sheet = 1, std::size_t index = 0) const {
        return wb().sheet(sheet)->pivots[index];
    }
    std::string text(std::size_t sheet, const char* a1) const {
        const auto at = PivotBook::cell(a1);
        return wb().sheet(sheet)->value(at.row, at.col).display();
    }
    void select(const char* a1) { session.docs[0].sel = selection::Selection::at(PivotBook::cell(a1)); }
};

}  // namespace orlith_engine::testing
