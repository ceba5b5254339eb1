#include "host/font_atlas.h"

#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "host/face_scale.h"
#include "orlith_ui/gui/glyph_demand.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/glyph_ranges.h"

namespace orlith::host {
namespace {

namespace gui = orlith_ui::gui;
using orlith_ui::i18n::Language;

// ImGui's characters are 16-bit, as the ranges are.
static_assert(std::is_same_v<ImWchar, std::uint16_t>);

// FreeType rasterises whole pixels, and ImGui's builder truncates the size it
// is given while keeping the fraction as the font's size: text would come out
// smaller than asked. Fonts are baked at the nearest whole pixel instead,
// within what FreeType takes (ImGui casts the size to an integer).
float whole_pixels(float pixels) {
    const float whole = std::round(pixels);
    return whole >= 1.0f ? std::min(whole, 1024.0f) : 1.0f;
}

// Sizes every family is baked at besides its text styles' ones.
constexpr float LADDER[] = {12.0f, 18.0f, 28.0f};

// ImGui copies font data it does not own, for every size of every family (a
// CJK collection is 19 MB). The set's bytes are lent instead: marked owned
// while ImGui adds them, so that it takes no copy, and never freed by it.
void add_lent_font(ImFontAtlas& atlas, const std::vector<std::byte>& bytes, ImFontConfig config,
                   const ImWchar* ranges) {
    config.FontDataOwnedByAtlas = true;
    // ImGui reads the data only; its signature predates const.
    atlas.AddFontFromMemoryTTF(const_cast<std::byte*>(bytes.data()), int(bytes.size()), config.SizePixels, &config,
                               ranges);
    atlas.ConfigData.back().FontDataOwnedByAtlas = false;
}

// Each of the family's fonts that the set has, with the scale it is baked at
// beside the first.
struct FamilyFont {
    std::string_view name;
    const gui::FontData* data;
    float scale;
};

// A bold or italic family draws every face that is not its own (the script
// fallbacks, or the regular face standing in for a missing bold) in its
// style: FreeType emboldens or slants it, so that Chinese headings are as bold
// as the Latin ones beside them.
unsigned int synthetic_style(std::string_view family, std::string_view face) {
    if (face.starts_with("sys-") && face.substr(4) == family) return 0;
    unsigned int flags = 0;
    if (family.find("bold") != std::string_view::npos) flags |= ImGuiFreeTypeBuilderFlags_Bold;
    if (family.find("italic") != std::string_view::npos) flags |= ImGuiFreeTypeBuilderFlags_Oblique;
    return flags;
}

std::vector<FamilyFont> family_fonts(const gui::FontSet& set, const std::vector<std::string>& names) {
    std::vector<FamilyFont> fonts;
    for (const auto& name : names) {
        const auto found = set.font_data.find(name);
        if (found == set.font_data.end()) continue;
        const gui::FontData& data = found->second;
        fonts.push_back(
            {name, &data, data.tweak.scale * (fonts.empty() ? 1.0f : merged_face_scale(*fonts[0].data, data))});
    }
    return fonts;
}

// The characters each font of the atlas was last built with: ImGui keeps
// pointers to them for as long as the fonts live.
std::vector<std::vector<ImWchar>>& baked_ranges() {
    static std::vector<std::vector<ImWchar>> ranges;
    return ranges;
}

// The language's ranges and the characters the text drawn in this font met.
const ImWchar* ranges_with_met(std::span<const std::uint16_t> language_ranges, std::string_view family,
                               float pixels) {
    const std::vector<std::uint16_t> met = gui::glyph_demand().met(family, pixels);
    if (met.empty()) return language_ranges.data();
    std::vector<ImWchar>& ranges = baked_ranges().emplace_back(language_ranges.begin(), language_ranges.end() - 1);
    for (std::size_t at = 0; at < met.size();) {
        std::size_t last = at;
        while (last + 1 < met.size() && met[last + 1] == met[last] + 1) ++last;
        ranges.push_back(met[at]);
        ranges.push_back(met[last]);
        at = last + 1;
    }
    ranges.push_back(0);
    return ranges.data();
}

// One font of the atlas: the family's fonts, the first drawing what it has
// and each later one merged in, in the family's order, each drawing only what
// the earlier lack. False when none of them could be added.
bool add_baked_font(ImFontAtlas& atlas, std::string_view family, const std::vector<FamilyFont>& fonts, float points,
                    float pixels_per_point, std::span<const std::uint16_t> language_ranges) {
    ImFontConfig named;
    if (!gui::name_baked_family(named, family) || fonts.empty()) return false;  // drawn in the default family instead
    // The demand knows the font by the first face's size, which the font takes.
    const ImWchar* ranges =
        ranges_with_met(language_ranges, family, whole_pixels(points * pixels_per_point * fonts.front().scale));
    const int before = atlas.Fonts.Size;
    for (const auto& [name, font, scale] : fonts) {
        const gui::FontData& data = *font;
        const bool merge = atlas.Fonts.Size > before;
        ImFontConfig config = named;
        config.MergeMode = merge;
        config.FontBuilderFlags = synthetic_style(family, name);
        config.FontNo = static_cast<int>(data.index);
        config.SizePixels = whole_pixels(points * pixels_per_point * scale);
        config.GlyphOffset.y = (data.tweak.y_offset + data.tweak.y_offset_factor * points) * pixels_per_point;
        if (data.built_in()) {
            if (!merge) atlas.AddFontDefault(&config);  // ImGui's own font cannot be merged into another
        } else if (data.bytes->size() <= std::size_t(std::numeric_limits<int>::max()) &&
                   data.index <= std::uint32_t(std::numeric_limits<int>::max())) {
            add_lent_font(atlas, *data.bytes, config, ranges);
        }
    }
    return atlas.Fonts.Size > before;
}

void add_family(ImFontAtlas& atlas, const gui::FontSet& set, std::string_view family,
                const std::vector<std::string>& names, const TextStyles& styles, float pixels_per_point,
                std::span<const std::uint16_t> ranges) {
    const std::vector<FamilyFont> fonts = family_fonts(set, names);
    float last_pixels = 0;
    for (const float points : baked_sizes(family, styles)) {
        // Sizes that round to the same pixels would bake the same font twice.
        const float pixels = whole_pixels(points * pixels_per_point);
        if (pixels == last_pixels) continue;
        last_pixels = pixels;
        if (!add_baked_font(atlas, family, fonts, points, pixels_per_point, ranges)) return;
    }
}

void build_built_in(ImFontAtlas& atlas, const gui::FontId& body, float pixels_per_point) {
    atlas.Clear();
    ImFontConfig config;
    config.SizePixels = whole_pixels(body.size * pixels_per_point);
    gui::name_baked_family(config, body.family);
    atlas.AddFontDefault(&config);
    atlas.Build();
}

}  // namespace

std::vector<float> baked_sizes(std::string_view family, const TextStyles& styles) {
    std::vector<float> sizes(std::begin(LADDER), std::end(LADDER));
    for (const auto& [style, font] : styles)
        if (font.family == family && font.size > 0 && std::isfinite(font.size)) sizes.push_back(font.size);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

void install_fonts(const gui::FontSet& set, const TextStyles& styles, Language language, float pixels_per_point) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    ImGui::GetIO().FontDefault = nullptr;  // it was one of the fonts just cleared
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    baked_ranges().clear();
    const std::span<const std::uint16_t> ranges = orlith_ui::i18n::glyph_ranges(language);
    // The generic family copies "ui" when there is one; only without it is it baked itself.
    if (!set.families.contains("ui")) add_family(atlas, set, "", set.proportional, styles, pixels_per_point, ranges);
    for (const auto& [family, names] : set.families)
        add_family(atlas, set, family, names, styles, pixels_per_point, ranges);

    const auto body = styles.find(gui::TextStyle::Body);
    const gui::FontId body_font = body != styles.end() ? body->second : gui::FontId{"ui", 13.0f};
    if (atlas.Fonts.empty() || !atlas.Build()) build_built_in(atlas, body_font, pixels_per_point);
    for (ImFont* font : atlas.Fonts) font->Scale = 1.0f / pixels_per_point;
    ImGui::GetIO().FontDefault = gui::layout_font(body_font);
}

}  // namespace orlith::host
