/*
 * Draws the print settings controls with labels in the current language and, when the state has a
 * status, its feedback message after them.
 */
#include "orlith_ui/printing/show.h"

#include <imgui.h>

#include "orlith_ui/i18n/language.h"

namespace orlith_ui::printing {

void show(const gui::Context& ctx, State& state, const DiscoveryService& discover) {
    const auto language = i18n::current();
    const auto tr = [&](std::string_view english) { return std::string(language.tr(english)); };
    // Filled by position, so this order must match the fields of Labels; two swapped texts would
    // still compile.
    const Labels labels{tr("Printer"),         tr("Select a printer"),   tr("Refresh printers"),
                        tr("Copies"),          tr("Printer default"),    tr("Two-sided printing"),
                        tr("One-sided"),       tr("Two-sided: long edge"), tr("Two-sided: short edge"),
                        tr("Grayscale")};
    state.show(ctx, "orlith_print_settings", discover, labels);
    // Tested after the controls are drawn, so a status set while drawing them shows in the same
    // frame.
    if (!state.status) return;
    // Wrapped within the column, so a long message stays clear of what follows.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::CalcItemWidth());
    ImGui::TextUnformatted(feedback(*state.status, language).c_str());
    ImGui::PopTextWrapPos();
}

}  // namespace orlith_ui::printing
