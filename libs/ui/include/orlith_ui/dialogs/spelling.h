#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The Spelling dialog: steps through the words the check found when it opened.
namespace orlith_ui::dialogs::spelling {

// Runs the check once; its answer, or {"error": text}, is the dialog's data.
std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);

struct Issue {
    std::string cell, word;
    std::vector<std::string> suggestions;  // the text ones, in order
};

// The failed check's error text.
std::optional<std::string> error_of(const nlohmann::json& data);
// The issue at `index`; none past the last, or without an issue list.
std::optional<Issue> issue_at(const nlohmann::json& data, std::uint32_t index);
// The chosen replacement, "" when none is chosen or it is not text.
std::string pick_of(const nlohmann::json& values);

nlohmann::json change_params(const Issue& issue, const std::string& pick);
nlohmann::json change_all_params(const Issue& issue, const std::string& pick);

// Selects the current issue's cell once: selecting is journaled, so doing it
// every frame would flood the journal and any running recording.
void show_cell(SheetApp& app, Dialog& dialog, const Issue& issue);

}  // namespace orlith_ui::dialogs::spelling
