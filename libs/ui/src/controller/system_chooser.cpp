#include "orlith_ui/controller/system_chooser.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <variant>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/product.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

// How often a showing chooser is asked whether it has ended.
constexpr std::chrono::milliseconds CHOOSER_POLL{100};

// The uid of the active document, none without one.
std::optional<std::uint64_t> active_uid(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    return doc != nullptr ? std::optional(doc->uid) : std::nullopt;
}

// Makes the document of that uid active; false when it is not open.
bool activate(SheetApp& app, std::uint64_t uid) {
    const auto& docs = app.session.docs;
    const auto found = std::ranges::find(docs, uid, &orlith_engine::DocState::uid);
    if (found == docs.end()) return false;
    const auto index = static_cast<std::size_t>(found - docs.begin());
    if (index != app.session.active) app.run_or_alert("window.activate", {{"index", index}});
    return active_uid(app) == uid;
}

// The path goes to its workbook's work with that workbook active; the active one comes back after.
bool hand_over_chosen(SheetApp& app, const PendingChooser& pending, const std::string& path) {
    if (!pending.document) return pending.chosen(app, path);
    const auto was_active = active_uid(app);
    if (!activate(app, *pending.document)) {
        app.message = Message{std::string(product::NAME),
                              "The workbook was closed before its file was chosen, so nothing was written."};
        return false;
    }
    const bool done = pending.chosen(app, path);
    if (was_active) (void)activate(app, *was_active);
    return done;
}

Asked end_chooser(SheetApp& app, const PendingChooser& pending, const ChooserEnd& end) {
    switch (end.kind) {
        case ChooserEnd::Kind::Chosen: return hand_over_chosen(app, pending, end.path) ? Asked::Done : Asked::NotDone;
        case ChooserEnd::Kind::Failed: pending.own(app); return Asked::OwnOpened;
        case ChooserEnd::Kind::Cancelled: return Asked::NotDone;
    }
    return Asked::NotDone;
}

bool held_while_choosing(const gui::Event& event) {
    if (const auto* key = std::get_if<gui::event::KeyEvent>(&event)) return key->pressed;
    if (const auto* button = std::get_if<gui::event::Button>(&event)) return button->pressed;
    return !std::holds_alternative<gui::event::Screenshot>(event);
}

}  // namespace

Asked ask_system_chooser(SheetApp& app, const StartChooser& start, ChosenPath chosen, OwnChooser own,
                         ChosenFor chosen_for) {
    if (app.system_chooser) return Asked::NotDone;
    PendingChooser pending{start(), std::move(chosen), std::move(own), false,
                           chosen_for == ChosenFor::ActiveWorkbook ? active_uid(app) : std::nullopt};
    if (!pending.chooser) {
        pending.own(app);
        return Asked::OwnOpened;
    }
    if (auto end = pending.chooser->poll()) return end_chooser(app, pending, *end);
    app.system_chooser = std::move(pending);
    return Asked::Showing;
}

void system_chooser_step(SheetApp& app, gui::Context& ctx) {
    if (!app.system_chooser) return;
    auto end = app.system_chooser->chooser->poll();
    if (!end) {
        ctx.request_repaint_after(CHOOSER_POLL);
        return;
    }
    PendingChooser pending = std::move(*app.system_chooser);
    app.system_chooser.reset();
    if (end_chooser(app, pending, *end) != Asked::NotDone && pending.closes_file_view) app.backstage.reset();
    ctx.request_repaint();
}

void hold_input_while_choosing(const SheetApp& app, gui::FrameInput& input) {
    if (!app.system_chooser) return;
    std::erase_if(input.events, held_while_choosing);
    input.scroll_x = input.scroll_y = 0;
    input.zoom_factor = 1.0f;
}

void grey_while_choosing(const SheetApp& app) {
    if (!app.system_chooser) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::GetForegroundDrawList()->AddRectFilled(
        viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y),
        ImGui::GetColorU32(ImGuiCol_ModalWindowDimBg));
}

}  // namespace orlith_ui
