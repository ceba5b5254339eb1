/*
 * Checks two ways of running data.subtotal against each other: the run function in the command
 * table, and subtotal_by_nested_commands swapped in for it. For seeds 1 to 40, random_sheet builds
 * a workbook, and outcome_of runs the command on a session made from it, once each way, and boils
 * the result down to an Outcome of plain strings and one flag. The test then compares the two
 * outcomes field by field. The flag is not compared: it tells which way the command really went.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/table.h"
#include "orlith_model/doc/workbook.h"

// The one-pass subtotal against the nested commands it stands for, on random
// sheets: the same document, journal and undo labels, and the same sheet after
// one undo.
namespace {

using nlohmann::json;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::Session;
namespace testing = orlith_engine::testing;
namespace cmd = orlith_engine::cmd;

struct Outcome {
    std::string result;
    std::string document;
    std::vector<std::string> journal;
    std::vector<std::string> undo_labels;
    std::string after_undo;
    // The nested steps' entries share the command's own snapshot.
    bool one_snapshot = false;
};

std::string document_text(const Session& session) {
    std::string out;
    if (auto written = orlith_model::doc::write(*session.active_doc()->wb, out); !written) return "unwritable";
    return out;
}

// The session comes in by value, so the command and the undo work on this call's own session and
// only the texts go back.
Outcome outcome_of(Session session, const json& params, bool nested) {
    // The replacement goes into a copy of the command table, so the shared one keeps its own run
    // function for the next call.
    std::vector<cmd::CommandSpec> table(cmd::command_specs().begin(), cmd::command_specs().end());
    if (nested)
        for (cmd::CommandSpec& spec : table)
            if (spec.id == "data.subtotal") spec.run = cmd::data::subtotal_by_nested_commands;
    Outcome out;
    auto ran = cmd::execute_with(table, session, "data.subtotal", params);
    out.result = ran ? ran->dump() : "error: " + ran.error().message();
    // Document, journal and undo labels have to be read before edit.undo runs below, because the
    // undo changes the session.
    out.document = document_text(session);
    for (const auto& [id, logged] : session.journal) out.journal.push_back(id + " " + logged->dump());
    const auto& undo = session.active_doc()->undo;
    for (const auto& entry : undo) out.undo_labels.push_back(entry.label);
    // True when the last two undo entries point at the same workbook object. The size test comes
    // first because size() - 2 would wrap around with fewer than two entries.
    out.one_snapshot = undo.size() >= 2 && undo[undo.size() - 2].wb.ptr_eq(undo.back().wb);
    (void)session.execute("edit.undo", json::object());
    out.after_undo = document_text(session);
    return out;
}

// Keys of a few kinds in runs (one a text that reads as a formula), amounts, formulas into the range, hidden and
// sized rows, a styled column and, now and then, a merged block or an array formula over two rows.
orlith_model::workbook::Workbook random_sheet(std::uint32_t seed, std::uint32_t rows) {
    // mt19937 gives the same sequence everywhere, and pick takes a remainder instead of using a
    // standard distribution, whose results may differ between libraries. A failing seed can
    // therefore be replayed. pick(n) yields 0 to n - 1 and needs n above 0.
    std::mt19937 random(seed);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    auto wb = orlith_model::workbook::Workbook::make();
    auto& sheet = *wb.sheet_mut(0);
    // Near-equal keys sit side by side here: two spellings of East, the number 1 and the text 1.
    const Value keys[] = {Value::from("East"), Value::from("east"), Value::number(1), Value::from("1"),
                          Value{},             Value::error(CellError::NA), Value::boolean(true), Value::from("West"),
                          Value::from("=C9")};
    sheet.set_value(0, 0, Value::from("Key"));
    sheet.set_value(0, 1, Value::from("Note"));
    sheet.set_value(0, 2, Value::from("Amount"));
    Value key = keys[0];
    for (std::uint32_t row = 1; row <= rows; ++row) {
        // A new key is drawn for about one row in three, so equal keys form runs; the draw may
        // also repeat the current key.
        if (pick(3) == 0) key = keys[pick(std::size(keys))];
        if (!key.is_empty()) sheet.set_value(row, 0, key);
        if (pick(4) == 0) sheet.set_value(row, 1, Value::from("n" + std::to_string(row)));
        switch (pick(5)) {
        case 0: break;
        case 1: sheet.set_value(row, 2, Value::from("text")); break;
        case 2: sheet.set_value(row, 2, Value::error(CellError::Div0)); break;
        // Quarters are exact in binary floating point, so a sum does not depend on the order of
        // adding.
        default: sheet.set_value(row, 2, Value::number(pick(1000) / 4.0));
        }
    }
    // Row 1 is the header, so 4 data rows end at row 5 and E1 becomes =SUM(C2:C5).
    const std::string last = std::to_string(rows + 1);
    const std::pair<const char*, std::string> formulas[] = {
        {"E1", "=SUM(C2:C" + last + ")"}, {"E2", "=C3*2"}, {"F1", "=COUNTA(A:A)"}, {"E3", "=C" + last}};
    for (const auto& [at, text] : formulas) {
        const auto cell = testing::cell(at);
        auto made = cmd::edit::input_to_cell(text, 0, cell.row, cell.col, wb);
        if (made && *made) wb.sheet_mut(0)->set_cell(cell.row, cell.col, std::move(**made));
    }
    auto& lines = wb.sheet_mut(0)->rows.make_mut();
    // Indexes 1 to rows are the data rows, never the header. The draws may coincide, so one to
    // three rows end up hidden.
    for (std::uint32_t i = 0; i < 3; ++i) lines[1 + pick(rows)].hidden = true;
    lines[1 + pick(rows)].size = 30;
    lines[1 + pick(rows)].custom = true;
    orlith_model::style::Style shaded;
    shaded.font.italic = true;
    wb.sheet_mut(0)->cols.make_mut()[1].style = wb.styles.intern(shaded);
    if (pick(4) == 0) wb.sheet_mut(0)->merges.push_back(*orlith_core::addr::RangeRef::parse("B3:B4"));
    if (seed % 8 == 0) {
        auto block = orlith_model::cell::Formula::make("=ROW(A2:A3)");
        block.array = orlith_core::addr::RangeRef::parse("C2:C3");
        wb.sheet_mut(0)->set_cell(1, 2, {Value::number(2), orlith_model::cell::FormulaRef(std::move(block)), 0});
        wb.sheet_mut(0)->set_value(2, 2, Value{});
    }
    return wb;
}

TEST(SubtotalPass, MatchesTheNestedCommandsOnRandomSheets) {
    const json variants[] = {
        {{"range", "A1:C{}"}, {"columns", json::array({"C"})}},
        {{"range", "A1:C{}"}, {"columns", json::array({"C", "A", 1})}, {"function", "count"}},
        {{"range", "A1:C{}"}, {"groupBy", "B"}, {"function", "max"}},
        {{"range", "B1:C{}"}, {"groupBy", 0}, {"columns", json::array({"C", "E"})}},
        {{"range", "A1:C{}"}, {"groupBy", "D"}},
    };
    int passes = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // Gives 1 to 49 data rows: seed 17 gives 1, seed 16 gives 49.
        const std::uint32_t rows = 1 + seed % 17 * 3;
        json params = variants[seed % std::size(variants)];
        std::string range = params["range"];
        range.replace(range.find("{}"), 2, std::to_string(rows + 1));
        params["range"] = range;
        const auto wb = random_sheet(seed, rows);
        const Outcome pass = outcome_of(testing::session_at(wb, "A1"), params, false);
        const Outcome nested = outcome_of(testing::session_at(wb, "A1"), params, true);
        SCOPED_TRACE("seed " + std::to_string(seed) + " " + params.dump());
        EXPECT_EQ(pass.result, nested.result);
        EXPECT_EQ(pass.document, nested.document);
        EXPECT_EQ(pass.journal, nested.journal);
        EXPECT_EQ(pass.undo_labels, nested.undo_labels);
        EXPECT_EQ(pass.after_undo, nested.after_undo);
        // Separate snapshots show that the swapped-in function really ran.
        EXPECT_FALSE(nested.one_snapshot);
        passes += pass.one_snapshot ? 1 : 0;
    }
    // Only the sheets with a merged block or an array formula go through the nested commands.
    EXPECT_GE(passes, 20);
}

}  // namespace
