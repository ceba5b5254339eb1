/*
 * Turns a pivot style name into four theme colours. The name is read as an optional prefix, a
 * family word and a number: the family fixes how the colours are arranged and the number picks the
 * accent used in them. No name is refused; one without a known family word gets the Light
 * arrangement with step 1.
 */
#include <charconv>
#include <cstdint>

#include "orlith_engine/pivot/layout.h"

namespace orlith_engine::pivot {
namespace {

using orlith_model::style::Color;

enum class Family : std::uint8_t { Light, Medium, Dark };

// The style's number picks one of seven accents; anything unreadable is the first.
std::uint32_t accent_step(std::string_view digits) {
    // from_chars accepts no leading plus, so one is dropped first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 1;
    // The cycle restarts after seven: 1 gives 0, 7 gives 6, 8 gives 0 again. Zero is handled apart
    // because n - 1 would wrap.
    return n == 0 ? 0 : (n - 1) % 7;
}

}  // namespace

Look look(std::string_view style) {
    constexpr std::string_view PREFIX = "PivotStyle";
    if (style.size() > 9 && style.starts_with(PREFIX)) style.remove_prefix(PREFIX.size());
    Family family = Family::Light;
    std::uint32_t step = 1;
    for (const auto& [word, kind] :
         {std::pair{std::string_view("Light"), Family::Light}, std::pair{std::string_view("Medium"), Family::Medium},
          std::pair{std::string_view("Dark"), Family::Dark}}) {
        if (!style.starts_with(word)) continue;
        family = kind;
        step = accent_step(style.substr(word.size()));
        break;
    }
    // Step 0 takes theme index 1 and steps 1 to 6 take 4 to 9: Medium9 has step (9 - 1) % 7 = 1,
    // so index 4.
    const auto accent = static_cast<std::uint8_t>(step == 0 ? 1 : step + 3);
    switch (family) {
        case Family::Light:
            return {Color::Theme(accent, 800), Color::Auto(), Color::Theme(accent, 400), Color::Theme(accent, 800)};
        case Family::Medium:
            return {Color::Theme(accent, 0), Color::Theme(0, 0), Color::Theme(accent, 0), Color::Theme(accent, 800)};
        case Family::Dark:
            return {Color::Theme(1, 0), Color::Theme(0, 0), Color::Theme(accent, 0), Color::Theme(accent, 600)};
    }
    return {};
}

}  // namespace orlith_engine::pivot
