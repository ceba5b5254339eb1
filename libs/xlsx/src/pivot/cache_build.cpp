#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "field_names.h"
#include "first_scalar.h"
#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/pivot/cache.h"
#include "orlith_xlsx/pivot/kept.h"
#include "orlith_xlsx/pivot/source.h"

namespace orlith_xlsx::pivot {

using orlith_core::date::DateSystem;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotTable;
using orlith_model::sheet::Sheet;

namespace {

constexpr std::uint64_t MAX_SOURCE_CELLS = 10'000'000;
constexpr std::uint64_t MAX_RECORD_CELLS = 2'000'000;
constexpr std::size_t MAX_ITEMS = 1'048'576;

// The source range on its sheet: `first_row` is the header row; `cell` takes a sheet
// row and a column offset in the range.
struct Source {
    const Sheet& sheet;
    std::uint32_t first_row;
    std::uint32_t first_col;
    std::uint32_t last_row;
    std::uint32_t cols;

    Value cell(std::uint32_t row, std::uint32_t k) const { return sheet.value(row, first_col + k); }
};

std::vector<const PivotField*> axis_fields(const PivotTable& table) {
    std::vector<const PivotField*> out;
    out.reserve(table.rows.size() + table.columns.size());
    for (const auto& field : table.rows) out.push_back(&field);
    for (const auto& field : table.columns) out.push_back(&field);
    return out;
}

void add_header_fields(Cache& cache, FieldNames& names, const Source& source) {
    cache.fields.reserve(source.cols);
    for (std::uint32_t k = 0; k < source.cols; ++k) {
        const Value value = source.cell(source.first_row, k);
        std::string name = first_scalar(value).is_empty() ? std::string()
                                                           : std::string(orlith_core::utf8::trim(label(value)));
        if (name.empty()) name = "Column" + std::to_string(std::uint64_t(k) + 1);
        CField field;
        field.name = names.header(std::move(name));
        field.source_col = k;
        cache.fields.push_back(std::move(field));
    }
}

// The data rows holding at least one value, with every field's statistics counted.
std::vector<std::uint32_t> kept_rows(Cache& cache, const Source& source) {
    std::vector<std::uint32_t> kept;
    std::vector<Value> row_values(source.cols);
    for (std::uint64_t row = std::uint64_t(source.first_row) + 1; row <= source.last_row; ++row) {
        const auto r = static_cast<std::uint32_t>(row);
        bool any = false;
        for (std::uint32_t k = 0; k < source.cols; ++k) {
            row_values[k] = source.cell(r, k);
            any = any || !first_scalar(row_values[k]).is_empty();
        }
        if (!any) continue;
        kept.push_back(r);
        for (std::uint32_t k = 0; k < source.cols; ++k) cache.fields[k].stats.add(row_values[k]);
    }
    return kept;
}

bool groupable(const Stats& stats, DateSystem system) {
    return stats.number && !stats.text && !stats.boolean && !stats.error &&
           orlith_core::date::datetime_from_serial(system, stats.min) &&
           orlith_core::date::datetime_from_serial(system, stats.max);
}

constexpr std::string_view group_name(PivotDateGroup by) {
    switch (by) {
    case PivotDateGroup::Years: return "Years";
    case PivotDateGroup::Quarters: return "Quarters";
    case PivotDateGroup::Months: return "Months";
    case PivotDateGroup::Days: return "Days";
    case PivotDateGroup::None: break;
    }
    return "Range";
}

struct Grouping {
    std::uint32_t field;
    std::vector<PivotDateGroup> by;
};

// The date groupings the axis fields ask for and their source fields allow, by field
// in the order first met.
std::vector<Grouping> groupings(const Cache& cache, const FieldNames& names,
                                const std::vector<const PivotField*>& axes, DateSystem system) {
    std::vector<Grouping> out;
    std::unordered_map<std::uint32_t, std::size_t> entries;  // field → its entry in out
    for (const PivotField* axis : axes) {
        if (axis->date_group == PivotDateGroup::None) continue;
        const auto field = names.column(axis->source_col);
        if (!field || !groupable(cache.fields[*field].stats, system)) continue;
        const auto [at, added] = entries.try_emplace(*field, out.size());
        if (added) out.push_back(Grouping{*field, {}});
        auto& by = out[at->second].by;
        if (std::find(by.begin(), by.end(), axis->date_group) == by.end()) by.push_back(axis->date_group);
    }
    return out;
}

// The finest grouping goes on the source field; each coarser one gets a field of its
// own, the finer field pointing at it as parent.
void apply_grouping(Cache& cache, FieldNames& names, Grouping grouping, DateSystem system) {
    std::sort(grouping.by.begin(), grouping.by.end(), [](PivotDateGroup a, PivotDateGroup b) { return a > b; });
    const Stats& stats = cache.fields[grouping.field].stats;
    const double start = std::floor(stats.min);
    const double end = std::floor(stats.max) + 1;
    auto group_of = [&](PivotDateGroup by) {
        Group group;
        group.items = group_items(system, by, start, end);
        group.base = grouping.field;
        group.start = start;
        group.end = end;
        group.by = by;
        return group;
    };
    cache.fields[grouping.field].group = group_of(grouping.by.front());
    std::uint32_t previous = grouping.field;
    for (std::size_t i = 1; i < grouping.by.size(); ++i) {
        const auto index = static_cast<std::uint32_t>(cache.fields.size());
        cache.fields[previous].group->parent = index;
        CField field;
        field.name = names.derived(group_name(grouping.by[i]));
        field.group = group_of(grouping.by[i]);
        cache.fields.push_back(std::move(field));
        previous = index;
    }
}

std::optional<std::size_t> axis_entry(Cache& cache, const FieldNames& names, const PivotField& axis) {
    const auto field = names.column(axis.source_col);
    if (!field) return std::nullopt;
    if (axis.date_group != PivotDateGroup::None) {
        // The fields grouping a column are the column's own and its chain of parents,
        // in the order they were added.
        for (std::optional<std::uint32_t> at = *field; at && cache.fields[*at].group;) {
            const Group& group = *cache.fields[*at].group;
            if (group.by == axis.date_group) return *at;
            at = group.parent;
        }
    }
    CField& matched = cache.fields[*field];
    if (!matched.group) matched.write_items = true;
    return *field;
}

// Filters on fields that are not on an axis list their items too.
void mark_filter_fields(Cache& cache, const FieldNames& names, const PivotTable& table,
                        const std::vector<const PivotField*>& axes) {
    std::unordered_set<std::string> on_axes;
    for (const PivotField* axis : axes) on_axes.insert(orlith_core::case_map::lower(axis->source_col));
    for (const auto& filter : table.filters) {
        if (on_axes.contains(orlith_core::case_map::lower(filter.source_col))) continue;
        if (const auto field = names.column(filter.source_col)) cache.fields[*field].write_items = true;
    }
}

void settle_write_items(Cache& cache) {
    for (CField& field : cache.fields) {
        if (field.group) field.write_items = false;
        else if (field.source_col && (field.stats.text || field.stats.boolean || field.stats.error))
            field.write_items = true;
    }
}

// The items listed for a field in the order it keeps, when the source still holds
// them, take the first places; the others follow as first seen.
void seed_order(Cache& cache, const Source& source, const std::vector<std::uint32_t>& kept, const FieldNames& names,
                std::string_view column, const std::vector<std::string>& order) {
    const auto k = names.column(column);
    if (order.empty() || !k || *k >= source.cols) return;
    CField& field = cache.fields[*k];
    if (field.group || !field.write_items || !field.items.empty()) return;
    std::unordered_map<std::string, Value> present;  // lower-cased label → first value
    for (const std::uint32_t row : kept) {
        const Value value = source.cell(row, *k);
        present.try_emplace(orlith_core::case_map::lower(label(value)), first_scalar(value));
    }
    for (const std::string& wanted : order) {
        const auto found = present.find(orlith_core::case_map::lower(wanted));
        if (found == present.end() || field.items.size() >= MAX_ITEMS) continue;
        if (field.item_index.emplace(key(found->second), std::uint32_t(field.items.size())).second)
            field.items.push_back(found->second);
    }
}

void seed_item_orders(Cache& cache, const Source& source, const std::vector<std::uint32_t>& kept,
                      const FieldNames& names, const PivotTable& table) {
    for (const auto* axis : {&table.rows, &table.columns})
        for (const PivotField& field : *axis) seed_order(cache, source, kept, names, field.source_col, field.item_order);
    for (const PivotFilter& filter : table.filters)
        seed_order(cache, source, kept, names, filter.source_col, filter.item_order);
}

// One pass for the shared items and the records: a record refers to an item by the
// position it took when first seen, which never changes afterwards.
void add_items_and_records(Cache& cache, const Source& source, const std::vector<std::uint32_t>& kept,
                           DateSystem system) {
    const bool with_records = std::uint64_t(kept.size()) * source.cols <= MAX_RECORD_CELLS;
    const bool with_items = std::any_of(cache.fields.begin(), cache.fields.begin() + source.cols,
                                        [](const CField& f) { return f.write_items; });
    std::string records;
    if (with_records) records.reserve(kept.size() * (7 + std::size_t(source.cols) * 14));
    if (with_records || with_items) {
        for (const std::uint32_t row : kept) {
            if (with_records) records += "<r>";
            for (std::uint32_t k = 0; k < source.cols; ++k) {
                CField& field = cache.fields[k];
                if (!field.write_items && !with_records) continue;
                const Value value = source.cell(row, k);
                if (!field.write_items) {
                    append_item_xml(records, value, system, field.group.has_value());
                    continue;
                }
                Key item = key(value);
                auto found = field.item_index.find(item);
                if (found == field.item_index.end() && field.items.size() < MAX_ITEMS) {
                    found = field.item_index.emplace(std::move(item), std::uint32_t(field.items.size())).first;
                    field.items.push_back(first_scalar(value));
                }
                if (!with_records) continue;
                if (found == field.item_index.end()) {
                    append_item_xml(records, value, system, false);
                } else {
                    records += "<x v=\"";
                    records += std::to_string(found->second);
                    records += "\"/>";
                }
            }
            if (with_records) records += "</r>";
        }
    }
    cache.record_count = kept.size();
    if (with_records) cache.records = std::move(records);
}

std::string_view trimmed_formula(std::string_view formula) {
    formula = orlith_core::utf8::trim(formula);
    if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
    return orlith_core::utf8::trim(formula);
}

void add_calculated_fields(Cache& cache, FieldNames& names, const PivotTable& table) {
    for (const auto& calc : table.calculated_fields) {
        const std::string_view formula = trimmed_formula(calc.formula);
        if (formula.empty() || orlith_core::utf8::trim(calc.name).empty() || !names.take(calc.name)) continue;
        CField field;
        field.name = calc.name;
        field.formula = std::string(formula);
        cache.fields.push_back(std::move(field));
    }
}

// The resolved source of a pivot table when a cache can be made of it, else why not.
orlith_core::Result<Resolved> writable_source(const orlith_model::workbook::Workbook& book, const PivotTable& table,
                                              std::size_t sheet) {
    auto resolved = resolve_source(book, table.source, sheet, 0);
    if (!resolved || !book.sheet(resolved->sheet)) return orlith_core::fail("its source sheet is missing");
    const auto& range = resolved->range;
    const std::uint64_t rows = std::uint64_t(range.end.row) - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t(range.end.col) - range.start.col + 1;
    if (rows * cols > MAX_SOURCE_CELLS)
        return orlith_core::fail("its source holds more than 10,000,000 cells");
    return std::move(*resolved);
}

}  // namespace

std::optional<Cache> build_cache(const orlith_model::workbook::Workbook& book, const PivotTable& table,
                                 std::size_t sheet) {
    auto resolved = writable_source(book, table, sheet);
    if (!resolved) return std::nullopt;
    const Sheet* source_sheet = book.sheet(resolved->sheet);
    const auto& range = resolved->range;
    const auto cols = static_cast<std::uint32_t>(range.end.col - range.start.col + 1);
    const Source source{*source_sheet, range.start.row, range.start.col, range.end.row, cols};
    const DateSystem system = book.date_system;

    Cache cache;
    cache.source_element = std::move(resolved->element);
    FieldNames names;
    add_header_fields(cache, names, source);
    const std::vector<std::uint32_t> kept = kept_rows(cache, source);

    const auto axes = axis_fields(table);
    for (Grouping& grouping : groupings(cache, names, axes, system))
        apply_grouping(cache, names, std::move(grouping), system);
    cache.axis_map.reserve(axes.size());
    for (const PivotField* axis : axes) cache.axis_map.push_back(axis_entry(cache, names, *axis));
    mark_filter_fields(cache, names, table, axes);
    settle_write_items(cache);

    seed_item_orders(cache, source, kept, names, table);
    add_items_and_records(cache, source, kept, system);
    add_calculated_fields(cache, names, table);
    return cache;
}

std::optional<std::string> unwritable_reason(const orlith_model::workbook::Workbook& book, const PivotTable& table,
                                             std::size_t sheet) {
    auto source = writable_source(book, table, sheet);
    if (!source) return source.error();
    return std::nullopt;
}

std::vector<std::string> unsaved_pivots(const orlith_model::workbook::Workbook& book) {
    const auto as_read = written_as_read(book);
    std::vector<std::string> out;
    for (std::size_t s = 0; s < book.sheets.size(); ++s)
        for (const PivotTable& table : book.sheets[s]->pivots)
            if (auto reason = unwritable_reason(book, table, s); reason && !as_read.contains(&table))
                out.push_back("the pivot table " + table.name + " was not saved: " + *reason);
    return out;
}

}  // namespace orlith_xlsx::pivot
