#include <algorithm>
#include <cmath>
#include <utility>

#include "orlith_engine/io/base64.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/control/poll.h"
#include "orlith_ui/fonts.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/apply.h"
#include "orlith_ui/theme/font_set.h"
#include "escape_owner.h"
#include "password_needed.h"

namespace orlith_ui {

namespace {

// One frame at 60 Hz, in seconds.
constexpr float SYNTHETIC_FRAME_S = 1.0f / 60;

// Fonts are built once, and again only when Japanese comes or goes: the Han
// fallback order differs.
void fonts_step(SheetApp& app, gui::Context& ctx) {
    bool not_japanese = app.state.language != i18n::Language::Japanese;
    if (app.fonts_not_japanese && *app.fonts_not_japanese != not_japanese) {
        app.fonts_ready = false;
        app.fonts_built = false;
    }
    if (!app.fonts_ready) {
        if (app.fonts_built) {
            app.fonts_ready = true;
            return;
        }
        ctx.set_fonts(theme::font_definitions_with(app.state.language, {}));
        theme::apply(ctx, app.state.dark);
        app.fonts_built = true;
        app.bound_fonts.clear();
        app.fonts_key = {0, 0, nullptr};
        app.fonts_not_japanese = not_japanese;
        ctx.request_repaint();
        return;
    }
    if (app.fonts_changed) {
        app.fonts_changed = false;
        return;
    }
    if constexpr (fonts::CATALOG) {
        const auto* doc = app.session.active_doc();
        decltype(app.fonts_key) key{0, 0, nullptr};
        if (doc != nullptr) key = {doc->uid, doc->generation, &doc->wb.get()};
        if (key == app.fonts_key) return;
        auto names = app.used_fonts();
        app.fonts_key = key;
        if (names == app.bound_fonts) return;
        ctx.set_fonts(theme::font_definitions_with(app.state.language, names));
        app.bound_fonts = std::move(names);
        app.fonts_changed = true;
        ctx.request_repaint();
    }
}

void theme_step(SheetApp& app, gui::Context& ctx) {
    if (auto report = app.appearance.take_change()) app.system_dark = report;
    auto preference = desktop_theme::choose_preference(app.state.system_theme, app.state.dark, ctx.system_theme,
                                                       app.system_dark);
    if (preference != ctx.theme_preference) {
        ctx.theme_preference = preference;
        ctx.request_repaint();
    }
    app.dark_effective = ctx.active_theme() == gui::Theme::Dark;

    auto percent = std::clamp<std::uint16_t>(app.state.interface_scale, 75, 200);
    float zoom = static_cast<float>(percent) / 100.0f;
    if (std::abs(zoom - ctx.interface_scale) > 0.001f) {
        ctx.interface_scale = zoom;
        ctx.request_repaint();
    }
}

void incoming_files_step(SheetApp& app) {
    if (!app.services.incoming_files) return;
    decltype(IncomingFiles::files) files;
    {
        std::lock_guard lock(app.services.incoming_files->mutex);
        files.swap(app.services.incoming_files->files);
    }
    for (auto& [name, bytes] : files) {
        std::string encoded = orlith_engine::io::base64_encode(bytes);
        auto opened = app.run("file.open", {{"name", name}, {"base64", encoded}});
        if (opened) {
            app.backstage.reset();
            app.show_open_warnings(opened.value());
        } else if (opened.error().find(controller::PASSWORD_NEEDED) != std::string::npos) {
            app.backstage.reset();
            app.open_dialog("openPassword", {{"name", name}, {"base64", std::move(encoded)}});
        } else {
            app.message = Message{"Plenara Zarara", clean_error(opened.error())};
        }
        app.after_engine();
    }
}

}  // namespace

void SheetApp::raw_input_hook(gui::Context&, gui::FrameInput& input) {
    if (!pending_input.empty()) {
        // Synthetic input plays at a steady pace: a slow frame (a loaded machine, a
        // sanitizer build) must not stretch an agent's double click past its limit.
        input.time_step = std::min(input.time_step, SYNTHETIC_FRAME_S);
        auto& batch = pending_input.front();
        input.events.insert(input.events.end(), std::make_move_iterator(batch.begin()),
                            std::make_move_iterator(batch.end()));
        pending_input.pop_front();
    }
    // The innermost open element takes Escape first; the calculation goes on meanwhile.
    if (!open_element_takes_escape(*this)) stop_calculation_on_escape(input);
}

void SheetApp::logic(gui::Context& ctx) {
    // The last frame's menus and tooltip stay for the control channel; this frame notes its own.
    ctx.last_shown = std::exchange(ctx.shown, {});
    state.keytip_focus.reset();
    // Set each frame: the application may have moved since the last.
    if (ctx.keep_window)
        session.hold_runner = [this, &ctx](const std::function<void()>& work, const std::function<void()>& stop) {
            hold_while(ctx, work, stop);
        };
    fonts_step(*this, ctx);
    theme_step(*this, ctx);
    control::poll(*this, ctx);
    calculation_step(ctx);
    system_chooser_step(*this, ctx);
    incoming_files_step(*this);
    outside_files_step();
    end_copy_taken_by_another_program();
    go_on_closing_window(ctx);
    if (session.active_doc() == nullptr) session.new_workbook();
}

}  // namespace orlith_ui
