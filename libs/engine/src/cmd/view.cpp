#include "orlith_engine/cmd/view.h"

#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::view {

namespace {

using nlohmann::json;
using Result = orlith_core::Result<json, EngineError>;

constexpr MenuPath FREEZE_MENU{"View", "Window", "Freeze Panes"};
constexpr MenuPath SHOW_MENU{"View", "Show"};
constexpr MenuPath ZOOM_MENU{"View", "Zoom"};
constexpr MenuPath SHEET_OPTIONS_MENU{"Page Layout", "Sheet Options"};
constexpr MenuPath PAGE_SETUP_MENU{"Page Layout", "Page Setup"};
constexpr std::string_view HEADER_FOOTER_PARAMS =
    "{sheet?, header?: \"&C&P\", footer?: \"&CPage &P of &N\", differentFirst?: bool, differentOddEven?: bool, "
    "firstHeader?, firstFooter?, evenHeader?, evenFooter?} or one section: {sheet?, page?: odd|even|first, "
    "part: header|footer, section: left|center|right, text: \"Page &[Page] of &[Pages]\"} (field names or codes) "
    "→ {header, footer, differentFirst, differentOddEven, firstHeader, firstFooter, evenHeader, evenFooter}";

Result zoom100(Session& session, const json&) { return zoom(session, {{"percent", 100}}); }

template <SheetOption option>
Result flag(Session& session, const json& params) {
    return sheet_flag(session, params, option);
}

}  // namespace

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

}  // namespace orlith_engine::cmd::view
