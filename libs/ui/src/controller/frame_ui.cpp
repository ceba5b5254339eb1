#include <imgui.h>

#include <iterator>
#include <variant>
#include <vector>

#include "orlith_core/log.h"
#include "orlith_engine/cmd/table.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/control/poll.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/formula_bar/formula_bar.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/grid/show.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/i18n/shown_message.h"
#include "orlith_ui/now_ms.h"
#include "orlith_ui/panes/panes.h"
#include "orlith_ui/pivot_pane/pivot_pane.h"
#include "orlith_ui/product.h"
#include "orlith_ui/ribbon/formulas.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/tabs/tabs.h"
#include "orlith_ui/text_box/before_ui.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/text_field.h"
#include "i18n/fill.h"
#include "i18n/widget_text.h"

namespace orlith_ui {

namespace {

constexpr double AUTOSAVE_INTERVAL_MS = 2000;
constexpr ImGuiWindowFlags ROOT_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                        ImGuiWindowFlags_NoBackground;

bool may_take_keytips(const SheetApp& app, bool was_active) {
    const auto& grid = app.grid;
    if (app.editor || app.dialog || app.message || app.name_box_edit || app.tab_rename) return false;
    if (ImGui::GetIO().WantTextInput) return false;
    if (grid.context_menu || grid.header_menu || grid.filter_menu || grid.list_picker) return false;
    return was_active || !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

// The window's parts are stacked edge to edge: ImGui would leave its item
// spacing under each one, a band where nothing paints.
void close_up_to_last_part() {
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetWindowPos().x, ImGui::GetItemRectMax().y));
}

void window_parts(SheetApp& app, gui::Context& ctx) {
    close_up_to_last_part();
    if (app.backstage) {
        backstage::show(app, ctx);
        return;
    }
    ribbon::show(app, ctx);
    close_up_to_last_part();
    widgets::notice_bar(
        app.notice, [&](std::string_view id, const nlohmann::json& argument) { app.open_dialog(id, argument); }, ctx);
    close_up_to_last_part();
    if (app.session.prefs.formula_bar) {
        formula_bar::show(app, ctx);
        close_up_to_last_part();
    }
    const ImVec2 at = ImGui::GetCursorScreenPos(), room = ImGui::GetContentRegionAvail();
    gui::Rect remaining{{at.x, at.y}, {at.x + std::max(room.x, 0.0f), at.y + std::max(room.y, 0.0f)}};
    if (app.state.status_bar) tabs::status_bar(app, ctx, remaining);
    tabs::sheet_tabs(app, ctx, remaining);
    pivot_pane::show(app, ctx, remaining);
    panes::show(app, ctx, remaining);
    // The grid fills the whole region itself (a software renderer pays for every layer).
    ImGui::SetCursorScreenPos(ImVec2(remaining.min.x, remaining.min.y));
    ImGui::BeginChild("central", ImVec2(remaining.width(), std::max(remaining.height(), 1.0f)), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
    double t = now_ms();
    grid::show(app, ctx);
    app.grid_time_ms = now_ms() - t;
    ImGui::EndChild();
}

bool autosave_due(const SheetApp& app, double now) {
    if (!app.grid.autosave || app.editor || app.text_box_edit) return false;
    if (!(now - app.grid.last_autosave_ms > AUTOSAVE_INTERVAL_MS)) return false;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr || doc->wb.ptr_eq(doc->saved) || !doc->path) return false;
    // Byte for byte: ".XLSX" and macro-enabled workbooks are saved only on request.
    return doc->path->native().ends_with(".xlsx");
}

void autosave(SheetApp& app, double now) {
    if (!autosave_due(app, now)) return;
    app.grid.last_autosave_ms = now;
    app.store_view_state();
    auto saved = app.session.run("file.save", nlohmann::json::object());
    if (saved) {
        app.grid.autosave_error.reset();
        return;
    }
    // Retried every interval, but a lasting failure is shown once, not every two seconds.
    orlith_core::log::emit(orlith_core::log::Level::Warn, "orlith_ui",
                           [&] { return "AutoSave failed: " + saved.error(); });
    if (app.grid.autosave_error != saved.error()) {
        app.grid.autosave_error = saved.error();
        app.toast = Toast{i18n::fill(i18n::shown("AutoSave failed: {error}"), "{error}",
                                         i18n::shown_message(i18n::current(), saved.error())), now};
    }
}

void window_title(SheetApp& app, gui::Context& ctx) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    std::string title = doc->display_title();
    if (!doc->wb.ptr_eq(doc->saved)) title += " \u2014 Edited";
    if (app.grid.last_title == title) return;
    ctx.send_viewport_cmd(gui::viewport::Title{title});
    app.grid.last_title = std::move(title);
}

// While a message box is shown the keys are its own: nothing drawn before it reads
// them, so Escape closes the box and leaves the entry behind it alone.
std::vector<gui::Event> keys_for_the_message(const SheetApp& app, gui::FrameInput& input) {
    std::vector<gui::Event> keys;
    if (!app.message) return keys;
    std::erase_if(input.events, [&](gui::Event& e) {
        if (std::holds_alternative<gui::event::PointerMoved>(e) || std::holds_alternative<gui::event::Button>(e) ||
            std::holds_alternative<gui::event::DroppedFile>(e) || std::holds_alternative<gui::event::Screenshot>(e))
            return false;
        keys.push_back(std::move(e));
        return true;
    });
    return keys;
}

