/*
 * Draws the shared text, toggle and link widgets and records each in the caller's item list.
 * Captions and toggles are recorded by their English text whatever language is on screen, so their
 * recorded names don't change with the language.
 */
#include "widgets.h"

#include "i18n/widget_text.h"
#include "orlith_ui/widgets/hyperlink.h"

namespace orlith_ui::credits::widgets {

void label(std::vector<dialogs::Item>& items, std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    dialogs::note_item(items, "label", text);
}

void caption(std::vector<dialogs::Item>& items, std::string_view english) {
    i18n::text_line(english);
    dialogs::note_item(items, "label", english);
}

bool toggle(std::vector<dialogs::Item>& items, std::string_view english, bool on, std::string_view role) {
    const std::string_view shown = i18n::shown(english);
    // ImGui hashes only from "###" on, so the widget keeps its identity when the shown caption
    // changes language.
    const std::string id = std::string(shown) + "###toggle" + std::string(english);
    // Without an explicit width a Selectable fills the rest of the row.
    const ImVec2 size = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size());
    const bool clicked = ImGui::Selectable(id.c_str(), on, 0, size);
    dialogs::note_item(items, role, english, on);
    return clicked;
}

void link(gui::Surface ui, std::vector<dialogs::Item>& items, std::string_view text, std::string_view address,
          std::string_view hover) {
    bool hovered = false;
    if (address.empty()) {
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        dialogs::note_item(items, "label", text);
        hovered = ImGui::IsItemHovered();
    } else {
        const auto response = orlith_ui::widgets::hyperlink(ui, text, address);
        items.push_back(dialogs::Item{"link", std::string(text), response.rect, false, true});
        hovered = response.hovered;
    }
    // The precision bounds the read, as a view needn't end in a null.
    if (hovered && !hover.empty()) ImGui::SetTooltip("%.*s", static_cast<int>(hover.size()), hover.data());
}

void WrappedRow::next(float width) {
    if (!first_) {
        const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        // With the edge at 400, a last item ending at 300 and spacing 8, width 80 reaches 388 and
        // stays; width 100 reaches 408 and wraps.
        if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width <= right) ImGui::SameLine();
    }
    first_ = false;
}

}  // namespace orlith_ui::credits::widgets
