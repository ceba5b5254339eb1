/*
 * Holds the expected table of view and page layout commands and compares it, row by row and in
 * order, with what `cmd::view::specs()` returns. The shared `expect_rows_in_order` walks both
 * lists, and the callback given to it adds the checks on shortcut, availability, journal and undo.
 * A change to a command's text, place or flags has to be made in the table here as well.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/view.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;

// The field order matters, since the rows of `EXPECTED` are filled in by position. The views point
// at string literals, which live as long as the program, so no row owns its text.
struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    std::string_view params;  // no row has a shortcut
};

// These menu paths must stay above `EXPECTED`. The table copies them while it is being
// initialised, and objects of one source file are initialised in the order of their definitions; a
// path defined further down would be copied before it is constructed.
const std::vector<std::string_view> FREEZE = {"View", "Window", "Freeze Panes"};
const std::vector<std::string_view> SHOW = {"View", "Show"};
const std::vector<std::string_view> ZOOM = {"View", "Zoom"};
const std::vector<std::string_view> SETUP = {"Page Layout", "Page Setup"};
const std::vector<std::string_view> SHEET_OPTIONS = {"Page Layout", "Sheet Options"};

// The whole view family in table order.
const Row EXPECTED[] = {
    {"view.freezePanes", "Freeze Panes", FREEZE, R"~({cell?: "B2" (rows above and columns left of it freeze)})~"},
    {"view.freezeTopRow", "Freeze Top Row", FREEZE, "{}"},
    {"view.freezeFirstColumn", "Freeze First Column", FREEZE, "{}"},
    {"view.unfreezePanes", "Unfreeze Panes", FREEZE, "{}"},
    {"view.gridlines", "Gridlines", SHOW, "{on?}"},
    {"view.headings", "Headings", SHOW, "{on?}"},
    {"view.showZeros", "Show Zeros", {}, "{on?}"},
    {"view.rightToLeft", "Sheet Right-to-Left", SHEET_OPTIONS, "{on?}"},
    {"view.zoom", "Zoom", ZOOM, "{percent: 10..400}"},
    {"view.zoom100", "100%", ZOOM, "{}"},
    {"view.formulaBar", "Formula Bar", SHOW, "{on?: bool}"},
    {"view.zoomToSelection", "Zoom to Selection", ZOOM, "{viewWidth?, viewHeight?}"},
    {"pageLayout.orientation", "Orientation", SETUP, "{orientation: portrait|landscape}"},
    {"pageLayout.size", "Size", SETUP, "{paper: Letter|Legal|A4|A3|A5|Tabloid|Executive}"},
    {"pageLayout.margins", "Margins", SETUP,
     "{preset?: normal|wide|narrow, left?, right?, top?, bottom?, header?, footer? (inches)}"},
    {"pageLayout.printArea", "Set Print Area", {"Page Layout", "Page Setup", "Print Area"},
     "{range?, clear?: bool}"},
    {"pageLayout.printTitles", "Print Titles", SETUP, R"~({rows?: "1:1", cols?: "A:A"})~"},
    {"pageLayout.scaleToFit", "Scale to Fit", {"Page Layout", "Scale to Fit"},
     "{scale?: 100, width?: pages, height?: pages}"},
    {"pageLayout.printGridlines", "Print Gridlines", SHEET_OPTIONS, "{on?}"},
    {"pageLayout.printHeadings", "Print Headings", SHEET_OPTIONS, "{on?}"},
    {"pageLayout.breaks", "Breaks", SETUP, "{insert?: bool, remove?: bool, reset?: bool, cell?}"},
    {"pageLayout.headerFooter", "Header & Footer", {"Insert", "Text"},
     R"~({sheet?, header?: "&C&P", footer?: "&CPage &P of &N", differentFirst?: bool, differentOddEven?: bool, )~"
     R"~(firstHeader?, firstFooter?, evenHeader?, evenFooter?} or one section: {sheet?, page?: odd|even|first, )~"
     R"~(part: header|footer, section: left|center|right, text: "Page &[Page] of &[Pages]"} (field names or codes) )~"
     R"~(→ {header, footer, differentFirst, differentOddEven, firstHeader, firstFooter, evenHeader, evenFooter})~"},
    {"pageLayout.theme", "Themes", {"Page Layout", "Themes"},
     "{name: Kestro|Slate|Meadow|Ember|Ocean|Orchid|Graphite, colors?: [12 hex], majorFont?, minorFont?}"},
};
// Stops the build when a row is added to or dropped from the table without this number being
// changed too.
static_assert(std::size(EXPECTED) == 23);

TEST(ViewRows, EveryRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::view::specs();
    // The second parameter of the callback is unnamed because the checks below need nothing from
    // the expected row: they depend on the command's id alone.
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row&) {
            EXPECT_EQ(row.shortcut, std::nullopt) << row.id;
            // Only the formula bar, a preference of the user, runs without a document and leaves no trace.
            const bool preference = row.id == "view.formulaBar";
            // `always` and `has_doc` are compared as values, so a different predicate that gives
            // the same answers would still fail here.
            EXPECT_EQ(row.enabled, preference ? cmd::always : cmd::has_doc) << row.id;
            EXPECT_EQ(row.journaled, !preference) << row.id;
            EXPECT_EQ(row.undoable, !preference) << row.id;
        });
    // The two lists must also be equally long, so a command missing at the end of `specs()`, or an
    // extra one after the last expected row, is caught here.
    EXPECT_EQ(rows.size(), std::size(EXPECTED));
}

}  // namespace
