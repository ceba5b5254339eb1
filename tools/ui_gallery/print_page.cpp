/*
 * Sets up an app of its own with a workbook and the backstage open, then shows that backstage in a
 * bare window over the whole display. The setup belongs to the constructor, so each draw repeats
 * the same short path on the app it holds.
 */
#include "print_page.h"

#include <imgui.h>

#include <nlohmann/json.hpp>

#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/sheet_app.h"

namespace ui_gallery {

orlith_ui::gui::Vec2 print_page_size() { return {1100, 720}; }

PrintPage::PrintPage()
    : app_(std::make_unique<orlith_ui::SheetApp>(
          orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{}))) {
    // A sample that fails to open leaves an empty preview, which the golden shows.
    (void)app_->session.run("file.new", {{"sample", "sales"}});
    app_->open_backstage(orlith_ui::backstage::Page::Print);
}

// Defined here because deleting through the unique_ptr needs SheetApp complete, and the header
// only declares it.
PrintPage::~PrintPage() = default;

void PrintPage::draw(orlith_ui::gui::Context& ctx) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(display);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("print page", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                            ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Begin has already read the padding for this window; popping now keeps the zero from reaching
    // windows opened inside it.
    ImGui::PopStyleVar();
    orlith_ui::backstage::show(*app_, ctx);
    ImGui::End();
}

}  // namespace ui_gallery
