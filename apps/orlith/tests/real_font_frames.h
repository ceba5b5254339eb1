#pragma once

#include <imgui.h>

#include <optional>
#include <utility>

#include "host/font_atlas.h"
#include "orlith_ui/gui/glyph_demand.h"
#include "ribbon_frames.h"

// The whole window at 1440 x 900 in its real fonts, the atlas rebuilt between
// frames as the window host rebuilds it.
class RealFontFrames : public RibbonFrames {
protected:
    RealFontFrames() {
        orlith_ui::gui::glyph_demand().clear();
        ImGui::GetIO().DisplaySize = ImVec2(1440, 900);
    }
    ~RealFontFrames() override { orlith_ui::gui::glyph_demand().clear(); }

    // Runs `frames` frames in `language`, installing the fonts whenever the set,
    // the language or the characters met change, then one more, rendered: its
    // draw data is ImGui's until the next frame.
    void settle(orlith_ui::i18n::Language language, int frames) {
        app.state.language = language;
        for (int i = 0; i < frames; ++i) {
            frame();
            if (ctx.new_fonts) fonts_ = std::exchange(ctx.new_fonts, std::nullopt);
            if (fonts_ && (installed_ != language || orlith_ui::gui::glyph_demand().has_new())) {
                orlith_ui::gui::glyph_demand().take_new();
                orlith::host::install_fonts(*fonts_, ctx.active_style().text_styles, language, 1.0f);
                installed_ = language;
            }
        }
        frame();
        ImGui::Render();
    }

private:
    std::optional<orlith_ui::gui::FontSet> fonts_;
    std::optional<orlith_ui::i18n::Language> installed_;
};
