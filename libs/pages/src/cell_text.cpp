/*
 * Prints one cell's text. The value becomes a string, which is measured, then shrunk or replaced
 * by hashes if it is too wide, then split into lines. The side it aligns to and the free room
 * beside the cell set how far it may spill, and that gives the clip. Last, one of four routines
 * draws it: runs of mixed fonts, plain upright lines, stacked characters or turned lines. The
 * steps depend on each other's results, so their order matters.
 */
#include "cell_text.h"

#include <optional>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "orlith_core/bidi.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_pages/cell_source.h"
#include "orlith_pages/look.h"
#include "orlith_pages/wrap.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_numfmt/decimal.h"
#include "orlith_numfmt/format_value.h"
#include "cell_text_runs.h"
#include "text_spread.h"

namespace orlith_pages {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::features::TextLine;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::style::VAlign;
using orlith_numfmt::parse::FmtColor;
using orlith_pdf::Font;
using orlith_pdf::Rgb;

// A rotation of this value is no angle: it asks for characters stacked one under another.
constexpr std::int16_t STACKED = 255;
constexpr std::size_t MAX_STACKED_CHARS = 500;
constexpr std::size_t MAX_HASHES = 255;
constexpr std::size_t MAX_GENERAL_CHARS = 11;

enum class Side : std::uint8_t { Left, Centre, Right };

Rgb section_ink(FmtColor color) noexcept {
    switch (color.name) {
        case FmtColor::Blue: return {0, 0, 255};
        case FmtColor::Cyan: return {0, 255, 255};
        case FmtColor::Green: return {0, 128, 0};
        case FmtColor::Magenta: return {255, 0, 255};
        case FmtColor::Red: return {255, 0, 0};
        case FmtColor::White: return {255, 255, 255};
        case FmtColor::Yellow: return {255, 255, 0};
        case FmtColor::Black:
        case FmtColor::Indexed: break;  // numbered colours print black
    }
    return {0, 0, 0};
}

// The colour comes from the conditional look first, then the number format's section, then the
// font. With the format 0;[Red]-0, -5 prints red and 5 in the font's colour.
Rgb text_ink(const CellSource& cells, const orlith_model::workbook::Workbook& book, const Look& look,
             const Value& value) {
    const Style& style = look.style;
    // A conditional font colour is merged into the look already and wins over the format's.
    const bool conditional = look.cf && look.cf->style &&
                             look.cf->style->font.color.kind() != orlith_model::style::Color::Kind::Auto;
    if (!conditional) {
        const orlith_numfmt::NumberFormat format = cells.number_format(style.num_fmt.code());
        const auto& sections = format.inner().sections;
        // Formatting the value just to learn its colour is skipped when no section has one.
        const bool coloured = std::ranges::any_of(sections, [](const auto& s) { return s.color.has_value(); });
        if (coloured)
            if (const auto color = orlith_numfmt::format_value(value, format, book.date_system).color)
                return section_ink(*color);
    }
    return ink(book, style.font.color);
}

// Only general alignment looks at the value and text; every other setting fixes the side by
// itself.
Side side_of(HAlign align, const Value& value, std::string_view text) noexcept {
    switch (align) {
        case HAlign::General:
            if (value.is_number()) return Side::Right;
            if (value.is_bool() || value.is_error()) return Side::Centre;
            // A right-to-left paragraph starts from the right, as numbers do.
            return orlith_core::bidi::paragraph_direction(text) == orlith_core::bidi::Direction::Rtl ? Side::Right
                                                                                                  : Side::Left;
        case HAlign::Center:
        case HAlign::CenterAcross:
        case HAlign::Distributed: return Side::Centre;
        case HAlign::Right: return Side::Right;
        case HAlign::Left:
        case HAlign::Fill:
        case HAlign::Justify: break;
    }
    return Side::Left;
}

// How many characters `char_width` wide fit in `room`, at least one.
std::size_t fitting_chars(float room, float char_width) noexcept {
    // A room of 50 with characters 5.5 wide gives 9. The floor of 0.1 prevents a division by zero,
    // and the saturating cast copes with a huge quotient.
    const double n = std::floor(static_cast<double>(room) / std::max(0.1f, char_width));
    return std::max<std::size_t>(1, orlith_core::num::saturating_cast<std::size_t>(n));
}

// The cell's text before fitting: a General number fitted to the room, else what the grid shows.
std::string shown_text(const Block& block, CellRef at, const Style& style, const Value& value, Font font, float size,
                       float room) {
    if (value.is_number() && !block.sheet->show_formulas && style.num_fmt.code() == "General") {
        // The width of a zero stands for every character here, so the fit is an estimate;
        // draw_cell_text measures the real string afterwards.
        const std::size_t n = fitting_chars(room, orlith_pdf::text_width(font, "0", size));
        if (auto fit = orlith_numfmt::decimal::format_general_fit(value.as_number(), std::min(n, MAX_GENERAL_CHARS)))
            return std::move(*fit);
        return std::string(std::min(n, MAX_HASHES), '#');
    }
    return block.cells->cell_text(*block.workbook, *block.sheet, at.row, at.col);
}

// The lines of a plain cell; text with runs is broken by PrintedRuns instead.
std::vector<std::string> line_texts(std::string text, const orlith_model::style::Alignment& align, Font font,
                                    float size, float room, float upright_room) {
    if (!align.wrap) return {std::move(text)};
    // The wrap width never drops below one font size, however narrow the cell.
    if (align.rotation == 0 || align.rotation == STACKED) return wrap_lines(text, font, size, std::max(size, room));
    // At a right angle lines run along the cell's height, so the height limits them.
    if (align.rotation == 90 || align.rotation == -90)
        return wrap_lines(text, font, size, std::max(size, upright_room));
    // Other angles print their first line only.
    std::string first = text.substr(0, text.find('\n'));
    if (first.ends_with('\r')) first.pop_back();
    return {std::move(first)};
}

// The baseline of the first of `lines` lines, each 1.2 sizes tall. Centred, two lines of size 10
// in a cell 60 high leave 18 above, and the baseline stands 9.3 lower, at 27.3. At the bottom the
// last line is the one fixed, and the first is counted up from it.
float first_baseline(VAlign align, const Block::Rect& r, float pad, float size, std::size_t lines) {
    const float line_height = 1.2f * size;
    const auto n = static_cast<float>(lines);
    switch (align) {
        case VAlign::Top: return r.y + pad + 0.8f * size;
        case VAlign::Center:
        case VAlign::Justify:
        case VAlign::Distributed: return r.y + (r.h - n * line_height) / 2 + line_height / 2 + 0.33f * size;
        case VAlign::Bottom: break;
    }
    return r.y + r.h - pad - 0.22f * size - (n - 1) * line_height;
}

// Everything one cell's text is drawn with.
struct Setting {
    Font font;
    Rgb color;
    float size = 0;
    // Padding and indent are in points, already scaled, and stay as they are when the text is
    // shrunk.
    float pad = 0;
    float indent = 0;
    Block::Rect rect;
};

// `centring` widens the cell to the right for centred text only: a cell at 100, 50 wide, with 50
// more and text 40 wide starts at 130. Centred text ignores padding and indent.
float line_x(const Setting& s, Side side, float centring, float width) noexcept {
    const Block::Rect& r = s.rect;
    return side == Side::Left    ? r.x + s.pad + s.indent
           : side == Side::Right ? r.x + r.w - s.pad - s.indent - width
                                 : r.x + (r.w + centring - width) / 2;
}

// Skips lines wholly outside the cell, with some slack for descenders; the clip cuts those partly
// inside.
bool shows(const Block::Rect& r, float baseline, float size) noexcept {
    return baseline >= r.y - 1.2f * size && baseline - size <= r.y + r.h;
}

void draw_upright(orlith_pdf::Page& page, const Setting& s, const Style& style, const std::vector<std::string>& lines,
                  Side side, float centring) {
    const Block::Rect& r = s.rect;
    const float line_height = 1.2f * s.size;
    const float first = first_baseline(style.align.v, r, s.pad, s.size, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float baseline = first + static_cast<float>(i) * line_height;
        // Skipped and empty lines still count in `i`, so the lines after them keep their places.
        if (!shows(r, baseline, s.size)) continue;
        const std::string& line = lines[i];
        if (line.empty()) continue;
        const float width = orlith_pdf::text_width(s.font, line, s.size);
        const float x = line_x(s, side, centring, width);
        page.text_rotated(s.font, s.color, line, x, baseline, s.size, 0);
        decorate(page, style.font, s.color, x, baseline, width, s.size);
    }
}

// Lines of differing sizes, each as tall as its largest run: placed as lines of
// one size are when all runs are of that size.
void draw_upright_runs(orlith_pdf::Page& page, const Setting& s, VAlign align, const PrintedRuns& runs,
                       std::string_view text, const std::vector<TextLine>& lines, Side side, float centring) {
    if (lines.empty()) return;
    const Block::Rect& r = s.rect;
    float height = 0;
    for (const TextLine& line : lines) height += 1.2f * line.size;
    // How far below its line's top a baseline stands, as a share of the line's size.
    float drop = 0.93f;
    float top = r.y + (r.h - height) / 2;
    if (align == VAlign::Top) {
        drop = 0.8f;
        top = r.y + s.pad;
    } else if (align == VAlign::Bottom) {
        drop = 1.02f;
        // With the drop of 1.02, the extra 0.04 puts the last baseline 0.22 sizes above the
        // padding, as for plain text: 1.02 - 1.2 - 0.04 = -0.22.
        top = r.y + r.h - s.pad - height - 0.04f * lines.back().size;
    }
    for (const TextLine& line : lines) {
        const float baseline = top + drop * line.size;
        top += 1.2f * line.size;
        if (shows(r, baseline, line.size)) runs.draw(page, text, line, line_x(s, side, centring, line.width), baseline);
    }
}

// Turned counter-clockwise by `degrees`, without alignment, indent or rules.
void draw_rotated(orlith_pdf::Page& page, const Setting& s, const std::vector<std::string>& lines, float degrees) {
    const Block::Rect& r = s.rect;
    const float line_height = 1.2f * s.size;
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Lines follow one another sideways. Turned upwards the first is leftmost, turned
        // downwards rightmost: of three lines of size 10 at -90 degrees, the first is moved 24
        // points right and the last none.
        const float step = static_cast<float>(degrees > 0 ? i : n - 1 - i) * line_height;
        const float x = r.x + s.pad + (degrees > 0 ? std::sin(radians) * 0.8f * s.size : 0) + step;
        const float baseline = degrees > 0 ? r.y + r.h - s.pad : r.y + s.pad + 0.8f * s.size;
        // The angle is negated because `degrees` counts counter-clockwise.
        page.text_rotated(s.font, s.color, lines[i], x, baseline, s.size, -radians);
    }
}

