#include "orlith_ui/control/ui_methods.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_ui/control/params.h"
#include "orlith_ui/control/reply.h"
#include "orlith_ui/controller/acting_on.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/ui_state_json.h"

namespace orlith_ui::control {
namespace {

using nlohmann::json;

std::string text_or_empty(const json& params, std::string_view key) {
    const std::string* text = text_param(params, key);
    return text != nullptr ? *text : std::string();
}

json ui_set(SheetApp& app, const json& params) {
    if (const auto dark = flag_param(params, "dark")) {
        app.state.dark = *dark;
        app.state.system_theme = false;
    }
    if (const auto on = flag_param(params, "formulaBar")) (void)app.run_command("view.formulaBar", {{"on", *on}});
    if (const auto collapsed = flag_param(params, "ribbonCollapsed")) app.state.ribbon_collapsed = *collapsed;
    if (const auto animations = flag_param(params, "animations")) app.state.animations = *animations;
    json state = ui_state_value(app.state);
    state["formulaBar"] = app.session.prefs.formula_bar;
    return ok(std::move(state));
}

json ui_ribbon(SheetApp& app, const json& params) {
    const std::string* tab = text_param(params, "tab");
    app.state.ribbon_tab = tab != nullptr ? *tab : "Home";
    app.state.ribbon_collapsed = false;
    return ok(nullptr);
}

// Between the smallest window and the largest the window system takes; a
// missing or non-numeric side, or NaN, gives the smallest.
float window_side(const json& params, std::string_view key, float smallest) {
    const float asked = number_param(params, key);
    if (!(asked >= smallest)) return smallest;
    return std::min(asked, MAX_WINDOW_SIDE);
}

json ui_resize(gui::Context& ctx, const json& params) {
    ctx.send_viewport_cmd(gui::viewport::InnerSize{window_side(params, "width", 400), window_side(params, "height", 300)});
    return ok(nullptr);
}

json ui_dialog(SheetApp& app, const json& params) {
    app.open_dialog(text_or_empty(params, "name"), params);
    return ok({{"dialog", app.dialog ? json(app.dialog->kind) : json(nullptr)}});
}

json ui_dialog_set(SheetApp& app, const json& params) {
    if (!app.dialog) return err("no dialog is open");
    const std::string* field = text_param(params, "field");
    if (field == nullptr) return err("missing `field`");
    if (*field == "tab") {
        app.dialog->tab = text_or_empty(params, "value");
    } else if (*field == "search") {
        app.dialog->search = text_or_empty(params, "value");
    } else {
        const auto value = params.find("value");
        app.dialog->set_value(*field, value != params.end() ? *value : json(nullptr));
    }
    return ok(app.dialog->shown_values());
}

json ui_dialog_confirm(SheetApp& app) {
    if (!app.dialog) return err("no dialog is open");
    dialogs::Dialog dialog = std::move(*std::exchange(app.dialog, std::nullopt));
    if (!dialog.command) {
        app.dialog = std::move(dialog);
        return err("this dialog has no OK command; drive it with its own commands");
    }
    // What OK would send: the values with the dialog kind's fix-ups, to the workbook it was opened in.
    const controller::ActingOn acting(app, dialog.workbook());
    if (acting.closed()) return err(controller::CLOSED_MEANWHILE);
    auto result = app.run(*dialog.command, dialogs::build_params(dialog));
    if (!result) {
        // The agent's values stay for another try, over any dialog the command opened.
        app.dialog = std::move(dialog);
        return err(std::move(result.error()));
    }
    return ok(std::move(result.value()));
}

json ui_edit_text(SheetApp& app, const json& params) {
    if (!app.editor) return err("not editing");
    app.editor->text = text_or_empty(params, "text");
    app.editor->caret = static_cast<std::uint32_t>(orlith_core::utf8::count_chars(app.editor->text));
    return ok(nullptr);
}

std::pair<std::int32_t, std::int32_t> commit_step(const std::string* move) {
    if (move == nullptr) return {1, 0};
    if (*move == "up") return {-1, 0};
    if (*move == "left") return {0, -1};
    if (*move == "right") return {0, 1};
    if (*move == "none") return {0, 0};
    return {1, 0};
}

json ui_edit_commit(SheetApp& app, const json& params) {
    const auto [dr, dc] = commit_step(text_param(params, "move"));
    if (app.commit_edit(dr, dc, false, false)) return ok(nullptr);
    if (app.message) return err(app.message->second);
    return err("could not commit");
}

}  // namespace

std::optional<json> ui_method(SheetApp& app, gui::Context& ctx, std::string_view method, const json& params) {
    if (method == "ui.set") return ui_set(app, params);
    if (method == "ui.ribbon") return ui_ribbon(app, params);
    if (method == "ui.resize") return ui_resize(ctx, params);
    if (method == "ui.focus") {
        ctx.send_viewport_cmd(gui::viewport::Focus{});
        return ok(nullptr);
    }
    if (method == "ui.dialog") return ui_dialog(app, params);
    if (method == "ui.dialog.set") return ui_dialog_set(app, params);
    if (method == "ui.dialog.confirm") return ui_dialog_confirm(app);
    if (method == "ui.dialog.cancel") {
        app.dialog.reset();
        return ok(nullptr);
    }
    if (method == "ui.message.dismiss") {
        app.message.reset();
        return ok(nullptr);
    }
    if (method == "ui.edit.begin") {
        const std::string* text = text_param(params, "text");
        app.begin_edit(text != nullptr ? std::optional<std::string>(*text) : std::nullopt, false);
        return ok(nullptr);
    }
    if (method == "ui.edit.text") return ui_edit_text(app, params);
    if (method == "ui.edit.commit") return ui_edit_commit(app, params);
    if (method == "ui.edit.cancel") {
        app.cancel_edit();
        return ok(nullptr);
    }
    return std::nullopt;
}

}  // namespace orlith_ui::control
