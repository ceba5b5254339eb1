/*
 * Compares a run of the command table with a written copy of it, so that a changed property or a
 * moved command shows up as a failure. The test calls eight functions that each return one
 * family's specs, joins the results in table order and hands them to expect_rows_in_order together
 * with EXPECTED. A callback then compares the shortcut, enabling predicate and journal and undo
 * flags of a pair of rows. Editing one of these commands therefore means editing its entry here
 * too, at the same position.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/view.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;
using cmd::always;
using cmd::has_doc;

// One expected command, with its fields in the order in which the entries of EXPECTED list them.
// The entries use positional initialisation, so swapping two fields of the same type, such as
// journaled and undoable, would still compile and silently change what every entry means. The
// string views point at literals, which live as long as the program, so a Row owns no text.
struct Row {
    std::string_view id;
    std::string_view label;
    // The path to the command, outermost name first, such as Home and then Font. It is empty for
    // commands without such a path: cell.toggleCheckbox, automate.runScript and
    // automate.deleteScript.
    std::vector<std::string_view> menu;
    // An absent shortcut is nullopt rather than an empty string, and the two compare as different.
    // Only cell.toggleCheckbox has one here, "Space".
    std::optional<std::string_view> shortcut;
    // Compared by equality, so a command must use the very predicate named here; another one that
    // gives the same answers would still fail. Entries that need no open workbook, such as
    // view.switchWindows and formulas.text, use always, the others has_doc.
    cmd::EnabledFn enabled;
    // Independent of undoable in one direction only: view.normal is journaled but not undoable,
    // while no entry here is undoable without being journaled. Listing commands such as
    // arrange.selectionPane have both flags false.
    bool journaled;
    bool undoable;
    std::string_view params;
};

// Shared by the first two entries of EXPECTED. Both objects are initialised at run time, in the
// order of their definitions within this file, so this vector has to stay above the table, which
// copies it.
const std::vector<std::string_view> LAYOUTS = {"Chart Design", "Chart Layouts"};
// Converts to an empty optional in the shortcut column, which keeps the entries short.
constexpr std::nullopt_t NONE = std::nullopt;

// The rows between the inspect and draw families, in table order: chart design
// and arrange, windows, table and import, scripts, checkboxes, theme parts,
// borders and styles, and the function library, each landed with its handlers.
const Row EXPECTED[] = {
    {"chart.addElement", "Add Chart Element", LAYOUTS, NONE, has_doc, true, true,
     "{chart?, element: title|legend|dataLabels|gridlines|axisTitles|smooth|trendline, on?: bool, position?: "
     "bottom|top|left|right; trendline: series?: index (default all), type?: "
     "linear|exponential|linearForecast|movingAverage|logarithmic|power|polynomial, order?: 2..6, period?: 2..255, "
     "forward?, backward?, displayEquation?, displayRSquared?}"},
    {"chart.quickLayout", "Quick Layout", LAYOUTS, NONE, has_doc, true, true, "{chart?, layout: 1..6}"},
    {"chart.changeColors", "Change Colors", {"Chart Design", "Chart Styles"}, NONE, has_doc, true, true,
     "{chart?, palette: colorful|monochrome|accent1..accent6 | colors: [hex\u2026]}"},
    {"chart.selectData", "Select Data\u2026", {"Chart Design", "Data"}, NONE, has_doc, true, true,
     R"~({chart?, range?: "Sheet1!A1:D7", byRows?: bool, categories?: "Sheet1!A2:A7" (Horizontal (Category) Axis Labels for every series; "" clears), removeSeries?: [index)~"
     "\u2026]}"},
    {"chart.changeType", "Change Chart Type\u2026", {"Chart Design", "Type"}, NONE, has_doc, true, true,
     "{chart?, type, subtype?}"},
    {"chart.move", "Move Chart\u2026", {"Chart Design", "Location"}, NONE, has_doc, true, true,
     R"~({chart?, sheet?: name (moves to that sheet), at?: "B2"})~"},
    {"chart.formatSelection", "Format Selection", {"Format", "Current Selection"}, NONE, has_doc, true, true,
     "{chart?, series?: index, color?: hex}"},
    {"chart.shapeFill", "Shape Fill", {"Format", "Shape Styles"}, NONE, has_doc, true, true,
     "{chart? | kind: shape, id?, series?, color: hex}"},
    {"chart.shapeOutline", "Shape Outline", {"Format", "Shape Styles"}, NONE, has_doc, true, true,
     "{kind: shape, id?, color: hex}"},
    {"arrange.bringForward", "Bring Forward", {"Page Layout", "Arrange"}, NONE, has_doc, true, true,
     "{kind: chart|image|shape, id, toFront?: bool}"},
    {"arrange.sendBackward", "Send Backward", {"Page Layout", "Arrange"}, NONE, has_doc, true, true,
     "{kind: chart|image|shape, id, toBack?: bool}"},
    {"arrange.selectionPane", "Selection Pane", {"Page Layout", "Arrange"}, NONE, has_doc, false, false,
     "{} \u2192 objects on the sheet in stacking order"},
    {"arrange.align", "Align", {"Page Layout", "Arrange"}, NONE, has_doc, true, true,
     "{kind: chart|image|shape, ids: [..], align: left|center|right|top|middle|bottom}"},
    {"arrange.group", "Group", {"Page Layout", "Arrange"}, NONE, has_doc, true, true,
     "{kind, ids} (moves objects together: aligns their anchors to the first)"},
    {"arrange.rotate", "Rotate", {"Page Layout", "Arrange"}, NONE, has_doc, true, true,
     "{kind: shape, id, flip?: horizontal|vertical} (swaps width/height for 90\u00b0 turns)"},
    {"view.normal", "Normal", {"View", "Workbook Views"}, NONE, has_doc, true, false,
     "{sheet?} \u2192 {view} (per sheet, saved with the file)"},
    {"view.pageLayout", "Page Layout", {"View", "Workbook Views"}, NONE, has_doc, true, false,
     "{sheet?} \u2192 {view}: pages on paper with rulers; headers and footers are edited in place (per sheet, saved with the file)"},
    {"view.pageBreakPreview", "Page Break Preview", {"View", "Workbook Views"}, NONE, has_doc, true, false,
     "{sheet?} \u2192 {view} (per sheet, saved with the file)"},
    {"view.customViews", "Custom Views\u2026", {"View", "Workbook Views"}, NONE, has_doc, true, false,
     "{save?: name, show?: name, delete?: name} \u2192 list"},
    {"view.split", "Split", {"View", "Window"}, NONE, has_doc, true, false,
     "{} (toggles a split at the active cell; shown as frozen panes in this version)"},
    {"view.newWindow", "New Window", {"View", "Window"}, NONE, has_doc, true, false,
     "{} opens a second window on the same workbook (a linked copy)"},
    {"view.arrangeAll", "Arrange All", {"View", "Window"}, NONE, has_doc, true, false,
     "{}"},
    {"view.hideWindow", "Hide", {"View", "Window"}, NONE, has_doc, true, false,
     "{}"},
    {"view.unhideWindow", "Unhide\u2026", {"View", "Window"}, NONE, has_doc, true, false,
     "{index?}"},
    {"view.switchWindows", "Switch Windows", {"View", "Window"}, NONE, always, false, false,
     "{} \u2192 open windows"},
    {"view.ruler", "Ruler", {"View", "Show"}, NONE, has_doc, true, false,
     "{on?} \u2192 {on}: rulers in Page Layout view (an application option)"},
    {"view.macros", "Macros", {"View", "Macros"}, NONE, has_doc, false, false,
     "{} \u2192 scripts"},
    {"table.resize", "Resize Table", {"Table Design", "Properties"}, NONE, has_doc, true, true,
     "{table?, range: \"A1:F20\"}"},
    {"table.removeDuplicates", "Remove Duplicates", {"Table Design", "Tools"}, NONE, has_doc, true, true,
     "{table?, columns?}"},
    {"data.fromTextCsv", "From Text/CSV", {"Data", "Get & Transform Data"}, NONE, has_doc, true, true,
     "{path | text, delimiter?: \",\", sheet?: new sheet name} \u2192 imports into a new sheet as a table"},
    {"data.getData", "Get Data", {"Data", "Get & Transform Data"}, NONE, has_doc, true, true,
     "{path | text} (CSV/TSV/JSON array of objects) \u2192 new sheet table"},
    {"data.fromTableRange", "From Table/Range", {"Data", "Get & Transform Data"}, NONE, has_doc, true, true,
     "{range?} \u2192 copies the table/range to a new sheet as a table"},
    {"data.queriesConnections", "Queries & Connections", {"Data", "Queries & Connections"}, NONE, has_doc, false, false,
     "{} \u2192 imported tables"},
    {"automate.recordActions", "Record Actions", {"Automate", "Scripting Tools"}, NONE, has_doc, true, false,
     "{stop?: bool, name?: script name when stopping}"},
    {"automate.newScript", "New Script", {"Automate", "Scripting Tools"}, NONE, has_doc, true, true,
     "{name, commands: [{command, params}] }"},
    {"automate.allScripts", "All Scripts", {"Automate", "Scripting Tools"}, NONE, has_doc, false, false,
     "{} \u2192 saved scripts"},
    {"automate.runScript", "Run Script", {}, NONE, has_doc, true, true,
     "{name, trusted?: bool}"},
    {"automate.deleteScript", "Delete Script", {}, NONE, has_doc, true, true,
     "{name}"},
    {"insert.checkbox", "Checkbox", {"Insert", "Cell Controls"}, NONE, has_doc, true, true,
     "{range?} (TRUE/FALSE and empty cells draw as checkboxes, empty ones become FALSE, other values show as they are; click or Space toggles; Delete unchecks, then removes; Clear Formats removes and keeps the values)"},
    {"cell.toggleCheckbox", "Toggle Checkbox", {}, "Space", has_doc, true, true,
     "{cell?}"},
    {"pageLayout.themeColors", "Colors", {"Page Layout", "Themes"}, NONE, has_doc, true, true,
     "{name: theme name | colors: [12 hex]}"},
    {"pageLayout.themeFonts", "Fonts", {"Page Layout", "Themes"}, NONE, has_doc, true, true,
     "{major, minor}"},
    {"pageLayout.themeEffects", "Effects", {"Page Layout", "Themes"}, NONE, has_doc, true, true,
     "{name} (chart effects preset; stored with the theme name)"},
    {"pageLayout.background", "Background", {"Page Layout", "Page Setup"}, NONE, has_doc, true, true,
     "{path? | clear?: bool} (sheet background picture)"},
    {"home.drawBorder", "Draw Border", {"Home", "Font"}, NONE, has_doc, true, true,
     "{range, edge: top|bottom|left|right|grid, style?, color?}"},
    {"home.newCellStyle", "New Cell Style\u2026", {"Home", "Styles"}, NONE, has_doc, true, true,
     "{name, fromCell?: \"A1\" (default: active cell)}"},
    {"home.addIns", "Add-ins", {"Home", "Add-ins"}, NONE, always, false, false,
     "{} \u2192 Plenara Zarara extends through MCP and scripts instead of add-ins"},
    {"formulas.recentlyUsed", "Recently Used", {"Formulas", "Function Library"}, NONE, has_doc, false, false,
     "{} \u2192 recently used functions in this workbook"},
    {"formulas.financial", "Financial", {"Formulas", "Function Library"}, NONE, always, false, false,
     "{}"},
    {"formulas.logical", "Logical", {"Formulas", "Function Library"}, NONE, always, false, false,
     "{}"},
    {"formulas.text", "Text", {"Formulas", "Function Library"}, NONE, always, false, false,
     "{}"},
    {"formulas.dateTime", "Date & Time", {"Formulas", "Function Library"}, NONE, always, false, false,
     "{}"},
    {"formulas.lookupReference", "Lookup & Reference", {"Formulas", "Function Library"}, NONE, always, false, false,
     "{}"},
    {"formulas.mathTrig", "Math & Trig", {"Formulas", "Function Library"}, NONE, always, false, false,
     "{}"},
    {"formulas.moreFunctions", "More Functions", {"Formulas", "Function Library"}, NONE, always, false, false,
     "{category?: Statistical|Engineering|Information|Database|Compatibility|Web|Cube}"},
    {"formulas.useInFormula", "Use in Formula", {"Formulas", "Defined Names"}, NONE, has_doc, true, true,
     "{name} (inserts the name into the cell being edited)"},
    {"formulas.watchWindow", "Watch Window", {"Formulas", "Formula Auditing"}, NONE, has_doc, false, false,
     "{add?: \"Sheet1!B5\", remove?: \"\u2026\"} \u2192 watched cells with current values"},
};
// Stops the build when an entry is added or dropped without this number being changed as well, so
// that a row lost in an edit of the long table cannot go unnoticed. Only the array's type is
// needed for its size, which is why this works although the entries themselves are built at run
// time.
static_assert(std::size(EXPECTED) == 57);

// The rows come from the functions that define them, not from the assembled command table, so a
// failure here points at a family's own specs or at the order of the list below.
TEST(MidTableRows, EveryLandedRowMatchesItsEntryInOrder) {
    std::vector<cmd::CommandSpec> rows;
    // The order of this list must be that of the blocks in EXPECTED. It can't be tidied by
    // namespace: the view family appears twice, for windows and later for theme parts, and the two
    // format families stand on either side of the theme parts. A new family goes in at the place
    // where its entries stand in the table. The loop deduces one type from the braces, so all
    // these functions need the same signature.
    for (const auto specs : {cmd::insert::chart_and_arrange_specs, cmd::view::window_specs, cmd::data::table_import_specs,
                             cmd::automate::specs, cmd::format::checkbox_specs, cmd::view::theme_specs,
                             cmd::format::border_style_specs, cmd::formulas::function_library_specs}) {
        // Held in a named vector so that begin() and end() below belong to the same container;
        // calling specs() once for each could pair iterators of two different vectors.
        const std::vector<cmd::CommandSpec> part = specs();
        // Appending at the end keeps both the order inside a family and the order of the families,
        // on which the comparison by position rests.
        rows.insert(rows.end(), part.begin(), part.end());
    }
    // The span is written out with its element type, since a template can't deduce a span from a
    // plain array. It refers to EXPECTED without copying it and takes its length, 57, from the
    // array. The callback receives the actual row first and the expected one second.
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            // These are EXPECT checks, not ASSERT, so one run reports every differing field of a
            // row. The id in the message tells which command differs, as the line number is the
            // same for all rows.
            EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
            // Equality of the predicates themselves; neither one is called, so no session is
            // needed.
            EXPECT_EQ(row.enabled, want.enabled) << row.id;
            EXPECT_EQ(row.journaled, want.journaled) << row.id;
            // Checked apart from journaled because the two can differ: view.split, for instance,
            // expects true there and false here.
            EXPECT_EQ(row.undoable, want.undoable) << row.id;
        });
    // A lower bound on the joined list that does not depend on the helper: if the spec functions
    // returned nothing, the size would be 0 and the test would fail here. It is not the exact
    // count, which the table's own assertion fixes for EXPECTED.
    EXPECT_GE(rows.size(), 7u);
}

}  // namespace
