#include <imgui.h>

#include <string>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "item_record.h"
#include "orlith_ui/dialogs/files_reports.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs::files_reports {

namespace {

// A wrapped row: the next button goes on the same line while it fits.
void same_line_if_fits(std::string_view next, bool first) {
    if (first) return;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = ImGui::CalcTextSize(next.data(), next.data() + next.size(), true).x + style.FramePadding.x * 2;
    const float right = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
    if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
}

// A path drawn as a link; it opens in the application, so no link request goes to the host.
bool recent_link(gui::Surface ui, Dialog& dialog, const std::string& path) {
    const gui::FontId font{"ui", ImGui::GetFontSize()};
    const gui::Vec2 size = gui::TextLayout(font).size(path, 0);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("recent", ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
    if (ImGui::IsItemHovered()) ui.ctx.cursor = gui::Cursor::PointingHand;
    const gui::Rgba color = theme::Tokens::get(ui.ctx).accent;
    ui.painter.text(gui::shape::Text{{at.x, at.y}, path, font, color});
    ui.painter.line({at.x, at.y + size.y}, {at.x + size.x, at.y + size.y}, color);
    note_item(dialog.items, "link", path);
    return clicked;
}

}  // namespace

void start_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool) {
    {
        const gui::FontScope strong({"ui-bold", ImGui::GetFontSize()});
        i18n::text_line("Start a new workbook");
    }
    note_item(dialog.items, "note", "Start a new workbook");
    for (std::size_t i = 0; i < SAMPLES.size(); ++i) {
        // As on the File view, only the blank workbook's caption is translated: the samples keep their names.
        const std::string caption =
            SAMPLES[i].name.empty() ? i18n::widget_label(SAMPLES[i].caption) : std::string(SAMPLES[i].caption);
        same_line_if_fits(caption, i == 0);
        const bool clicked = ImGui::Button(caption.c_str());
        note_item(dialog.items, "button", SAMPLES[i].caption);
        if (clicked) {
            new_workbook(app, SAMPLES[i]);
            flags.open = false;
        }
    }

    ImGui::Separator();
    i18n::text_line("Recent");
    note_item(dialog.items, "note", "Recent");
    // A copy: opening a workbook reorders the list.
    const std::vector<std::string> recent = app.state.recent;
    for (std::size_t i = 0; i < recent.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = recent_link(ui, dialog, recent[i]);
        ImGui::PopID();
        if (clicked) {
            // The page closes whether or not the file opens; a failure is shown.
            app.open_path(recent[i]);
            flags.open = false;
        }
    }

    const bool open = ImGui::Button(i18n::widget_label("Open\u2026").c_str());
    note_item(dialog.items, "button", "Open\u2026");
    if (open) {
        app.open_dialog("open", nlohmann::json::object());
        flags.open = false;
    }
    fit_height();
}

}  // namespace orlith_ui::dialogs::files_reports
