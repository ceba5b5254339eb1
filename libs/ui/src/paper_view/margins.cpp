/*
 * Turns a drag on a ruler into a page margin and shows its effect before it is applied.
 * margin_from_drag converts a position into a limited, rounded margin, margin_tip words it for the
 * tooltip, and with_dragged_margin paginates a copy of the workbook with the value held in
 * app.ruler_drag. Margins are in inches throughout, page sizes and positions in points.
 */
#include "orlith_ui/paper_view/margins.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::paper_view {

namespace {

constexpr double POINTS_PER_INCH = 72;
constexpr double MIN_BETWEEN = 36;  // half an inch between a margin and its opposite

// Both tables are indexed by the value of Edge and must keep its order.
constexpr std::string_view KEYS[] = {"left", "right", "top", "bottom", "header", "footer"};
constexpr std::string_view LABELS[] = {"Left Margin",   "Right Margin",  "Top Margin",
                                       "Bottom Margin", "Header Margin", "Footer Margin"};

// A margin in points for the limits: one that is not finite counts as none.
double limit_points(double inches) noexcept { return std::isfinite(inches) ? std::max(inches, 0.0) * 72 : 0; }

}  // namespace

std::string_view Edge::key() const noexcept { return KEYS[value_]; }

std::string_view Edge::label() const noexcept { return LABELS[value_]; }

// Flipping the lowest bit swaps the members of a pair, 0 with 1, 2 with 3, 4 with 5: Top (2) gives
// Bottom (3). Opposite edges therefore have to stay adjacent, each pair starting at an even value.
Edge Edge::opposite() const noexcept { return static_cast<Value>(value_ ^ 1u); }

// The position runs from the page's left or top. On a page 612 wide with a left margin of 0.7, the
// right margin dragged to 540 is 612 - 540 = 72 points, below the limit of 612 - 50.4 - 36 =
// 525.6, so the result is 1 inch.
std::optional<double> margin_from_drag(Edge edge, const std::array<double, 6>& margins, double position,
                                       double page_width, double page_height) {
    const double extent = edge.across() ? page_width : page_height;
    const double opposite = margins[edge.opposite()];
    if (!std::isfinite(extent) || !(extent > 0) || !std::isfinite(position) || !std::isfinite(opposite))
        return std::nullopt;
    const bool from_far_edge = edge == Edge::Right || edge == Edge::Bottom || edge == Edge::Footer;
    const double distance = from_far_edge ? extent - position : position;
    double upper = std::max(extent - limit_points(opposite) - MIN_BETWEEN, 0.0);
    double lower = 0;
    switch (edge) {
        // The header line stays within the top margin and the footer line within the bottom one,
        // whichever of the two is dragged: a header margin of 0.3 stops the top margin at 21.6
        // points.
        case Edge::Top: lower = limit_points(margins[Edge::Header]); break;
        case Edge::Bottom: lower = limit_points(margins[Edge::Footer]); break;
        case Edge::Header: upper = std::min(upper, limit_points(margins[Edge::Top])); break;
        case Edge::Footer: upper = std::min(upper, limit_points(margins[Edge::Bottom])); break;
        default: break;
    }
    // std::clamp requires lower <= upper; on a small page the upper limit wins.
    lower = std::min(lower, upper);
    const double inches = std::clamp(distance, lower, upper) / POINTS_PER_INCH;
    return std::round(inches * 100) / 100;
}

std::string margin_tip(bool metric, double inches, i18n::Language language, Edge edge) {
    const double value = metric ? inches * 2.54 : inches;
    return fmt::format("{}: {:.2f} {}", language.tr(edge.label()), value, metric ? "cm" : "in");
}

orlith_core::Shared<orlith_pages::PageGrid> with_dragged_margin(
    SheetApp& app, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
    orlith_core::Shared<orlith_pages::PageGrid> grid, const PageBuilder& build) {
    if (!app.ruler_drag || app.ruler_drag->sheet != sheet_index || book.sheet(sheet_index) == nullptr) return grid;
    RulerDrag& drag = *app.ruler_drag;
    // Pagination is repeated only once the value has moved by SAME_MARGIN or more, so a pointer at
    // rest reuses the last preview.
    if (drag.preview && std::fabs(drag.preview->value - drag.current) < SAME_MARGIN) return drag.preview->grid;
    // The margin is changed in a copy; the workbook itself stays as it is during the drag.
    orlith_model::workbook::Workbook copy = book;
    copy.sheet_mut(sheet_index)->print.margins[drag.edge] = drag.current;
    const auto last = [](const std::vector<orlith_pages::PageGrid::Band>& bands) {
        return bands.empty() ? 0u : bands.back().second;
    };
    auto built = build(copy, sheet_index, last(grid->row_bands), last(grid->col_bands));
    // A failed build leaves the pages as passed in and stores no preview, so the next call tries
    // again.
    if (!built) return grid;
    drag.preview = RulerDrag::Preview{drag.current, orlith_core::Shared<orlith_pages::PageGrid>(std::move(*built))};
    return drag.preview->grid;
}

}  // namespace orlith_ui::paper_view
