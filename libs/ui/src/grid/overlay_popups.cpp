#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "orlith_ui/grid/overlays.h"
#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::grid {

namespace {

constexpr ImU32 NOTE_FILL = IM_COL32(0xFF, 0xFF, 0xE1, 0xFF);
constexpr ImU32 THREAD_FILL = IM_COL32(0xFF, 0xFF, 0xFF, 0xFF);
constexpr ImU32 BLACK = IM_COL32(0, 0, 0, 0xFF);
constexpr float INPUT_WIDTH = 220;
constexpr float NOTE_WIDTH = 240;
// On the tooltip layer, above the grid and its menus' owner, never taking input.
constexpr ImGuiWindowFlags BOX_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                       ImGuiWindowFlags_NoNav | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_Tooltip;

void wrapped(std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void strong(std::string_view text) {
    gui::FontScope bold({"ui-bold", ImGui::GetFontSize()});
    wrapped(text);
}

// A box of the given width at its place, filled; `body` draws its contents.
template <typename Body>
void box(const std::string& id, const PopupPlace& place, ImU32 fill, float width, Body body) {
    ImGui::SetNextWindowPos({place.corner.x, place.corner.y}, ImGuiCond_Always, {place.opens_left ? 1.0f : 0.0f, 0});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, fill);
    ImGui::PushStyleColor(ImGuiCol_Text, BLACK);
    if (ImGui::Begin(id.c_str(), nullptr, BOX_FLAGS)) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        ImGui::Dummy({width, 0});
        body();
        ImGui::PopTextWrapPos();
    }
    ImGui::End();
    ImGui::PopStyleColor(2);
}

}  // namespace

void show_overlay_popups(const OverlayPopups& popups) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    if (const auto& m = popups.input_message) {
        box("##dv_input", m->place, NOTE_FILL, INPUT_WIDTH, [&] {
            if (!m->title.empty()) strong(m->title);
            wrapped(m->message);
        });
    }
    for (const NotePopup& note : popups.notes) {
        const auto& c = note.comment;
        box(fmt::format("##note_{}_{}", note.cell.row, note.cell.col), note.place,
            c.threaded ? THREAD_FILL : NOTE_FILL, NOTE_WIDTH, [&] {
                strong(fmt::format("{}:", c.author));
                wrapped(c.text);
                for (const auto& [author, text] : c.replies) {
                    ImGui::Separator();
                    wrapped(fmt::format("{}: {}", author, text));
                }
            });
    }
    if (popups.link_tip) {
        ImGui::BeginTooltip();
        wrapped(*popups.link_tip);
        ImGui::EndTooltip();
    }
}

}  // namespace orlith_ui::grid
