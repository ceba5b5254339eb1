#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"

// Starting values that dialogs read from the active document, once, when they open.
namespace orlith_ui::dialogs::defaults {

// "B3:D9" or "B3": the last range of the selection, else the active cell; "" without a document.
std::string selection_text(const orlith_engine::Session& session);
// "B3"; "" without a document.
std::string active_cell_text(const orlith_engine::Session& session);

// "=Sheet1!$B$3:$D$9", "='My Sheet'!$A$1"; null without an active sheet.
nlohmann::json selection_reference(const orlith_engine::Session& session);
// The text of the comment or note at the active cell, else "".
std::string comment_text(const orlith_engine::Session& session);
// The chart's "chart", "range", "range0", "categories", "categories0", "names"
// and "remove"; none when "chart" names no chart of the active sheet.
std::optional<nlohmann::json> chart_texts(const orlith_engine::Session& session, const nlohmann::json& argument);
// The spelling query's result, else {"error": its failure}.
nlohmann::json spelling_data(orlith_engine::Session& session);
// The active column's width in characters, two decimals; null when not finite.
nlohmann::json column_chars(const orlith_engine::Session& session);
// The six page margins (left, right, top, bottom, header, footer), four decimals.
std::array<double, 6> margins(const orlith_engine::Session& session);
// "Sheets:" over "Sheet1, Sheet2", a heading that translates over the names.
std::string sheet_list_note(const orlith_engine::Session& session);
// The text members of the argument's "sheets" array, in order.
std::vector<std::string> hidden_sheets(const nlohmann::json& argument);
// The editable-ranges query's list, one line per range: "{title}: {range}{suffix}".
std::string edit_range_note(orlith_engine::Session& session);
// The lines of a query's result; "No ranges yet." unless it is a non-empty array.
std::string edit_range_list(const nlohmann::json& ranges);
// "a, b" from ["a", "b"] and ", ".
std::string joined(const std::vector<std::string>& pieces, std::string_view separator);
// {"pick": the argument's "tool" text or "", "tool": ""}.
nlohmann::json toolpak_pick(const nlohmann::json& argument);

}  // namespace orlith_ui::dialogs::defaults
