/*
 * Builds the JSON form of a style from the bottom up: codecs for colours, sizes and number
 * formats, tag lists for the enumerations, then records that join them into fonts, fills, borders
 * and whole styles. Specialisations stand before the code that uses them, since C++ does not allow
 * one to be declared after its template was already instantiated for that type. A style list can
 * be read in two ways, as a plain StyleList or as a StyleTable, and neither leaves a filled index
 * behind.
 */
#pragma once

// The JSON forms of colours, styles, themes and style tables, for the document
// (json::to_text, json::from_text) and for in-memory values (json::to_value,
// json::from_value in orlith_core/json/value.h). Every key is always written.

#include <cstdint>
#include <string_view>
#include <utility>

#include "orlith_core/json/record.h"
#include "orlith_model/style/color.h"
#include "orlith_model/style/color_mods.h"
#include "orlith_model/style/style.h"
#include "orlith_model/style/table.h"
#include "orlith_model/style/theme.h"

namespace orlith_model::doc {

// "Auto", {"Rgb": n} or {"Theme": [index, tint]}; {"Auto": null} also reads.
struct ColorCodec {
    // "Auto" is a bare string while the other two forms are objects with a single key, so a reader
    // of colours has to accept both a string and an object.
    static void write(orlith_core::json::Sink& s, style::Color c);
    static void read(orlith_core::json::Source& s, style::Color& c);
};

// A size that is not finite is written as the default size; -0 reads as +0.
struct FontSizeCodec {
    // JSON has no number for infinity or NaN, so the default size stands in for them and the key
    // still holds a number.
    static void write(orlith_core::json::Sink& s, float size);
    static void read(orlith_core::json::Source& s, float& size);
};

// Kept apart from the engine's template like the codecs around it; Codec<NumFmt> below takes both
// functions by inheritance.
struct NumFmtCodec {
    static void write(orlith_core::json::Sink& s, const style::NumFmt& f);
    static void read(orlith_core::json::Source& s, style::NumFmt& f);
};

// Exactly twelve integers.
struct ThemeColorsCodec {
    using Colors = std::array<std::uint32_t, style::Theme::COLOR_COUNT>;
    // The length is part of the type, so a list with fewer or more entries than COLOR_COUNT has no
    // place in Colors.
    static void write(orlith_core::json::Sink& s, const Colors& colors);
    static void read(orlith_core::json::Source& s, Colors& colors);
};

// How a style table reads: its list, indexed later by whoever reads the document.
struct StyleList {
    // In id order, so an entry's place tells its id. Dropping, sorting or merging entries before
    // the index is built would give cells other styles.
    std::vector<style::Style> styles;
};
// One constant for the key, so code that looks for the list by name agrees with the record below.
inline constexpr std::string_view STYLES_KEY = "styles";

}  // namespace orlith_model::doc

namespace orlith_core::json {

// Inheriting is enough: the engine calls the static write and read of Codec<Color>, which are
// those of ColorCodec.
template <>
struct Codec<orlith_model::style::Color> : orlith_model::doc::ColorCodec {};
template <>
struct Codec<orlith_model::style::NumFmt> : orlith_model::doc::NumFmtCodec {};

template <>
struct Enum<orlith_model::style::ColorModKind> {
    // A reference to the style model's own array, not a copy, so the names in documents follow any
    // change made there.
    static constexpr const auto& tags = orlith_model::style::COLOR_MOD_NAMES;
};
// [name, value], as the pair of its kind and value.
template <>
struct Codec<orlith_model::style::ColorMod> {
    using Pair = std::pair<orlith_model::style::ColorModKind, std::int32_t>;
    // The kind goes out through the Enum above as its name and the value as an integer. That Enum
    // must stay above this struct, because this body already instantiates the pair's codec.
    static void write(Sink& s, orlith_model::style::ColorMod m) { Codec<Pair>::write(s, Pair{m.kind, m.value}); }
    static void read(Source& s, orlith_model::style::ColorMod& m) {
        // ColorMod is not itself a pair, so the read goes into a local one whose halves are then
        // copied across, kind first.
        Pair pair;
        Codec<Pair>::read(s, pair);
        m = {pair.first, pair.second};
    }
};

template <>
struct Enum<orlith_model::style::Underline> {
    // Tags are matched by place, so "Double" is index 2 here but index 6 in BorderStyle; each
    // enumeration has its own list and equal spellings do not clash.
    static constexpr std::string_view tags[] = {"None", "Single", "Double", "SingleAccounting", "DoubleAccounting"};
};
template <>
struct Enum<orlith_model::style::VertAlign> {
    static constexpr std::string_view tags[] = {"Baseline", "Superscript", "Subscript"};
};
template <>
struct Enum<orlith_model::style::PatternType> {
    // The grays are not sorted by density: "Gray50" is index 2, "Gray75" 3 and "Gray25" 4. Tidying
    // them into numeric order without changing PatternType would swap the patterns of saved fills.
    static constexpr std::string_view tags[] = {
        "None", "Solid", "Gray50", "Gray75", "Gray25", "Gray125", "Gray0625",
        "DarkHorizontal", "DarkVertical", "DarkDown", "DarkUp", "DarkGrid", "DarkTrellis",
        "LightHorizontal", "LightVertical", "LightDown", "LightUp", "LightGrid", "LightTrellis",
    };
};
template <>
struct Enum<orlith_model::style::BorderStyle> {
    // The order must match BorderStyle: "Double" and "Hair" are indices 6 and 7, ahead of the
    // dashed and dotted mixtures that start at 8 with "MediumDashed".
    static constexpr std::string_view tags[] = {
        "None", "Thin", "Medium", "Thick", "Dashed", "Dotted", "Double", "Hair",
        "MediumDashed", "DashDot", "MediumDashDot", "DashDotDot", "MediumDashDotDot", "SlantDashDot",
    };
};
template <>
struct Enum<orlith_model::style::HAlign> {
    // "Justify" is index 5 and "Distributed" 7 here, but 3 and 4 in VAlign, so the two lists
    // cannot share one array.
    static constexpr std::string_view tags[] = {"General", "Left",    "Center",       "Right",
                                                "Fill",    "Justify", "CenterAcross", "Distributed"};
};
template <>
struct Enum<orlith_model::style::VAlign> {
    static constexpr std::string_view tags[] = {"Top", "Center", "Bottom", "Justify", "Distributed"};
};

template <>
struct Record<orlith_model::style::Font> {
    static constexpr std::string_view name = "Font";
    // The keys are given as strings apart from the members, so a member can be renamed without
    // changing the format as long as its string stays. The size names its own codec, which
    // overrides the one for plain floats; without it, a size that is not finite would lose its
    // fallback.
    static constexpr FieldOps fields[] = {
        field<&orlith_model::style::Font::name>("name"),
        field<&orlith_model::style::Font::size, orlith_model::doc::FontSizeCodec>("size"),
        field<&orlith_model::style::Font::bold>("bold"),
        field<&orlith_model::style::Font::italic>("italic"),
        field<&orlith_model::style::Font::underline>("underline"),
        field<&orlith_model::style::Font::strike>("strike"),
        field<&orlith_model::style::Font::color>("color"),
        field<&orlith_model::style::Font::vert>("vert"),
    };
};

template <>
struct Record<orlith_model::style::Fill> {
    static constexpr std::string_view name = "Fill";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::style::Fill::pattern>("pattern"),
        field<&orlith_model::style::Fill::fg>("fg"),
        field<&orlith_model::style::Fill::bg>("bg"),
    };
};