// One character under another, each centred in the cell.
void draw_stacked(orlith_pdf::Page& page, const Setting& s, const std::vector<std::string>& lines) {
    const Block::Rect& r = s.rect;
    const float line_height = 1.2f * s.size;
    std::string joined;
    // Line breaks vanish here: the wrapped lines run on as one column.
    for (const std::string& line : lines) joined += line;
    float baseline = r.y + s.pad + 0.8f * s.size;
    std::size_t pos = 0;
    for (std::size_t count = 0; pos < joined.size() && count < MAX_STACKED_CHARS; ++count) {
        // Stops once a character would start below the cell; the first is drawn in any case.
        if (count > 0 && baseline > r.y + r.h + line_height) break;
        const std::size_t from = pos;
        // Called only to move `pos` past one whole character, so that a multi-byte one is not
        // split.
        orlith_core::utf8::decode(joined, pos);
        const std::string_view piece(joined.data() + from, pos - from);
        const float width = orlith_pdf::text_width(s.font, piece, s.size);
        page.text_rotated(s.font, s.color, piece, r.x + (r.w - width) / 2, baseline, s.size, 0);
        baseline += line_height;
    }
}

// How far past the cell's sides its text may print, in points.
struct Reach {
    float centring = 0;  // to the right, centred over
    float left = 0, right = 0;
};

