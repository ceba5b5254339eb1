/*
 * Hashes styles and their parts, compares fonts and supplies the default values. Each part is
 * packed into 64-bit words and fed to a running hash in a fixed order. Font sizes pass through one
 * normalising function for both equality and hashing, because fonts that compare equal must hash
 * alike. A field added to a part's equality should be considered for its hash as well.
 */
#include "orlith_model/style/style.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace orlith_model::style {

namespace {

// Word-at-a-time mixing with a strong final avalanche, so the low bits suit a
// power-of-two index. Records pack their small fields into few words, and a
// style hashes its parts in separate chains that the processor overlaps.
class Hasher {
public:
    void add(std::uint64_t word) noexcept { state_ = (std::rotl(state_, 5) ^ word) * 0x9E3779B97F4A7C15ull; }
    void add(std::string_view text) noexcept {
        // The length goes in first, so text ending in zero bytes differs from shorter text whose
        // last word is padded with zeros. Ten bytes add the length, one full word and a padded
        // word holding the last two.
        add(std::uint64_t(text.size()));
        std::uint64_t word;
        for (; text.size() >= 8; text.remove_prefix(8)) {
            std::memcpy(&word, text.data(), 8);
            add(word);
        }
        if (!text.empty()) {
            word = 0;
            std::memcpy(&word, text.data(), text.size());
            add(word);
        }
    }
    void add(Color c) noexcept {
        // The tint is cast to 16 bits unsigned before widening, or a negative one would
        // sign-extend over the RGB bits: -250 goes in as 0xFF06.
        add(std::uint64_t(c.kind()) | std::uint64_t(c.theme_index()) << 8 |
            std::uint64_t(std::uint16_t(c.tint())) << 16 | std::uint64_t(c.rgb()) << 32);
    }
    std::uint64_t state() const noexcept { return state_; }
    std::size_t finish() const noexcept {
        std::uint64_t h = state_;
        // Each shift folds high bits into the low ones, which the multiplications alone would not
        // do.
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return static_cast<std::size_t>(h);
    }

private:
    std::uint64_t state_ = 0;
};

void add_font(Hasher& h, const Font& f) noexcept {
    h.add(f.name.view());
    h.add(std::uint64_t(std::bit_cast<std::uint32_t>(normalized_font_size(f.size))) | std::uint64_t(f.bold) << 32 |
          std::uint64_t(f.italic) << 40 | std::uint64_t(f.underline) << 48 | std::uint64_t(f.strike) << 56);
    h.add(f.color);
    h.add(std::uint64_t(f.vert));
}

void add_fill(Hasher& h, const Fill& f) noexcept {
    h.add(std::uint64_t(f.pattern));
    h.add(f.fg);
    h.add(f.bg);
}

// The colours are added one by one, while the six line styles share a single word at eight bits
// apiece. The order of the list is part of the hash, so swapping the left and right lines changes
// it.
void add_borders(Hasher& h, const Borders& b) noexcept {
    const BorderLine* lines[] = {&b.left, &b.right, &b.top, &b.bottom, &b.diag_down, &b.diag_up};
    std::uint64_t line_styles = 0;
    for (const BorderLine* line : lines) {
        line_styles = line_styles << 8 | std::uint64_t(line->style);
        h.add(line->color);
    }
    h.add(line_styles);
}

}  // namespace

// Makes sizes comparable by value and by bits. NaN and infinities become the default size, so a
// font with a NaN size still equals itself, and -0.0 becomes 0.0, since the two compare equal but
// differ in their bits.
float normalized_font_size(float size) noexcept {
    if (!std::isfinite(size)) return DEFAULT_FONT_SIZE;
    return size == 0.0f ? 0.0f : size;
}

orlith_core::SharedStr default_font_name() {
    static const orlith_core::SharedStr name("Calibri");
    return name;
}

NumFmt::NumFmt() {
    static const orlith_core::SharedStr general("General");
    code_ = general;
}

bool operator==(const Font& a, const Font& b) noexcept {
    return a.name == b.name && normalized_font_size(a.size) == normalized_font_size(b.size) && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.strike == b.strike && a.color == b.color &&
           a.vert == b.vert;
}

// Built on first use and kept until the program ends, so the reference can be held.
const Style& default_style() {
    static const Style style;
    return style;
}

std::size_t hash_value(const Font& font) noexcept {
    Hasher h;
    add_font(h, font);
    return h.finish();
}

std::size_t hash_value(const Fill& fill) noexcept {
    Hasher h;
    add_fill(h, fill);
    return h.finish();
}

std::size_t hash_value(const Borders& borders) noexcept {
    Hasher h;
    add_borders(h, borders);
    return h.finish();
}

// The three chains do not depend on each other until their raw states are joined, and the final
// mixing is done once, on the joined result.
std::size_t hash_value(const Style& style) noexcept {
    Hasher font, fill_and_borders, rest;
    add_font(font, style.font);
    add_fill(fill_and_borders, style.fill);
    add_borders(fill_and_borders, style.borders);
    const Alignment& a = style.align;
    // Rotation is cast to 16 bits unsigned so that a negative value stays within bits 40 to 55,
    // clear of the protection flags at 56 and 57.
    rest.add(std::uint64_t(a.h) | std::uint64_t(a.v) << 8 | std::uint64_t(a.wrap) << 16 |
             std::uint64_t(a.shrink) << 24 | std::uint64_t(a.indent) << 32 |
             std::uint64_t(std::uint16_t(a.rotation)) << 40 | std::uint64_t(style.protection.locked) << 56 |
             std::uint64_t(style.protection.hidden) << 57);
    rest.add(style.num_fmt.code());
    Hasher whole;
    whole.add(font.state());
    whole.add(fill_and_borders.state());
    whole.add(rest.state());
    return whole.finish();
}

}  // namespace orlith_model::style
