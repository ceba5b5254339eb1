/*
 * Gives colours, font sizes, number formats, theme colour lists and the style table their JSON
 * forms. A colour is first converted to an intermediate variant, whose active position picks the
 * JSON tag, and reading reverses that. Font sizes are normalised in both directions, and a list of
 * fixed length is refused when an element is missing.
 */
#include "orlith_model/doc/style.h"

#include <string>
#include <variant>

namespace orlith_model::doc {
namespace {

namespace json = orlith_core::json;
using style::Color;
using style::NumFmt;

struct ThemeRef {
    std::uint8_t index = 0;
    std::int16_t tint = 0;
};

// [index, tint]: a tuple, so a short list names the variant in its message.
struct ThemeRefCodec {
    static constexpr std::string_view EXPECTED = "tuple variant Color::Theme";

    static void write(json::Sink& s, const ThemeRef& t) {
        s.begin_array();
        s.uint(t.index);
        s.sint(t.tint);
        s.end_array();
    }
    // Asks for each element before reading it, so the message can give the length found: [] fails
    // with length 0 and [4] with length 1, while [4, 0] gives index 4 and tint 0.
    static void read(json::Source& s, ThemeRef& t) {
        if (s.peek() != json::Kind::Array) s.invalid_type(EXPECTED);
        s.begin_array();
        if (!s.next_element()) short_list(s, 0);
        json::Codec<std::uint8_t>::read(s, t.index);
        if (!s.next_element()) short_list(s, 1);
        json::Codec<std::int16_t>::read(s, t.tint);
        s.end_exact_array();
    }
    [[noreturn]] static void short_list(json::Source& s, int length) {
        s.fail("invalid length " + std::to_string(length) + ", expected " + std::string(EXPECTED) + " with 2 elements");
    }
};

using ColorStorage = std::variant<std::monostate, std::uint32_t, ThemeRef>;
// A type of its own rather than an alias, so the Variant specialisation attaches to colours and
// not to every std::variant of this shape. The inherited constructors choose the alternative from
// the argument type.
struct ColorForm : ColorStorage {
    using ColorStorage::ColorStorage;
};

}  // namespace

}  // namespace orlith_model::doc

template <>
struct orlith_core::json::Variant<orlith_model::doc::ColorForm> {
    using Storage = orlith_model::doc::ColorStorage;
    static constexpr std::string_view name = "Color";
    // The numbers are positions in ColorStorage, and ColorCodec::read switches on the same
    // positions, so all three must be reordered together. For example, {"Rgb": 255} lands in
    // alternative 1.
    static constexpr AltOps alternatives[] = {
        unit_alt<Storage, 0>("Auto"),
        newtype_alt<Storage, 1>("Rgb"),
        newtype_alt<Storage, 2, orlith_model::doc::ThemeRefCodec>("Theme"),
    };
};

namespace orlith_model::doc {

void ColorCodec::write(json::Sink& s, Color c) {
    ColorForm form;
    switch (c.kind()) {
        // A default-constructed form already holds monostate, which is position 0, Auto.
        case Color::Kind::Auto: break;
        case Color::Kind::Rgb: form = ColorForm(c.rgb()); break;
        case Color::Kind::Theme: form = ColorForm(ThemeRef{c.theme_index(), c.tint()}); break;
    }
    json::Codec<ColorForm>::write(s, form);
}

void ColorCodec::read(json::Source& s, Color& c) {
    ColorForm form;
    json::Codec<ColorForm>::read(s, form);
    switch (form.index()) {
        case 0: c = Color::Auto(); break;
        case 1: c = Color::Rgb(std::get<1>(form)); break;
        case 2: c = Color::Theme(std::get<2>(form).index, std::get<2>(form).tint); break;
    }
}

void FontSizeCodec::write(json::Sink& s, float size) { s.f32(style::normalized_font_size(size)); }

void FontSizeCodec::read(json::Source& s, float& size) { size = style::normalized_font_size(s.read_f32()); }

void NumFmtCodec::write(json::Sink& s, const NumFmt& f) { s.string(f.code()); }

void NumFmtCodec::read(json::Source& s, NumFmt& f) {
    const std::string_view code = s.read_string();
    // Most styles of a document say "General"; they share the one default text.
    f = code == NumFmt().code() ? NumFmt() : NumFmt(code);
}

void ThemeColorsCodec::write(json::Sink& s, const Colors& colors) {
    s.begin_array();
    for (std::uint32_t c : colors) s.uint(c);
    s.end_array();
}

void ThemeColorsCodec::read(json::Source& s, Colors& colors) {
    static constexpr std::string_view EXPECTED = "an array of length 12";
    if (s.peek() != json::Kind::Array) s.invalid_type(EXPECTED);
    s.begin_array();
    // i doubles as the number of elements read so far: a list of three fails with "invalid length
    // 3". The bound comes from colors.size(), but the 12 in the message is fixed text and must
    // follow that size.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (!s.next_element())
            s.fail("invalid length " + std::to_string(i) + ", expected " + std::string(EXPECTED));
        json::Codec<std::uint32_t>::read(s, colors[i]);
    }
    s.end_exact_array();
}

}  // namespace orlith_model::doc

namespace orlith_core::json {

void Codec<orlith_model::style::StyleTable>::write(Sink& s, const orlith_model::style::StyleTable& table) {
    s.begin_object();
    s.key(orlith_model::doc::STYLES_KEY);
    Codec<std::vector<orlith_model::style::Style>>::write(s, table.styles());
    s.end_object();
}

// The table is rebuilt from the list in one step, after the list has been read in full, so it is
// replaced rather than added to.
void Codec<orlith_model::style::StyleTable>::read(Source& s, orlith_model::style::StyleTable& table) {
    orlith_model::doc::StyleList list;
    Codec<orlith_model::doc::StyleList>::read(s, list);
    table = orlith_model::style::StyleTable::from_list(std::move(list.styles));
}

}  // namespace orlith_core::json
