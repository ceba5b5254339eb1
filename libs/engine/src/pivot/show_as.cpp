#include <algorithm>
#include <cmath>
#include <cstdint>

#include "orlith_functions/util.h"
#include "report.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::value::CellError;
using orlith_functions::util::finish_number;
using orlith_model::features::PivotFunc;
using orlith_model::features::PivotShowAs;

constexpr std::size_t NOT_TOP = SIZE_MAX;

Value div0() { return Value::error(CellError::Div0); }

// A value field's result from its accumulator; Count and CountNumbers ignore errors.
Value summarise(const Acc& acc, PivotFunc func) {
    const auto n = static_cast<double>(acc.numbers);
    switch (func) {
        case PivotFunc::Count: return Value::number(static_cast<double>(acc.count));
        case PivotFunc::CountNumbers: return Value::number(n);
        default: break;
    }
    if (acc.error) return Value::error(*acc.error);
    switch (func) {
        case PivotFunc::Sum: return finish_number(acc.sum);
        case PivotFunc::Average: return acc.numbers == 0 ? div0() : finish_number(acc.sum / n);
        case PivotFunc::Max: return finish_number(acc.numbers == 0 ? 0 : acc.max);
        case PivotFunc::Min: return finish_number(acc.numbers == 0 ? 0 : acc.min);
        case PivotFunc::Product: return finish_number(acc.numbers == 0 ? 0 : acc.product);
        case PivotFunc::StdDev:
            return acc.numbers < 2 ? div0() : finish_number(std::sqrt(std::max(acc.m2 / (n - 1), 0.0)));
        case PivotFunc::StdDevP: return acc.numbers == 0 ? div0() : finish_number(std::sqrt(std::max(acc.m2 / n, 0.0)));
        case PivotFunc::Var: return acc.numbers < 2 ? div0() : finish_number(std::max(acc.m2 / (n - 1), 0.0));
        case PivotFunc::VarP: return acc.numbers == 0 ? div0() : finish_number(std::max(acc.m2 / n, 0.0));
        case PivotFunc::Count:
        case PivotFunc::CountNumbers: break;
    }
    return Value();
}

// x as a share of the total d.
Value divide(const Value& x, const std::optional<Value>& d) {
    if (x.is_error()) return x;
    if (x.is_number() && d && d->is_number()) {
        if (d->as_number() == 0) return div0();
        return finish_number(x.as_number() / d->as_number());
    }
    if (d && d->is_error()) return *d;
    return x;
}

FormatCode value_format(const ValueEntry& entry, const Source& source) {
    const PivotValue& field = *entry.field;
    if (field.number_format) return FormatCode(*field.number_format);
    switch (field.show_as) {
        case PivotShowAs::PercentOfGrandTotal:
        case PivotShowAs::PercentOfColumnTotal:
        case PivotShowAs::PercentOfRowTotal: return FormatCode("0.00%");
        case PivotShowAs::Rank: return {};
        case PivotShowAs::Normal:
        case PivotShowAs::RunningTotal: break;
    }
    if (field.func == PivotFunc::Count || field.func == PivotFunc::CountNumbers) return {};
    if (entry.src.kind != ValSrc::Kind::Column || entry.src.index >= source.formats.size()) return {};
    const std::string& code = source.formats[entry.src.index];
    return code == "General" ? FormatCode() : FormatCode(code);
}

}  // namespace

Values::Values(const Workbook& wb, const Source& source, const Resolved& resolved, const Accumulated& acc,
               const pivot_calc::CalcSet& calc, std::span<const Node> row_tree)
    : wb_(wb),
      source_(source),
      resolved_(resolved),
      acc_(acc),
      calc_(calc),
      ref_of_column_(source.width()),
      row_tree_(row_tree) {
    for (const ValueEntry& entry : resolved.entries) formats_.push_back(value_format(entry, source));
    for (std::size_t k = 0; k < resolved.ref_cols.size(); ++k) ref_of_column_[resolved.ref_cols[k]] = k;
}

std::optional<Value> Values::lookup(std::uint32_t row, std::uint32_t col, std::size_t v) const {
    if (v >= resolved_.entries.size()) return std::nullopt;
    const Acc* block = acc_.block(row, col);
    if (!block) return std::nullopt;
    const ValueEntry& entry = resolved_.entries[v];
    if (entry.src.kind == ValSrc::Kind::Calculated) return calculated(block, entry.src.index);
    return summarise(block[v], entry.field->func);
}

