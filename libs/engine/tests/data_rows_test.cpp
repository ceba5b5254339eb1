/*
 * Holds a written-out copy of the data and slicer command tables and compares it, row by row and
 * in order, with what the two families register. Changing a label, menu, shortcut, flag or
 * parameter text therefore means changing the copy here as well. Two more tests run commands: each
 * one must refuse when no workbook is open, and data.flashFill must hand its work to the edit
 * command.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/slicer.h"
#include "orlith_engine/session.h"
#include "structure_fixture.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;
using nlohmann::json;

// The expected side of one command row. The views point at string literals, which live as long as
// the program, so rows can be copied freely. There is no field for the availability check, because
// the same one is expected of each row.
struct Row {
    std::string_view id;
    std::string_view label;
    // The menu path from the outside in, so circleInvalid sits one level deeper than validation.
    // It is empty for commands with no menu place, such as data.filterBy.
    std::vector<std::string_view> menu;
    std::optional<std::string_view> shortcut;
    // Journaling and undo are separate: data.circleInvalid is journaled but leaves no undo step,
    // and data.validate does neither.
    bool journaled;
    bool undoable;
    std::string_view params;
};

// Keeps the long table rows short; it converts to an empty shortcut.
constexpr std::nullopt_t NONE = std::nullopt;

// Both families in table order; the rows land with their handlers.
const Row DATA_ROWS[] = {
    {"data.sortAscending", "Sort A to Z", {"Data", "Sort & Filter"}, NONE, true, true, "{range?, column?: \"B\"}"},
    {"data.sortDescending", "Sort Z to A", {"Data", "Sort & Filter"}, NONE, true, true, "{range?, column?}"},
    {"data.sort", "Sort\u2026", {"Data", "Sort & Filter"}, NONE, true, true,
     "{range?, header?: bool, keys: [{column: \"B\", order: asc|desc, by?: values|cellColor|fontColor, customList?: "
     "[..]}], orientation?: rows|columns, matchCase?}"},
    {"data.filter", "Filter", {"Data", "Sort & Filter"}, "Ctrl+Shift+L", true, true,
     "{range?} toggles AutoFilter on the current region"},
    {"data.filterBy", "Filter Column", {}, NONE, true, true,
     "{column: \"B\" (or 0-based offset), values?: [..], blanks?: bool, custom?: {op: \">\", value: \"10\", op2?, "
     "value2?, and?}, top?: {count, bottom?, percent?}, aboveAverage?: bool, clear?: bool}"},
    {"data.clearFilter", "Clear", {"Data", "Sort & Filter"}, NONE, true, true, "{}"},
    {"data.reapply", "Reapply", {"Data", "Sort & Filter"}, NONE, true, true, "{}"},
    {"data.removeDuplicates", "Remove Duplicates", {"Data", "Data Tools"}, NONE, true, true,
     "{range?, columns?: [\"A\",\"C\"], header?: bool}"},
    {"data.textToColumns", "Text to Columns", {"Data", "Data Tools"}, NONE, true, true,
     "{range?, delimiters?: [\",\", \"\\t\", \" \", \";\"], other?: \"|\", fixedWidths?: [5, 10], treatConsecutive?: "
     "bool, textQualifier?: \"\\\"\", destination?: \"B1\"}"},
    {"data.validation", "Data Validation\u2026", {"Data", "Data Tools"}, NONE, true, true,
     "{range?, type: any|whole|decimal|list|date|time|textLength|custom, operator?: "
     "between|notBetween|equal|notEqual|greater|less|greaterOrEqual|lessOrEqual, formula1, formula2?, ignoreBlank?, "
     "dropdown?, inputTitle?, inputMessage?, errorStyle?: stop|warning|information, errorTitle?, errorMessage?, "
     "clear?: bool}"},
    {"data.validate", "Check Value Against Validation", {}, NONE, false, false,
     "{cell?, input} \u2192 {ok, message?}"},
    {"data.circleInvalid", "Circle Invalid Data", {"Data", "Data Tools", "Data Validation"}, NONE, true, false,
     "{} \u2192 invalid cells"},
    {"data.group", "Group", {"Data", "Outline"}, "Alt+Shift+Right", true, true,
     "{rows?: \"2:5\" | cols?: \"B:C\" | by?: rows|cols (the selection's rows or columns; a block of cells groups rows "
     "by default)}"},
    {"data.ungroup", "Ungroup", {"Data", "Outline"}, "Alt+Shift+Left", true, true, "{rows? | cols? | by?: rows|cols}"},
    {"data.hideDetail", "Hide Detail", {"Data", "Outline"}, NONE, true, true,
     "{rows? | cols? | by?, level?: 1-7} (the innermost group, or the one at `level`, holding the lines or summarised "
     "by them)"},
    {"data.showDetail", "Show Detail", {"Data", "Outline"}, NONE, true, true, "{rows? | cols? | by?, level?: 1-7}"},
    {"data.showLevels", "Show Outline Levels", {}, NONE, true, true,
     "{rows?: 1-8, cols?: 1-8} (1 shows only the top-level summaries, as the outline's level buttons)"},
    {"data.subtotal", "Subtotal", {"Data", "Outline"}, NONE, true, true,
     "{range?, groupBy: \"A\", function?: sum|count|average|max|min|product, columns: [\"C\"], header?: true}"},
    {"data.flashFill", "Flash Fill", {"Data", "Data Tools"}, NONE, true, true, "{range?}"},
};
// The length of an array is known at compile time even though its rows are built at run time, so
// dropping or adding a row above stops the build until this number is changed too.
static_assert(std::size(DATA_ROWS) == 19);

// The two commands that insert a slicer are separate rows with their own menu place and help text.
// slicer.selectAll and slicer.clear even share a label, so the id is what tells rows apart.
const Row SLICER_ROWS[] = {
    {"insert.slicer", "Slicer", {"Insert", "Filters"}, NONE, true, true,
     "{table?, column?: \"Region\", columns?: 1, at?: \"H2\", width?, height?}"},
    {"table.insertSlicer", "Insert Slicer", {"Table", "Tools"}, NONE, true, true,
     "{table?, column?: \"Region\", columns?: 1, at?, width?, height?}"},
    {"slicer.toggle", "Toggle Slicer Value", {}, NONE, true, true, "{slicer?: id, value: \"East\", multi?: false}"},
    {"slicer.selectAll", "Clear Slicer Filter", {}, NONE, true, true, "{slicer?: id}"},
    {"slicer.clear", "Clear Slicer Filter", {}, NONE, true, true, "{slicer?: id}"},
    {"slicer.delete", "Delete Slicer", {}, NONE, true, true, "{slicer?: id}"},
};

// The shared helper pairs the registered rows with the expected ones; the callback then compares
// the shortcut, the availability check and the two flags. Each message carries the row's id, since
// one call covers a whole family.
void expect_landed_in_order(std::span<const Row> expected, const std::vector<cmd::CommandSpec>& rows) {
    orlith_engine::testing::expect_rows_in_order(rows, expected, [](const cmd::CommandSpec& row, const Row& want) {
        EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
        // Compares the check itself and not its answer, so a row with another check fails even if
        // that one would also ask for an open document.
        EXPECT_EQ(row.enabled, cmd::has_doc) << row.id;
        EXPECT_EQ(row.journaled, want.journaled) << row.id;
        EXPECT_EQ(row.undoable, want.undoable) << row.id;
    });
}

TEST(DataRows, EveryLandedRowMatchesItsEntryInOrder) {
    expect_landed_in_order(DATA_ROWS, cmd::data::specs());
    expect_landed_in_order(SLICER_ROWS, cmd::slicer::specs());
    // Rows in the right order are not enough here: a slicer command added without an entry above
    // makes the counts differ.
    EXPECT_EQ(cmd::slicer::specs().size(), std::size(SLICER_ROWS));
}

TEST(DataRows, RefusedWithoutAWorkbook) {
    // A session as constructed holds no document, which is the state the refusal is about.
    orlith_engine::Session session;
    using Family = std::vector<cmd::CommandSpec> (*)();
    // Both families are reached through one function type, so the same loop serves them. The list
    // each call returns lives until its loop ends, and the ids used in the messages stay valid
    // with it.
    for (const Family family : {Family{cmd::data::specs}, Family{cmd::slicer::specs}})
        for (const cmd::CommandSpec& row : family())
            EXPECT_EQ(orlith_engine::testing::exec(session, row.id),
                      "error: command `" + std::string(row.id) + "` is not available right now: no workbook open")
                << row.id;
}

TEST(DataRows, FlashFillRunsTheEditCommandNested) {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    // A1:A2 hold full names and B1 gives the example "Ann", the first word of its neighbour.
    // Filling B1:B2 must then put "Bo" in B2.
    sheet.set_value(0, 0, orlith_core::value::Value::from("Ann Lee"));
    sheet.set_value(1, 0, orlith_core::value::Value::from("Bo Chu"));
    sheet.set_value(0, 1, orlith_core::value::Value::from("Ann"));
    orlith_engine::Session session = orlith_engine::testing::session_with(std::move(book));
    const json params = {{"range", "B1:B2"}};
    const std::string result = orlith_engine::testing::exec(session, "data.flashFill", params);
    // Searching from position 0 only asks whether the answer starts with "error"; the rest of the
    // text is left open.
    EXPECT_EQ(result.rfind("error", 0), std::string::npos) << result;
    // Must stop the test on failure, because the lines below index the last two entries.
    ASSERT_GE(session.journal.size(), 2u);
    const auto& journal = session.journal;
    // The nested command finishes first, so it stands just before data.flashFill. Both entries
    // carry the same params, which shows they were passed on unchanged.
    EXPECT_EQ(journal[journal.size() - 2].first, "edit.flashFill");
    EXPECT_EQ(*journal[journal.size() - 2].second, params);
    EXPECT_EQ(journal.back().first, "data.flashFill");
    EXPECT_EQ(*journal.back().second, params);
    EXPECT_EQ(orlith_engine::testing::sheet_at(session).value(1, 1).display(), "Bo");
}

}  // namespace
