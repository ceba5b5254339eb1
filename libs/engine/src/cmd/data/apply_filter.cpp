#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "cmd/data/criteria.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/display.h"
#include "orlith_model/store/cursor.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::value::Value;
using orlith_model::features::FilterCriterion;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The numbers of one criterion's column, worked out before the row pass.
struct Stats {
    double average = 0;
    std::optional<double> threshold;  // Top10 only; none without numbers
};

// A cell's value under its style, compared bit for bit. A criterion on shown
// text decides alike for every cell of one pair, so each pair is formatted once.
// The memo keeps owned pairs and is asked with borrowed ones, so a row whose
// pair is known copies nothing.
struct ShownPair {
    orlith_model::style::StyleId style = 0;
    Value value;  // never an array
};

struct ShownView {
    orlith_model::style::StyleId style = 0;
    const Value& value;
};

bool same_value(const Value& a, const Value& b) noexcept {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Number:
            return std::bit_cast<std::uint64_t>(a.as_number()) == std::bit_cast<std::uint64_t>(b.as_number());
        case Value::Kind::Text: return a.as_text().view() == b.as_text().view();
        case Value::Kind::Bool: return a.as_bool() == b.as_bool();
        case Value::Kind::Error: return a.as_error() == b.as_error();
        default: return true;
    }
}

// Past this many pairs a column of mostly distinct values is decided cell by
// cell, without a memory that would rarely be read.
constexpr std::size_t MAX_SHOWN_PAIRS = 1 << 16;

struct ShownPairHash {
    using is_transparent = void;
    std::size_t operator()(const ShownPair& pair) const noexcept { return (*this)(ShownView{pair.style, pair.value}); }
    std::size_t operator()(const ShownView& pair) const noexcept {
        std::size_t payload = 0;
        const Value& v = pair.value;
        if (v.is_number()) payload = std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(v.as_number()));
        if (v.is_text()) payload = std::hash<std::string_view>{}(v.as_text().view());
        if (v.is_bool()) payload = v.as_bool() ? 1 : 0;
        if (v.is_error()) payload = static_cast<std::size_t>(v.as_error().kind);
        return payload ^ (std::size_t{pair.style} * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::size_t>(v.kind());
    }
};

struct ShownPairEq {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const noexcept {
        return a.style == b.style && same_value(a.value, b.value);
    }
};

struct Column {
    std::optional<std::uint32_t> col;  // none: every cell reads as empty
    const FilterCriterion* criterion = nullptr;
    Stats stats;
    std::unordered_map<ShownPair, bool, ShownPairHash, ShownPairEq> decided;  // criteria on shown text only
};

Value read(const Sheet& sheet, std::uint32_t row, const std::optional<std::uint32_t>& col) {
    return col ? sheet.value(row, *col) : Value{};
}

std::string value_text(const Value& value) {
    auto text = value.to_text();
    if (!text) return std::string(text.error().literal());
    return std::move(text).value();
}

Stats statistics(const Sheet& sheet, const Column& column, std::uint32_t first, std::uint32_t last,
                 const std::vector<std::uint32_t>& totals) {
    std::vector<double> numbers;
    double sum = 0;
    for (std::uint32_t row = first; row <= last; ++row) {
        if (is_among(totals, row)) continue;
        const Value value = read(sheet, row, column.col);
        // A NaN would break the ordering the threshold relies on.
        if (!value.is_number() || std::isnan(value.as_number())) continue;
        numbers.push_back(value.as_number());
        sum += value.as_number();
    }
    Stats stats;
    if (!numbers.empty()) stats.average = sum / static_cast<double>(numbers.size());
    const auto* top = std::get_if<FilterCriterion::Top10>(column.criterion);
    if (top == nullptr || numbers.empty()) return stats;
    const std::size_t n = numbers.size();
    std::size_t wanted = 0;
    if (top->percent) {
        const double k = std::ceil(static_cast<double>(top->count) * static_cast<double>(n) / 100.0);
        wanted = k >= static_cast<double>(n) ? n : static_cast<std::size_t>(k);
    } else {
        wanted = std::min<std::size_t>(top->count, n);
    }
    const std::size_t at = wanted == 0 ? 0 : wanted - 1;
    const auto nth = numbers.begin() + static_cast<std::ptrdiff_t>(at);
    if (top->bottom)
        std::nth_element(numbers.begin(), nth, numbers.end());
    else
        std::nth_element(numbers.begin(), nth, numbers.end(), std::greater<>());
    stats.threshold = *nth;
    return stats;
}

