/*
 * Draws border presets on cell ranges. The preset word and the line are read from the parameters
 * first, then each target range is drawn inside one edit_txn call. For each position draw_range
 * works out which sides of the range it touches, and draw turns that into edges on a style derived
 * from the one shown there. The "none" preset has a second pass that clears the edges facing the
 * range from outside, after the range itself is written.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

#include "cmd/format/shown_styles.h"
#include "cmd/format/targets.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_model::style::BorderLine;
using orlith_model::style::Borders;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::style::StyleTable;

// Positions of one range; every one is derived and written.
constexpr std::uint64_t POSITION_LIMIT = 2'000'000;

// Unknown stands for a word that is not in PRESETS; draw leaves the edges alone for it.
enum class Preset {
    Bottom, Top, Left, Right, None, All, Outside, ThickOutside, ThickBottom, DoubleBottom, TopBottom,
    TopThickBottom, TopDoubleBottom, InsideHorizontal, InsideVertical, Inside, DiagonalDown, DiagonalUp, Unknown,
};

// The hint of home.borders in the command table lists the same words, so a new preset belongs in
// both places, with a case in draw.
constexpr std::array<std::pair<std::string_view, Preset>, 18> PRESETS = {{
    {"bottom", Preset::Bottom},
    {"top", Preset::Top},
    {"left", Preset::Left},
    {"right", Preset::Right},
    {"none", Preset::None},
    {"all", Preset::All},
    {"outside", Preset::Outside},
    {"thickOutside", Preset::ThickOutside},
    {"thickBottom", Preset::ThickBottom},
    {"doubleBottom", Preset::DoubleBottom},
    {"topBottom", Preset::TopBottom},
    {"topThickBottom", Preset::TopThickBottom},
    {"topDoubleBottom", Preset::TopDoubleBottom},
    {"insideHorizontal", Preset::InsideHorizontal},
    {"insideVertical", Preset::InsideVertical},
    {"inside", Preset::Inside},
    {"diagonalDown", Preset::DiagonalDown},
    {"diagonalUp", Preset::DiagonalUp},
}};

// "mediumDashDotDot" is left out on purpose: like any other word it draws thin.
constexpr std::array<std::pair<std::string_view, BorderStyle>, 13> LINE_STYLES = {{
    {"none", BorderStyle::None},
    {"thin", BorderStyle::Thin},
    {"medium", BorderStyle::Medium},
    {"thick", BorderStyle::Thick},
    {"dashed", BorderStyle::Dashed},
    {"dotted", BorderStyle::Dotted},
    {"double", BorderStyle::Double},
    {"hair", BorderStyle::Hair},
    {"mediumDashed", BorderStyle::MediumDashed},
    {"dashDot", BorderStyle::DashDot},
    {"mediumDashDot", BorderStyle::MediumDashDot},
    {"dashDotDot", BorderStyle::DashDotDot},
    {"slantDashDot", BorderStyle::SlantDashDot},
}};

Preset preset_of(const json& params) {
    // No preset word means a bottom border, while an unrecognized word falls through the search
    // and becomes Unknown.
    const std::string_view word = str_param(params, "preset").value_or("bottom");
    for (const auto& [name, preset] : PRESETS)
        if (word == name) return preset;
    return Preset::Unknown;
}

BorderLine line_of(const json& params) {
    // Starts as a thin line in automatic colour, and each parameter replaces its part only when it
    // can be read. An unlisted style word therefore stays thin, and an unusable colour stays
    // automatic.
    BorderLine line{.style = BorderStyle::Thin, .color = Color::Auto()};
    if (const std::optional<std::string_view> word = str_param(params, "style"))
        for (const auto& [name, style] : LINE_STYLES)
            if (*word == name) line.style = style;
    if (params.is_object())
        if (const auto it = params.find("color"); it != params.end())
            line.color = color_param(*it).value_or(Color::Auto());
    return line;
}

// Where a position stands in its range.
struct Place {
    // More than one flag can hold at once: in a single-cell range all four are true, so an outline
    // draws all its edges.
    bool first_row;
    bool last_row;
    bool first_col;
    bool last_col;
};

void outline(const Place& at, const BorderLine& line, Borders& b) {
    if (at.first_row) b.top = line;
    if (at.last_row) b.bottom = line;
    if (at.first_col) b.left = line;
    if (at.last_col) b.right = line;
}

void inside_horizontal(const Place& at, const BorderLine& line, Borders& b) {
    // An inner edge is stored on both cells that share it. With three rows, the first gets a
    // bottom, the second a top and a bottom, the third a top; with one row nothing is drawn.
    if (!at.first_row) b.top = line;
    if (!at.last_row) b.bottom = line;
}

void inside_vertical(const Place& at, const BorderLine& line, Borders& b) {
    if (!at.first_col) b.left = line;
    if (!at.last_col) b.right = line;
}

// The edges a preset draws at one place; a named style keeps the line's colour.
void draw(Preset preset, const Place& at, const BorderLine& line, Borders& b) {
    // The thick and double presets take their line style from here, so a "style" parameter has no
    // effect on those edges. In topThickBottom it still shapes the top edge.
    const BorderLine thick{.style = BorderStyle::Thick, .color = line.color};
    const BorderLine twin{.style = BorderStyle::Double, .color = line.color};
    switch (preset) {
        case Preset::Bottom: if (at.last_row) b.bottom = line; break;
        case Preset::Top: if (at.first_row) b.top = line; break;
        case Preset::Left: if (at.first_col) b.left = line; break;
        case Preset::Right: if (at.last_col) b.right = line; break;
        // Resets the diagonals along with the four sides, whereas "all" below leaves diagonals as
        // they were.
        case Preset::None: b = Borders{}; break;
        case Preset::All: b.left = b.right = b.top = b.bottom = line; break;
        case Preset::Outside: outline(at, line, b); break;
        case Preset::ThickOutside: outline(at, thick, b); break;
        case Preset::ThickBottom: if (at.last_row) b.bottom = thick; break;
        case Preset::DoubleBottom: if (at.last_row) b.bottom = twin; break;
        case Preset::TopBottom:
            if (at.first_row) b.top = line;
            if (at.last_row) b.bottom = line;
            break;
        case Preset::TopThickBottom:
            if (at.first_row) b.top = line;
            if (at.last_row) b.bottom = thick;
            break;
        case Preset::TopDoubleBottom:
            if (at.first_row) b.top = line;
            if (at.last_row) b.bottom = twin;
            break;
        case Preset::InsideHorizontal: inside_horizontal(at, line, b); break;
        case Preset::InsideVertical: inside_vertical(at, line, b); break;
        case Preset::Inside:
            inside_horizontal(at, line, b);
            inside_vertical(at, line, b);
            break;
        case Preset::DiagonalDown: b.diag_down = line; break;
        case Preset::DiagonalUp: b.diag_up = line; break;
        case Preset::Unknown: break;
    }
}

struct BorderRestyle {
    std::uint32_t row;
    std::uint32_t col;
    StyleId style;
};

// Every position of the range gets a style derived from its effective one,
// written even when it stays. The stored cells come from one walk of the
// store, the rest from the row's record, else the column's; the store is
// written only after the walk.
void draw_range(Sheet& sheet, StyleTable& styles, const RangeRef& range, Preset preset, const BorderLine& line) {
    std::vector<BorderRestyle> list;
    // The count is exact, as the walk reports each position once. The size check in borders runs
    // before this call and keeps the list to at most 2,000,000 entries.
    list.reserve(static_cast<std::size_t>(range.end.row - range.start.row + 1) * (range.end.col - range.start.col + 1));
    for_each_shown_style(sheet, range, [&](std::uint32_t row, std::uint32_t col, StyleId old) {
        // Places are relative to this range alone, so with several targets "outside" draws a
        // separate outline around each.
        const Place at{row == range.start.row, row == range.end.row, col == range.start.col, col == range.end.col};
        list.push_back({row, col, styles.derive(old, [&](Style& s) { draw(preset, at, line, s.borders); })});
    });
    for (const BorderRestyle& item : list) sheet.set_style(item.row, item.col, item.style);
}

// Resets one edge of a position outside the range, written only when it changes.
void clear_edge(Sheet& sheet, StyleTable& styles, std::uint32_t row, std::uint32_t col, BorderLine Borders::*edge) {
    const StyleId old = sheet.style_id(row, col);
    // The pointer to member lets one function serve all four sides; the position's other edges and
    // the rest of its style are kept.
    const StyleId cleared = styles.derive(old, [edge](Style& s) { s.borders.*edge = BorderLine{}; });
    if (cleared != old) sheet.set_style(row, col, cleared);
}

// "none" also clears the facing edge of each neighbour just outside the range.
void clear_neighbours(Sheet& sheet, StyleTable& styles, const RangeRef& range) {
    for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
        // The bounds checks skip neighbours beyond the sheet; without this one, row 0 minus 1
        // would wrap around to a huge unsigned number.
        if (range.start.row > 0) clear_edge(sheet, styles, range.start.row - 1, col, &Borders::bottom);
        if (range.end.row < MAX_ROW) clear_edge(sheet, styles, range.end.row + 1, col, &Borders::top);
    }
    // Cells touching only a corner are not visited: for B2:C3 the two loops reach B1, C1, B4, C4,
    // A2, A3, D2 and D3, but not A1 or D4.
    for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) {
        if (range.start.col > 0) clear_edge(sheet, styles, row, range.start.col - 1, &Borders::right);
        if (range.end.col < MAX_COL) clear_edge(sheet, styles, row, range.end.col + 1, &Borders::left);
    }
}

}  // namespace

CommandResult borders(Session& session, const json& params) {
    const Preset preset = preset_of(params);
    const BorderLine line = line_of(params);
    const auto targets = format_targets(session, params);
    // Returns before the edit begins, so a bad target never opens a transaction.
    if (!targets) return targets.error();

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        for (const RangeRef& range : targets->ranges) {
            // Both ends are inclusive, hence the 1: B2:D5 has 4 rows and 3 columns, 12 positions.
            // Widening to 64 bits first keeps the product from overflowing.
            const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
            const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
            if (rows * cols > POSITION_LIMIT) return bad("home.borders", "selection too large");
            const auto sheet = ctx.sheet_mut(targets->sheet);
            if (!sheet) return sheet.error();
            draw_range(**sheet, ctx.wb.styles, range, preset, line);
            // Needed because a line between two cells can be stored on either one; clearing the
            // range alone would leave the neighbour's half in place.
            if (preset == Preset::None) clear_neighbours(**sheet, ctx.wb.styles, range);
        }
        return json();
    });
}

}  // namespace orlith_engine::cmd::format
