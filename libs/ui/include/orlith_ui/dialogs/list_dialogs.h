#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The Macros, Formula Builder and Conditional Formatting Rules Manager dialogs.
namespace orlith_ui::dialogs::list_dialogs {

// Macros: the scripts are listed once, at opening; a failed listing leaves no data.
std::optional<Dialog> open_macros(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_insert_function(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_manage_rules(SheetApp& app, const nlohmann::json& argument);

// The active sheet's rules, listed by the command's handler itself: the dialog
// lists every frame, and a journaled run each time would flood the journal.
std::optional<nlohmann::json> rule_listing(SheetApp& app);

// Formula Builder's OK with the match at `selected`, if any: the cell editor
// opens, or goes on, with the function added.
void insert_match(SheetApp& app, const nlohmann::json* match);

}  // namespace orlith_ui::dialogs::list_dialogs
