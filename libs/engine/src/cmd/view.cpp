/*
 * Declares the rows for the View and Page Layout commands and the small adapters that some of them
 * run. The rows come in three groups, `specs`, `window_specs` and `theme_specs`, which the command
 * table appends at different places, so moving a row between groups also moves it in the table. A
 * row's `run` is a function taking the session and the JSON parameters; the adapters fix an extra
 * argument, such as a sheet option or a view mode, to fit that shape. The work itself is done by
 * handlers such as `margins`, `header_footer` and `background`.
 */
#include "orlith_engine/cmd/view.h"

#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::view {

namespace {

using nlohmann::json;
using Result = orlith_core::Result<json, EngineError>;

// Three levels deep, unlike the two-level paths below. The four freeze rows share it, so changing
// the path moves them together.
constexpr MenuPath FREEZE_MENU{"View", "Window", "Freeze Panes"};
// Used by the gridlines, headings and formula bar rows. The ruler row in `window_specs` spells out
// the same path itself, so a rename has to be made there too.
constexpr MenuPath SHOW_MENU{"View", "Show"};
// Shared by the three zoom rows: the free percentage, the fixed 100% and the zoom to the
// selection.
constexpr MenuPath ZOOM_MENU{"View", "Zoom"};
// Holds the right-to-left row, whose id starts with `view.`, as well as the print gridlines and
// print headings rows. The prefix of an id doesn't decide its menu.
constexpr MenuPath SHEET_OPTIONS_MENU{"Page Layout", "Sheet Options"};
// Shared by the orientation, size, margins, print titles and breaks rows. The print area row
// spells out a deeper path that starts the same way, and the background row in `theme_specs`
// repeats this path in full.
constexpr MenuPath PAGE_SETUP_MENU{"Page Layout", "Page Setup"};
// Describes two ways to call the command: whole texts by key, or one section of one text. The
// handler accepts both in a single call and applies the whole texts first, so the section edit
// lands on the new text. The reply has the same eight keys whichever way was used.
constexpr std::string_view HEADER_FOOTER_PARAMS =
    "{sheet?, header?: \"&C&P\", footer?: \"&CPage &P of &N\", differentFirst?: bool, differentOddEven?: bool, "
    "firstHeader?, firstFooter?, evenHeader?, evenFooter?} or one section: {sheet?, page?: odd|even|first, "
    "part: header|footer, section: left|center|right, text: \"Page &[Page] of &[Pages]\"} (field names or codes) "
    "→ {header, footer, differentFirst, differentOddEven, firstHeader, firstFooter, evenHeader, evenFooter}";

// Ignores the caller's parameters and passes its own object, `{"percent": 100}`, to `zoom`. The
// double braces matter: nlohmann::json reads a list of string-keyed pairs as an object.
Result zoom100(Session& session, const json&) { return zoom(session, {{"percent", 100}}); }

// The option is a template argument rather than a captured value, because a capturing lambda can't
// become a plain function pointer. Each use, such as `flag<SheetOption::Zeros>`, is a separate
// function with the handler signature.
template <SheetOption option>
Result flag(Session& session, const json& params) {
    // Only the option differs between the six rows that use this adapter; the parameters go
    // through untouched.
    return sheet_flag(session, params, option);
}

}  // namespace

