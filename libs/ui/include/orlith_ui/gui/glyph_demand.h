#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;

namespace orlith_ui::gui {

// The characters that text drawn in each baked font met and the font lacks,
// so that the next atlas bakes them: the atlas holds the interface's own
// characters, and the user's text brings the rest. Every text ImGui draws is
// met, the toolkit's widgets' and the views' alike. A character is asked for
// once per font, so one that no face has draws the replacement glyph without
// rebuilding the atlas again. Fonts are told apart by family and baked pixels,
// which outlive a rebuild; characters past U+FFFF are not drawn at all.
class GlyphDemand {
public:
    // Characters met in all fonts together stay within this: an atlas with
    // more would outgrow a texture (a font at 20 pixels bakes 40 000 glyphs
    // in 4096 × 4096).
    static constexpr std::size_t LIMIT = 40'000;

    // Records the characters of UTF-8 text that the font has no glyph for,
    // and for a letter of an alphabet its neighbours too. ASCII text costs a
    // scan of its bytes and nothing more.
    void meet(const ImFont& font, std::string_view text);
    // Whether characters were met since the last take.
    bool has_new() const noexcept { return has_new_; }
    void take_new() noexcept { has_new_ = false; }
    // The characters met in the family's font baked at `pixels`, ascending.
    std::vector<std::uint16_t> met(std::string_view family, float pixels) const;
    std::size_t size() const noexcept { return count_; }
    void clear();

private:
    using Bits = std::array<std::uint64_t, 0x10000 / 64>;
    struct Key {
        std::string family;
        float pixels;
        auto operator<=>(const Key&) const = default;
    };

    std::map<Key, Bits> met_;
    std::size_t count_ = 0;
    bool has_new_ = false;
};

// The demand of the process's interface: ImGui draws on one thread.
GlyphDemand& glyph_demand();

}  // namespace orlith_ui::gui
