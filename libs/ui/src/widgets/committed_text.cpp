#include "orlith_ui/widgets/committed_text.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "widgets/memory_key.h"
#include "widgets/stand_ins.h"

namespace orlith_ui::widgets {

namespace {

struct Draft {
    std::string text;  // with stand-ins
    detail::StandIns stand_ins;
};

bool escape_pressed(const gui::FrameInput& input) {
    return std::any_of(input.events.begin(), input.events.end(), [](const gui::Event& e) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&e);
        return key != nullptr && key->pressed && key->key == gui::Key::Escape;
    });
}

}  // namespace

std::optional<std::string> committed_text(gui::Surface ui, std::string_view id, std::string_view value,
                                          std::optional<float> width) {
    ImGui::PushID(id.data(), id.data() + id.size());
    const std::string draft_key = detail::memory_key(ImGui::GetID("draft"));
    ImGui::PopID();

    Draft draft;
    // A kept draft wins over value, so a value that changes during editing does not overwrite what
    // was typed.
    if (const Draft* kept = ui.ctx.memory.find<Draft>(draft_key))
        draft = *kept;
    else
        draft.text = detail::hide_astral(value, draft.stand_ins);

    if (width) ImGui::SetNextItemWidth(*width);
    ImGui::InputText(("##" + std::string(id)).c_str(), &draft.text);

    if (ImGui::IsItemDeactivated()) {
        ui.ctx.memory.remove(draft_key);
        if (escape_pressed(ui.ctx.input)) return std::nullopt;
        // Nothing is compared with value: leaving the field unchanged still returns its text.
        return detail::restore_astral(draft.text, draft.stand_ins);
    }
    if (ui.ctx.input.focused && ImGui::IsItemActive())
        ui.ctx.memory.kept<Draft>(draft_key) = std::move(draft);
    else
        ui.ctx.memory.remove(draft_key);
    return std::nullopt;
}

}  // namespace orlith_ui::widgets
