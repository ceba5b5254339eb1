/*
 * Lays out and paints the text of one cell. paint_cell_text cuts a long value to the part that can
 * show, turns it into display text and settles its alignment, then follows one of three paths:
 * wrapped inside the cell, one upright line, or turned. The last two may first widen their area
 * over empty neighbours. Order matters there: shrinking, '#' marks and fill characters change the
 * text or its width, so they come before the area is worked out.
 */
#include "cell_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "cell_text_runs.h"
#include "filter_buttons.h"
#include "orlith_core/bidi.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/cell_family.h"
#include "shown_text.h"

namespace orlith_ui::grid {

namespace {

using orlith_model::features::TextLine;
using orlith_model::style::HAlign;
using orlith_model::style::VAlign;

constexpr std::uint32_t LAST_COL = orlith_model::sheet::COL_COUNT - 1;
// How far past the pane text may look for room.
constexpr std::uint32_t OVERFLOW_REACH = 20;

float text_width(const gui::FontId& font, std::string_view text) { return gui::TextLayout(font).size(text, 0).x; }

// Callers keep each at 1 or more, so the division stays finite. The cap bounds the strings built
// from this count.
std::size_t count_fitting(float room, float each) noexcept {
    return std::min(orlith_core::num::saturating_cast<std::size_t>(std::floor(room / each)), MAX_MARKS);
}

bool has_area(gui::Rect r) noexcept { return r.max.x > r.min.x && r.max.y > r.min.y; }

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool within_utf8_character(char byte) noexcept { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// A text value of more than `max_bytes` bytes cut to the part of it that can
// show, so a frame's work does not grow with the text: its start, its end for
// right-aligned text, its middle for centred text. Cuts fall between
// characters. None when the value is no text or is short enough already.
std::optional<orlith_core::value::Value> text_part_in_view(const orlith_core::value::Value& value,
                                                      orlith_model::style::HAlign h, bool wrapped,
                                                      std::size_t max_bytes) {
    if (!value.is_text()) return std::nullopt;
    const std::string_view text = value.as_text().view();
    if (text.size() <= max_bytes) return std::nullopt;
    // Wrapped text taller than its cell shows its first lines, whatever its alignment.
    std::size_t start = 0;
    if (!wrapped && h == HAlign::Right) {
        start = text.size() - max_bytes;
    } else if (!wrapped && (h == HAlign::Center || h == HAlign::CenterAcross || h == HAlign::Distributed)) {
        start = (text.size() - max_bytes) / 2;
    }
    // With 10 bytes of text and max_bytes 4, right alignment takes bytes 6 to 10, centring 3 to 7
    // and the rest 0 to 4. The loops below only move the cuts inwards, so the part may come out
    // shorter than max_bytes but never longer.
    std::size_t end = start + max_bytes;
    while (start < end && within_utf8_character(text[start])) ++start;
    while (end > start && end < text.size() && within_utf8_character(text[end])) --end;
    return orlith_core::value::Value::from(text.substr(start, end - start));
}

// The most bytes of a cell's text that can show: no character is narrower than a
// quarter of a digit, one line reaches at most across the pane and the cell, and
// wrapped text has as many lines as the cell is tall; four bytes a character at most.
std::size_t text_bytes_in_view(gui::Rect clip, gui::Rect cell, float digit, float line_height, bool wrapped) {
    const float narrowest = std::max(0.25f * digit, 0.25f);
    const float across = (std::max(clip.width(), 0.0f) + std::max(clip.height(), 0.0f) + cell.width()) / narrowest;
    const float lines = wrapped ? cell.height() / std::max(line_height, 1.0f) + 2 : 1;
    return 4 * orlith_core::num::saturating_cast<std::size_t>((across + 1) * lines + 1);
}

// Settles General alignment from what the cell shows; any other alignment passes through. The
// formula test comes before the value tests, so a shown formula goes left even when its result is
// a number.
HAlign effective_halign(HAlign h, const orlith_core::value::Value& value, const ShownText& shown) noexcept {
    if (h != HAlign::General) return h;
    if (shown.formula) return HAlign::Left;
    if (value.is_bool() || value.is_error()) return HAlign::Center;
    if (value.is_number() || shown.numeric) return HAlign::Right;
    // A right-to-left paragraph starts from the right, as numbers do.
    return orlith_core::bidi::paragraph_direction(shown.text) == orlith_core::bidi::Direction::Rtl ? HAlign::Right
                                                                                                 : HAlign::Left;
}

// Also drops a carriage return before the line feed, so "a\r\nb" gives "a".
std::string_view first_line(std::string_view text) noexcept {
    auto feed = text.find('\n');
    if (feed == std::string_view::npos) return text;
    text = text.substr(0, feed);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

// The neighbours that text may run into, and where their columns lie.
class Neighbours {
public:
    Neighbours(const TextPane& pane, std::uint32_t row) : pane_(pane), row_(row) {}

    // A column inside a merged range is taken even when its cell holds no value.
    bool free(std::uint32_t col) const {
        if (!pane_.sheet.value(row_, col).is_empty()) return false;
        return std::ranges::none_of(pane_.merges, [&](const auto& m) {
            return m.start.row <= row_ && row_ <= m.end.row && m.start.col <= col && col <= m.end.col;
        });
    }
    HAlign halign(std::uint32_t col) const {
        return pane_.book.styles.get(pane_.sheet.style_id(row_, col)).align.h;
    }
    float left(std::uint32_t col) const { return pane_.geo.x(col); }
    float right(std::uint32_t col) const { return pane_.geo.x(col) + pane_.sheet.col_width(col) * pane_.geo.scale; }

private:
    const TextPane& pane_;
    std::uint32_t row_;
};

struct Area {
    float left = 0;
    float right = 0;
};

// Centre across selection: the run of empty columns to the right that ask for it too.
void join_centred(const TextPane& pane, const Neighbours& n, std::uint32_t anchor, Area& area) {
    std::uint32_t limit = std::min(std::max(anchor, pane.col_last + OVERFLOW_REACH), LAST_COL);
    // The run ends at the first column that is taken or aligned otherwise: with B and C empty and
    // centred across and D filled, text anchored in A gets the columns A to C.
    for (std::uint32_t c = anchor + 1; c <= limit && n.free(c) && n.halign(c) == HAlign::CenterAcross; ++c)
        area.right = n.right(c);
}

// Plain text wider than its cell runs into empty neighbours: `need_right`
// and `need_left` say how far the text reaches on each side.
void overflow(const TextPane& pane, const Neighbours& n, std::uint32_t anchor, HAlign h, float need_left,
              float need_right, Area& area) {
    if ((h == HAlign::Left || h == HAlign::Center || h == HAlign::Justify) && anchor < LAST_COL) {
        std::uint32_t limit = std::min(pane.col_last + OVERFLOW_REACH, LAST_COL);
        // Takes one column at a time until the text fits or a column is taken. With area.right at
        // 100, need_right at 230 and columns 64 wide, the edge moves to 164, 228 and 292, so three
        // columns are used.
        for (std::uint32_t c = anchor + 1; need_right > area.right && c <= limit && n.free(c); ++c)
            area.right = n.right(c);
    }
    if ((h == HAlign::Center || h == HAlign::Right) && anchor > 0) {
        // last is the leftmost column held so far, and last > 0 guards the last - 1 below. Adding
        // OVERFLOW_REACH to last avoids subtracting it from col_first, which would wrap around
        // near column 0.
        for (std::uint32_t last = anchor; need_left < area.left && last > 0 && last + OVERFLOW_REACH > pane.col_first &&
                                          n.free(last - 1);
             --last)
            area.left = n.left(last - 1);
    }
}

float total_height(const CellTextRuns& runs, const std::vector<TextLine>& lines) {
    float height = 0;
    for (const TextLine& line : lines) height += runs.line_height(line);
    return height;
}

// Narrows the painter's clip for one scope and puts the old one back on every return path. The new
// clip is an intersection, so it can never reach outside the clip already set. The painter must
// outlive the scope.
class ClipScope {
public:
    ClipScope(gui::Painter& painter, gui::Rect clip) : painter_(painter), saved_(painter.clip()) {
        painter.set_clip(gui::intersect(saved_, clip));
    }
    ~ClipScope() { painter_.set_clip(saved_); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    gui::Painter& painter_;
    gui::Rect saved_;
};

}  // namespace

void paint_cell_text(const TextPane& pane, const TextCell& cell) {
    const auto& style = cell.look.style;
    const float s = pane.geo.scale;
    const gui::Rect& rect = cell.rect;
    const bool button = pane.sheet.has_filter_button(cell.anchor.row, cell.anchor.col);
    const float left_edge = rect.min.x + cell.icon_indent;
    // A filter button takes its space from the right, but the edge never moves left of the cell,
    // however narrow the column is.
    const float right_edge = std::max(rect.max.x - (button ? filter_button_reserve(pane.sheet, s) : 0), rect.min.x);
    const float room = right_edge - left_edge;
    const float pad = 2.5f * s;
    const float indent = static_cast<float>(style.align.indent) * 9 * s;

    // Points become pixels at 96 to the inch: a size of 11 at scale 1 gives about 14.67.
    gui::FontId font{std::string(theme::cell_family(style.font.name.view(), style.font.bold, style.font.italic).name()),
                     style.font.size * 96 / 72 * s};
    // The floor of 1 keeps the divisions by digit finite when the font measures nothing.
    const float digit = std::max(1.0f, text_width(font, "0"));
    const float general_room = room / std::max(s, 0.1f) * s - 4;
    const std::int16_t rotation = style.align.rotation;
    // A rotation of 255 is laid out as upright text and not as an angle.
    const bool turned = rotation != 0 && rotation != 255;
    const bool wrapped = !turned && (style.align.wrap || style.align.h == HAlign::Justify);
    // Only the part of a long text that can show is formatted and laid out.
    const std::optional<orlith_core::value::Value> in_view = text_part_in_view(
        cell.value, style.align.h, wrapped,
        text_bytes_in_view(pane.painter.clip(), rect, digit, font.size, wrapped || (turned && style.align.wrap)));
    const orlith_core::value::Value& value = in_view ? *in_view : cell.value;
    ShownText shown = shown_text({pane.book, pane.sheet_index, pane.sheet, cell.anchor, value, style},
                                 std::max<std::size_t>(1, count_fitting(general_room, digit)));
    if (shown.text.empty()) return;
    const gui::Rgba color = shown.color.value_or(cell.look.font_color);
    const HAlign h = effective_halign(style.align.h, cell.value, shown);
    const bool number = (cell.value.is_number() && !shown.formula) || shown.numeric;
    const VAlign v = style.align.v;
    // Runs show where the cell shows its text as it is, upright and whole.
    std::optional<CellTextRuns> rich;
    if (!turned && !in_view && !shown.fill && pane.book.rich_texts)
        if (const auto* runs = pane.book.rich_texts->find_shown(cell.value, shown.text))
            rich.emplace(pane.book, *runs, style.font, color, 96.0f / 72 * s);

    // Wrapped text stays inside its cell: this branch returns before the search for free
    // neighbours. It tests h and not only the style's wrap flag, because justified text wraps too.
    if (!turned && (style.align.wrap || h == HAlign::Justify)) {
        // 5 * s is the padding of both sides together. The floor of 4 also keeps wrap above 0, the
        // width that stands for no wrapping in the measuring calls below.
        float wrap = std::max(4.0f, (right_edge - rect.min.x) - 5 * s - indent);
        std::vector<TextLine> lines;
        if (rich) lines = rich->lay_out(shown.text, wrap);
        float height = rich ? total_height(*rich, lines) : gui::TextLayout(font).size(shown.text, wrap).y;
        gui::TextAlign align = h == HAlign::Center || h == HAlign::CenterAcross ? gui::TextAlign::Center
                               : h == HAlign::Right                             ? gui::TextAlign::Right
                                                                                : gui::TextAlign::Left;
        float x = align == gui::TextAlign::Center  ? (rect.min.x + right_edge) / 2
                  : align == gui::TextAlign::Right ? right_edge - pad
                                                   : left_edge + pad + indent;
        float top = rect.min.y + 1.5f * s;
        // Text taller than the cell starts at top for every vertical alignment, so its first lines
        // show. In a cell 20 high at y 0 and scale 1, text 50 high would give -31.5 and is raised
        // to 1.5.
        float bottom = std::max(rect.max.y - height - 1.5f * s, top);
        float y = v == VAlign::Top ? top : v == VAlign::Bottom ? bottom : (top + bottom) / 2;
        float anchor = align == gui::TextAlign::Center ? 0.5f : align == gui::TextAlign::Right ? 1.0f : 0.0f;
        ClipScope clip(pane.painter, {{rect.min.x, rect.min.y}, {right_edge, rect.max.y}});
        if (!has_area(pane.painter.clip())) return;
        if (!rich) {
            pane.painter.text({{x, y}, std::move(shown.text), font, color, wrap, align, 0, {anchor, 0}});
            return;
        }
        for (const TextLine& line : lines) {
            // x is the left end, middle or right end of the block depending on align, so each line
            // moves left by its own share of its width.
            rich->paint(pane.painter, shown.text, line, {x - anchor * line.width, y});
            y += rich->line_height(line);
        }
        return;
    }

    std::string text(first_line(shown.text));
    TextLine line;
    // Must run again after each change of the font size. For rich text it also refreshes line,
    // which the painting at the end uses.
    const auto measure = [&] {
        if (!rich) return text_width(font, text);
        auto lines = rich->lay_out(text, 0);
        line = lines.empty() ? TextLine{} : std::move(lines.front());
        return line.width;
    };
    float width = measure();
    const float fit = room - 5 * s;
    // Shrinking takes precedence over the '#' marks below: a number in a shrinking cell gets
    // smaller instead of being replaced.
    if (!turned && style.align.shrink && !shown.fill && h != HAlign::Fill) {
        float available = std::max(1.0f, fit - indent);
        if (width > available) {
            const float size = font.size;
            // Width follows the font size nearly in proportion, and 3 percent is taken off on top:
            // 50 available for text 100 wide at size 12 gives 5.82.
            font.size = std::max(1.0f, available * font.size / width * 0.97f);
            if (rich) rich->scale(font.size / size);
            width = measure();
        }
    } else if (number && width > fit && h != HAlign::Fill) {
        // A number cut off at the cell's edge would read as a different number, so the whole text
        // is replaced. At least one mark shows even when none fits.
        text.assign(std::max<std::size_t>(1, count_fitting(fit, digit)), '#');
        width = text_width(font, text);
    }
    // Repeats the fill character until the text takes up the cell: with fit 100, text 40 wide and
    // a character 7 wide, 8 copies go in. The offset is checked because text may by now be shorter
    // than shown.text, and insert throws past its end.
    if (shown.fill && shown.fill->offset <= text.size()) {
        std::string one;
        orlith_core::utf8::encode(shown.fill->ch, one);
        std::size_t copies = count_fitting(fit - width, std::max(1.0f, text_width(font, one)));
        std::string run;
        for (std::size_t i = 0; i < copies; ++i) run += one;
        text.insert(shown.fill->offset, run);
        width = text_width(font, text);
    }

    // Starts as the cell without its button space. With a filter button or in a merged cell it
    // stays that way, and the text is clipped there.
    Area area{rect.min.x, right_edge};
    if (!button && !cell.merged) {
        Neighbours n(pane, cell.anchor.row);
        if (!turned && h == HAlign::CenterAcross) join_centred(pane, n, cell.anchor.col, area);
        // Numbers and text turned by exactly 90 degrees never run into neighbours. Text centred
        // across columns already has its area from join_centred, and overflow leaves that
        // alignment alone.
        if (!number && rotation != 90 && rotation != -90 && width > (area.right - area.left) - 5 * s) {
            // Centred text spreads to both sides of its cell; the others run one way.
            float need_left = right_edge - width - 5 * s;
            float need_right = area.left + width + 5 * s;
            if (h == HAlign::Center) {
                // For a cell from 100 to 160 and text 100 wide at scale 1, the middle is 130 and
                // the text needs 77.5 to 182.5, so it looks for room on both sides.
                float middle = (rect.min.x + right_edge) / 2;
                need_left = middle - width / 2 - pad;
                need_right = middle + width / 2 + pad;
            }
            overflow(pane, n, cell.anchor.col, h, need_left, need_right, area);
        }
    }
    // Covers what was painted on the column edges the text crosses. Each strip begins at the
    // cell's own edge, overlapping it by 1, and stops 1 short of the outer edge of the area. A
    // cell with its own fill skips this.
    if (!cell.look.fill) {
        gui::Rect left_strip{{area.left + 1, rect.min.y + 0.5f}, {rect.min.x + 1, rect.max.y - 1}};
        gui::Rect right_strip{{right_edge - 1, rect.min.y + 0.5f}, {area.right - 1, rect.max.y - 1}};
        if (area.left < rect.min.x && has_area(left_strip)) pane.painter.rect(left_strip, pane.tokens.cell_bg);
        if (area.right > right_edge && has_area(right_strip)) pane.painter.rect(right_strip, pane.tokens.cell_bg);
    }

    // The area grows sideways only; the clip keeps the height of the cell.
    ClipScope clip(pane.painter, {{area.left, rect.min.y}, {area.right, rect.max.y}});
    if (!has_area(pane.painter.clip())) return;
    if (!turned) {
        float height = rich ? rich->line_height(line) : gui::TextLayout(font).size(text, 0).y;
        // Center and Distributed use the middle of the cell itself even when the text spills over,
        // while CenterAcross uses the middle of all joined columns.
        float x = h == HAlign::Center || h == HAlign::Distributed ? (rect.min.x + right_edge) / 2 - width / 2
                  : h == HAlign::CenterAcross                     ? (area.left + area.right) / 2 - width / 2
                  : h == HAlign::Right                            ? right_edge - pad - width - indent
                                                                  : left_edge + pad + indent;
        float top = rect.min.y - s;
        float bottom = std::max(rect.max.y - height - 0.5f * s, top);
        float y = v == VAlign::Top ? top : v == VAlign::Bottom ? bottom : (top + bottom) / 2;
        if (rich) {
            rich->paint(pane.painter, text, line, {x, y});
            return;
        }
        // text is moved away here, so decorate works from the width and height measured before.
        pane.painter.text({{x, y}, std::move(text), font, color});
        decorate(pane.painter, style.font, {x, y}, width, height, color);
        return;
    }

    float wrap = 0;
    // Turned text wraps only at exactly 90 degrees either way, and then against the cell's height,
    // because its lines run along it.
    if ((rotation == 90 || rotation == -90) && style.align.wrap) wrap = std::max(4.0f, rect.height() - 5 * s);
    gui::Vec2 size = gui::TextLayout(font).size(text, wrap);
    float block = wrap > 0 ? wrap : size.x;
    float angle = static_cast<float>(rotation) * 0.017453292f;
    // The upright box around the turned block: 100 by 20 turned by 90 degrees becomes 20 wide and
    // 100 high. The absolute values make it the same for both directions.
    float box_w = std::abs(block * std::cos(angle)) + std::abs(size.y * std::sin(angle));
    float box_h = std::abs(block * std::sin(angle)) + std::abs(size.y * std::cos(angle));
    float x = h == HAlign::Center || h == HAlign::CenterAcross || h == HAlign::Distributed
                  ? (rect.min.x + right_edge) / 2 - box_w / 2
              : h == HAlign::Right ? right_edge - pad - indent - box_w
                                   : rect.min.x + pad + indent;
    float y = v == VAlign::Top      ? rect.min.y + pad
              : v == VAlign::Bottom ? (rotation > 0 ? rect.max.y - pad - box_h : rect.min.y + pad)
                                    : (rect.min.y + rect.max.y) / 2 - box_h / 2;
    // The position given is the middle of the box, matching the anchor {0.5, 0.5}, so x and y are
    // moved by half the box first.
    pane.painter.text({{x + box_w / 2, y + box_h / 2}, std::move(text), font, color, wrap, gui::TextAlign::Left,
                       static_cast<float>(rotation), {0.5f, 0.5f}});
    decorate(pane.painter, style.font, {x, y}, width, size.y, color);
}

}  // namespace orlith_ui::grid
