#include "table_fields.h"

#include <algorithm>

#include "orlith_xlsx/pivot/same.h"

namespace orlith_xlsx::pivot {

using orlith_model::features::PivotField;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotTable;

namespace {

std::optional<std::size_t> map_entry(const Cache& cache, std::size_t at) {
    return at < cache.axis_map.size() ? cache.axis_map[at] : std::nullopt;
}

// The first field with a source column named so; else, for values, the first calculated one.
std::optional<std::size_t> named_field(const Cache& cache, std::string_view name, bool or_calculated) {
    for (std::size_t i = 0; i < cache.fields.size(); ++i) {
        if (cache.fields[i].source_col && same(cache.fields[i].name, name)) return i;
    }
    if (!or_calculated) return std::nullopt;
    for (std::size_t i = 0; i < cache.fields.size(); ++i) {
        if (cache.fields[i].formula && same(cache.fields[i].name, name)) return i;
    }
    return std::nullopt;
}

// The axis map entry of the first row field, else column field, named as the filter.
std::optional<std::optional<std::size_t>> axis_entry_of(const PivotTable& table, const Cache& cache,
                                                        const PivotFilter& filter) {
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        if (same(table.rows[r].source_col, filter.source_col)) return map_entry(cache, r);
    }
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        if (same(table.columns[c].source_col, filter.source_col)) return map_entry(cache, table.rows.size() + c);
    }
    return std::nullopt;
}

}  // namespace

const PivotField* TableFields::axis_field(std::size_t index) const {
    const auto it = std::find_if(axis_fields_.begin(), axis_fields_.end(),
                                 [index](const auto& entry) { return entry.first == index; });
    return it != axis_fields_.end() ? it->second : nullptr;
}

TableFields TableFields::make(const PivotTable& table, const Cache& cache) {
    TableFields f;
    std::size_t rows_before_values = 0;
    const std::size_t values_position =
        table.values_position ? std::size_t(std::min<std::uint64_t>(*table.values_position, table.rows.size()))
                              : table.rows.size();
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto entry = map_entry(cache, r);
        if (!entry) continue;
        f.rows.push_back(*entry);
        f.axis_fields_.emplace_back(*entry, &table.rows[r]);
        if (r < values_position) ++rows_before_values;
    }
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const auto entry = map_entry(cache, table.rows.size() + c);
        if (!entry) continue;
        f.cols.push_back(*entry);
        f.axis_fields_.emplace_back(*entry, &table.columns[c]);
    }

    for (const auto& value : table.values) {
        if (const auto field = named_field(cache, value.source_col, true)) f.data.emplace_back(*field, &value);
    }

    for (const PivotFilter& filter : table.filters) {
        if (const auto entry = axis_entry_of(table, cache, filter)) {
            if (*entry) f.filter_by_field[**entry] = &filter;
            continue;
        }
        const auto field = named_field(cache, filter.source_col, false);
        if (!field || std::any_of(f.pages.begin(), f.pages.end(), [&](const auto& page) { return page.first == *field; }))
            continue;
        f.pages.emplace_back(*field, &filter);
        f.filter_by_field[*field] = &filter;
    }

    if (f.data.size() >= 2) {
        f.values_on_rows = table.values_on_rows;
        f.values_on_cols = !table.values_on_rows;
        f.values_at = table.values_on_rows ? rows_before_values : f.cols.size();
    }
    return f;
}

}  // namespace orlith_xlsx::pivot
