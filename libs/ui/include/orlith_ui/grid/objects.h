#pragma once

#include "orlith_model/sheet/sheet.h"

namespace orlith_ui {
struct SheetApp;
}

// Drawing objects on the grid.
namespace orlith_ui::grid {

// Deletes the selected drawing object; true when one went.
bool delete_selected_object(SheetApp& app, const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_ui::grid
