#pragma once

#include <string>
#include <vector>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui::dialogs {

// Goal Seek's inputs: a two-column grid of the cell to set, the value to reach
// and the cell to change, each box noted among `items` under its label.
void goal_seek_rows(gui::Surface ui, std::string& set, std::string& to, std::string& changing,
                    std::vector<Item>& items);

}  // namespace orlith_ui::dialogs
