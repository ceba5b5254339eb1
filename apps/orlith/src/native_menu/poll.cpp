#include "native_menu/native_menu.h"

namespace orlith::native_menu {

namespace {

namespace gui = orlith_ui::gui;
using nlohmann::json;

// The text box's field takes the editing items, as a native window would hand
// them to its focused field: cut, copy and paste as their events, undo and redo
// as the field's own keys. False for any other item.
bool to_text_field(orlith_ui::SheetApp& app, gui::Context& ctx, std::string_view id) {
    if (id == "edit.cut") {
        ctx.input.events.emplace_back(gui::event::Cut{});
    } else if (id == "edit.copy") {
        ctx.input.events.emplace_back(gui::event::Copy{});
    } else if (id == "edit.paste") {
        std::optional<std::string> text;
        if (app.services.clipboard_text) text = app.services.clipboard_text();
        if (text) ctx.input.events.emplace_back(gui::event::Paste{std::move(*text)});
    } else if (id == "edit.undo" || id == "edit.redo") {
        const gui::Modifiers modifiers{.alt = false, .ctrl = true, .shift = id == "edit.redo", .mac_cmd = false, .command = true};
        ctx.input.events.emplace_back(gui::event::KeyEvent{.key = gui::Key::Z, .pressed = true, .repeat = false, .modifiers = modifiers, .physical = {}});
    } else {
        return false;
    }
    return true;
}

json dialog_parameters(std::string_view& kind, std::string_view argument) {
    if (kind == "find") return argument == "replace" ? json{{"replace", true}} : json::object();
    if (kind == "note") {
        kind = "comment";
        return {{"threaded", false}};
    }
    if (kind == "comment") return {{"threaded", true}};
    if (kind == "about") return {{"tab", argument}};
    if (kind == "saveCopy") return {{"format", argument}};
    if (kind == "backstage") return {{"page", argument}};
    return json::object();
}

void open_dialog(orlith_ui::SheetApp& app, std::string_view rest) {
    const auto colon = rest.find(':');
    std::string_view kind = rest.substr(0, colon);
    const std::string_view argument = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    const json params = dialog_parameters(kind, argument);
    app.open_dialog(kind, params);
}

}  // namespace

void dispatch(orlith_ui::SheetApp& app, gui::Context& ctx, std::string_view id) {
    if (app.text_box_edit && to_text_field(app, ctx, id)) return;
    if (id.starts_with("theme:")) {
        app.run_or_alert("view.theme", {{"mode", id.substr(6)}});
    } else if (id.starts_with("url:")) {
        if (app.services.open_link) app.services.open_link(std::string(id.substr(4)));
    } else if (id.starts_with("dialog:")) {
        open_dialog(app, id.substr(7));
    } else if (id == "edit.cut" || id == "edit.copy") {
        app.copy_to_clipboard(ctx, id);
    } else if (id == "edit.paste") {
        app.paste_from_clipboard();
    } else {
        app.run_or_alert(id, json::object());
    }
}

std::string_view expected_theme(const orlith_ui::UiState& state) {
    if (state.system_theme) return "system";
    return state.dark ? "dark" : "light";
}

void NativeMenu::poll(orlith_ui::SheetApp& app, gui::Context& ctx) {
    while (auto id = events_.try_recv()) dispatch(app, ctx, id.value());
    const std::string_view expected = expected_theme(app.state);
    for (const auto& [mode, item] : theme_items_) {
        const bool want = mode == expected;
        if (service_->checked(item) != want) service_->set_checked(item, want);
    }
}

}  // namespace orlith::native_menu
