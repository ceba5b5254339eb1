#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_model::style {

struct Theme;

// Red, green and blue, one byte each.
struct RgbTriple {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(RgbTriple, RgbTriple) = default;
};

// A stored colour: automatic, a fixed 0x00RRGGBB value, or a theme colour index
// with a tint in thousandths. Eight bytes; the payload of another kind stays 0,
// so equality compares kind and payload in one go.
class Color {
public:
    enum class Kind : std::uint8_t { Auto, Rgb, Theme };

    constexpr Color() noexcept = default;
    static constexpr Color Auto() noexcept { return Color(); }
    // Bits 24 to 31 are kept but ignored when resolving.
    static constexpr Color Rgb(std::uint32_t value) noexcept { return Color(Kind::Rgb, 0, 0, value); }
    // The tint is in thousandths: -250 darkens by 0.25.
    static constexpr Color Theme(std::uint8_t index, std::int16_t tint) noexcept {
        return Color(Kind::Theme, index, tint, 0);
    }

    constexpr Kind kind() const noexcept { return kind_; }
    constexpr std::uint32_t rgb() const noexcept { return rgb_; }
    constexpr std::uint8_t theme_index() const noexcept { return index_; }
    constexpr std::int16_t tint() const noexcept { return tint_; }

    // The colour under a theme; none for Auto, which the caller decides.
    // Theme indexes past 11 stand for black, and the tint still applies.
    std::optional<RgbTriple> resolve(const style::Theme& theme) const noexcept;

    // "RRGGBB" or "AARRGGBB" (alpha dropped unread), after trimming white space and
    // any number of leading "#"; none for anything else.
    static std::optional<Color> from_hex(std::string_view text) noexcept;

    friend constexpr bool operator==(Color, Color) = default;

private:
    constexpr Color(Kind kind, std::uint8_t index, std::int16_t tint, std::uint32_t rgb) noexcept
        : kind_(kind), index_(index), tint_(tint), rgb_(rgb) {}

    Kind kind_ = Kind::Auto;
    std::uint8_t index_ = 0;
    std::int16_t tint_ = 0;
    std::uint32_t rgb_ = 0;
};

static_assert(sizeof(Color) == 8);

// The lightness tint of ECMA-376: a negative tint moves the HSL lightness towards
// black, a positive one towards white; 0 returns the triple untouched.
RgbTriple apply_tint(RgbTriple rgb, double tint) noexcept;

}  // namespace orlith_model::style