// `need` is how much wider than the cell the text with its pad and indent is.
Reach reach_of(const Block& block, std::span<const RangeRef> merges, const PaintedCell& cell, Side side, bool number,
               float need) {
    const auto& align = cell.look.style.align;
    Reach reach;
    // Centring across neighbours needs upright, unwrapped text in an unmerged cell.
    if (align.h == HAlign::CenterAcross && !cell.merge && align.rotation == 0 && !align.wrap)
        reach.right = reach.centring = TextSpread(block, merges, cell.cell).centring();
    const bool upright90 = align.rotation == 90 || align.rotation == -90;
    // Numbers, merged, wrapped and right-angled cells do not overflow, and centring across has
    // already set its own reach, which is returned as it stands.
    if (number || cell.merge || align.wrap || upright90 || reach.centring != 0 || need <= 0) return reach;
    const TextSpread spread(block, merges, cell.cell);
    if (side == Side::Left) reach.right = spread.overflow(1, need);
    if (side == Side::Right) reach.left = spread.overflow(-1, need);
    // Centred text spills evenly: 20 points too many ask for 10 on each side.
    if (side == Side::Centre) {
        reach.left = spread.overflow(-1, need / 2);
        reach.right = spread.overflow(1, need / 2);
    }
    return reach;
}

}  // namespace

