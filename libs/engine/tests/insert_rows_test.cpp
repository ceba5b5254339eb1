/*
 * Compares the command rows of the insert family with a written-out table of expected entries.
 * specs() supplies the real rows, and expect_rows_in_order gets both lists together with a lambda
 * that takes a real row and an entry and compares the shortcut, the availability and the two
 * flags. A changed shortcut or flag has to be entered in the table as well, or the test fails.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/insert.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;

// One expected entry, filled by position in the table below. journaled and undoable are both bool
// and stand side by side, so swapping their values there still compiles. The text fields are views
// of string literals, which live as long as the program, so the views stay valid.
struct Row {
    std::string_view id;
    std::string_view label;
    // Read from the outer level inwards, such as Home, Styles, Conditional Formatting for
    // home.clearRules; commands with no place in a menu, such as shape.setText, have an empty
    // list.
    std::vector<std::string_view> menu;
    // Holds text such as "Cmd+K"; an empty optional says that the command must have no shortcut,
    // which is checked like any other value.
    std::optional<std::string_view> shortcut;
    // True throughout the table but for insert.chartRecommendations, which returns a list of chart
    // types instead of inserting one; that row is also the only one with undoable false.
    bool journaled;
    bool undoable;
    // A short usage text in which a question mark after a key marks it as optional, a bar
    // separates choices, and what follows a colon can be a type, an example or a default.
    std::string_view params;
};

// Converts to an empty optional in the shortcut column and keeps the rows short.
constexpr std::nullopt_t NONE = std::nullopt;

// The whole insert family in table order; the rows land with their handlers.
const Row EXPECTED[] = {
    {"insert.table", "Table", {"Insert", "Tables"}, "Cmd+T", true, true,
     "{range?, header?: true, style?: \"TableStyleMedium2\", name?}"},
    {"home.formatAsTable", "Format as Table", {"Home", "Styles"}, NONE, true, true,
     "{range?, style: \"TableStyleMedium2\", header?}"},
    {"table.totalRow", "Total Row", {"Table", "Table Style Options"}, NONE, true, true,
     "{table?, on?: bool}"},
    {"table.bandedRows", "Banded Rows", {"Table", "Table Style Options"}, NONE, true, true,
     "{table?, on?}"},
    {"table.bandedColumns", "Banded Columns", {"Table", "Table Style Options"}, NONE, true, true,
     "{table?, on?}"},
    {"table.headerRow", "Header Row", {"Table", "Table Style Options"}, NONE, true, true,
     "{table?, on?}"},
    {"table.firstColumn", "First Column", {"Table", "Table Style Options"}, NONE, true, true,
     "{table?, on?}"},
    {"table.lastColumn", "Last Column", {"Table", "Table Style Options"}, NONE, true, true,
     "{table?, on?}"},
    {"table.style", "Table Styles", {"Table", "Table Styles"}, NONE, true, true,
     "{table?, style}"},
    {"table.rename", "Table Name", {"Table", "Properties"}, NONE, true, true,
     "{table?, name}"},
    {"table.convertToRange", "Convert to Range", {"Table", "Tools"}, NONE, true, true,
     "{table?}"},
    {"table.totalFunction", "Totals Function", {}, NONE, true, true,
     "{table?, column: \"Sales\", function: sum|average|count|countNums|max|min|stdDev|var|none}"},
    {"insert.chart", "Insert Chart", {"Insert", "Charts"}, NONE, true, true,
     "{range?, type?: column|bar|line|pie|doughnut|area|scatter|bubble|radar|combo|histogram|waterfall|funnel|"
     "treemap|sunburst|boxWhisker|stock, subtype?: clustered|stacked|stacked100|markers, title?, at?: \"H2\", "
     "width?, height?}"},
    {"insert.recommendedCharts", "Recommended Charts", {"Insert", "Charts"}, NONE, true, true,
     "{range?, type?, subtype?} (no type: the first of insert.chartRecommendations; the ribbon button opens the "
     "dialog)"},
    {"insert.chartRecommendations", "Chart Recommendations", {}, NONE, false, false,
     "{range?} \u2192 [{type, subtype, label}] chart types that suit the data's shape, best first"},
    {"chart.set", "Chart Properties", {"Chart Design"}, NONE, true, true,
     "{chart?: id, type?, title?, legend?: none|bottom|top|left|right, dataLabels?, gridlines?, style?, xTitle?, "
     "yTitle?, at?, width?, height?, dx?, dy?}"},
    {"chart.switchRowColumn", "Switch Row/Column", {"Chart Design", "Data"}, NONE, true, true,
     "{chart?}"},
    {"chart.delete", "Delete Chart", {}, NONE, true, true,
     "{chart?}"},
    {"insert.sparkline", "Sparklines", {"Insert", "Sparklines"}, NONE, true, true,
     "{range: \"B2:M2\", location: \"N2\", type?: line|column|winLoss, markers?}"},
    {"insert.picture", "Picture", {"Insert", "Illustrations"}, NONE, true, true,
     "{path? | base64?: \"...\", mime?, at?: \"B2\", width?, height?, alt?, mode?: moveOnly|moveAndSize|absolute, "
     "placement?: cell|overCells}"},
    {"insert.shape", "Shapes", {"Insert", "Illustrations"}, NONE, true, true,
     "{kind: rectangle|roundedRectangle|ellipse|triangle|line|arrow|textBox, at?, width?, height?, text?, fill?, "
     "line?}"},
    {"insert.icons", "Icons", {"Insert", "Illustrations"}, NONE, true, true,
     "{name: chart|table|sum|filter|lock|comment|picture|book|folder|search|calc|check|\u2026 , at?, size?: 48, "
     "color?: hex}"},
    {"insert.textBox", "Text Box", {"Insert", "Text"}, NONE, true, true,
     "{at?, width?, height?, text?}"},
    {"shape.setText", "Edit Text Box", {}, NONE, true, true,
     "{id: textBox id, text: string}"},
    {"object.delete", "Delete Object", {}, NONE, true, true,
     "{kind: chart|image|shape, id}"},
    {"object.move", "Move Object", {}, NONE, true, true,
     "{kind: chart|image|shape, id, at?: \"C3\", dx?, dy?, width?, height?}"},
    {"object.setAnchorMode", "Object Properties", {}, NONE, true, true,
     "{kind: chart|image|shape, id, mode: moveAndSize|moveOnly|absolute}"},
    {"insert.link", "Link", {"Insert", "Links"}, "Cmd+K", true, true,
     "{cell?, target: \"https://\u2026\" | \"Book.xlsx\" | \"Sheet2!A1\" | \"mailto:\u2026\", text?, tooltip?, "
     "remove?: bool}"},
    {"link.open", "Open Hyperlink", {}, NONE, true, true,
     "{url?: \"https://\u2026\" | \"mailto:\u2026\" | \"Sheet2!A1\", cell?} (default: the cell's link); only http, "
     "https and mailto are opened, any other scheme is an error; the UI asks before opening"},
    {"review.newNote", "New Note", {"Review", "Notes"}, "Shift+F2", true, true,
     "{cell?, text, author?}"},
    {"review.newComment", "New Comment", {"Review", "Comments"}, "Cmd+Shift+F2", true, true,
     "{cell?, text, author?}"},
    {"review.replyComment", "Reply", {}, NONE, true, true,
     "{cell?, text, author?}"},
    {"review.resolveComment", "Resolve Thread", {}, NONE, true, true,
     "{cell?, resolved?: true}"},
    {"review.deleteComment", "Delete Comment", {"Review", "Comments"}, NONE, true, true,
     "{cell?}"},
    {"review.showNote", "Show/Hide Note", {"Review", "Notes"}, NONE, true, true,
     "{cell?}"},
    {"insert.symbol", "Symbol", {"Insert", "Symbols"}, NONE, true, true,
     "{char: \"\u20ac\"} (inserted at the end of the active cell's text)"},
    {"home.conditionalFormat", "Conditional Formatting", {"Home", "Styles"}, NONE, true, true,
     "{range?, rule: {type: cellIs|expression|containsText|beginsWith|endsWith|blanks|noBlanks|errors|noErrors|"
     "duplicate|unique|top10|aboveAverage|timePeriod|colorScale|dataBar|iconSet, operator?, value?, value2?, "
     "formula?, text?, rank?, bottom?, percent?, below?, period?, colors?: [..], color?, set?, style?: "
     "{font..fill..}|preset: lightRedFill|redText|yellowFill|greenFill|redBorder|lightRedFillDarkRedText\u2026}}"},
    {"home.clearRules", "Clear Rules", {"Home", "Styles", "Conditional Formatting"}, NONE, true, true,
     "{range?|sheet: true}"},
    {"home.manageRules", "Manage Rules\u2026", {"Home", "Styles", "Conditional Formatting"}, NONE, true, true,
     "{delete?: index, moveUp?: index, moveDown?: index}"},
};
// Counts the table when compiling, so an entry added or dropped by accident stops the build; a
// real addition has to raise the number as well.
static_assert(std::size(EXPECTED) == 39);

TEST(InsertRows, EveryLandedRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::insert::specs();
    // The span views EXPECTED without copying it. Since order counts, a new command goes into the
    // table at the place where specs() lists it, not simply at the end.
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            // The id printed after a failed check names the command, which a bare true against
            // false would not.
            EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
            // The same value is expected for all rows, so it is written here instead of as a
            // column of Row.
            EXPECT_EQ(row.enabled, cmd::has_doc) << row.id;
            EXPECT_EQ(row.journaled, want.journaled) << row.id;
            EXPECT_EQ(row.undoable, want.undoable) << row.id;
        });
    // Keeps the test from passing on an empty or one-row list, however the comparison above treats
    // a list shorter than the table.
    EXPECT_GE(rows.size(), 2u);
}

}  // namespace
