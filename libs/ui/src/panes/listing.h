#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::panes {

// A list command's answer for the active document and sheet, null when it fails or no
// document is open. Its handler is called without the session, so nothing is journaled,
// and only when the document, its generation, its workbook, the active sheet or the parameters moved on.
const nlohmann::json& listing(SheetApp& app, gui::Context& ctx, std::string_view command,
                              const nlohmann::json& params = nlohmann::json::object());

// Runs a command that changes what `listing` answers without an undo entry; the result is ignored.
void change_listing(SheetApp& app, gui::Context& ctx, std::string_view command, const nlohmann::json& params);

}  // namespace orlith_ui::panes
