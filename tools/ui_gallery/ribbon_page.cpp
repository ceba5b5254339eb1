/*
 * Shows the ribbon alone in a bare window, from an app that the constructor gives an empty
 * workbook and a chosen tab. Both are in place before the first draw.
 */
#include "ribbon_page.h"

#include <imgui.h>

#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace ui_gallery {

orlith_ui::gui::Vec2 ribbon_page_size() { return {1100, orlith_ui::ribbon::PANEL_HEIGHT}; }

RibbonPage::RibbonPage(std::string_view tab)
    : app_(std::make_unique<orlith_ui::SheetApp>(
          orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{}))) {
    app_->session.new_workbook();
    app_->state.ribbon_tab = tab;
}

RibbonPage::~RibbonPage() = default;

void RibbonPage::draw(orlith_ui::gui::Context& ctx) {
    // The window follows the display, not ribbon_page_size(), so the two match only when the
    // caller sizes the display from it.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(display);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("ribbon page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Padding counts at Begin, so the pop can come before the ribbon, whose popups then keep the
    // normal style.
    ImGui::PopStyleVar();
    orlith_ui::ribbon::show(*app_, ctx);
    ImGui::End();
}

}  // namespace ui_gallery
