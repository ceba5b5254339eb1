/*
 * Turns a drawing's anchor element into the model's Anchor, with lengths converted from EMU to
 * pixels. read_anchor picks the path by element name: an absolute position is mapped to a cell and
 * an offset, a two-cell anchor gets its size from the distance between its markers, and other
 * names use a starting cell with a stated extent. Missing numbers count as 0, and indexes and
 * lengths are clamped, so odd input still gives a position on the sheet.
 */
#include "anchor_read.h"

#include <algorithm>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/geometry.h"
#include "orlith_xlsx/drawing/read.h"

namespace orlith_xlsx::drawing {
namespace {

using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;

constexpr double LARGEST_PX = 10'000'000.0;

// The text of the first child with the name as a whole number; 0 when absent or unreadable.
std::int64_t child_number(const xml::El& element, std::string_view name) noexcept {
    const xml::El* child = element.child(name);
    if (child == nullptr) return 0;
    return xml::read_i64(child->text).value_or(0);
}

// Clamped as 64 bits before narrowing, so -3 gives 0 and a huge index the last line instead of a
// wrapped one.
std::uint32_t clamp_line(std::int64_t value, std::uint32_t last) noexcept {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, last));
}

// The `ext` child's cx and cy as a size; 0 × 0 without it.
void read_extent(const xml::El& anchor, Anchor& out) noexcept {
    const xml::El* ext = anchor.child("ext");
    if (ext == nullptr) return;
    out.set_width(positive_px(ext->attr_i64("cx").value_or(0)));
    out.set_height(positive_px(ext->attr_i64("cy").value_or(0)));
}

void place_at(const Marker& from, Anchor& out) noexcept {
    out.cell = {from.row, from.col};
    out.set_dx(from.col_off);
    out.set_dy(from.row_off);
}

AnchorMode edit_mode(const xml::El& anchor) noexcept {
    const auto edit_as = anchor.attr("editAs");
    if (edit_as == "oneCell") return AnchorMode::MoveOnly;
    if (edit_as == "absolute") return AnchorMode::Absolute;
    // Also the result when the attribute is absent or has another value.
    return AnchorMode::MoveAndSize;
}

Anchor two_cell(const xml::El& anchor, const Marker& from, const orlith_model::sheet::Sheet& sheet) noexcept {
    const xml::El* to_el = anchor.child("to");
    // Without a `to` marker the anchor ends where it starts and has no size.
    const Marker to = to_el == nullptr ? from : marker(*to_el);
    Anchor out;
    place_at(from, out);
    out.mode = edit_mode(anchor);
    // Edge to edge: from 10 px into a column at 64 to 5 px into a column at 192 is 197 - 74 = 123.
    const double width = sheet.col_left(to.col) + to.col_off - (sheet.col_left(from.col) + from.col_off);
    const double height = sheet.row_top(to.row) + to.row_off - (sheet.row_top(from.row) + from.row_off);
    // An end before the start would give a negative size; it becomes 0.
    out.set_width(static_cast<float>(std::max(width, 0.0)));
    out.set_height(static_cast<float>(std::max(height, 0.0)));
    return out;
}

Anchor absolute(const xml::El& anchor, const orlith_model::sheet::Sheet& sheet) noexcept {
    const xml::El* pos = anchor.child("pos");
    const double x = pos == nullptr ? 0.0 : positive_px(pos->attr_i64("x").value_or(0));
    const double y = pos == nullptr ? 0.0 : positive_px(pos->attr_i64("y").value_or(0));
    Anchor out;
    out.mode = AnchorMode::Absolute;
    // line_at takes the number of lines, hence the last index plus 1.
    out.cell.col = orlith_model::sheet::line_at(*sheet.cols, orlith_core::addr::MAX_COL + 1, x, sheet.default_col_width);
    out.cell.row = orlith_model::sheet::line_at(*sheet.rows, orlith_core::addr::MAX_ROW + 1, y, sheet.default_row_height);
    // The offset is what remains past the cell's left edge: x = 150 in a column that starts at 128
    // leaves 22.
    out.set_dx(static_cast<float>(std::max(x - sheet.col_left(out.cell.col), 0.0)));
    out.set_dy(static_cast<float>(std::max(y - sheet.row_top(out.cell.row), 0.0)));
    read_extent(anchor, out);
    return out;
}

}  // namespace

float positive_px(std::int64_t emu) noexcept {
    // 9525 EMU make one pixel at 96 per inch, so 19050 gives 2. The value is clamped as a double
    // before it is narrowed, and negative lengths end as 0.
    const double px = std::clamp(static_cast<double>(emu) / 9525.0, -LARGEST_PX, LARGEST_PX);
    const auto narrow = static_cast<float>(px);
    return narrow > 0.0f ? narrow : 0.0f;
}

Marker marker(const xml::El& element) noexcept {
    Marker out;
    out.col = clamp_line(child_number(element, "col"), orlith_core::addr::MAX_COL);
    out.row = clamp_line(child_number(element, "row"), orlith_core::addr::MAX_ROW);
    out.col_off = positive_px(child_number(element, "colOff"));
    out.row_off = positive_px(child_number(element, "rowOff"));
    return out;
}

std::optional<Anchor> read_anchor(const xml::El& anchor, const orlith_model::sheet::Sheet& sheet) {
    // Handled first because this kind is placed by `pos` and needs no `from`; the others yield
    // nothing without it.
    if (anchor.name == "absoluteAnchor") return absolute(anchor, sheet);
    const xml::El* from_el = anchor.child("from");
    if (from_el == nullptr) return std::nullopt;
    const Marker from = marker(*from_el);
    if (anchor.name == "twoCellAnchor") return two_cell(anchor, from, sheet);
    Anchor out;
    place_at(from, out);
    // Sized by its extent rather than by a second cell, so it moves with its cell but doesn't
    // stretch.
    out.mode = AnchorMode::MoveOnly;
    read_extent(anchor, out);
    return out;
}

}  // namespace orlith_xlsx::drawing
