#include "orlith_ui/grid/objects.h"

namespace orlith_ui::grid {

// Objects get their gestures with their own work; until then none is ever selected to delete.
bool delete_selected_object(SheetApp&, const orlith_model::sheet::Sheet&) { return false; }

}  // namespace orlith_ui::grid
