#include <nlohmann/json.hpp>

#include "orlith_ui/sheet_app.h"
#include "orlith_ui/tabs/tabs.h"

namespace orlith_ui::tabs {

void activate_sheet(SheetApp& app, std::uint64_t index) {
    const nlohmann::json params{{"sheet", index}};
    if (app.editor && app.editor->can_point()) {
        // The entry stays open so the user can point at cells of the other sheet;
        // a failure changes nothing worth telling.
        (void)app.session.run("sheet.activate", params);
        return;
    }
    // A refused entry stays open with its message; the sheet changes all the same.
    if (app.editor) (void)app.commit_edit(0, 0, false, false);
    app.run_or_alert("sheet.activate", params);
}

}  // namespace orlith_ui::tabs
