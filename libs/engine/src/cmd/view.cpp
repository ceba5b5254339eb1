#include "orlith_engine/cmd/view.h"

#include <optional>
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

Result zoom100(Session& session, const json&) { return zoom(session, {{"percent", 100}}); }

template <SheetOption option>
Result flag(Session& session, const json& params) {
    return sheet_flag(session, params, option);
}

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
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
        {.id = "pageLayout.printGridlines", .label = "Print Gridlines", .menu = SHEET_OPTIONS_MENU,
         .params = "{on?}", .enabled = has_doc, .run = flag<SheetOption::PrintGridlines>, .journaled = true,
         .undoable = true},
        {.id = "pageLayout.printHeadings", .label = "Print Headings", .menu = SHEET_OPTIONS_MENU,
         .params = "{on?}", .enabled = has_doc, .run = flag<SheetOption::PrintHeadings>, .journaled = true,
         .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::view
