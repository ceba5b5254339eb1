#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::view {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;

constexpr double VIEW_WIDTH = 1200.0;
constexpr double VIEW_HEIGHT = 700.0;

using Result = orlith_core::Result<json, EngineError>;

json freeze_json(const Freeze& freeze) {
    return freeze ? json::array({freeze->first, freeze->second}) : json();
}

bool& option_field(Sheet& sheet, SheetOption option) {
    switch (option) {
        case SheetOption::Gridlines: return sheet.show_gridlines;
        case SheetOption::Headings: return sheet.show_headings;
        case SheetOption::Zeros: return sheet.show_zeros;
        case SheetOption::RightToLeft: return sheet.right_to_left;
        case SheetOption::PrintGridlines: return sheet.print.gridlines;
        case SheetOption::PrintHeadings: break;
    }
    return sheet.print.headings;
}

}  // namespace

Result freeze_panes(Session& session, const json& params) {
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
    const auto index = static_cast<std::size_t>(doc->wb->active_sheet);
    const Sheet* sheet = doc->wb->sheet(index);
    if (sheet == nullptr) return EngineError(EngineError::Message{"no such sheet"});
    // Without a cell the command toggles; {"cell": null} still freezes at the active cell.
    const bool names_cell = params.is_object() && params.contains("cell");
    if (sheet->freeze && !names_cell) return set_freeze(session, std::nullopt);
    const auto given = cell_param_on(session, params, "cell", index);
    if (!given) return given.error();
    const CellRef at = given->value_or(doc->sel.active);
    if (at.row == 0 && at.col == 0) return set_freeze(session, std::nullopt);
    return set_freeze(session, std::pair{at.row, at.col});
}

Result set_freeze(Session& session, Freeze freeze) {
    return edit_txn(session, [&](Ctx& ctx) -> Result {
        const auto sheet = ctx.sheet_mut(static_cast<std::size_t>(ctx.wb.active_sheet));
        if (!sheet) return sheet.error();
        (*sheet)->freeze = freeze;
        return json{{"freeze", freeze_json(freeze)}};
    });
}

Result sheet_flag(Session& session, const json& params, SheetOption option) {
    return edit_txn(session, [&](Ctx& ctx) -> Result {
        const auto sheet = ctx.sheet_mut(static_cast<std::size_t>(ctx.wb.active_sheet));
        if (!sheet) return sheet.error();
        bool& field = option_field(**sheet, option);
        field = bool_param(params, "on").value_or(!field);
        return json{{"on", field}};
    });
}

Result zoom_selection(Session& session, const json& params) {
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
    const Sheet* sheet = doc->wb->sheet(static_cast<std::size_t>(doc->wb->active_sheet));
    if (sheet == nullptr) return EngineError(EngineError::Message{"no such sheet"});
    const RangeRef range =
        doc->sel.ranges.empty() ? RangeRef{doc->sel.active, doc->sel.active} : doc->sel.ranges.back();
    const std::uint32_t top = std::min(range.start.row, range.end.row);
    const std::uint32_t left = std::min(range.start.col, range.end.col);
    const std::uint32_t bottom = std::min(std::max(range.start.row, range.end.row), orlith_core::addr::MAX_ROW);
    const std::uint32_t right = std::min(std::max(range.start.col, range.end.col), orlith_core::addr::MAX_COL);
    const double width = std::max(1.0, sheet->col_left(right + 1) - sheet->col_left(left));
    const double height = std::max(1.0, sheet->row_top(bottom + 1) - sheet->row_top(top));
    const double view_width = f64_param(params, "viewWidth").value_or(VIEW_WIDTH);
    const double view_height = f64_param(params, "viewHeight").value_or(VIEW_HEIGHT);
    const double ratio = std::min(view_width / width, view_height / height);
    // NaN, which only a caller inside the process can hand in, zooms out fully.
    const double percent = std::isnan(ratio) ? 10.0 : std::floor(std::clamp(ratio * 100.0, 10.0, 400.0));
    return zoom(session, {{"percent", percent}});
}

Result formula_bar(Session& session, const json& params) {
    bool& shown = session.prefs.formula_bar;
    shown = bool_param(params, "on").value_or(!shown);
    return json{{"on", shown}};
}

}  // namespace orlith_engine::cmd::view
