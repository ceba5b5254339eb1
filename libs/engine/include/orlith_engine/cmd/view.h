#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}
namespace orlith_model::sheet {
enum class SheetViewMode : std::uint8_t;
}

namespace orlith_engine::cmd::view {

// The rows of the view and page-setup commands, in table order.
std::vector<CommandSpec> specs();

// Sets the active sheet's zoom from "percent", clamped to 10..400: {"zoom": stored percent}.
// Written straight into the workbook, so a saved document stays unedited.
orlith_core::Result<nlohmann::json, EngineError> zoom(Session& session, const nlohmann::json& params);

// --- View settings of the active sheet (src/cmd/view/settings.cpp) ---

// Frozen rows and columns: the first scrolling cell is at (rows, columns).
using Freeze = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// Freezes above and left of "cell", else the active cell; A1 unfreezes. On a
// frozen sheet, without a "cell" key it unfreezes. {"freeze": [rows, cols] | null}.
orlith_core::Result<nlohmann::json, EngineError> freeze_panes(Session& session, const nlohmann::json& params);
// Stores the frozen panes of the active sheet in one edit: {"freeze": …}.
orlith_core::Result<nlohmann::json, EngineError> set_freeze(Session& session, Freeze freeze);

enum class SheetOption { Gridlines, Headings, Zeros, RightToLeft, PrintGridlines, PrintHeadings };
// A boolean "on" sets the option, anything else inverts it: {"on": state}.
orlith_core::Result<nlohmann::json, EngineError> sheet_flag(Session& session, const nlohmann::json& params,
                                                            SheetOption option);
// Zooms so the last selected range fills the view ("viewWidth", "viewHeight",
// else 1200 by 700): {"zoom": stored percent}.
orlith_core::Result<nlohmann::json, EngineError> zoom_selection(Session& session, const nlohmann::json& params);
// Shows or hides the formula bar; a preference of the user, needing no document: {"on": state}.
orlith_core::Result<nlohmann::json, EngineError> formula_bar(Session& session, const nlohmann::json& params);

// --- Page setup of the active sheet (src/cmd/view/page_setup.cpp) ---
// Lenient readers: a wrong type or an unknown word falls back to a default and
// is never reported. All reply null but `header_footer`.

// "landscape" exactly, else portrait.
orlith_core::Result<nlohmann::json, EngineError> orientation(Session& session, const nlohmann::json& params);
// "paper" text kept as given, else "Letter".
orlith_core::Result<nlohmann::json, EngineError> paper(Session& session, const nlohmann::json& params);
// A "preset", then each numeric side in inches, clamped to 0..20.
orlith_core::Result<nlohmann::json, EngineError> margins(Session& session, const nlohmann::json& params);
// The first target range, or none with "clear": true.
orlith_core::Result<nlohmann::json, EngineError> print_area(Session& session, const nlohmann::json& params);
// "rows" and "cols" as ranges; a missing or unreadable one clears its titles.
orlith_core::Result<nlohmann::json, EngineError> print_titles(Session& session, const nlohmann::json& params);
// "scale" in percent switches to scaling; "width" or "height" to fitting on pages.
orlith_core::Result<nlohmann::json, EngineError> scale_fit(Session& session, const nlohmann::json& params);
// Page breaks above and left of "cell", else the active cell: insert, "remove" or "reset".
orlith_core::Result<nlohmann::json, EngineError> breaks(Session& session, const nlohmann::json& params);
// Whole header and footer texts, then one section of one ("part", "section",
// "page") with field names turned into codes; on "sheet", else the active
// sheet. Replies the eight stored texts and flags.
orlith_core::Result<nlohmann::json, EngineError> header_footer(Session& session, const nlohmann::json& params);

// --- Workbook themes (src/cmd/view/themes.cpp) ---

// A theme the Page Layout tab offers: its name and its colours in `Theme` order, 0x00RRGGBB.
struct BuiltinTheme {
    std::string_view name;
    std::array<std::uint32_t, 12> colors;
};
// The built-in themes in the order they are offered; the first is a new workbook's.
std::span<const BuiltinTheme> themes() noexcept;
// A built-in theme by "name" (ASCII case ignored; default "Kestro") or twelve
// "colors" under any name; fonts change only when given as text. Replies null.
orlith_core::Result<nlohmann::json, EngineError> theme(Session& session, const nlohmann::json& params);

// The rows of the view mode, custom view, window, ruler and macro commands, in table order.
std::vector<CommandSpec> window_specs();
// The rows of the theme part and sheet background commands, in table order.
std::vector<CommandSpec> theme_specs();

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// --- View modes, custom views, split and rulers (src/cmd/view/views.cpp) ---

// Sets the target sheet's view mode in place: no transaction, no undo entry,
// and a saved document stays saved.
CommandResult set_view(Session& session, const nlohmann::json& params, orlith_model::sheet::SheetViewMode mode);
// Saves, shows or deletes one named view, then answers every stored view.
CommandResult custom_views(Session& session, const nlohmann::json& params);
// Unfreezes frozen panes, else freezes at the active cell.
CommandResult split(Session& session, const nlohmann::json& params);
CommandResult ruler(Session& session, const nlohmann::json& params);

// --- Windows (src/cmd/view/windows.cpp) ---

// An unedited copy of the active document, appended and made active.
CommandResult new_window(Session& session, const nlohmann::json& params);
// Marks the active document hidden and brings the first unhidden one to the front.
CommandResult hide_window(Session& session, const nlohmann::json& params);
// "index", else the window hidden last, loses its marks and comes to the front.
CommandResult unhide_window(Session& session, const nlohmann::json& params);
CommandResult switch_windows(Session& session, const nlohmann::json& params);

// --- Theme parts and the sheet background (src/cmd/view/theme_parts.cpp, background.cpp) ---

// "pageLayout.theme" with the parameters, under the current theme's name unless they name one.
CommandResult theme_colors(Session& session, const nlohmann::json& params);
// "pageLayout.theme" with the current name and colours and "major"/"minor" as the fonts.
CommandResult theme_fonts(Session& session, const nlohmann::json& params);
// "clear": true removes the active sheet's background pictures; anything else
// adds one at A1 through "insert.picture".
CommandResult background(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::view
