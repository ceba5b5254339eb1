#include "ribbon/preview.h"

#include <imgui.h>

#include <string>

#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::ribbon {

gui::Rgba preview_color(orlith_model::style::Color color, const orlith_model::style::Theme& theme,
                        gui::Rgba automatic) {
    const auto rgb = color.resolve(theme);
    if (!rgb) return automatic;
    return {rgb->r, rgb->g, rgb->b, 255};
}

void gallery_caption(std::string_view text) {
    const gui::FontScope strong({"ui-bold", ImGui::GetFontSize()});
    ImGui::TextUnformatted(std::string(text).c_str());
}

}  // namespace orlith_ui::ribbon
