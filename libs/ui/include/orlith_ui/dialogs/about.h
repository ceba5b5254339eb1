#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui::gui {
struct Surface;
}  // namespace orlith_ui::gui
namespace orlith_ui::credits {
struct Data;
}  // namespace orlith_ui::credits

// The About dialog (product, contributors, models) and the Agent Control dialog.
namespace orlith_ui::dialogs::about {

inline constexpr std::string_view VERSION = "0.7.0";
inline constexpr std::string_view DESCRIPTION = "A spreadsheet for the desktop that people and agents drive alike.";

// Opens on the page the argument's "tab" names exactly, else on "About".
std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_agents(SheetApp& app, const nlohmann::json& argument);

// The page `tab` names: "Models", "Contributors", or "About" for any other text.
std::string_view page(std::string_view tab);

// The tab row and the current page over `data`; the dialog's body passes the built-in data.
void draw(gui::Surface ui, Dialog& dialog, const credits::Data& data);

// "{} engine commands are available. …" for the engine's command table.
std::string commands_label();

}  // namespace orlith_ui::dialogs::about