struct RowTest {
    const Workbook& wb;
    const Sheet& sheet;
    std::uint32_t row;

    const orlith_model::style::Style& style(std::uint32_t col) const {
        return wb.styles.get(sheet.style_id(row, col));
    }

    // `cell` is what the cursor over the column's cells reads at this row.
    bool passes(Column& column, const orlith_model::cell::Cell* cell) const {
        // The stored value is read in place; any other is read as the sheet reads it.
        const bool stored = cell != nullptr && !cell->value.is_empty();
        const Value read_value = stored ? Value{} : read(sheet, row, column.col);
        const Value& value = stored ? cell->value : read_value;
        if (!on_shown_text(*column.criterion) || !column.col || !shown_from_value(value, cell))
            return decides(column, value);
        const ShownView pair{cell != nullptr ? cell->style : sheet.style_id(row, *column.col), value};
        if (const auto known = column.decided.find(pair); known != column.decided.end()) return known->second;
        const bool pass = decides(column, value);
        if (column.decided.size() < MAX_SHOWN_PAIRS) column.decided.emplace(ShownPair{pair.style, value}, pass);
        return pass;
    }

    static bool on_shown_text(const FilterCriterion& criterion) {
        return std::holds_alternative<FilterCriterion::Values>(criterion) ||
               std::holds_alternative<FilterCriterion::Custom>(criterion);
    }

    // Whether the cell's shown text follows from its value and style alone, not
    // from a formula shown in place of the value.
    bool shown_from_value(const Value& value, const orlith_model::cell::Cell* cell) const {
        if (value.is_array()) return false;
        if (!sheet.show_formulas) return true;
        return cell == nullptr || !cell->formula;
    }

    bool decides(const Column& column, const Value& value) const {
        const auto shown = [&] { return display::cell_text(wb, sheet, row, *column.col); };
        return std::visit(
            [&](const auto& c) -> bool {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, FilterCriterion::Values>) {
                    if (value.is_empty()) return c.blanks;
                    return listed(c, shown()) || listed(c, value_text(value));
                } else if constexpr (std::is_same_v<C, FilterCriterion::Custom>) {
                    const bool number = value.is_number();
                    const std::string text = column.col ? shown() : std::string();
                    const double x = number ? value.as_number() : 0.0;
                    const auto ok = [&](const FilterCriterion::Condition& cond) {
                        return custom_ok(number, text, cond.first, cond.second, x, wb.date_system);
                    };
                    if (!c.b) return ok(c.a);
                    return c.and_ ? ok(c.a) && ok(*c.b) : ok(c.a) || ok(*c.b);
                } else if constexpr (std::is_same_v<C, FilterCriterion::Top10>) {
                    if (!value.is_number() || !column.stats.threshold) return false;
                    return c.bottom ? value.as_number() <= *column.stats.threshold
                                    : value.as_number() >= *column.stats.threshold;
                } else if constexpr (std::is_same_v<C, FilterCriterion::AboveAverage>) {
                    if (!value.is_number()) return false;
                    return c.above ? value.as_number() > column.stats.average
                                   : value.as_number() < column.stats.average;
                } else if constexpr (std::is_same_v<C, FilterCriterion::FillColor>) {
                    return column.col && style(*column.col).fill.fg == c.color;
                } else if constexpr (std::is_same_v<C, FilterCriterion::FontColor>) {
                    return column.col && style(*column.col).font.color == c.color;
                } else {
                    // Icon sets are not evaluated: the row keeps what it had.
                    return !sheet.is_row_hidden(row);
                }
            },
            static_cast<const FilterCriterion::variant&>(*column.criterion));
    }
};

