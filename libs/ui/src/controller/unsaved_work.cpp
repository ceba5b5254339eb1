#include <algorithm>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

bool SheetApp::ask_about_unsaved_work() {
    // An entry still being typed is work too: it lands before the question.
    if (!commit_edit()) return true;
    const auto& docs = session.docs;
    const auto unsaved = std::ranges::find_if(docs, [](const auto& doc) { return !doc.wb.ptr_eq(doc.saved); });
    if (unsaved == docs.end()) return false;
    const auto index = static_cast<std::size_t>(unsaved - docs.begin());
    if (index != session.active) run_or_alert("window.activate", {{"index", index}});
    run_or_alert("file.close", nlohmann::json::object());
    return true;
}

}  // namespace orlith_ui
