/*
 * Picks a baked ImGui font for a FontId and uses it to split text into lines and measure them.
 * TextLayout resolves its font once, on construction; each_line then hands every line to a
 * callback, so lines() and size() agree on the breaks. The lines are views into the caller's text,
 * which must outlive them. Without an ImGui context or a built atlas there is no font: text still
 * splits at newlines but never wraps, and widths are 0.
 */
#include "orlith_ui/gui/text_layout.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "orlith_core/bidi.h"

namespace orlith_ui::gui {

namespace {

// Reads the byte count off the lead byte: 0xE4 gives 3. A stray continuation byte such as 0x80
// counts as 1, so the result is at least 1.
std::ptrdiff_t utf8_length(char lead) noexcept {
    auto b = static_cast<unsigned char>(lead);
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

float points_of(const ImFont& font) noexcept { return font.FontSize * font.Scale; }

// The comparison is strict, so a tie keeps the font added first: with 12 and 16 baked, 14 takes
// whichever comes earlier in the atlas. Null when the family has no font.
ImFont* nearest(const ImFontAtlas& atlas, std::string_view family, float points) noexcept {
    ImFont* best = nullptr;
    for (ImFont* f : atlas.Fonts) {
        if (baked_family(*f) != family) continue;
        if (!best || std::abs(points_of(*f) - points) < std::abs(points_of(*best) - points)) best = f;
    }
    return best;
}

}  // namespace

std::string_view baked_family(const ImFont& font) noexcept {
    if (font.ConfigData == nullptr) return {};
    const char* name = font.ConfigData->Name;
    // The search stops at the array's end, so a name without a terminator is not read past it. The
    // view points into the font's config.
    return {name, static_cast<std::size_t>(std::find(name, name + sizeof(font.ConfigData->Name), '\0') - name)};
}

bool name_baked_family(ImFontConfig& config, std::string_view family) noexcept {
    // Equal size is refused too, as the terminator needs a byte; the config is then left
    // untouched.
    if (family.size() >= sizeof(config.Name)) return false;
    std::copy(family.begin(), family.end(), config.Name);
    config.Name[family.size()] = '\0';
    return true;
}

ImFont* layout_font(const FontId& font) noexcept {
    if (!ImGui::GetCurrentContext()) return nullptr;
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (!atlas || !atlas->IsBuilt() || atlas->Fonts.empty()) return nullptr;
    if (ImFont* found = nearest(*atlas, font.family, font.size)) return found;
    // The family isn't baked: take the default font's family instead, still at the size nearest to
    // the one asked for.
    const ImFont* fallback = ImGui::GetIO().FontDefault ? ImGui::GetIO().FontDefault : atlas->Fonts[0];
    return nearest(*atlas, baked_family(*fallback), font.size);
}

FontScope::FontScope(const FontId& font) : pushed_(false) {
    if (ImFont* found = layout_font(font)) {
        ImGui::PushFont(found);
        // Remembered so that the destructor pops only what was pushed and ImGui's font stack stays
        // balanced.
        pushed_ = true;
    }
}

FontScope::~FontScope() {
    if (pushed_) ImGui::PopFont();
}

TextLayout::TextLayout(const FontId& font) : font_(layout_font(font)), points_(font.size > 0 ? font.size : 0) {}

template <class Each>
void TextLayout::each_line(std::string_view text, float wrap_width, Each&& each) const {
    const char* end = text.data() + text.size();
    const char* at = text.data();
    bool wraps = font_ && points_ > 0 && wrap_width > 0;
    // Runs at least once, so empty text gives one empty line and "a\n" gives two, "a" and "".
    while (true) {
        const char* paragraph_end = at;
        while (paragraph_end < end && *paragraph_end != '\n') ++paragraph_end;
        const char* line = at;
        while (wraps && line < paragraph_end) {
            // The scale is relative to the baked size: 18 points from a font with FontSize 12
            // gives 1.5.
            const char* cut = font_->CalcWordWrapPositionA(points_ / font_->FontSize, line, paragraph_end, wrap_width);
            if (cut >= paragraph_end) break;
            if (cut <= line) cut = line + std::min(utf8_length(*line), paragraph_end - line);  // a character too wide still takes a line
            each(std::string_view(line, static_cast<std::size_t>(cut - line)));
            // Blanks at the break belong to neither line, so the next one starts at a word.
            line = cut;
            while (line < paragraph_end && (*line == ' ' || *line == '\t')) ++line;
        }
        each(std::string_view(line, static_cast<std::size_t>(paragraph_end - line)));
        if (paragraph_end == end) break;
        at = paragraph_end + 1;
    }
}

void TextLayout::lines(std::string_view text, float wrap_width, std::vector<std::string_view>& out) const {
    out.clear();
    each_line(text, wrap_width, [&](std::string_view line) { out.push_back(line); });
}

std::vector<std::string_view> TextLayout::lines(std::string_view text, float wrap_width) const {
    std::vector<std::string_view> out;
    lines(text, wrap_width, out);
    return out;
}

float TextLayout::line_width(std::string_view line) const {
    if (!font_ || !(points_ > 0)) return 0;
    // Right-to-left text measures as it draws: joined and reordered.
    std::string buffer;
    const std::string_view drawn = drawn_line(line, buffer);
    return font_->CalcTextSizeA(points_, FLT_MAX, 0, drawn.data(), drawn.data() + drawn.size()).x;
}

// The result views either `line` or `buffer`, so both must outlive it and `buffer` must not change
// meanwhile.
std::string_view drawn_line(std::string_view line, std::string& buffer) {
    if (!orlith_core::bidi::has_rtl(line)) return line;
    buffer = orlith_core::bidi::visual_text(line);
    return buffer;
}

Vec2 TextLayout::size(std::string_view text, float wrap_width) const {
    float width = 0;
    std::size_t count = 0;
    each_line(text, wrap_width, [&](std::string_view line) {
        width = std::max(width, line_width(line));
        ++count;
    });
    // Height is lines times points: three lines at 12 give 36, and empty text is still one line
    // high.
    return {width, points_ * static_cast<float>(count)};
}

}  // namespace orlith_ui::gui
