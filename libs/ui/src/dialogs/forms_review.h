#pragma once

#include <string>

#include "kinds.h"

// The forms of the Review and Page Layout tabs, the password prompt and the note box.
namespace orlith_ui::dialogs::forms_review {

std::optional<Dialog> protect_sheet(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> unprotect_sheet(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> protect_workbook(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> unprotect_workbook(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> allow_edit_ranges(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> open_password(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> page_setup(SheetApp& app, const nlohmann::json& argument);
std::optional<Dialog> header_footer(SheetApp& app, const nlohmann::json& argument);
// A "note" when the argument's "threaded" is false, else a "comment".
std::optional<Dialog> comment(SheetApp& app, const nlohmann::json& argument);

// The file name the password prompt shows: the last component of "name", else
// of "path"; "This workbook" when there is none.
std::string open_password_name(const nlohmann::json& argument);

// Blank texts go; "removePassword" goes, and when it was true the password becomes "".
void edit_range_params(nlohmann::json& params);

}  // namespace orlith_ui::dialogs::forms_review
