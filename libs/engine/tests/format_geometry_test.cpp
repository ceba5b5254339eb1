/*
 * Checks the commands that size, hide, show and autofit rows and columns by reading the line
 * records a sheet holds after each one. Cases prepare a sheet, run a command through `run_format`
 * and compare the record that `line_of` renders as text, where a line without a record reads
 * differently from one that has a record but no size. Targets come from a `rows` or `cols`
 * parameter or, without one, from the selection that `select` installs; `spans_text` tests that
 * choice on its own. The expected autofit widths depend on the engine's text measuring, so a
 * change to its font metrics shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/rich_text.h"
#include "format_fixture.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::features::LineInfo;
using orlith_model::features::LineMap;
using orlith_model::sheet::Sheet;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace format = orlith_engine::cmd::format;
namespace selection = orlith_engine::selection;

// "20 custom", "0 hidden", "default" or "none" for a line without a record.
std::string line_of(const Session& session, bool rows, std::uint32_t index) {
    const Sheet& sheet = formatted_sheet(session);
    // The maps are sparse and keyed by the zero-based line, so row 2 and column B are both at
    // index 1.
    const LineMap& lines = rows ? *sheet.rows : *sheet.cols;
    const auto it = lines.find(index);
    if (it == lines.end()) return "none";
    const LineInfo& line = it->second;
    // Going through JSON keeps the fraction of whole sizes, so 546 reads "546.0". A record without
    // a size means that the line has the sheet's default size.
    std::string text = line.size ? json(*line.size).dump() : "default";
    if (line.hidden) text += " hidden";
    if (line.custom) text += " custom";
    return text;
}

// Makes a selection from a comma-separated list, with the first cell named as the active one:
// "B2:C4,E10" has B2 active and two ranges. The session needs an open document.
void select(Session& session, std::string_view a1_ranges) {
    // Cutting at the first colon or comma leaves the first cell. With neither present the search
    // gives npos, and `substr` then takes the whole text.
    selection::Selection sel = selection::Selection::at(cell(a1_ranges.substr(0, a1_ranges.find_first_of(":,"))));
    // `at` builds a complete selection for the one cell, so its ranges are cleared to leave just
    // the listed ones.
    sel.ranges.clear();
    std::string_view rest = a1_ranges;
    for (;;) {
        const auto comma = rest.find(',');
        // The range is added before the test for a further comma, so the last or only range is
        // included too.
        sel.ranges.push_back(range(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    session.active_doc()->sel = sel;
}

struct SizeCase {
    const char* command;
    const char* params;
    const char* reply;
    const char* line;  // the record of row 2 for row heights, column B otherwise
};

TEST(LineSizes, SetCheckOrRefuseTheSize) {
    const SizeCase cases[] = {
        {"home.rowHeight", R"({"rows":"2:3","height":546})", "null", "546.0 custom"},
        {"home.rowHeight", R"({"rows":"2:3","height":0})", "null", "0.0 hidden custom"},
        {"home.rowHeight", R"({"rows":"2:3","height":546.5})", "error: Row height must be between 0 and 409 points.",
         "none"},
        {"home.rowHeight", R"({"rows":"2:3","height":-1})", "error: Row height must be between 0 and 409 points.",
         "none"},
        {"home.rowHeight", R"({"rows":"2:3","height":"20"})",
         "error: invalid parameters for `home.rowHeight`: missing `height`", "none"},
        {"home.columnWidth", R"({"cols":"B:D","chars":8.43})", "null", "64.0"},
        {"home.columnWidth", R"({"cols":"B:D","chars":0.5})", "null", "6.0"},
        {"home.columnWidth", R"({"cols":"B:D","chars":0})", "null", "0.0 hidden"},
        {"home.columnWidth", R"({"cols":"B:D","chars":-3})", "null", "0.0 hidden"},
        {"home.columnWidth", R"({"cols":"B:D","chars":256})", "null", "1797.0"},
        {"home.columnWidth", R"({"cols":"B:D","chars":300})",
         "error: Column width must be between 0 and 255 characters.", "none"},
        {"home.columnWidth", R"({"cols":"B:D","width":64.5})", "null", "64.5"},
        {"home.columnWidth", R"({"cols":"B:D","width":80,"chars":2})", "null", "80.0"},
        {"home.columnWidth", R"({"cols":"B:D"})", "error: invalid parameters for `home.columnWidth`: missing `width`",
         "none"},
    };
    for (const SizeCase& c : cases) {
        Session session = format_session();
        EXPECT_EQ(run_format(session, c.command, json::parse(c.params)), c.reply) << c.params;
        EXPECT_EQ(line_of(session, std::string_view(c.command) == "home.rowHeight", 1), c.line) << c.params;
    }
}

// Without `rows` the heights go to the rows that the selection touches: B2:C4 gives indexes 1 to 3
// and E10 gives 9. The count of four shows that the gap between them got no records.
TEST(LineSizes, RowHeightCoversEveryRangeOfTheSelection) {
    Session session = format_session();
    select(session, "B2:C4,E10");
    ASSERT_EQ(run_format(session, "home.rowHeight", {{"height", 20}}), "null");
    for (const std::uint32_t row : {1u, 2u, 3u, 9u}) EXPECT_EQ(line_of(session, true, row), "20.0 custom") << row;
    EXPECT_EQ(formatted_sheet(session).rows->size(), 4u);
}

// The default width is brought into the range 0 to 1800 instead of being refused, so 5000 becomes
// 1800 and -5 becomes 0. It is a value of the sheet, separate from the records, which is why
// column B keeps its 90.
TEST(LineSizes, DefaultWidthIsClampedAndLeavesColumnsWithTheirOwnSize) {
    Session session = format_session([](Workbook&, Sheet& sheet) { sheet.cols.make_mut()[1].size = 90.0f; });
    ASSERT_EQ(run_format(session, "home.defaultWidth", {{"width", 5000}}), "null");
    EXPECT_EQ(formatted_sheet(session).default_col_width, 1800.0f);
    ASSERT_EQ(run_format(session, "home.defaultWidth", {{"width", -5}}), "null");
    EXPECT_EQ(formatted_sheet(session).default_col_width, 0.0f);
    EXPECT_EQ(line_of(session, false, 1), "90.0");
    EXPECT_EQ(run_format(session, "home.defaultWidth", json::object()),
              "error: invalid parameters for `home.defaultWidth`: missing `width`");
}

TEST(LineSizes, AProtectedSheetStillTakesSizes) {
    Session session = format_session(
        [](Workbook&, Sheet& sheet) { sheet.protection = orlith_model::features::SheetProtection{}; });
    // Protection does not stop a row height from being set, so the command answers as on an
    // unprotected sheet.
    EXPECT_EQ(run_format(session, "home.rowHeight", {{"rows", "2:2"}, {"height", 30}}), "null");
    EXPECT_EQ(line_of(session, true, 1), "30.0 custom");
}

struct SpanCase {
    const char* params;
    bool rows;
    const char* spans;  // "first-last first-last", zero-based, or the error message
};

// Calls `line_targets` directly, so an error has its bare message here, without the "error: " that
// `run_format` replies carry.
std::string spans_text(const Session& session, const json& params, bool rows) {
    const auto spans = format::line_targets(session, params, rows);
    if (!spans) return spans.error().message();
    std::string text;
    for (const format::LineSpan& span : *spans)
        text += (text.empty() ? "" : " ") + std::to_string(span.first) + "-" + std::to_string(span.last);
    return text;
}

// The parts of a list are split at commas and trimmed, and one bad part fails the whole list, as
// does the empty part after a trailing comma. Reversed ends are put in order. A range of the other
// axis covers the full sheet: "2:5" read as columns spans indexes 0 to 16383, and "B:D" read as
// rows spans 0 to 1048575.
TEST(LineTargets, ReadTheRangesOrTheSelection) {
    const SpanCase cases[] = {
        {R"({"rows":"2:5,"})", true, "invalid parameters for `rows`: not a range: "},
        {R"({"cols":"B:C,x"})", false, "invalid parameters for `cols`: not a range: x"},
        {R"({"rows":"2:5, 7:8"})", true, "1-4 6-7"},
        {R"({"rows":"5:2"})", true, "1-4"},
        {R"({"cols":"2:5"})", false, "0-16383"},
        {R"({"rows":"B:D"})", true, "0-1048575"},
        {R"({"rows":7})", true, "2-3 9-9"},  // no text: the selection
        {R"({"cols":null})", false, "1-2 4-4"},
    };
    Session session = format_session();
    // For the cases without text, these ranges give rows 2-3 and 9-9, and columns 1-2 and 4-4.
    // Finding targets takes the session as const, so one session can serve the whole table.
    select(session, "B3:C4,E10");
    for (const SpanCase& c : cases) EXPECT_EQ(spans_text(session, json::parse(c.params), c.rows), c.spans) << c.params;
    EXPECT_EQ(spans_text(Session{}, json::object(), true), "no workbook open");
}

// Height 0 stores a size of 0 along with the hidden mark. Unhiding has to drop that size too, or
// the rows would be shown with no height; the custom mark stays.
TEST(Hiding, HeightZeroHidesAndUnhidingClearsTheSize) {
    Session session = format_session();
    ASSERT_EQ(run_format(session, "home.rowHeight", {{"rows", "2:3"}, {"height", 0}}), "null");
    ASSERT_EQ(run_format(session, "home.unhideRows", {{"rows", "2:3"}}), "null");
    EXPECT_EQ(line_of(session, true, 1), "default custom");
    EXPECT_EQ(line_of(session, true, 2), "default custom");
}

// Hiding only sets a mark, so column C gets its 100 back when it is shown. Column D had no record
// and gets one without a size.
TEST(Hiding, HidingKeepsTheWidthForWhenTheColumnShowsAgain) {
    Session session = format_session([](Workbook&, Sheet& sheet) { sheet.cols.make_mut()[2].size = 100.0f; });
    ASSERT_EQ(run_format(session, "home.hideColumns", {{"cols", "C:D"}}), "null");
    EXPECT_EQ(line_of(session, false, 2), "100.0 hidden");
    EXPECT_EQ(line_of(session, false, 3), "default hidden");
    ASSERT_EQ(run_format(session, "home.unhideColumns", {{"cols", "C:D"}}), "null");
    EXPECT_EQ(line_of(session, false, 2), "100.0");
}

// With a single line selected, the hidden line on either side is shown as well, which gives a way
// to reach neighbours that cannot be clicked. A5 shows rows 4 to 6; A1 has no row above it and
// shows rows 1 and 2.
TEST(Hiding, UnhidingOneLineShowsItsNeighbours) {
    struct Case {
        const char* selected;
        const char* shown;  // rows 1 to 7, "s" shown and "h" hidden
    };
    const Case cases[] = {{"A5", "hhhssshh"}, {"A1", "sshhhhhh"}};
    for (const Case& c : cases) {
        Session session = format_session();
        ASSERT_EQ(run_format(session, "home.hideRows", {{"rows", "1:8"}}), "null");
        select(session, c.selected);
        ASSERT_EQ(run_format(session, "home.unhideRows"), "null");
        std::string shown;
        // Only a record with no size and no marks counts as shown. Such a record exists for each
        // row because the hide command above made one.
        for (std::uint32_t row = 0; row < 8; ++row) shown += line_of(session, true, row) == "default" ? "s" : "h";
        EXPECT_EQ(shown, c.shown) << c.selected;
    }
}

struct FitCase {
    const char* name;
    FormatSetup setup;
    const char* width;  // column A afterwards
};

// Writes a text and its own style into one cell. The style starts from the default, so it replaces
// whatever style the cell had before.
void put(Workbook& book, Sheet& sheet, std::string_view a1, std::string_view text, bool bold = false,
         float size = 11.0f) {
    Style style;
    style.font.bold = bold;
    style.font.size = size;
    const CellRef at = cell(a1);
    sheet.set_value(at.row, at.col, orlith_core::value::Value::from(text));
    sheet.set_style(at.row, at.col, book.styles.intern(style));
}

// The letter "a" gives 14 and is the base for the later cases: a filter button adds 17 at 100%
// zoom and 33 at 50%, and an indent of 2 adds 18. Text with line breaks is as wide as its longest
// line. "none" means that the command succeeded but wrote no record, because the column had
// nothing to measure.
TEST(AutofitColumns, TheWidestTextOfTheColumnSetsItsWidth) {
    const FitCase cases[] = {
        {"bold total", [](Workbook& b, Sheet& s) { put(b, s, "A1", "Total", true); }, "43.0"},
        {"a bold run measured bold",
         [](Workbook& b, Sheet& s) {
             // The cell style stays plain and only the run is bold. It covers the five letters of
             // "Total", so the width must equal that of the bold cell above.
             put(b, s, "A1", "Total");
             orlith_model::features::TextRun bold;
             bold.length = 5;
             bold.bold = true;
             auto runs = std::make_shared<orlith_model::features::RichTexts>();
             // The run is added under the text the cell holds, so the text has to be stored first.
             runs->add(s.value(0, 0).as_text(), {bold});
             b.rich_texts = runs;
         },
         "43.0"},
        {"two words", [](Workbook& b, Sheet& s) { put(b, s, "A3", "Hello world"); }, "82.0"},
        {"one letter", [](Workbook& b, Sheet& s) { put(b, s, "A1", "a"); }, "14.0"},
        {"widest of several",
         [](Workbook& b, Sheet& s) {
             // The widest text is neither in the first row nor the last one written: of 14, 82 and
             // 43 the result is 82.
             put(b, s, "A1", "a");
             put(b, s, "A9", "Hello world");
             put(b, s, "A5", "Total", true);
         },
         "82.0"},
        {"raised to the minimum", [](Workbook& b, Sheet& s) { put(b, s, "A1", " ", false, 1.0f); }, "8.0"},
        {"longest line", [](Workbook& b, Sheet& s) { put(b, s, "A1", "x\r\nlonger"); }, "47.0"},
        {"autofilter header at 100%",
         [](Workbook& b, Sheet& s) {
             put(b, s, "A1", "a");
             s.autofilter = orlith_model::features::AutoFilter{range("A1:B5"), {}};
         },
         "31.0"},
        {"autofilter header at 50%",
         [](Workbook& b, Sheet& s) {
             put(b, s, "A1", "a");
             s.zoom = 50;
             s.autofilter = orlith_model::features::AutoFilter{range("A1:B5"), {}};
         },
         "47.0"},
        {"table header with a filter button",
         [](Workbook& b, Sheet& s) {
             put(b, s, "A1", "a");
             orlith_model::features::Table table;
             table.range = range("A1:B5");
             table.header_row = true;
             table.filter_button = true;
             s.tables.push_back(table);
         },
         "31.0"},
        {"table header without a filter button",
         [](Workbook& b, Sheet& s) {
             put(b, s, "A1", "a");
             orlith_model::features::Table table;
             table.range = range("A1:B5");
             table.header_row = true;
             s.tables.push_back(table);
         },
         "14.0"},
        {"indented",
         [](Workbook& b, Sheet& s) {
             Style style;
             style.align.indent = 2;
             s.set_value(0, 0, orlith_core::value::Value::from("a"));
             s.set_style(0, 0, b.styles.intern(style));
         },
         "32.0"},
        {"formula text when formulas show",
         [](Workbook&, Sheet& s) {
             // Showing formulas makes the formula's own text the thing that is measured, in place
             // of its result.
             empty_formula(s, "A1");
             s.show_formulas = true;
         },
         "32.0"},
        {"inside a merged area",
         [](Workbook& b, Sheet& s) {
             // A cell in a merged area is left out of the measuring, since its text has more than
             // this one column to spread over.
             put(b, s, "A1", "Hello world");
             s.merges.push_back(range("A1:B2"));
         },
         "none"},
        {"formatted blanks only",
         [](Workbook& b, Sheet& s) {
             Style bold;
             bold.font.bold = true;
             s.set_style(0, 0, b.styles.intern(bold));
             s.set_style(4, 0, b.styles.intern(bold));
         },
         "none"},
        {"empty column", [](Workbook& b, Sheet& s) { put(b, s, "B1", "Hello world"); }, "none"},
    };
    for (const FitCase& c : cases) {
        Session session = format_session(c.setup);
        ASSERT_EQ(run_format(session, "home.autofitColumnWidth", {{"cols", "A:A"}}), "null") << c.name;
        EXPECT_EQ(line_of(session, false, 0), c.width) << c.name;
    }
}

// Each listed span is measured by itself, so A gets 14 and C gets 43 instead of both taking the
// larger width. Column A starts hidden and must come out shown.
TEST(AutofitColumns, ShowsTheColumnAndMeasuresEachSpan) {
    Session session = format_session([](Workbook& b, Sheet& s) {
        put(b, s, "A1", "a");
        put(b, s, "C1", "Total", true);
        s.cols.make_mut()[0].hidden = true;
    });
    ASSERT_EQ(run_format(session, "home.autofitColumnWidth", {{"cols", "A:A,C:C"}}), "null");
    EXPECT_EQ(line_of(session, false, 0), "14.0");
    EXPECT_EQ(line_of(session, false, 2), "43.0");
}

TEST(AutofitRows, AHiddenHandSetRowShowsAndIsRefitted) {
    Session session = format_session([](Workbook&, Sheet& sheet) {
        LineInfo& row = sheet.rows.make_mut()[1];
        row.size = 50.0f;
        row.hidden = true;
        row.custom = true;
    });
    ASSERT_EQ(run_format(session, "home.autofitRowHeight", {{"rows", "2:2"}}), "null");
    const std::string line = line_of(session, true, 1);
    // The fitted height itself is not fixed by this test. It checks only that the old size and
    // both marks are gone from the text.
    EXPECT_EQ(line.find("hidden"), std::string::npos) << line;
    EXPECT_EQ(line.find("custom"), std::string::npos) << line;
    EXPECT_EQ(line.find("50"), std::string::npos) << line;
}

}  // namespace
