/*
 * Exercises the format painter: one call without "apply" picks up the selected block's formats,
 * and a later call with "apply" paints them onto a target. The picked-up state lives in
 * `session.painter`, outside the documents, which is why a block taken from one workbook can be
 * painted into another. `book_with_formats` and `open` prepare a document with a known selection,
 * `run` sends the command, and `formats` turns a range into a short letter picture to compare.
 * Picking up has to come first, and unless it was sticky it serves a single paint.
 */
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "sheet_fixture.h"
#include "edit_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::selection::Selection;
using orlith_engine::testing::cell;
using orlith_engine::testing::range;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

Style bold() {
    Style s;
    s.font.bold = true;
    return s;
}
Style red() {
    Style s;
    s.fill.pattern = orlith_model::style::PatternType::Solid;
    s.fill.fg = orlith_model::style::Color::Rgb(0xFF0000);
    return s;
}

// A1 bold and B2 red; `extra` styles are interned first, so the ids differ between books.
Workbook book_with_formats(int extra = 0) {
    Workbook book = Workbook::make();
    // The sizes 20, 21, 22 and so on keep these styles distinct, so each takes a table entry of
    // its own and pushes the ids of bold and red along.
    for (int i = 0; i < extra; ++i) {
        Style s;
        s.font.size = 20.0f + static_cast<float>(i);
        book.styles.intern(s);
    }
    const auto b = book.styles.intern(bold());
    const auto r = book.styles.intern(red());
    book.sheet_mut(0)->set_style(0, 0, b);
    book.sheet_mut(0)->set_style(1, 1, r);
    return book;
}

// Adds the book as the last document and makes it active. The first two characters of `selected`
// are taken as the active cell, so the text must begin with a two-character reference such as
// "A1"; "AA10:AB12" would be cut wrongly.
void open(Session& session, Workbook book, std::string_view selected = "A1:B2") {
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book"));
    session.active = session.docs.size() - 1;
    session.active_doc()->sel = Selection{cell(selected.substr(0, 2)), cell(selected.substr(0, 2)), {range(selected)}};
}

// With the default empty parameters this picks up the selection; passing "apply" paints.
std::string run(Session& session, json params = json::object()) {
    return orlith_engine::testing::run(session, "edit.formatPainter", std::move(params));
}

// Each cell of the range as B (bold), R (red) or . (neither), rows joined by "/".
std::string formats(const Session& session, std::string_view a1) {
    const Workbook& wb = *session.active_doc()->wb;
    const auto& sheet = *wb.sheet(0);
    const auto r = range(a1);
    std::string out;
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row) {
        if (row != r.start.row) out += '/';
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) {
            const Style& s = wb.styles.get(sheet.style_id(row, col));
            // Whole styles are compared, so a cell that is bold but differs in any other property
            // reads as a dot.
            out += s == bold() ? 'B' : s == red() ? 'R' : '.';
        }
    }
    return out;
}

// A single-cell target grows to the block's size, even when written "D5:D5"; reading C4:F7 around
// D5:E6 shows that nothing spills over. A larger target is tiled: over D5:G10 the 2x2 block
// repeats twice across and three times down. A smaller one cuts the block, so E5:E6 gets just its
// first column. XFD is the last column, so of three picked-up columns one fits. A whole row takes
// the block's first row, repeated.
TEST(FormatPainter, PaintsThePickedUpBlockTiledAndCutAtTheTarget) {
    const struct {
        std::string picked;
        std::string apply;
        std::string selection;
        std::string read;
        std::string expected;
    } cases[] = {
        {"A1:B2", "D5", "D5:E6", "C4:F7", "..../.B../..R./...."},
        {"A1:B2", "D5:G10", "D5:G10", "D5:G10", "B.B./.R.R/B.B./.R.R/B.B./.R.R"},
        {"A1:B2", "D5:D5", "D5:E6", "D5:E6", "B./.R"},
        {"A1:B2", "E5:E6", "E5:E6", "D5:F6", ".B./..."},
        {"A1:C1", "XFD1", "XFD1", "XFC1:XFD2", ".B/.."},
        {"A1:B2", "3:3", "3:3", "A3:D3", "B.B."},
    };
    for (const auto& c : cases) {
        Session session;
        open(session, book_with_formats(), c.picked);
        EXPECT_EQ(run(session), "null");
        EXPECT_EQ(run(session, {{"apply", c.apply}}), "null") << c.apply;
        // Painting also moves the selection to the painted area, with its top-left cell active.
        EXPECT_EQ(session.active_doc()->sel.a1(), c.selection) << c.apply;
        EXPECT_EQ(session.active_doc()->sel.active, range(c.selection).start) << c.apply;
        EXPECT_EQ(formats(session, c.read), c.expected) << c.apply;
    }
}