// `merges` goes to the search for free neighbours. A cell without a value or with its value hidden
// draws nothing.
void draw_cell_text(orlith_pdf::Page& page, const Block& block, const PaintedCell& cell,
                    std::span<const RangeRef> merges) {
    const auto& sheet = *block.sheet;
    const CellRef at = cell.cell;
    const Value value = sheet.value(at.row, at.col);
    if (value.is_empty() || (cell.look.cf && cell.look.cf->hide_value)) return;
    if (!sheet.show_zeros && value.is_number() && value.as_number() == 0) return;
    const Block::Rect rect = block.rect(cell.merge ? *cell.merge : RangeRef{at, at});
    // Hidden lines print nothing, neither in the cell nor over its neighbours.
    if (!(rect.w > 0 && rect.h > 0)) return;

    const Style& style = cell.look.style;
    const auto& align = style.align;
    Setting s;
    s.font = Font(Font::family_for(style.font.name.view()), style.font.bold, style.font.italic);
    s.size = printed_size(style.font.size, block.scale);
    s.color = text_ink(*block.cells, *block.workbook, cell.look, value);
    s.pad = 2 * block.k;
    s.indent = static_cast<float>(align.indent) * 9 * block.k;
    s.rect = rect;
    // The room inside padding and indent; zero in a very narrow cell, which the later steps allow
    // for.
    const float room = std::max(0.0f, rect.w - 2 * s.pad - s.indent);

    std::string text = shown_text(block, at, style, value, s.font, s.size, room);
    // Runs print where the cell shows its text as it is, upright.
    std::optional<PrintedRuns> rich;
    // The runs are looked up with the text as shown, so this comes before line breaks are turned
    // into blanks.
    if (align.rotation == 0 && block.workbook->rich_texts)
        if (const auto* runs = block.workbook->rich_texts->find_shown(value, text))
            rich.emplace(*block.workbook, *runs, style.font, s.color, block.scale);
    // One blank for each break byte keeps the text's length, and with it every position in it.
    if (!align.wrap) std::ranges::replace_if(text, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (text.empty()) return;

    std::vector<TextLine> rich_lines;
    // Also refills `rich_lines`, so it must run again whenever the size changes. For plain wrapped
    // text the result is the width of the whole unbroken text, which no later step uses.
    const auto measure = [&] {
        if (!rich) return orlith_pdf::text_width(s.font, text, s.size);
        rich_lines = rich->lay_out(text, align.wrap ? std::max(s.size, room) : 0);
        float widest = 0;
        for (const TextLine& line : rich_lines) widest = std::max(widest, line.width);
        return widest;
    };
    float width = measure();
    if (!align.wrap && align.shrink && width > room) {
        const float size = s.size;
        // Text 50 wide in a room of 40 goes from size 10 to 8, but never below 1 point. The runs
        // are scaled by the same ratio, then measured anew.
        s.size = std::max(1.0f, room * s.size / width);
        if (rich) rich->scale(s.size / size);
        width = measure();
    }
    const bool number = value.is_number();
    // A number cut off would read as another number, so hashes replace it. This follows shrinking,
    // which may have made it fit, and 0.01 absorbs rounding.
    if (!align.wrap && number && !sheet.show_formulas && room + 0.01f < width) {
        text.assign(std::min(MAX_HASHES, fitting_chars(room, orlith_pdf::text_width(s.font, "#", s.size))), '#');
        width = orlith_pdf::text_width(s.font, text, s.size);
    }

    // Must come before the next statement, which moves a plain text away.
    const Side side = side_of(align.h, value, text);
    const std::vector<std::string> lines =
        rich ? std::vector<std::string>{} : line_texts(std::move(text), align, s.font, s.size, room, rect.h - 2 * s.pad);

    // The last argument is the excess over the cell: text 60 wide with padding of 1.5 in a cell 50
    // wide needs 13 more.
    const Reach reach = reach_of(block, merges, cell, side, number, width + 2 * s.pad + s.indent - rect.w);
    // Spilled text stops at the block's outer edges, whatever the reach.
    const float clip_left = block.col_edges.empty() ? rect.x : std::max(block.col_edges.front(), rect.x - reach.left);
    const float clip_right =
        block.col_edges.empty() ? rect.x + rect.w : std::min(block.col_edges.back(), rect.x + rect.w + reach.right);
    // Nothing may return between here and the restore, or the clip would stay on for later cells.
    page.save();
    page.clip_rect(clip_left, rect.y, clip_right - clip_left, rect.h);
    // Runs exist only at rotation 0. Stacking is tested before the clamp, which would turn its 255
    // into 90 degrees.
    if (rich)
        draw_upright_runs(page, s, align.v, *rich, text, rich_lines, side, reach.centring);
    else if (align.rotation == 0)
        draw_upright(page, s, style, lines, side, reach.centring);
    else if (align.rotation == STACKED)
        draw_stacked(page, s, lines);
    else
        draw_rotated(page, s, lines, std::clamp<float>(align.rotation, -90, 90));
    page.restore();
}

}  // namespace orlith_pages