// Each row but the formula bar's needs a document and is both journaled and undoable. The formula
// bar row is enabled at all times and leaves both flags at their defaults. In the freeze rows the
// pair is rows, then columns: {1, 0} holds the top row, {0, 1} the first column, and `nullopt`
// removes the freeze. The `+` before those lambdas converts them to function pointers, which works
// only while they capture nothing. The header and footer row sits under Insert, Text although its
// id starts with `pageLayout.`.
std::vector<CommandSpec> specs() {
    return {
        {.id = "view.freezePanes", .label = "Freeze Panes", .menu = FREEZE_MENU,
         .params = "{cell?: \"B2\" (rows above and columns left of it freeze)}", .enabled = has_doc,
         .run = freeze_panes, .journaled = true, .undoable = true},
        {.id = "view.freezeTopRow", .label = "Freeze Top Row", .menu = FREEZE_MENU, .params = "{}", .enabled = has_doc,
         .run = +[](Session& s, const json&) { return set_freeze(s, std::pair{1u, 0u}); }, .journaled = true,
         .undoable = true},
        {.id = "view.freezeFirstColumn", .label = "Freeze First Column", .menu = FREEZE_MENU, .params = "{}",
         .enabled = has_doc, .run = +[](Session& s, const json&) { return set_freeze(s, std::pair{0u, 1u}); },
         .journaled = true, .undoable = true},
        {.id = "view.unfreezePanes", .label = "Unfreeze Panes", .menu = FREEZE_MENU, .params = "{}",
         .enabled = has_doc, .run = +[](Session& s, const json&) { return set_freeze(s, std::nullopt); },
         .journaled = true, .undoable = true},
        {.id = "view.gridlines", .label = "Gridlines", .menu = SHOW_MENU, .params = "{on?}", .enabled = has_doc,
         .run = flag<SheetOption::Gridlines>, .journaled = true, .undoable = true},
        {.id = "view.headings", .label = "Headings", .menu = SHOW_MENU, .params = "{on?}", .enabled = has_doc,
         .run = flag<SheetOption::Headings>, .journaled = true, .undoable = true},
        {.id = "view.showZeros", .label = "Show Zeros", .params = "{on?}", .enabled = has_doc,
         .run = flag<SheetOption::Zeros>, .journaled = true, .undoable = true},
        {.id = "view.rightToLeft", .label = "Sheet Right-to-Left", .menu = SHEET_OPTIONS_MENU, .params = "{on?}",
         .enabled = has_doc, .run = flag<SheetOption::RightToLeft>, .journaled = true, .undoable = true},
        {.id = "view.zoom", .label = "Zoom", .menu = ZOOM_MENU, .params = "{percent: 10..400}", .enabled = has_doc,
         .run = zoom, .journaled = true, .undoable = true},
        {.id = "view.zoom100", .label = "100%", .menu = ZOOM_MENU, .params = "{}", .enabled = has_doc,
         .run = zoom100, .journaled = true, .undoable = true},
        {.id = "view.formulaBar", .label = "Formula Bar", .menu = SHOW_MENU, .params = "{on?: bool}",
         .enabled = always, .run = formula_bar},
        {.id = "view.zoomToSelection", .label = "Zoom to Selection", .menu = ZOOM_MENU,
         .params = "{viewWidth?, viewHeight?}", .enabled = has_doc, .run = zoom_selection, .journaled = true,
         .undoable = true},
        {.id = "pageLayout.orientation", .label = "Orientation", .menu = PAGE_SETUP_MENU,
         .params = "{orientation: portrait|landscape}", .enabled = has_doc, .run = orientation, .journaled = true,
         .undoable = true},
        {.id = "pageLayout.size", .label = "Size", .menu = PAGE_SETUP_MENU,
         .params = "{paper: Letter|Legal|A4|A3|A5|Tabloid|Executive}", .enabled = has_doc, .run = paper,
         .journaled = true, .undoable = true},
        {.id = "pageLayout.margins", .label = "Margins", .menu = PAGE_SETUP_MENU,
         .params = "{preset?: normal|wide|narrow, left?, right?, top?, bottom?, header?, footer? (inches)}",
         .enabled = has_doc, .run = margins, .journaled = true, .undoable = true},
        {.id = "pageLayout.printArea", .label = "Set Print Area", .menu = {"Page Layout", "Page Setup", "Print Area"},
         .params = "{range?, clear?: bool}", .enabled = has_doc, .run = print_area, .journaled = true,
         .undoable = true},
        {.id = "pageLayout.printTitles", .label = "Print Titles", .menu = PAGE_SETUP_MENU,
         .params = "{rows?: \"1:1\", cols?: \"A:A\"}", .enabled = has_doc, .run = print_titles, .journaled = true,
         .undoable = true},
        {.id = "pageLayout.scaleToFit", .label = "Scale to Fit", .menu = {"Page Layout", "Scale to Fit"},
         .params = "{scale?: 100, width?: pages, height?: pages}", .enabled = has_doc, .run = scale_fit,
         .journaled = true, .undoable = true},
        {.id = "pageLayout.printGridlines", .label = "Print Gridlines", .menu = SHEET_OPTIONS_MENU,
         .params = "{on?}", .enabled = has_doc, .run = flag<SheetOption::PrintGridlines>, .journaled = true,
         .undoable = true},
        {.id = "pageLayout.printHeadings", .label = "Print Headings", .menu = SHEET_OPTIONS_MENU,
         .params = "{on?}", .enabled = has_doc, .run = flag<SheetOption::PrintHeadings>, .journaled = true,
         .undoable = true},
        {.id = "pageLayout.breaks", .label = "Breaks", .menu = PAGE_SETUP_MENU,
         .params = "{insert?: bool, remove?: bool, reset?: bool, cell?}", .enabled = has_doc, .run = breaks,
         .journaled = true, .undoable = true},
        {.id = "pageLayout.headerFooter", .label = "Header & Footer", .menu = {"Insert", "Text"},
         .params = HEADER_FOOTER_PARAMS, .enabled = has_doc, .run = header_footer, .journaled = true,
         .undoable = true},
        {.id = "pageLayout.theme", .label = "Themes", .menu = {"Page Layout", "Themes"},
         .params = "{name: Kestro|Slate|Meadow|Ember|Ocean|Orchid|Graphite, colors?: [12 hex], majorFont?, minorFont?}",
         .enabled = has_doc, .run = theme, .journaled = true, .undoable = true},
    };
}

