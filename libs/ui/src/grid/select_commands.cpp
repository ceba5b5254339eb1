#include "orlith_ui/grid/select_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orlith_ui/grid/header_commands.h"

namespace orlith_ui::grid {

namespace {

RangeRef spanning(CellRef a, CellRef b) noexcept {
    return {{std::min(a.row, b.row), std::min(a.col, b.col)}, {std::max(a.row, b.row), std::max(a.col, b.col)}};
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "" : ",") + t;
    return out;
}

bool holds(const RangeRef& r, CellRef c) noexcept {
    return r.start.row <= c.row && c.row <= r.end.row && r.start.col <= c.col && c.col <= r.end.col;
}

}  // namespace

nlohmann::json select_ranges_params(std::span<const RangeRef> current, const RangeRef& range, bool additive,
                                    CellRef active) {
    std::string text = range.a1();
    std::vector<std::string> list;
    if (additive) {
        for (const RangeRef& r : current) list.push_back(r.a1());
        auto same = std::ranges::count(list, text);
        if (same > 0 && list.size() > 1) std::erase(list, text);
        else if (same == 0) list.push_back(text);
    } else {
        list.push_back(text);
    }
    nlohmann::json params{{"range", joined(list)}};
    if (std::ranges::find(list, text) != list.end()) params["active"] = active.a1();
    return params;
}

nlohmann::json extend_params(const Selection& selection, CellRef cell) {
    std::vector<std::string> list;
    for (const RangeRef& r : selection.ranges) list.push_back(r.a1());
    RangeRef last = spanning(selection.anchor, cell);
    if (list.empty()) list.push_back(last.a1());
    else list.back() = last.a1();
    return {{"range", joined(list)}, {"active", selection.active.a1()}};
}

nlohmann::json shift_press_params(const Selection& selection, CellRef cell) {
    return {{"range", spanning(selection.anchor, cell).a1()}, {"active", selection.active.a1()}};
}

bool is_double_click(const std::optional<LastClick>& last, const LastClick& now, bool shift) noexcept {
    return !shift && last && last->row == now.row && last->col == now.col && now.time_ms - last->time_ms < 450 &&
           last->document == now.document && last->sheet == now.sheet && last->selection == now.selection;
}

std::optional<nlohmann::json> secondary_click_params(const Selection& selection, Zone zone, CellRef cell) {
    const auto& ranges = selection.ranges;
    switch (zone) {
    case Zone::Cells:
        if (std::ranges::any_of(ranges, [&](const RangeRef& r) { return holds(r, cell); })) return std::nullopt;
        return nlohmann::json{{"cell", cell.a1()}};
    case Zone::ColumnHeaders:
        if (line_selected(ranges, Axis::Columns, cell.col)) return std::nullopt;
        return nlohmann::json{{"range", whole_lines(Axis::Columns, cell.col, cell.col).a1()}};
    case Zone::RowHeaders:
        if (line_selected(ranges, Axis::Rows, cell.row)) return std::nullopt;
        return nlohmann::json{{"range", whole_lines(Axis::Rows, cell.row, cell.row).a1()}};
    default:
        return std::nullopt;
    }
}

}  // namespace orlith_ui::grid
