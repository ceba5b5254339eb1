#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The Find and Replace dialog. Its texts stay English; only the window title is translated.
namespace orlith_ui::dialogs::find {

// On the "Replace" tab when the argument's "replace" is true, else on "Find".
std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);

// The search request {"matchCase", "what", "wholeCell", "within"}. Values of the
// wrong type read as their defaults and are written back well typed, "with" too.
nlohmann::json request(nlohmann::json& values);

// The buttons' commands, with their outcomes shown. With an empty "what" they
// run nothing and the dialog asks for it.
void replace_all(SheetApp& app, Dialog& dialog, nlohmann::json request, const std::string& with);
void replace_one(SheetApp& app, Dialog& dialog, const nlohmann::json& request, const std::string& with);
void find_all(SheetApp& app, Dialog& dialog, nlohmann::json request);
void find_next(SheetApp& app, Dialog& dialog, const nlohmann::json& request);

// The outcomes, apart so that tests feed them. A search without a match says
// so in the dialog's status line; other failures show a message.
void replaced_all(SheetApp& app, const orlith_core::Result<nlohmann::json>& outcome);
void found_all(Dialog& dialog, orlith_core::Result<nlohmann::json> outcome);
void found_next(SheetApp& app, Dialog& dialog, const orlith_core::Result<nlohmann::json>& outcome);

// The line under the buttons ("No cells match.", "Type what to find."), in
// English; empty when there is nothing to say.
std::string status(const Dialog& dialog);

// The listed matches: `data`'s "results" when it is an array, else none.
const nlohmann::json* matches(const Dialog& dialog);
// "sheet  cell  value", each part empty when it is not text.
std::string match_caption(const nlohmann::json& match);
// A listed match clicked: its sheet activated, its cell selected; failures are dropped.
void go_to_match(SheetApp& app, const nlohmann::json& match);

}  // namespace orlith_ui::dialogs::find