template <>
struct Record<orlith_model::style::BorderLine> {
    static constexpr std::string_view name = "BorderLine";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::style::BorderLine::style>("style"),
        field<&orlith_model::style::BorderLine::color>("color"),
    };
};

template <>
struct Record<orlith_model::style::Borders> {
    static constexpr std::string_view name = "Borders";
    // Left, right, top and bottom come first, then the two diagonals; each key is bound to its
    // member by the pointer beside it, so a wrong pairing would compile and swap sides.
    static constexpr FieldOps fields[] = {
        field<&orlith_model::style::Borders::left>("left"),           field<&orlith_model::style::Borders::right>("right"),
        field<&orlith_model::style::Borders::top>("top"),             field<&orlith_model::style::Borders::bottom>("bottom"),
        field<&orlith_model::style::Borders::diag_down>("diag_down"), field<&orlith_model::style::Borders::diag_up>("diag_up"),
    };
};

template <>
struct Record<orlith_model::style::Alignment> {
    static constexpr std::string_view name = "Alignment";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::style::Alignment::h>("h"),           field<&orlith_model::style::Alignment::v>("v"),
        field<&orlith_model::style::Alignment::wrap>("wrap"),     field<&orlith_model::style::Alignment::shrink>("shrink"),
        field<&orlith_model::style::Alignment::indent>("indent"), field<&orlith_model::style::Alignment::rotation>("rotation"),
    };
};

template <>
struct Record<orlith_model::style::Protection> {
    static constexpr std::string_view name = "Protection";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::style::Protection::locked>("locked"),
        field<&orlith_model::style::Protection::hidden>("hidden"),
    };
};

template <>
struct Record<orlith_model::style::Style> {
    static constexpr std::string_view name = "Style";
    // Joins the records above, with num_fmt going through NumFmtCodec, so a change to any of them
    // changes the form of every saved style.
    static constexpr FieldOps fields[] = {
        field<&orlith_model::style::Style::font>("font"),       field<&orlith_model::style::Style::fill>("fill"),
        field<&orlith_model::style::Style::borders>("borders"), field<&orlith_model::style::Style::align>("align"),
        field<&orlith_model::style::Style::num_fmt>("num_fmt"), field<&orlith_model::style::Style::protection>("protection"),
    };
};

template <>
struct Record<orlith_model::style::Theme> {
    static constexpr std::string_view name = "Theme";
    // The colours name ThemeColorsCodec explicitly, which holds the list to its fixed length; the
    // name and both fonts use the codecs of their own types.
    static constexpr FieldOps fields[] = {
        field<&orlith_model::style::Theme::name>("name"),
        field<&orlith_model::style::Theme::colors, orlith_model::doc::ThemeColorsCodec>("colors"),
        field<&orlith_model::style::Theme::major_font>("major_font"),
        field<&orlith_model::style::Theme::minor_font>("minor_font"),
    };
};

template <>
struct Record<orlith_model::doc::StyleList> {
    // This is the table's name, not the struct's, because StyleList is only another way to read
    // the same object.
    static constexpr std::string_view name = "StyleTable";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::doc::StyleList::styles>(orlith_model::doc::STYLES_KEY),
    };
};

// {"styles": [...]} in id order; a table read back has an empty index.
template <>
struct Codec<orlith_model::style::StyleTable> {
    static void write(Sink& s, const orlith_model::style::StyleTable& table);
    // Styles can be fetched by id after this, but the index has to be rebuilt before anything
    // looks up an id by style.
    static void read(Source& s, orlith_model::style::StyleTable& table);
};

}  // namespace orlith_core::json
