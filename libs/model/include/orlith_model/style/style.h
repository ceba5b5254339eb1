#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "orlith_core/shared_str.h"
#include "orlith_model/style/color.h"

namespace orlith_model::style {

// Enumerations keep their declared order: hashing and reading errors list them so.
enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };
enum class VertAlign : std::uint8_t { Baseline, Superscript, Subscript };
// Gray50 is the medium gray, Gray75 the dark, Gray25 the light; Gray125 and Gray0625 are 12.5% and 6.25%.
enum class PatternType : std::uint8_t {
    None, Solid, Gray50, Gray75, Gray25, Gray125, Gray0625,
    DarkHorizontal, DarkVertical, DarkDown, DarkUp, DarkGrid, DarkTrellis,
    LightHorizontal, LightVertical, LightDown, LightUp, LightGrid, LightTrellis,
};
enum class BorderStyle : std::uint8_t {
    None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair,
    MediumDashed, DashDot, MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot,
};
enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign : std::uint8_t { Top, Center, Bottom, Justify, Distributed };

inline constexpr float DEFAULT_FONT_SIZE = 11.0f;

// The size that equality, hashing, interning and the document use: a size that
// is not finite reads as the default size (it has no JSON form and would make a
// style unequal to itself), and -0 as +0 (equal values must hash alike).
float normalized_font_size(float size) noexcept;

// The shared "Calibri" and "General" texts, so that default styles allocate nothing.
orlith_core::SharedStr default_font_name();

struct Font {
    // Declared so that Font is no aggregate: g++ 12 misreads aggregate
    // initialisation of a style as leaving the font name uninitialised.
    Font() = default;

    // Compared byte for byte: "Arial" and "arial" are different fonts.
    orlith_core::SharedStr name = default_font_name();
    float size = DEFAULT_FONT_SIZE;  // points
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    Color color;  // Auto: the automatic text colour
    VertAlign vert = VertAlign::Baseline;

    // Sizes compare by their normalised value.
    friend bool operator==(const Font& a, const Font& b) noexcept;
};

// The fill command stores Solid with fg set and bg Auto; no fill is None with both Auto.
struct Fill {
    PatternType pattern = PatternType::None;
    Color fg;
    Color bg;

    friend bool operator==(const Fill&, const Fill&) = default;
};

// Style None draws nothing, yet its colour still takes part in equality.
struct BorderLine {
    BorderStyle style = BorderStyle::None;
    Color color;

    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

struct Borders {
    BorderLine left;
    BorderLine right;
    BorderLine top;
    BorderLine bottom;
    BorderLine diag_down;
    BorderLine diag_up;

    friend bool operator==(const Borders&, const Borders&) = default;
};

struct Alignment {
    HAlign h = HAlign::General;
    VAlign v = VAlign::Bottom;
    bool wrap = false;
    bool shrink = false;
    std::uint8_t indent = 0;
    // Degrees, -90 to 90 counterclockwise; 255 is vertical stacked text.
    std::int16_t rotation = 0;

    friend bool operator==(const Alignment&, const Alignment&) = default;
};

struct Protection {
    bool locked = true;
    bool hidden = false;  // the formula is hidden on a protected sheet

    friend bool operator==(const Protection&, const Protection&) = default;
};

// A number-format code, shared between the styles that copy it. The default is "General".
class NumFmt {
public:
    NumFmt();
    // Any text converts to the shared string; a shared one is kept, not copied.
    explicit NumFmt(orlith_core::SharedStr code) noexcept : code_(std::move(code)) {}

    std::string_view code() const noexcept { return code_.view(); }
    const orlith_core::SharedStr& shared() const noexcept { return code_; }

    friend bool operator==(const NumFmt&, const NumFmt&) = default;

private:
    orlith_core::SharedStr code_;
};

// The complete formatting of a cell, row or column. A default-constructed Style
// is the default style; copying one allocates nothing.
struct Style {
    Font font;
    Fill fill;
    Borders borders;
    Alignment align;
    NumFmt num_fmt;
    Protection protection;

    friend bool operator==(const Style&, const Style&) = default;
};

// The one process-wide default style, built on first use and never changed.
const Style& default_style();

// Hashes agree with equality: texts by their bytes, the font size by the bit
// pattern of its normalised value, enumerations by their variant number.
std::size_t hash_value(const Font& font) noexcept;
std::size_t hash_value(const Fill& fill) noexcept;
std::size_t hash_value(const Borders& borders) noexcept;
std::size_t hash_value(const Style& style) noexcept;

}  // namespace orlith_model::style

template <>
struct std::hash<orlith_model::style::Font> {
    std::size_t operator()(const orlith_model::style::Font& f) const noexcept { return hash_value(f); }
};
template <>
struct std::hash<orlith_model::style::Fill> {
    std::size_t operator()(const orlith_model::style::Fill& f) const noexcept { return hash_value(f); }
};
template <>
struct std::hash<orlith_model::style::Borders> {
    std::size_t operator()(const orlith_model::style::Borders& b) const noexcept { return hash_value(b); }
};
template <>
struct std::hash<orlith_model::style::Style> {
    std::size_t operator()(const orlith_model::style::Style& s) const noexcept { return hash_value(s); }
};