namespace {

using orlith_model::sheet::SheetViewMode;

// Changes nothing and answers null, so no undo entry follows.
CommandResult no_op(Session&, const nlohmann::json&) { return nlohmann::json(); }

// The three view-mode handlers differ only in the mode they pass to `set_view`. Each needs a
// function of its own because a row has no field for an extra argument.
CommandResult view_normal(Session& session, const nlohmann::json& params) {
    return set_view(session, params, SheetViewMode::Normal);
}
// Passes the parameters on whole, so the optional `sheet` named in the row's text reaches
// `set_view`.
CommandResult view_page_layout(Session& session, const nlohmann::json& params) {
    return set_view(session, params, SheetViewMode::PageLayout);
}
// A further view mode would need an adapter like this one as well as a row in `window_specs`.
CommandResult view_page_break_preview(Session& session, const nlohmann::json& params) {
    return set_view(session, params, SheetViewMode::PageBreakPreview);
}

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> window_specs() {
    return {
        {.id = "view.normal", .label = "Normal", .menu = {"View", "Workbook Views"},
         .params = "{sheet?} \u2192 {view} (per sheet, saved with the file)", .enabled = has_doc, .run = view_normal,
         .journaled = true},
        {.id = "view.pageLayout", .label = "Page Layout", .menu = {"View", "Workbook Views"},
         .params = "{sheet?} \u2192 {view}: pages on paper with rulers; headers and footers are edited in place (per "
                   "sheet, saved with the file)",
         .enabled = has_doc, .run = view_page_layout, .journaled = true},
        {.id = "view.pageBreakPreview", .label = "Page Break Preview", .menu = {"View", "Workbook Views"},
         .params = "{sheet?} \u2192 {view} (per sheet, saved with the file)", .enabled = has_doc,
         .run = view_page_break_preview, .journaled = true},
        {.id = "view.customViews", .label = "Custom Views\u2026", .menu = {"View", "Workbook Views"},
         .params = "{save?: name, show?: name, delete?: name} \u2192 list", .enabled = has_doc, .run = custom_views,
         .journaled = true},
        {.id = "view.split", .label = "Split", .menu = {"View", "Window"},
         .params = "{} (toggles a split at the active cell; shown as frozen panes in this version)",
         .enabled = has_doc, .run = split, .journaled = true},
        {.id = "view.newWindow", .label = "New Window", .menu = {"View", "Window"},
         .params = "{} opens a second window on the same workbook (a linked copy)", .enabled = has_doc,
         .run = new_window, .journaled = true},
        {.id = "view.arrangeAll", .label = "Arrange All", .menu = {"View", "Window"}, .params = "{}",
         .enabled = has_doc, .run = no_op, .journaled = true},
        {.id = "view.hideWindow", .label = "Hide", .menu = {"View", "Window"}, .params = "{}", .enabled = has_doc,
         .run = hide_window, .journaled = true},
        {.id = "view.unhideWindow", .label = "Unhide\u2026", .menu = {"View", "Window"}, .params = "{index?}",
         .enabled = has_doc, .run = unhide_window, .journaled = true},
        {.id = "view.switchWindows", .label = "Switch Windows", .menu = {"View", "Window"},
         .params = "{} \u2192 open windows", .enabled = always, .run = switch_windows},
        {.id = "view.ruler", .label = "Ruler", .menu = {"View", "Show"},
         .params = "{on?} \u2192 {on}: rulers in Page Layout view (an application option)", .enabled = has_doc,
         .run = ruler, .journaled = true},
        {.id = "view.macros", .label = "Macros", .menu = {"View", "Macros"}, .params = "{} \u2192 scripts",
         .enabled = has_doc, .run = automate::all_scripts},
    };
}

// These rows refine the choice made by `pageLayout.theme`, which is declared in `specs` and so
// comes earlier in the table. Colors, Fonts and Effects share its menu path, while Background goes
// to Page Setup. All four need a document and are journaled and undoable.
std::vector<CommandSpec> theme_specs() {
    return {
        {.id = "pageLayout.themeColors", .label = "Colors", .menu = {"Page Layout", "Themes"},
         .params = "{name: theme name | colors: [12 hex]}", .enabled = has_doc, .run = theme_colors,
         .journaled = true, .undoable = true},
        {.id = "pageLayout.themeFonts", .label = "Fonts", .menu = {"Page Layout", "Themes"},
         .params = "{major, minor}", .enabled = has_doc, .run = theme_fonts, .journaled = true, .undoable = true},
        {.id = "pageLayout.themeEffects", .label = "Effects", .menu = {"Page Layout", "Themes"},
         .params = "{name} (chart effects preset; stored with the theme name)", .enabled = has_doc, .run = no_op,
         .journaled = true, .undoable = true},
        {.id = "pageLayout.background", .label = "Background", .menu = {"Page Layout", "Page Setup"},
         .params = "{path? | clear?: bool} (sheet background picture)", .enabled = has_doc, .run = background,
         .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::view
