#pragma once

#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include <orlith_model/store/store.h>

namespace orlith_core::addr {
inline void PrintTo(const CellRef& c, std::ostream* os) { *os << '(' << c.row << ", " << c.col << ')'; }
}  // namespace orlith_core::addr

namespace orlith_model::store::testing {

using orlith_core::value::Value;

inline Cell number_cell(double x) { return Cell{Value::number(x), {}, 0}; }
inline Cell style_cell(style::StyleId id) { return Cell{Value(), {}, id}; }

// A store holding number cells; each cell's number is given with its position.
struct Placed {
    std::uint32_t row;
    std::uint32_t col;
    double number;
};

inline CellStore store_of(std::initializer_list<Placed> cells) {
    CellStore store;
    for (const Placed& p : cells) store.set(p.row, p.col, number_cell(p.number));
    return store;
}

// Every stored position with its number, row-major, as the iteration yields them.
inline std::vector<std::pair<CellRef, double>> contents(const CellStore& store) {
    std::vector<std::pair<CellRef, double>> out;
    for (auto [pos, cell] : store.iter()) out.emplace_back(pos, cell.value.is_number() ? cell.value.as_number() : -1);
    return out;
}

inline std::vector<CellRef> positions(const CellStore& store) {
    std::vector<CellRef> out;
    for (auto entry : store.iter()) out.push_back(entry.pos);
    return out;
}

// The smallest range holding the positions, worked out the long way.
inline std::optional<RangeRef> used_range_of(const std::vector<CellRef>& positions) {
    if (positions.empty()) return std::nullopt;
    RangeRef range{positions.front(), positions.front()};
    for (CellRef pos : positions) {
        range.start.row = std::min(range.start.row, pos.row);
        range.start.col = std::min(range.start.col, pos.col);
        range.end.row = std::max(range.end.row, pos.row);
        range.end.col = std::max(range.end.col, pos.col);
    }
    return range;
}

}  // namespace orlith_model::store::testing
