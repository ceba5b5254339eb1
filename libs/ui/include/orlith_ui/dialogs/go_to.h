#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The Go To dialog: a reference or a defined name, or on to Go To Special.
namespace orlith_ui::dialogs::go_to {

std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);

// The active workbook's defined names in its order, hidden ones too; none without a document.
std::vector<std::string> names(const SheetApp& app);

// OK: "edit.goTo" to the reference, also an empty one, with any failure shown;
// the grid brings the active cell into view on its next frame.
void confirm(SheetApp& app, const std::string& reference);

}  // namespace orlith_ui::dialogs::go_to
