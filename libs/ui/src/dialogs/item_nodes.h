#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/context.h"

namespace orlith_ui::dialogs {

// The roles of a dialog's items that report themselves: its text boxes.
inline constexpr std::string_view SELF_REPORTED[] = {"text", "number", "password"};

// Reports the items drawn this frame to the accessibility tree, named by their
// translated labels, but for those of the roles left out (widgets that report themselves).
void report_items(gui::Context& ctx, const std::vector<Item>& items, std::span<const std::string_view> left_out);

}  // namespace orlith_ui::dialogs
