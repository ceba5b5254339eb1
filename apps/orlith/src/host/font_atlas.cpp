#include "host/font_atlas.h"

#include <imgui.h>
#include <imgui_freetype.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "orlith_ui/i18n/glyph_ranges.h"

namespace orlith::host {
namespace {

namespace gui = orlith_ui::gui;
using orlith_ui::i18n::Language;

// ImGui's characters are 16-bit, as the ranges are.
static_assert(std::is_same_v<ImWchar, std::uint16_t>);

bool add_family(ImFontAtlas& atlas, const gui::FontSet& set, const std::vector<std::string>& family, float size,
                const ImWchar* ranges) {
    bool added = false;
    for (const auto& name : family) {
        const auto found = set.font_data.find(name);
        if (found == set.font_data.end()) continue;
        const gui::FontData& data = found->second;
        ImFontConfig config;
        config.MergeMode = added;
        config.FontDataOwnedByAtlas = false;  // the set's bytes are shared and outlive the atlas build
        config.FontNo = data.index;
        config.SizePixels = size * data.tweak.scale;
        config.GlyphOffset.y = data.tweak.y_offset + data.tweak.y_offset_factor * size;
        if (data.built_in()) {
            if (!added) atlas.AddFontDefault(&config);  // ImGui's own font cannot be merged into another
        } else if (data.bytes->size() <= std::size_t(std::numeric_limits<int>::max())) {
            // ImGui reads the data only; its signature predates const.
            void* bytes = const_cast<std::byte*>(data.bytes->data());
            atlas.AddFontFromMemoryTTF(bytes, int(data.bytes->size()), config.SizePixels, &config, ranges);
        }
        added = atlas.Fonts.Size > 0;
    }
    return added;
}

}  // namespace

void install_fonts(const gui::FontSet& set, const gui::FontId& body, Language language, float pixels_per_point) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    const auto named = set.families.find(body.family);
    const auto& family = named != set.families.end() ? named->second : set.proportional;
    const float size = body.size * pixels_per_point;
    if (!add_family(atlas, set, family, size, orlith_ui::i18n::glyph_ranges(language).data()) || !atlas.Build()) {
        atlas.Clear();
        atlas.AddFontDefault();
        atlas.Build();
    }
    for (ImFont* font : atlas.Fonts) font->Scale = 1.0f / pixels_per_point;
    ImGui::GetIO().FontDefault = atlas.Fonts[0];
}

}  // namespace orlith::host
