/*
 * Applies a named cell style to the target cells. The name is looked up first among the workbook's
 * own styles, ignoring case, then in a fixed table by exact name, and last as an accent name whose
 * fill and text colour are computed. The style found is either written whole or, for the number
 * styles, reduced to its number format. Nothing is edited until a style has been found, so an
 * unknown name ends in an error with the cells unchanged.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;

constexpr Color AUTO = Color::Auto();
constexpr Color rgb(std::uint32_t value) { return Color::Rgb(value); }
// The tint is in thousandths, so 400 stands for 0.4; 0 leaves the theme colour as it is.
constexpr Color theme(std::uint8_t index, std::int16_t tint = 0) { return Color::Theme(index, tint); }

// Says which borders from_row draws. Only TopAndBottom needs two different lines; the others use
// at most one.
enum class Sides { None, Four, Bottom, TopAndBottom };

// One named style as changes to the fixed base (Calibri 11, automatic colours,
// General, locked). A fill colour of Auto means no fill.
struct Builtin {
    std::string_view name;
    bool bold = false;
    bool italic = false;
    float size = 11.0f;
    Color font_color = AUTO;
    Color fill = AUTO;
    Sides sides = Sides::None;
    BorderLine line = {};    // every side drawn; the top one under TopAndBottom
    BorderLine bottom = {};  // the bottom under TopAndBottom
    std::string_view num_fmt = "General";
};

constexpr BorderLine line(BorderStyle style, Color color) { return BorderLine{style, color}; }

// Rows name only what differs from the defaults in Builtin, so changing a default there changes
// each row that omits it. Names are matched exactly, and accent styles are computed in
// accent_style instead of listed.
constexpr Builtin BUILTINS[] = {
    {.name = "Normal"},
    {.name = "Good", .font_color = rgb(0x006100), .fill = rgb(0xC6EFCE)},
    {.name = "Bad", .font_color = rgb(0x9C0006), .fill = rgb(0xFFC7CE)},
    {.name = "Neutral", .font_color = rgb(0x9C5700), .fill = rgb(0xFFEB9C)},
    {.name = "Input", .font_color = rgb(0x3F3F76), .fill = rgb(0xFFCC99), .sides = Sides::Four,
     .line = line(BorderStyle::Thin, rgb(0x7F7F7F))},
    {.name = "Output", .bold = true, .font_color = rgb(0x3F3F3F), .fill = rgb(0xF2F2F2), .sides = Sides::Four,
     .line = line(BorderStyle::Thin, rgb(0x3F3F3F))},
    {.name = "Calculation", .bold = true, .font_color = rgb(0xFA7D00), .fill = rgb(0xF2F2F2), .sides = Sides::Four,
     .line = line(BorderStyle::Thin, rgb(0x7F7F7F))},
    {.name = "Check Cell", .bold = true, .font_color = rgb(0xFFFFFF), .fill = rgb(0xA5A5A5), .sides = Sides::Four,
     .line = line(BorderStyle::Double, rgb(0x3F3F3F))},
    {.name = "Linked Cell", .font_color = rgb(0xFA7D00), .sides = Sides::Bottom,
     .line = line(BorderStyle::Double, rgb(0xFF8001))},
    {.name = "Note", .fill = rgb(0xFFFFCC), .sides = Sides::Four, .line = line(BorderStyle::Thin, rgb(0xB2B2B2))},
    {.name = "Warning Text", .font_color = rgb(0xFF0000)},
    {.name = "Explanatory Text", .italic = true, .font_color = rgb(0x7F7F7F)},
    {.name = "Title", .size = 18.0f, .font_color = theme(3)},
    {.name = "Heading 1", .bold = true, .size = 15.0f, .font_color = theme(3), .sides = Sides::Bottom,
     .line = line(BorderStyle::Thick, theme(4))},
    {.name = "Heading 2", .bold = true, .size = 13.0f, .font_color = theme(3), .sides = Sides::Bottom,
     .line = line(BorderStyle::Thick, theme(4, 500))},
    {.name = "Heading 3", .bold = true, .font_color = theme(3), .sides = Sides::Bottom,
     .line = line(BorderStyle::Medium, theme(4, 400))},
    {.name = "Heading 4", .bold = true, .font_color = theme(3)},
    {.name = "Total", .bold = true, .sides = Sides::TopAndBottom, .line = line(BorderStyle::Thin, theme(4)),
     .bottom = line(BorderStyle::Double, theme(4))},
    {.name = "Comma", .num_fmt = COMMA_CODE},
    {.name = "Comma [0]", .num_fmt = R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))"},
    {.name = "Currency", .num_fmt = ACCOUNTING_CODE},
    {.name = "Currency [0]", .num_fmt = R"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))"},
    {.name = "Percent", .num_fmt = "0%"},
};

// The styles that change only a target's number format, matched exactly.
constexpr std::string_view NUMBER_STYLES[] = {"Comma", "Comma [0]", "Currency", "Currency [0]", "Percent"};

// Starts from a default Style and lays the row's fields over it. For "Total" that gives a thin top
// line, a double bottom line and bold text, with no fill because its fill stays Auto.
Style from_row(const Builtin& row) {
    Style style;
    style.font.bold = row.bold;
    style.font.italic = row.italic;
    style.font.size = row.size;
    style.font.color = row.font_color;
    if (row.fill != AUTO) {
        style.fill.pattern = PatternType::Solid;
        style.fill.fg = row.fill;
    }
    switch (row.sides) {
        case Sides::None:
            break;
        case Sides::Four:
            style.borders.left = style.borders.right = style.borders.top = style.borders.bottom = row.line;
            break;
        case Sides::Bottom:
            style.borders.bottom = row.line;
            break;
        case Sides::TopAndBottom:
            style.borders.top = row.line;
            style.borders.bottom = row.bottom;
            break;
    }
    if (row.num_fmt != "General") style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(row.num_fmt));
    return style;
}

// Decimal digits after an optional sign ('+' only unless `minus`), as T.
template <typename T>
std::optional<T> read_number(std::string_view text, bool minus) {
    bool negative = false;
    // std::from_chars takes a leading '-' but not '+', so the sign is cut off here and only a
    // minus is put back below.
    if (!text.empty() && (text.front() == '+' || (minus && text.front() == '-'))) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::string digits = negative ? "-" : "";
    digits += text;
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters and values that do not fit T both fail: "6x" leaves text over, and "300"
    // overflows an 8-bit T.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// "Accent" N or P "% - Accent" N: the accent fill, dark text on light tints.
std::optional<Style> accent_style(std::string_view name) {
    std::optional<std::int16_t> percent;
    std::string_view rest = name;
    if (const std::size_t mark = name.find("% - "); mark != std::string_view::npos) {
        percent = read_number<std::int16_t>(name.substr(0, mark), true);
        // Skips the four characters of "% - ", so "40% - Accent2" leaves "Accent2".
        rest = name.substr(mark + 4);
    }
    constexpr std::string_view ACCENT = "Accent";
    if (!rest.starts_with(ACCENT)) return std::nullopt;
    const std::optional<std::uint8_t> accent = read_number<std::uint8_t>(rest.substr(ACCENT.size()), false);
    if (!accent || *accent < 1 || *accent > 6) return std::nullopt;

    Style style;
    std::int32_t tint = 0;
    // 20 percent gives 1000 - 200 = 800, a light tint, and 100 or more gives 0, the full accent
    // colour. The clamp also keeps a negative percent at 1000.
    if (percent) tint = std::clamp<std::int32_t>(1000 - 10 * std::int32_t{*percent}, 0, 1000);
    style.fill.pattern = PatternType::Solid;
    // Accents 1 to 6 sit at theme colours 4 to 9, hence the offset of 3.
    style.fill.fg = theme(static_cast<std::uint8_t>(*accent + 3), static_cast<std::int16_t>(tint));
    // 40 percent takes theme colour 1 for its text, while 60 percent and a plain accent take 0.
    style.font.color = theme(percent && *percent < 60 ? 1 : 0);
    return style;
}

}  // namespace

std::optional<Style> builtin_cell_style(std::string_view name, const orlith_model::style::Theme& theme_of_book) {
    for (const Builtin& row : BUILTINS) {
        if (row.name != name) continue;
        Style style = from_row(row);
        // Title takes the major font of the workbook's theme, which a constant table cannot hold.
        if (name == "Title") style.font.name = theme_of_book.major_font;
        return style;
    }
    return accent_style(name);
}

CommandResult cell_style(Session& session, const json& params) {
    const std::string name{str_param(params, "name").value_or("Normal")};
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const orlith_model::workbook::Workbook& wb = *(*doc)->wb;

    std::optional<Style> chosen;
    for (const auto& [style_name, style] : wb.cell_styles) {
        if (!orlith_core::utf8::eq_ignore_ascii_case(style_name, name)) continue;
        // Copied out rather than pointed to, because apply_style goes on to edit the workbook that
        // owns the list.
        chosen = style;
        break;
    }
    if (!chosen) chosen = builtin_cell_style(name, wb.theme);
    if (!chosen) return bad("home.cellStyle", "unknown cell style `" + name + "`");

    // Tests the requested name, so a workbook style found under "Comma" also contributes its
    // number format alone.
    if (std::find(std::begin(NUMBER_STYLES), std::end(NUMBER_STYLES), name) != std::end(NUMBER_STYLES)) {
        const orlith_model::style::NumFmt code = chosen->num_fmt;
        return apply_style(session, params, [&code](Style& target) { target.num_fmt = code; });
    }
    const Style whole = *chosen;
    return apply_style(session, params, [&whole](Style& target) {
        // Saved before the overwrite: a style with General leaves the cell's number format in
        // place, so "Good" on a cell formatted as 0% changes the colours and keeps 0%.
        const orlith_model::style::NumFmt kept = target.num_fmt;
        target = whole;
        if (whole.num_fmt.code() == "General") target.num_fmt = kept;
    });
}

}  // namespace orlith_engine::cmd::format
