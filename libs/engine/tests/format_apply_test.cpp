/*
 * Runs formatting commands on small in-memory workbooks and checks where the new style ends up: in
 * column records, row records or stored cells. The tables pair a setup with a command, its reply
 * text, the record counts afterwards and the fonts of sample cells. Commands mostly go through
 * run_format, which turns a failure into "error: " text; two tests call apply_style and
 * active_style directly to see callback counts and error results. Cells are looked up by effective
 * style, so a position without a stored cell still answers from its row or column.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/session.h"
#include "format_fixture.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::features::LineInfo;
using orlith_model::features::SheetProtection;
using orlith_model::sheet::Sheet;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;
namespace format = orlith_engine::cmd::format;

// The id belongs to the style table of this book, so a setup must intern into the same book whose
// sheet it fills.
StyleId font_style(Workbook& book, bool bold, bool italic = false) {
    Style style;
    style.font.bold = bold;
    style.font.italic = italic;
    return book.styles.intern(style);
}

// Rows and columns share this record type, so one helper serves both maps.
LineInfo styled_line(StyleId style) {
    LineInfo info;
    info.style = style;
    return info;
}

// "cols 1, rows 0, cells 3": the sheet's column records, row records and stored cells.
std::string records(const Session& session) {
    // These are counts of stored records, not of formatted positions. After a whole-column format,
    // "cells 0" means that no cell was created for it.
    const Sheet& sheet = formatted_sheet(session);
    return "cols " + std::to_string(sheet.cols->size()) + ", rows " + std::to_string(sheet.rows->size()) +
           ", cells " + std::to_string(sheet.cells.len());
}

// "bold", "italic", "bold italic" or "plain".
std::string font_of(const Session& session, std::string_view a1) {
    // This is the effective style, so the answer can come from the cell itself or from a row or
    // column record behind it.
    const Style& style = style_at(session, a1);
    if (style.font.bold && style.font.italic) return "bold italic";
    if (style.font.bold) return "bold";
    return style.font.italic ? "italic" : "plain";
}

// A null setup leaves the sheet empty. An empty fonts list leaves the reply and the record counts
// as the checks of a case.
struct ApplyCase {
    const char* name;
    FormatSetup setup;
    const char* command;
    json params;
    const char* reply;
    const char* records;                                      // afterwards
    std::vector<std::pair<const char*, const char*>> fonts;  // cell, font_of afterwards
};

TEST(ApplyStyle, RestylesCellsRowsAndColumns) {
    // The inner lambda keeps a string_view, so the text must outlive the setup call. The string
    // literals passed below do.
    const auto numbers = [](std::string_view a1) { return [a1](Workbook&, Sheet& sheet) { fill(sheet, a1); }; };
    // The limit of 4,000,000 positions applies to one range at a time. A1:C1000000 and E1:G1000000
    // hold 3,000,000 each, so together they pass with 6,000,000 cells, while A1:Z200000 holds 26 x
    // 200,000 = 5,200,000 and is refused. Whole rows and columns change their records instead, so
    // the full sheet passes with 16,384 column records and no cells.
    const ApplyCase cases[] = {
        {"a whole column restyles its record and its stored cells only", numbers("A1:A3"), "home.bold",
         {{"range", "A:A"}, {"on", true}}, R"({"on":true})", "cols 1, rows 0, cells 3",
         {{"A2", "bold"}, {"A5", "bold"}, {"B1", "plain"}}},
        {"the whole sheet restyles the columns and leaves a row format in front",
         [](Workbook& book, Sheet& sheet) { sheet.rows.make_mut()[4] = styled_line(font_style(book, false, true)); },
         "home.bold", {{"range", "A1:XFD1048576"}, {"on", true}}, R"({"on":true})", "cols 16384, rows 1, cells 0",
         {{"A5", "italic"}, {"B1", "bold"}}},
        {"whole rows restyle their records", nullptr, "home.bold", {{"range", "1:3"}, {"on", true}}, R"({"on":true})",
         "cols 0, rows 3, cells 0", {{"C2", "bold"}, {"C4", "plain"}}},
        {"rows written as corners are whole rows", nullptr, "home.bold", {{"range", "A1:XFD3"}, {"on", true}},
         R"({"on":true})", "cols 0, rows 3, cells 0", {{"XFD3", "bold"}}},
        {"a cell range creates a cell wherever the style changes", numbers("B2"), "home.bold",
         {{"range", "A1:B2"}, {"on", true}}, R"({"on":true})", "cols 0, rows 0, cells 4",
         {{"A1", "bold"}, {"B2", "bold"}, {"C1", "plain"}}},
        {"cells already in the style are not written",
         [](Workbook& book, Sheet& sheet) { sheet.cols.make_mut()[2] = styled_line(font_style(book, true)); },
         "home.bold", {{"range", "C1:C5"}, {"on", true}}, R"({"on":true})", "cols 1, rows 0, cells 0",
         {{"C3", "bold"}}},
        {"a row format beats a column format of an empty position",
         [](Workbook& book, Sheet& sheet) {
             // Keys count from zero, so this is column A. A1 has no row record and starts from
             // this bold, which makes it bold italic.
             sheet.cols.make_mut()[0] = styled_line(font_style(book, true));
             // A row record with style 0 still counts as a format. It hides the column's bold from
             // A2, which therefore ends up italic only.
             sheet.rows.make_mut()[1] = styled_line(0);
         },
         "home.italic", {{"range", "A1:A2"}, {"on", true}}, R"({"on":true})", "cols 1, rows 1, cells 2",
         {{"A1", "bold italic"}, {"A2", "italic"}}},
        {"a style-0 cell in a bold row gets the default style plus the change",
         [](Workbook& book, Sheet& sheet) {
             // C2 has no stored cell, so it follows this row record and becomes bold italic when
             // the record is restyled.
             sheet.rows.make_mut()[1] = styled_line(font_style(book, true));
             // B2 is stored with an explicit style 0, which wins over the bold row. The command
             // must derive from that 0 and not from the row, hence plain italic.
             sheet.set_cell(1, 1, orlith_model::cell::Cell{Value::number(1), {}, 0});
         },
         "home.italic", {{"range", "2:2"}, {"on", true}}, R"({"on":true})", "cols 0, rows 1, cells 1",
         {{"B2", "italic"}, {"C2", "bold italic"}}},
        {"a cell whose change gives style 0 and holds nothing goes",
         [](Workbook& book, Sheet& sheet) { sheet.set_style(0, 0, font_style(book, true)); }, "home.bold",
         {{"range", "A1"}, {"on", false}}, R"({"on":false})", "cols 0, rows 0, cells 0", {{"A1", "plain"}}},
        {"the limit is per range", nullptr, "home.bold", {{"range", "A1:C1000000,E1:G1000000"}, {"on", true}},
         R"({"on":true})", "cols 0, rows 0, cells 6000000", {{"C1000000", "bold"}, {"E1", "bold"}, {"D1", "plain"}}},
        {"a range of more than 4,000,000 positions is refused", nullptr, "home.bold",
         {{"range", "A1:Z200000"}, {"on", true}},
         "error: invalid parameters for `format`: selection too large to format cell by cell", "cols 0, rows 0, cells 0",
         {}},
        {"a later range's failure drops the earlier ranges' changes", nullptr, "home.bold",
         {{"range", "A1,A1:Z200000"}, {"on", true}},
         "error: invalid parameters for `format`: selection too large to format cell by cell", "cols 0, rows 0, cells 0",
         {{"A1", "plain"}}},
        {"a protected sheet that allows formatting cells is formatted",
         [](Workbook&, Sheet& sheet) {
             // A default SheetProtection refuses formatting, as the next case shows, so the flag
             // below is what lets the command through.
             sheet.protection = SheetProtection{};
             sheet.protection->format_cells = true;
         },
         "home.bold", {{"range", "A1"}, {"on", true}}, R"({"on":true})", "cols 0, rows 0, cells 1", {{"A1", "bold"}}},
        {"a protected sheet refuses", [](Workbook&, Sheet& sheet) { sheet.protection = SheetProtection{}; },
         "home.bold", {{"range", "A1"}, {"on", true}},
         "error: The cell or chart you're trying to change is on a protected sheet.", "cols 0, rows 0, cells 0",
         {{"A1", "plain"}}},
        {"a bad range is the range reader's error", nullptr, "home.bold", {{"range", "A1:"}, {"on", true}},
         "error: invalid parameters for `range`: not a range: `A1:`", "cols 0, rows 0, cells 0", {}},
    };
    for (const ApplyCase& c : cases) {
        Session session = format_session(c.setup);
        // Holding this handle keeps the old workbook for comparison after the command has run.
        const auto before = session.active_doc()->wb;
        EXPECT_EQ(run_format(session, c.command, c.params), c.reply) << c.name;
        EXPECT_EQ(records(session), c.records) << c.name;
        for (const auto& [at, font] : c.fonts) EXPECT_EQ(font_of(session, at), font) << c.name << ", " << at;
        // Successful replies here are JSON such as {"on":true}, so the prefix picks out the
        // refused cases. For those the session must still hold the very same workbook object; a
        // copy with equal content would fail.
        if (std::string_view(c.reply).starts_with("error")) {
            EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before)) << c.name;
        }
    }
}

// A font large enough that a fitted row is higher than the default.
TEST(ApplyStyle, RefitsTheRowsOfSmallRangesAndOfStoredCellsInLines) {
    // Traced with A3 already stored: A1:B2 adds four cells to make five, and rows 1 and 2 get a
    // height record. A1:D1000000 is 4 x 1,000,000 = 4,000,000 positions, just within the limit,
    // and A3 lies inside it, so nothing is added to that count.
    const struct {
        const char* range;
        const char* records;
    } cases[] = {
        {"A1:B2", "cols 0, rows 2, cells 5"},
        {"A1:D1000000", "cols 0, rows 0, cells 4000000"},  // too many rows to refit
        {"A:A", "cols 1, rows 1, cells 1"},                  // only the row of the stored cell
    };
    for (const auto& c : cases) {
        Session session = format_session([](Workbook&, Sheet& sheet) { fill(sheet, "A3"); });
        ASSERT_EQ(run_format(session, "home.fontSize", {{"range", c.range}, {"size", 30}}), "null") << c.range;
        EXPECT_EQ(records(session), c.records) << c.range;
    }
}

// A1 and A2 are bold, A4 is bold italic, the rest of A1:A10 has the default style, and column B is
// bold. That makes three distinct old styles, and the bold met in the first range must be reused
// for the column in the second.
TEST(ApplyStyle, DerivesOnceForEachDistinctOldStyle) {
    StyleId bold = 0;
    Session session = format_session([&bold](Workbook& book, Sheet& sheet) {
        bold = font_style(book, true);
        const StyleId bold_italic = font_style(book, true, true);
        sheet.set_style(0, 0, bold);
        sheet.set_style(1, 0, bold);
        sheet.set_style(3, 0, bold_italic);
        sheet.cols.make_mut()[1] = styled_line(bold);
    });
    // Taken after the setup, so the styles interned there do not count towards the three new ones.
    const std::size_t styles_before = session.active_doc()->wb->styles.size();
    int changes = 0;
    // No style of the setup has strike set, so each derived style is new to the table and the
    // growth matches the number of callback calls.
    const auto result = format::apply_style(session, json{{"range", "A1:A10,B:B"}}, [&changes](Style& style) {
        ++changes;
        style.font.strike = true;
    });
    ASSERT_TRUE(result);
    EXPECT_EQ(changes, 3);  // bold, bold italic and the default style
    EXPECT_EQ(session.active_doc()->wb->styles.size(), styles_before + 3);
    // B7 has no stored cell, so this reads the restyled record of column B.
    EXPECT_TRUE(style_at(session, "B7").font.strike);
}

TEST(ApplyStyle, FormatsASelectionWhoseCornersAreReversed) {
    Session session = format_session();
    // The command below gets no range and so works on the selection. From B2 back to A1 is still a
    // block of four cells.
    session.active_doc()->sel.ranges = {RangeRef{cell("B2"), cell("A1")}};
    EXPECT_EQ(run_format(session, "home.bold", {{"on", true}}), R"({"on":true})");
    EXPECT_EQ(records(session), "cols 0, rows 0, cells 4");
    EXPECT_EQ(font_of(session, "B2"), "bold");
}

TEST(ActiveStyle, ReadsTheActiveCellWhateverTheTargets) {
    Session session = format_session([](Workbook& book, Sheet& sheet) {
        // Key 2 is row 3. D3 has no cell of its own and takes its bold from this record.
        sheet.rows.make_mut()[2] = styled_line(font_style(book, true));
    });
    session.active_doc()->sel = orlith_engine::selection::Selection::at(cell("D3"));
    const auto active = format::active_style(session);
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->font.bold);

    // The book has a single sheet, so index 5 points past the end. That must come back as an error
    // result, as must a session without documents.
    session.active_doc()->wb.make_mut().active_sheet = 5;
    const auto past_end = format::active_style(session);
    ASSERT_FALSE(past_end);
    EXPECT_EQ(past_end.error().message(), "no workbook open");
    EXPECT_FALSE(format::active_style(Session{}));
}

}  // namespace