// The row records with `hidden` from the decisions, built afresh in row order
// rather than copied and edited: each new record is added at the end, and a
// record left saying nothing is dropped, as no record means the same.
orlith_model::features::LineMap rows_hidden(const orlith_model::features::LineMap& rows, std::uint32_t first,
                                            const std::vector<bool>& hide) {
    using orlith_model::features::LineInfo;
    orlith_model::features::LineMap out;
    auto it = rows.begin();
    for (; it != rows.end() && it->first < first; ++it) out.emplace_hint(out.end(), *it);
    for (std::size_t i = 0; i < hide.size(); ++i) {
        const std::uint32_t row = first + static_cast<std::uint32_t>(i);
        LineInfo info;
        if (it != rows.end() && it->first == row) info = (it++)->second;
        info.hidden = hide[i];
        if (info != LineInfo{}) out.emplace_hint(out.end(), row, info);
    }
    for (; it != rows.end(); ++it) out.emplace_hint(out.end(), *it);
    return out;
}

bool differs(const Sheet& sheet, std::uint32_t first, const std::vector<bool>& hide) {
    const auto& rows = *sheet.rows;
    auto it = rows.lower_bound(first);
    for (std::size_t i = 0; i < hide.size(); ++i) {
        const std::uint32_t row = first + static_cast<std::uint32_t>(i);
        while (it != rows.end() && it->first < row) ++it;
        const bool hidden = it != rows.end() && it->first == row && it->second.hidden;
        if (hidden != hide[i]) return true;
    }
    return false;
}

}  // namespace

void apply_filter(Workbook& wb, std::size_t index) {
    const Sheet* found = wb.sheet(index);
    if (found == nullptr || !found->autofilter) return;
    const orlith_model::features::AutoFilter filter = *found->autofilter;
    const auto& range = filter.range;
    // A range read from a file is never trusted past the sheet's last row.
    const std::uint32_t last = std::min(range.end.row, orlith_core::addr::MAX_ROW);
    if (range.start.row >= last) return;
    const std::uint32_t first = range.start.row + 1;
    const Sheet& sheet = *found;
    const std::vector<std::uint32_t> totals = totals_rows(sheet, range);

    std::vector<Column> columns;
    columns.reserve(filter.criteria.size());
    for (const auto& [offset, criterion] : filter.criteria) {
        Column column{criterion_col(range, offset), &criterion, {}, {}};
        if (std::holds_alternative<FilterCriterion::Top10>(criterion) ||
            std::holds_alternative<FilterCriterion::AboveAverage>(criterion))
            column.stats = statistics(sheet, column, first, last, totals);
        columns.push_back(column);
    }

    // One cursor a column, so a row's cell is found without searching the store anew.
    std::vector<orlith_model::store::CellCursor> cursors(columns.size(), orlith_model::store::CellCursor(sheet.cells));
    std::vector<bool> hide(std::size_t{last} - first + 1);
    for (std::uint32_t row = first; row <= last; ++row) {
        const RowTest test{wb, sheet, row};
        bool shown = true;
        for (std::size_t i = 0; shown && i < columns.size(); ++i) {
            const auto& col = columns[i].col;
            shown = test.passes(columns[i], col ? cursors[i].get(row, *col) : nullptr);
        }
        hide[row - first] = !shown;
    }
    for (const std::uint32_t row : totals) hide[row - first] = sheet.is_row_hidden(row);
    if (!differs(sheet, first, hide)) return;
    Sheet& target = *wb.sheet_mut(index);
    target.rows = orlith_core::Shared(rows_hidden(*target.rows, first, hide));
}

}  // namespace orlith_engine::cmd::data
