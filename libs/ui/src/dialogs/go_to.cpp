#include "orlith_ui/dialogs/go_to.h"

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::go_to {

using nlohmann::json;

std::optional<Dialog> open(SheetApp&, const json&) { return Dialog::custom("goTo", "Go To", {{"reference", ""}}); }

std::vector<std::string> names(const SheetApp& app) {
    std::vector<std::string> list;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return list;
    for (const auto& name : doc->wb->names) list.push_back(name.name);
    return list;
}

void confirm(SheetApp& app, const std::string& reference) {
    app.run_or_alert("edit.goTo", {{"reference", reference}});
    app.grid.reveal_active = true;
}

}  // namespace orlith_ui::dialogs::go_to
