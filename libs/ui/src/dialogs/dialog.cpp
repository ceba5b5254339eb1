#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui::dialogs {

Dialog Dialog::open(SheetApp&, std::string_view id, const nlohmann::json& argument) {
    Dialog dialog;
    dialog.kind = std::string(id.substr(0, id.find(':')));
    if (argument.is_object()) dialog.values = argument;
    return dialog;
}

void Dialog::set_value(std::string_view key, nlohmann::json value) { values[std::string(key)] = std::move(value); }

// The dialogs' bodies come with their own work; until then an open dialog takes no room.
void show(SheetApp&, gui::Context&) {}

}  // namespace orlith_ui::dialogs