// A field that holds the keyboard but was not drawn went with its pop-up, menu or
// pane: the keyboard goes back to the grid, so shortcuts act at once. The editors
// keep theirs, as the grid ends them when their entry ends.
void give_back_keyboard(gui::Context& ctx) {
    if (ctx.focus.empty() || ctx.has_focus(editor::GRID_FOCUS) || editor::is_editor_id(ctx.focus) ||
        ctx.has_focus(editor::HEADER_FOOTER_EDITOR_ID))
        return;
    if (!widgets::field_drawn(ctx, ctx.focus)) ctx.focus.clear();
}

// The Formulas tab's auditing buttons keep their results in the view; by key tip
// they act as the buttons do, where running the bare command would lose them.
bool run_as_formula_button(SheetApp& app, std::string_view id) {
    if (id == "formulas.tracePrecedents" || id == "formulas.traceDependents") {
        ribbon::trace(app, id);
    } else if (id == "formulas.removeArrows") {
        app.trace_arrows.reset();
    } else if (id == "formulas.watchWindow") {
        app.open_pane = "watch";
    } else {
        return false;
    }
    return true;
}

}  // namespace

void SheetApp::run_keytip_actions(gui::Context& ctx, std::span<const keytips::Action> actions) {
    for (const auto& action : actions) {
        std::visit(
            [&](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, keytips::Action::Tab>) {
                    run_or_alert("ui.ribbonTab", {{"tab", std::string(a.name)}});
                    state.ribbon_collapsed = false;
                } else if constexpr (std::is_same_v<A, keytips::Action::Command>) {
                    if (a.id == "edit.cut" || a.id == "edit.copy") {
                        copy_to_clipboard(ctx, a.id);
                    } else if (a.id == "edit.paste") {
                        paste_from_clipboard();
                    } else if (!run_as_formula_button(*this, a.id)) {
                        run_or_alert(a.id, nlohmann::json::object());
                    }
                } else if constexpr (std::is_same_v<A, keytips::Action::Dialog>) {
                    open_dialog(a.id, nlohmann::json::object());
                } else if constexpr (std::is_same_v<A, keytips::Action::CommandIfRegistered>) {
                    if (orlith_engine::cmd::find_command(a.id) != nullptr) run_or_alert(a.id, nlohmann::json::object());
                } else {
                    state.keytip_focus = a.name;
                }
            },
            action);
    }
}

void SheetApp::ui(gui::Context& ctx) {
    dialogs::before_frame(*this, ctx);
    if (!fonts_ready || fonts_changed) {
        ctx.request_repaint();
        return;
    }
    double t0 = now_ms();
    a11y::begin_frame(ctx, product::NAME);
    draw_window(ctx);
    give_back_keyboard(ctx);
    a11y::end_frame(ctx);

    double t1 = now_ms();
    draw_time_ms = t1 - t0;
    if (last_drawn_ms > 0 && t1 - last_drawn_ms > 0) fps = 0.9 * fps + 100 / (t1 - last_drawn_ms);
    last_drawn_ms = t1;
    autosave(*this, t1);
    window_title(*this, ctx);
    // A command of this frame may have left a recalculation to go on.
    if (session.calculating() != nullptr) ctx.request_repaint();
}

void SheetApp::draw_window(gui::Context& ctx) {
    const auto* doc = ctx.a11y ? session.active_doc() : nullptr;
    const a11y::Container window_node(ctx,
                                      {.role = a11y::Role::Window,
                                       .states = ctx.input.focused ? std::uint32_t(a11y::Active) : 0u,
                                       .name = doc != nullptr ? doc->display_title() : ""},
                                      "window");
    std::vector<gui::Event> message_keys = keys_for_the_message(*this, ctx.input);
    text_box::before_ui(*this, ctx);
    i18n::set_current(state.language);

    if (!backstage) {
        bool was_active = keytips.active;
        auto actions = keytips.process(ctx, may_take_keytips(*this, was_active));
        run_keytip_actions(ctx, actions);
    }
    ctx.letters_act = keytips.active && !backstage;

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin("orlith_window", nullptr, ROOT_FLAGS);
    ImGui::PopStyleVar(2);
    // Whatever no part covers shows the panels' colour, never the clear colour.
    const gui::Rect window{{viewport->WorkPos.x, viewport->WorkPos.y},
                           {viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y}};
    gui::Painter background(window);
    background.rect(window, theme::Tokens::get(ctx).bg);
    gui::emit(background.shapes(), *ImGui::GetWindowDrawList());
    ribbon::title_bar(*this, ctx);
    window_parts(*this, ctx);
    ImGui::End();

    dialogs::show(*this, ctx);
    ctx.input.events.insert(ctx.input.events.end(), std::make_move_iterator(message_keys.begin()),
                            std::make_move_iterator(message_keys.end()));
    widgets::message_box(message, ctx);
    widgets::toast(toast, grid_rect, ctx, now_ms);
    grey_while_choosing(*this);
    control::issue_screenshots(*this, ctx);
    control::collect_screenshots(*this, ctx);
}

}  // namespace orlith_ui
