#include "interface_commands.h"

#include <cmath>

#include "orlith_core/json/writer.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/dialogs/file_chooser.h"
#include "orlith_ui/i18n/language_command.h"
#include "orlith_ui/printing/settings.h"

namespace orlith_ui::controller {

namespace {

using nlohmann::json;
using Answer = std::optional<Outcome<json>>;

constexpr std::uint16_t MIN_SCALE = 75;
constexpr std::uint16_t MAX_SCALE = 200;

const json* member(const json& params, std::string_view key) {
    if (!params.is_object()) return nullptr;
    auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

std::optional<std::string_view> text_member(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return std::string_view(value->get_ref<const std::string&>());
}

// The "on" boolean, else the opposite of `current`.
bool switch_value(const json& params, bool current) {
    const json* on = member(params, "on");
    return on != nullptr && on->is_boolean() ? on->get<bool>() : !current;
}

json page_result(const SheetApp& app) {
    if (!app.backstage) return {{"page", nullptr}};
    return {{"page", app.backstage->page.name()}};
}

Outcome<json> backstage_command(SheetApp& app, const json& params) {
    auto text = text_member(params, "page");
    if (!text) {
        app.open_backstage(backstage::Page::Home);
        return page_result(app);
    }
    auto name = orlith_core::utf8::trim(*text);
    if (name.empty() || name == "none" || name == "close") {
        app.backstage.reset();
        return page_result(app);
    }
    auto page = backstage::Page::parse(name);
    if (!page) {
        std::string message = "unknown File page ";
        orlith_core::json::append_quoted(message, name);
        message += " (use home, new, open, info, saveAs, print, export, options or close)";
        return orlith_core::fail(std::move(message));
    }
    app.open_backstage(*page);
    return page_result(app);
}

// A finite number rounded half away from zero, or "auto" in any letter case.
std::optional<std::uint16_t> scale_percent(const json& params) {
    const json* percent = member(params, "percent");
    if (percent == nullptr) return std::nullopt;
    if (percent->is_number()) {
        double value = percent->get<double>();
        if (!std::isfinite(value)) return std::nullopt;
        // Clamped as a double first, so no integer conversion sees an out-of-range value.
        double clamped = std::clamp(std::round(value), double{MIN_SCALE}, double{MAX_SCALE});
        return orlith_core::num::saturating_cast<std::uint16_t>(clamped);
    }
    if (percent->is_string() && orlith_core::utf8::eq_ignore_ascii_case(percent->get_ref<const std::string&>(), "auto"))
        return std::uint16_t{100};
    return std::nullopt;
}

json notice_value(const SheetApp& app) {
    if (!app.notice) return nullptr;
    json action = nullptr;
    if (app.notice->action) action = json::array({app.notice->action->first, app.notice->action->second});
    return {{"text", app.notice->text}, {"kind", app.notice->warning ? "warning" : "info"}, {"action", action}};
}

std::string_view theme_mode(const UiState& state) {
    if (state.system_theme) return "system";
    return state.dark ? "dark" : "light";
}

}  // namespace

Answer run_interface_command(SheetApp& app, std::string_view id, const json& params) {
    UiState& ui = app.state;
    if (id == "ui.ribbonTab") {
        ui.ribbon_tab = std::string(text_member(params, "tab").value_or("Home"));
        return json(nullptr);
    }
    if (id == "ui.dialog") {
        app.open_dialog(text_member(params, "name").value_or(""), params);
        return json{{"dialog", app.dialog ? json(app.dialog->kind) : json(nullptr)}};
    }
    if (id == "ui.backstage") return backstage_command(app, params);
    if (id == dialogs::file_chooser::CHOOSE_COMMAND) return dialogs::file_chooser::choose(app, params);
    if (id == "ui.notice") return notice_value(app);
    if (id == "ui.notice.dismiss") {
        app.notice.reset();
        return json(nullptr);
    }
    if (id == "ui.message.dismiss") {
        app.message.reset();
        return json(nullptr);
    }
    if (id == "ui.printSettings") return printing::settings(app.printing, params, app.services.print_discover);
    if (id == "ui.printSubmit") return app.submit_print(params);
    if (id == "view.darkMode") {
        bool on = switch_value(params, ui.system_theme ? app.dark_effective : ui.dark);
        ui.dark = on;
        ui.system_theme = false;
        return json{{"on", on}};
    }
    if (id == "view.theme") {
        auto mode = text_member(params, "mode").value_or("");
        if (mode == "light" || mode == "dark") {
            ui.dark = mode == "dark";
            ui.system_theme = false;
        } else if (mode == "system") {
            ui.system_theme = true;
        } else {
            return orlith_core::fail("theme mode must be system, light, or dark");
        }
        return json{{"mode", theme_mode(ui)}};
    }
    if (id == "view.animations") {
        ui.animations = switch_value(params, ui.animations);
        return json{{"on", ui.animations}};
    }
    if (id == "options.autoComplete") {
        ui.autocomplete = switch_value(params, ui.autocomplete);
        return json{{"on", ui.autocomplete}};
    }
    if (id == "view.collapseRibbon") {
        ui.ribbon_collapsed = !ui.ribbon_collapsed;
        return json(nullptr);
    }
    if (id == "view.interfaceScale") {
        auto percent = scale_percent(params);
        if (!percent) return orlith_core::fail("missing `percent` (75\u2013200, or \"auto\")");
        ui.interface_scale = *percent;
        return json{{"percent", *percent}};
    }
    if (auto language = i18n::language_command(id, params)) {
        if (!*language) return orlith_core::fail(language->error());
        ui.language = language->value();
        return i18n::language_result(ui.language);
    }
    return std::nullopt;
}

}  // namespace orlith_ui::controller
