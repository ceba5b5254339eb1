#include "orlith_core/log.h"
#include "orlith_ui/clipboard_text.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

using nlohmann::json;

void SheetApp::copy_to_clipboard(gui::Context& ctx, std::string_view id) {
    auto result = run_command(id, {{"html", static_cast<bool>(services.set_clipboard)}});
    if (!result) {
        alert(result.error());
        return;
    }
    const json& answer = result.value();
    if (!answer.is_object()) return;
    const auto text = answer.find("text");
    if (text == answer.end() || !text->is_string()) return;
    const auto& plain = text->get_ref<const std::string&>();
    copied_text.reset();
    if (services.clipboard_taken) clipboard_taken_at_copy = services.clipboard_taken();
    cut_text = id == "edit.cut" ? std::optional(with_unix_line_ends(plain)) : std::nullopt;
    const auto html = answer.find("html");
    if (html != answer.end() && html->is_string() && services.set_clipboard) {
        const auto written = services.set_clipboard(html->get_ref<const std::string&>(), plain);
        if (written) return;
        orlith_core::log::emit(orlith_core::log::Level::Warn, "orlith_ui",
                               [&] { return "HTML clipboard unavailable; copying plain text: " + written.error(); });
    }
    ctx.send_viewport_cmd(gui::viewport::CopyText{plain});
}

void SheetApp::end_copy_taken_by_another_program() {
    if (!session.clipboard || !services.clipboard_taken || services.clipboard_taken() == clipboard_taken_at_copy) return;
    session.clipboard.reset();
    copied_text.reset();
    cut_text.reset();
}

void SheetApp::paste_from_clipboard() {
    if (services.clipboard_text) {
        if (auto text = services.clipboard_text(); text && !text->empty()) {
            if (!session.clipboard || !copied_text || with_unix_line_ends(*text) != *copied_text) {
                paste_external(*text);
                return;
            }
        }
    }
    run_or_alert("edit.paste", json::object());
}

void SheetApp::paste_external(std::string_view text) {
    if (cut_text) {
        if (!same_clipboard_text(*cut_text, text)) {
            cut_text.reset();
        } else if (!session.clipboard) {
            // The cut range was pasted once already; its text is not pasted again.
            run_or_alert("edit.paste", json::object());
            return;
        }
    }
    json params = {{"text", text}};
    if (services.clipboard_html) {
        if (auto html = services.clipboard_html()) params["html"] = std::move(*html);
    }
    run_or_alert("edit.paste", std::move(params));
}

}  // namespace orlith_ui
