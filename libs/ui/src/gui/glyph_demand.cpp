#include "orlith_ui/gui/glyph_demand.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <optional>

#include "orlith_core/utf8.h"
#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::gui {
namespace {

// Where the CJK symbols, kana, ideographs and syllables begin.
constexpr char32_t ALPHABETS_END = 0x3000;

}  // namespace

void GlyphDemand::meet(const ImFont& font, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    if (pos == text.size()) return;
    Bits* bits = nullptr;  // found at the first character the font lacks
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if (c > 0xFFFF || font.FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr) continue;
        if (bits == nullptr) bits = &met_[Key{std::string(baked_family(font)), font.FontSize}];
        std::uint64_t& word = (*bits)[c / 64];
        const std::uint64_t bit = std::uint64_t{1} << (c % 64);
        if ((word & bit) != 0 || count_ >= LIMIT) continue;
        // An alphabet's letters come together: the 64 characters around one
        // are asked for with it, so that typing a word rebuilds the atlas once,
        // not at each new letter. Ideographs and syllables come one by one.
        const std::uint64_t asked = c < ALPHABETS_END ? ~std::uint64_t{0} : bit;
        count_ += static_cast<std::size_t>(__builtin_popcountll(asked & ~word));
        word |= asked;
        has_new_ = true;
    }
}

std::vector<std::uint16_t> GlyphDemand::met(std::string_view family, float pixels) const {
    std::vector<std::uint16_t> characters;
    const auto found = met_.find(Key{std::string(family), pixels});
    if (found == met_.end()) return characters;
    for (std::size_t word = 0; word < found->second.size(); ++word)
        for (std::uint64_t rest = found->second[word]; rest != 0; rest &= rest - 1)
            characters.push_back(static_cast<std::uint16_t>(word * 64 + std::size_t(__builtin_ctzll(rest))));
    return characters;
}

void GlyphDemand::clear() {
    met_.clear();
    count_ = 0;
    has_new_ = false;
}

GlyphDemand& glyph_demand() {
    static GlyphDemand demand;
    return demand;
}

}  // namespace orlith_ui::gui

// Every text ImGui draws, its widgets' and ours, passes through the draw
// list's AddText; the link wraps both of its forms (see the library's
// CMakeLists), so the demand meets the text before it is drawn.
extern "C" {
void __real__ZN10ImDrawList7AddTextEPK6ImFontfRK6ImVec2jPKcS7_fPK6ImVec4(ImDrawList*, const ImFont*, float,
                                                                        const ImVec2&, ImU32, const char*,
                                                                        const char*, float, const ImVec4*);
void __real__ZN10ImDrawList7AddTextERK6ImVec2jPKcS4_(ImDrawList*, const ImVec2&, ImU32, const char*, const char*);

void __wrap__ZN10ImDrawList7AddTextEPK6ImFontfRK6ImVec2jPKcS7_fPK6ImVec4(ImDrawList* list, const ImFont* font,
                                                                        float size, const ImVec2& at, ImU32 color,
                                                                        const char* begin, const char* end,
                                                                        float wrap_width, const ImVec4* clip) {
    const ImFont* drawn = font != nullptr ? font : list->_Data->Font;
    if (drawn != nullptr && begin != nullptr)
        orlith_ui::gui::glyph_demand().meet(*drawn, {begin, end != nullptr ? end : begin + std::strlen(begin)});
    __real__ZN10ImDrawList7AddTextEPK6ImFontfRK6ImVec2jPKcS7_fPK6ImVec4(list, font, size, at, color, begin, end,
                                                                       wrap_width, clip);
}

void __wrap__ZN10ImDrawList7AddTextERK6ImVec2jPKcS4_(ImDrawList* list, const ImVec2& at, ImU32 color,
                                                     const char* begin, const char* end) {
    if (list->_Data->Font != nullptr && begin != nullptr)
        orlith_ui::gui::glyph_demand().meet(*list->_Data->Font,
                                            {begin, end != nullptr ? end : begin + std::strlen(begin)});
    __real__ZN10ImDrawList7AddTextERK6ImVec2jPKcS4_(list, at, color, begin, end);
}
}
