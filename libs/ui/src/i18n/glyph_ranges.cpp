#include "orlith_ui/i18n/glyph_ranges.h"

#include <array>
#include <vector>

#include "i18n/table.h"
#include "orlith_core/utf8.h"

namespace orlith_ui::i18n {
namespace {

using Ranges = std::vector<std::uint16_t>;

// What every language draws: English keys stand in for missing rows.
constexpr std::uint16_t COMMON[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1: « » £ ¥
    0x0100, 0x017F,  // Latin Extended-A: the Czech and Serbian letters
    0x0192, 0x0192,  // ƒ, before each suggested function name
    0x0394, 0x0394,  // Δ of the credits' summary
    0x03A3, 0x03A3,  // Σ and Ω, drawn by icons
    0x03A9, 0x03A9,
    0x03B1, 0x03B2,  // α β π of the Symbol menu
    0x03C0, 0x03C0,
    0x0590, 0x05FF,  // Hebrew and Arabic cell text: the letters, and the
    0x0600, 0x06FF,  // presentation forms Arabic is joined into for drawing
    0x2013, 0x2014,  // en and em dash
    0x2018, 0x201E,  // quotation marks, among them „ “
    0x2022, 0x2022,  // •
    0x2026, 0x2026,  // …
    0x2039, 0x203A,  // ‹ ›, between the steps of a command's path
    0x20AC, 0x20AC,  // €
    0x2122, 0x2122,  // ™
    0x2190, 0x21FF,  // arrows: ↗ ↘ ⇧
    0x2212, 0x2212,  // the minus sign of an icon
    0x221E, 0x221E,  // ∞ ≠ ≤ ≥ of the Symbol menu
    0x2260, 0x2260,
    0x2264, 0x2265,
    0x2303, 0x2303,  // ⌃
    0x2318, 0x2318,  // ⌘ ⌥
    0x2325, 0x2325,
    0x25B2, 0x25B2,  // ▲ ▶ ▼ ▾ ◀ of arrows and drop-downs
    0x25B6, 0x25B6,
    0x25BC, 0x25BC,
    0x25BE, 0x25BE,
    0x25C0, 0x25C0,
    0x2605, 0x2605,  // ★ ✓ of the Symbol menu, ✕ of the buttons that remove a row
    0x2713, 0x2713,
    0x2715, 0x2715,
    0xFB50, 0xFDFF,
    0xFE70, 0xFEFF,
    0xFFFD, 0xFFFD,  // the replacement glyph, drawn for a character no face has
};
constexpr std::uint16_t CYRILLIC[] = {0x0400, 0x045F};

Ranges ranges_for(Language language) {
    Ranges ranges(std::begin(COMMON), std::end(COMMON));
    if (language == Language::Russian) ranges.insert(ranges.end(), std::begin(CYRILLIC), std::end(CYRILLIC));
    std::span<const std::uint16_t> wide;
    switch (language) {
        case Language::Chinese: wide = zh::wide_characters(); break;
        case Language::Japanese: wide = ja::wide_characters(); break;
        case Language::Korean: wide = ko::wide_characters(); break;
        default: break;
    }
    // Neighbouring characters share one range.
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t last = at;
        while (last + 1 < wide.size() && wide[last + 1] == wide[last] + 1) ++last;
        ranges.push_back(wide[at]);
        ranges.push_back(wide[last]);
        at = last + 1;
    }
    // The language pickers show every language in its own name, whatever the interface language.
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const std::string_view name = Language(static_cast<Language::Value>(i)).native_name();
        for (std::size_t pos = 0; pos < name.size();) {
            const char32_t cp = orlith_core::utf8::decode(name, pos);
            if (cp <= 0xFF || cp > 0xFFFF) continue;
            ranges.push_back(static_cast<std::uint16_t>(cp));
            ranges.push_back(static_cast<std::uint16_t>(cp));
        }
    }
    ranges.push_back(0);
    return ranges;
}

}  // namespace

std::span<const std::uint16_t> glyph_ranges(Language language) {
    static const std::array<Ranges, Language::COUNT> all = [] {
        std::array<Ranges, Language::COUNT> made;
        for (std::size_t i = 0; i < Language::COUNT; ++i) made[i] = ranges_for(static_cast<Language::Value>(i));
        return made;
    }();
    const auto at = static_cast<std::size_t>(language);
    return all[at < all.size() ? at : std::size_t{Language::English}];
}

}  // namespace orlith_ui::i18n
