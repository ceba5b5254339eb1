/*
 * Turns stored colours into opaque paint for the galleries, with a caller's fallback where a
 * colour has no RGB value, and draws gallery headings bold at the current size.
 */
#include "ribbon/preview.h"

#include <imgui.h>

#include "i18n/widget_text.h"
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
    i18n::text_line(text);
}

}  // namespace orlith_ui::ribbon
