#include "orlith_ui/controller/system_chooser.h"

#include <imgui.h>

#include <chrono>
#include <utility>
#include <variant>

#include "orlith_ui/controller/acting_on.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/product.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

// How often a showing chooser is asked whether it has ended.
constexpr std::chrono::milliseconds CHOOSER_POLL{100};

// The path goes to its workbook's work with that workbook active.
bool hand_over_chosen(SheetApp& app, const PendingChooser& pending, const std::string& path) {
    const controller::ActingOn acting(app, pending.document);
    if (acting.closed()) {
        app.message = Message{std::string(product::NAME),
                              "The workbook was closed before its file was chosen, so nothing was written."};
        return false;
    }
    return pending.chosen(app, path);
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
                           chosen_for == ChosenFor::ActiveWorkbook ? controller::active_uid(app) : std::nullopt};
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
