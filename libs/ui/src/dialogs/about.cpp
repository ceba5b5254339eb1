/*
 * Creates the About and Agent Control dialogs, and holds the tab rule that opening and drawing the
 * About dialog share.
 */
#include "orlith_ui/dialogs/about.h"

#include <string>

#include "orlith_engine/cmd/table.h"

namespace orlith_ui::dialogs::about {

using nlohmann::json;

std::string_view page(std::string_view tab) {
    return tab == "Models" || tab == "Contributors" ? tab : "About";
}

std::optional<Dialog> open(SheetApp&, const json& argument) {
    Dialog dialog = Dialog::custom("about", "About Plenara Zarara", json::object());
    const auto tab = argument.is_object() ? argument.find("tab") : argument.end();
    // The type is tested first because get_ref throws on a mismatch; a missing or non-string tab
    // ends up as "About".
    dialog.tab = page(tab != argument.end() && tab->is_string() ? tab->get_ref<const std::string&>() : "");
    return dialog;
}

std::optional<Dialog> open_agents(SheetApp&, const json&) {
    return Dialog::custom("agents", "Agent Control", json::object());
}

std::string commands_label() {
    // Counted at each call, so the label follows the command table.
    return std::to_string(orlith_engine::cmd::command_specs().size()) +
           " engine commands are available. See docs/mcp.md and docs/control-protocol.md.";
}

}  // namespace orlith_ui::dialogs::about
