#include "orlith_ui/grid/objects.h"

#include "orlith_ui/grid/object_commands.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

bool delete_selected_object(SheetApp& app, const orlith_model::sheet::Sheet& sheet) {
    if (!app.selected_object) return false;
    auto command = delete_command(sheet, *app.selected_object);
    if (!command) return false;
    app.run_or_alert(command->id, std::move(command->params));
    app.selected_object.reset();
    return true;
}

}  // namespace orlith_ui::grid
