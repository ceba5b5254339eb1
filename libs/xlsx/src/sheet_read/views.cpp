#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/num.h"
#include "pass.h"

// sheetViews: the first view's flags, zoom, frozen pane and active cell.
namespace orlith_xlsx::sheet_read {
namespace {

using orlith_core::addr::CellRef;
using orlith_model::sheet::ROW_COUNT;
using orlith_model::sheet::COL_COUNT;
using orlith_model::sheet::SheetViewMode;

// A split read as a count of frozen lines: clamped, truncated, 0 when absent or not a number.
std::uint32_t frozen(const xml::El& pane, std::string_view name, std::uint32_t count) {
    const double split = pane.attr_f64(name).value_or(0.0);
    return orlith_core::num::saturating_cast<std::uint32_t>(std::trunc(std::clamp(split, 0.0, double(count - 1))));
}

void read_pane(orlith_model::sheet::Sheet& sheet, const xml::El& pane) {
    const auto state = pane.attr("state");
    if (state != "frozen" && state != "frozenSplit") return;
    const std::uint32_t rows = frozen(pane, "ySplit", ROW_COUNT);
    const std::uint32_t cols = frozen(pane, "xSplit", COL_COUNT);
    if (rows == 0 && cols == 0) return;
    sheet.freeze = {rows, cols};
    if (const auto top_left = CellRef::parse(pane.attr("topLeftCell").value_or(""))) sheet.view_top_left = *top_left;
}

const xml::El* chosen_selection(const xml::El& view, std::optional<std::string_view> active_pane) {
    const xml::El* last = nullptr;
    for (const xml::El& selection : view.kids("selection")) {
        const auto pane = selection.attr("pane");
        if (active_pane ? pane == active_pane : !pane) return &selection;
        last = &selection;
    }
    return last;
}

}  // namespace

void read_sheet_views(Pass& pass, const xml::El& el) {
    const xml::El* view = el.child("sheetView");
    if (view == nullptr) return;
    auto& sheet = pass.sheet;
    sheet.show_gridlines = view->attr_bool("showGridLines") != false;
    sheet.show_headings = view->attr_bool("showRowColHeaders") != false;
    sheet.show_formulas = view->attr_bool("showFormulas") == true;
    sheet.show_zeros = view->attr_bool("showZeros") != false;
    sheet.right_to_left = view->attr_bool("rightToLeft") == true;

    const auto mode = view->attr("view");
    sheet.view = mode == "pageBreakPreview" ? SheetViewMode::PageBreakPreview
                 : mode == "pageLayout"     ? SheetViewMode::PageLayout
                                            : SheetViewMode::Normal;
    if (const auto zoom = view->attr_f64("zoomScale")) {
        sheet.zoom = orlith_core::num::saturating_cast<std::uint16_t>(std::clamp(*zoom, 10.0, 400.0));
    }
    if (const auto top_left = CellRef::parse(view->attr("topLeftCell").value_or(""))) sheet.view_top_left = *top_left;

    std::optional<std::string_view> active_pane;
    if (const xml::El* pane = view->child("pane")) {
        read_pane(sheet, *pane);
        active_pane = pane->attr("activePane");
    }
    const xml::El* selection = chosen_selection(*view, active_pane);
    if (selection == nullptr) return;
    if (const auto active = CellRef::parse(selection->attr("activeCell").value_or(""))) sheet.view_active = *active;
}

}  // namespace orlith_xlsx::sheet_read
