#include <algorithm>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

bool unsaved(const orlith_engine::DocState& doc) { return !doc.wb.ptr_eq(doc.saved); }

// Brings the first document with unsaved changes forward and asks about it; its uid,
// none when every document is saved.
std::optional<std::uint64_t> ask_about_first_unsaved(SheetApp& app) {
    const auto& docs = app.session.docs;
    const auto found = std::ranges::find_if(docs, unsaved);
    if (found == docs.end()) return std::nullopt;
    const std::uint64_t uid = found->uid;
    const auto index = static_cast<std::size_t>(found - docs.begin());
    if (index != app.session.active) app.run_or_alert("window.activate", {{"index", index}});
    app.run_or_alert("file.close", nlohmann::json::object());
    return uid;
}

}  // namespace

bool SheetApp::ask_about_unsaved_work() {
    // An entry still being typed is work too: it lands before the question.
    if (!commit_edit()) return true;
    closing_window_asked = ask_about_first_unsaved(*this);
    return closing_window_asked.has_value();
}

void SheetApp::go_on_closing_window(gui::Context& ctx) {
    // The question, a save it started or the failure it shows is still up.
    if (!closing_window_asked || dialog || system_chooser || message) return;
    const auto asked = std::ranges::find(session.docs, *closing_window_asked, &orlith_engine::DocState::uid);
    if (asked != session.docs.end() && unsaved(*asked)) {
        closing_window_asked.reset();
        return;
    }
    closing_window_asked = ask_about_first_unsaved(*this);
    if (!closing_window_asked) ctx.send_viewport_cmd(gui::viewport::Close{});
}

}  // namespace orlith_ui
