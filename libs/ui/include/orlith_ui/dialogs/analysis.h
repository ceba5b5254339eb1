#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

namespace orlith_ui::dialogs {

// The Data Analysis form's starting values for `tool` over the selection's text:
// every value a text but "labels" (false) and "summary" (true).
nlohmann::json toolpak_defaults(std::string_view selection, std::string_view tool);

// The Data Analysis dialog, bound to "data.analysisToolPak": the tool list, or
// the form of the tool the argument's "tool" names.
std::optional<Dialog> open_analysis_toolpak(SheetApp& app, const nlohmann::json& argument);

// Goal Seek: the active cell to set, to "0", by changing "".
std::optional<Dialog> open_goal_seek(SheetApp& app, const nlohmann::json& argument);

// The Data Analysis dialog's state, all held in its values.
namespace analysis {

struct Tool {
    std::string_view id, label;
    std::vector<Field> fields;
};

// The thirteen tools in list order.
std::span<const Tool> tools();
// The listed tool whose id is that JSON text; null for anything else.
const Tool* find_tool(const nlohmann::json& id);

enum class Stage { List, Form, Question };
// The question while "askOverwrite" is true, else the form of a listed "tool", else the list.
Stage stage(const nlohmann::json& values);

// OK on the list: a listed "pick" replaces every value by that tool's defaults
// (true); anything else changes nothing.
bool confirm_pick(nlohmann::json& values, std::string_view selection);

// The question's buttons: Replace agrees to overwrite, Cancel only leaves the question.
void overwrite_replace(nlohmann::json& values);
void overwrite_cancel(nlohmann::json& values);

// "range" or "newSheet": typing in a row's box stores the text and chooses the row.
void output_edit(nlohmann::json& values, std::string_view option, std::string text);
// Which output row is chosen: "range" only when "outputTo" says so; a missing or
// non-text "outputTo" reads as "newSheet".
bool output_chosen(const nlohmann::json& values, std::string_view option);

// The text under `key`; "" when it is missing or not a text.
std::string value_text(const nlohmann::json& values, std::string_view key);

// "data.goalSeek"'s parameters: "to" read as a number (0 when it does not read,
// null when not finite), the cells as typed.
nlohmann::json goal_seek_params(const nlohmann::json& values);
// The search's report: a toast with the value found, else a message titled "Goal Seek".
void goal_seek_outcome(SheetApp& app, const orlith_core::Result<nlohmann::json>& outcome);

}  // namespace analysis

}  // namespace orlith_ui::dialogs