std::optional<Value> Values::lookup_path(std::span<const std::uint32_t> path, std::uint32_t col, std::size_t v) const {
    const auto row = acc_.row_ids.find(path);
    if (!row) return std::nullopt;
    return lookup(*row, col, v);
}

// A source field stands for the sum of its column over the cell's rows.
Value Values::calculated(const Acc* block, std::size_t index) const {
    const std::size_t entries = resolved_.entries.size();
    const auto field_value = [&](std::string_view name) -> Value {
        const auto column = source_.col(name);
        if (!column || !ref_of_column_[*column]) return Value::number(0);
        const Acc& acc = block[entries + *ref_of_column_[*column]];
        if (acc.error) return Value::error(*acc.error);
        return finish_number(acc.sum);
    };
    return calc_.value(wb_, index, field_value);
}

Value Values::show_as(const Value& x, std::size_t v, const ItemPath& row_path, std::uint32_t row, std::uint32_t col) {
    switch (resolved_.entries[v].field->show_as) {
        case PivotShowAs::Normal: return x;
        case PivotShowAs::PercentOfGrandTotal: return divide(x, lookup(0, 0, v));
        case PivotShowAs::PercentOfColumnTotal: return divide(x, lookup(0, col, v));
        case PivotShowAs::PercentOfRowTotal: return divide(x, lookup(row, 0, v));
        case PivotShowAs::RunningTotal:
            if (row_path.empty() || !x.is_number()) return x;
            return running_total(v, row_path, col);
        case PivotShowAs::Rank:
            if (row_path.empty()) return Value();
            if (!x.is_number()) return x;
            return rank(x.as_number(), v, row_path, col);
    }
    return x;
}

// Runs along the first row field, keeping the deeper levels of the path: the
// partial sums over the top-level items are made once per rest of the path.
Value Values::running_total(std::size_t v, const ItemPath& row_path, std::uint32_t col) {
    if (top_position_.empty()) {
        top_position_.assign(resolved_.rows.items.empty() ? 0 : resolved_.rows.items[0].items.size(), NOT_TOP);
        for (std::size_t k = 0; k < row_tree_.size(); ++k)
            if (row_tree_[k].item < top_position_.size()) top_position_[row_tree_[k].item] = k;
    }
    if (row_path.front() >= top_position_.size() || top_position_[row_path.front()] == NOT_TOP) return Value();
    const std::size_t position = top_position_[row_path.front()];
    MemoKey key{ItemPath(row_path.begin() + 1, row_path.end()), col, v};
    auto memo = running_.find(key);
    if (memo == running_.end()) {
        std::vector<double> sums;
        sums.reserve(row_tree_.size());
        ItemPath path = row_path;
        double total = 0;
        for (const Node& top : row_tree_) {
            path.front() = top.item;
            const auto value = lookup_path(path, col, v);
            if (value && value->is_number()) total += value->as_number();
            sums.push_back(total);
        }
        memo = running_.emplace(std::move(key), std::move(sums)).first;
    }
    return finish_number(memo->second[position]);
}

// 1 plus the siblings with a strictly greater number: equal values share a rank.
Value Values::rank(double x, std::size_t v, const ItemPath& row_path, std::uint32_t col) {
    MemoKey key{ItemPath(row_path.begin(), row_path.end() - 1), col, v};
    auto memo = ranks_.find(key);
    if (memo == ranks_.end()) {
        std::vector<double> numbers;
        if (!siblings_) {
            ItemPath parent;
            collect_siblings(row_tree_, parent, siblings_.emplace());
        }
        if (const auto siblings = siblings_->find(key.path); siblings != siblings_->end()) {
            ItemPath path = row_path;
            for (const std::uint32_t sibling : siblings->second) {
                path.back() = sibling;
                const auto value = lookup_path(path, col, v);
                if (value && value->is_number()) numbers.push_back(value->as_number());
            }
        }
        std::sort(numbers.begin(), numbers.end());
        memo = ranks_.emplace(std::move(key), std::move(numbers)).first;
    }
    const std::vector<double>& sorted = memo->second;
    const auto greater = sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), x);
    return Value::number(1 + static_cast<double>(greater));
}

}  // namespace orlith_engine::pivot