TEST(FormatPainter, ForgetsAFormatAfterOnePaintUnlessSticky) {
    Session session;
    open(session, book_with_formats());
    EXPECT_EQ(run(session, {{"apply", "D1"}}), "error: Pick up a format first.");

    EXPECT_EQ(run(session), "null");
    EXPECT_EQ(run(session, {{"apply", "D1"}}), "null");
    EXPECT_EQ(run(session, {{"apply", "D4"}}), "error: Pick up a format first.");

    EXPECT_EQ(run(session, {{"sticky", true}}), "null");
    // Three paints in a row succeed because a sticky format is not dropped after use.
    for (const char* at : {"D1", "D4", "D7"}) EXPECT_EQ(run(session, {{"apply", at}}), "null") << at;
    EXPECT_EQ(formats(session, "D7:E8"), "B./.R");

    // An "apply" that is no range text picks up the selection instead.
    session.active_doc()->sel = Selection::at(cell("B2"));
    // The painter is still sticky at this point. Each of these calls replaces it with a fresh
    // pick-up of B2 that is not sticky, so the paint onto H1 below uses it up.
    for (const json& apply : {json(5), json("not a range")}) {
        EXPECT_EQ(run(session, {{"apply", apply}}), "null");
        EXPECT_FALSE(session.painter->sticky);
        EXPECT_EQ(session.painter->range, range("B2"));
    }
    EXPECT_EQ(run(session, {{"apply", "H1"}}), "null");
    EXPECT_EQ(formats(session, "H1"), "R");
    EXPECT_FALSE(session.painter);

    // A selection read from a document may have its corners the wrong way round.
    session.active_doc()->sel.ranges = {{cell("B2"), cell("A1")}};
    EXPECT_EQ(run(session), "null");
    // The picked-up range is put in order, top-left corner first, whatever order the selection
    // had.
    EXPECT_EQ(session.painter->range, range("A1:B2"));
}

TEST(FormatPainter, PaintsTheFormatsAsTheyWereAtPickUpIntoAnyDocument) {
    Session session;
    open(session, book_with_formats());
    EXPECT_EQ(run(session, {{"sticky", true}}), "null");
    // The source changes afterwards, with a style the snapshot's table lacks.
    {
        Workbook changed = *session.active_doc()->wb;
        Style green;
        green.fill.pattern = orlith_model::style::PatternType::Solid;
        green.fill.fg = orlith_model::style::Color::Rgb(0x00FF00);
        changed.sheet_mut(0)->set_style(0, 0, changed.styles.intern(green));
        // The edited copy goes in under a new handle; the workbook that was active at pick-up is
        // not itself altered here.
        session.active_doc()->wb = orlith_engine::WorkbookHandle(std::move(changed));
    }
    EXPECT_EQ(run(session, {{"apply", "D1"}}), "null");
    // D1 comes out bold rather than green, so the paint used A1's format from before the change.
    EXPECT_EQ(formats(session, "D1:E2"), "B./.R");

    // Another document whose table gives the same styles other ids.
    open(session, book_with_formats(3), "A1");
    const std::size_t styles_before = session.active_doc()->wb->styles.size();
    EXPECT_EQ(run(session, {{"apply", "D1"}}), "null");
    EXPECT_EQ(formats(session, "D1:E2"), "B./.R");
    // The three extra styles shift the ids in this book, so painting by id would give wrong
    // formats. The styles are matched by content instead, and since bold and red are already in
    // the table it must not grow.
    EXPECT_EQ(session.active_doc()->wb->styles.size(), styles_before);
}

TEST(FormatPainter, IsOneUndoStepAndKeepsTheFormatWhenRefused) {
    Session session;
    open(session, book_with_formats());
    EXPECT_EQ(run(session, {{"sticky", true}}), "null");
    EXPECT_EQ(run(session, {{"apply", "D5"}}), "null");
    EXPECT_EQ(cmd::execute_with(cmd::edit::specs(), session, "edit.undo", json::object()).ok(), true);
    EXPECT_EQ(formats(session, "D5:E6"), "../..");
    // Undo brings back the selection from before the paint along with the formats, all in one
    // step.
    EXPECT_EQ(session.active_doc()->sel.a1(), "A1:B2");

    {
        Workbook locked = *session.active_doc()->wb;
        // A default-constructed protection is enough to make the sheet count as protected.
        locked.sheet_mut(0)->protection = orlith_model::features::SheetProtection{};
        session.active_doc()->wb = orlith_engine::WorkbookHandle(std::move(locked));
    }
    EXPECT_EQ(run(session, {{"apply", "D5"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    // The refusal leaves the picked-up format in place, so the user could paint elsewhere without
    // picking up again.
    EXPECT_TRUE(session.painter);
    EXPECT_EQ(formats(session, "D5:E6"), "../..");
}

TEST(FormatPainter, PaintsTheFirstTwoMillionCellsOfALargerTarget) {
    Session session;
    open(session, book_with_formats(), "A1");
    EXPECT_EQ(run(session), "null");
    // The target has 3 * 1,000,000 cells, over the limit of 2,000,000. Cells are filled row by
    // row: 2,000,000 / 3 is 666,666 full rows with 2 left over, so A666667 and B666667 are the
    // last to be painted. The picked-up block is the single bold A1, so each painted cell reads as
    // B.
    EXPECT_EQ(run(session, {{"apply", "A1:C1000000"}}), "null");
    // 666,666 full rows of three, then two cells.
    EXPECT_EQ(formats(session, "A666666:C666668"), "BBB/BB./...");
}

}  // namespace
