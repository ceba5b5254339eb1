/*
 * Computes a pivot report from its definition and the workbook. Field, value and filter names are
 * first resolved to indexes, so that the later stages needn't look them up again. The source rows
 * are then accumulated, the item paths found there are built into a row tree and a column tree,
 * and the final assembly turns all of it into the output. Names that match nothing are dropped,
 * whereas a failed read or an exceeded limit ends the computation with an error.
 */
#include "orlith_engine/pivot/compute.h"

#include <algorithm>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_model/sheet/workbook.h"
#include "report.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::fail;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::PivotDateGroup;

std::string format_of(const Source& source, std::size_t column) {
    if (column >= source.formats.size() || source.formats[column].empty()) return "General";
    return source.formats[column];
}

// Fields naming no source column are left out.
Area resolve_area(const std::vector<PivotField>& fields, const Source& source) {
    Area area;
    for (const PivotField& field : fields) {
        const auto column = source.col(field.source_col);
        if (!column) continue;
        // The three lists grow together, so position i means the same field in each, and dropped
        // fields leave no gap.
        area.columns.push_back(*column);
        area.fields.push_back(field);
        area.formats.push_back(format_of(source, *column));
    }
    return area;
}

// The first match wins. The pointer leads into `fields`, so it holds only as long as that list is
// unchanged.
const PivotField* field_named(const std::vector<PivotField>& fields, std::string_view name) {
    const auto at = std::find_if(fields.begin(), fields.end(),
                                 [name](const PivotField& f) { return eq_ignore_ascii_case(f.source_col, name); });
    return at == fields.end() ? nullptr : &*at;
}

// A filter of a row or column field groups dates as that field does; one on
// neither area is a report filter.
std::vector<ResolvedFilter> resolve_filters(const PivotTable& pivot, const Source& source) {
    std::vector<ResolvedFilter> out;
    for (const PivotFilter& filter : pivot.filters) {
        const auto column = source.col(filter.source_col);
        if (!column) continue;
        // Row fields are searched first, so a field on both areas filters by the date group of its
        // row field.
        const PivotField* field = field_named(pivot.rows, filter.source_col);
        if (!field) field = field_named(pivot.columns, filter.source_col);
        // Keeps a pointer to the filter in the definition, which must therefore outlive the
        // resolved data. The value entries point into it in the same way.
        out.push_back({&filter, *column, field ? field->date_group : PivotDateGroup::None, field == nullptr,
                       format_of(source, *column)});
    }
    return out;
}

// Value fields name a source column or else a calculated field; others are left out.
void resolve_values(const PivotTable& pivot, const Source& source, const pivot_calc::CalcSet& calc,
                    Resolved& resolved) {
    for (const PivotValue& value : pivot.values) {
        if (const auto column = source.col(value.source_col)) {
            resolved.entries.push_back({{ValSrc::Kind::Column, *column}, &value});
        } else if (const auto index = calc.index(value.source_col)) {
            resolved.entries.push_back({{ValSrc::Kind::Calculated, *index}, &value});
        }
    }
    // Calculated fields need source columns that may not be shown as values themselves. For Margin
    // = Sales - Cost, both columns are added here, each once even if several calculated fields use
    // it.
    for (const ValueEntry& entry : resolved.entries) {
        if (entry.src.kind != ValSrc::Kind::Calculated) continue;
        for (const std::string& name : calc.source_refs(entry.src.index)) {
            const auto column = source.col(name);
            if (column &&
                std::find(resolved.ref_cols.begin(), resolved.ref_cols.end(), *column) == resolved.ref_cols.end())
                resolved.ref_cols.push_back(*column);
        }
    }
}

// With two or more value fields the Values level may stand among the row
// fields: at `values_position` of the definition's rows, counting only those that resolved.
void place_values(const PivotTable& pivot, const Source& source, Resolved& resolved) {
    // Counts the values that resolved, not those defined, so two values of which one was dropped
    // give no Values level.
    resolved.values_on_rows = resolved.entries.size() >= 2 && pivot.values_on_rows;
    resolved.row_levels = resolved.rows.size() + (resolved.values_on_rows ? 1 : 0);
    if (!resolved.values_on_rows) return;
    // A missing position means after the last row field. The minimum is taken in 64 bits, so a
    // huge position is clamped before the cast.
    const std::size_t p = static_cast<std::size_t>(
        std::min<std::uint64_t>(pivot.values_position.value_or(pivot.rows.size()), pivot.rows.size()));
    // Take rows Region, Old and Product with position 2, where Old has no source column. The first
    // two rows hold one that resolved, so values_at is 1 and the values stand between Region and
    // Product.
    resolved.values_at = static_cast<std::size_t>(
        std::count_if(pivot.rows.begin(), pivot.rows.begin() + static_cast<std::ptrdiff_t>(p),
                      [&source](const PivotField& f) { return source.col(f.source_col).has_value(); }));
}

std::vector<Node> area_tree(const PrefixTrie& trie, const orlith_calc::FxSet<std::uint32_t>& ids, const Area& area) {
    std::vector<ItemPath> paths;
    // Each id stands for a path of item numbers in the trie. The paths are written out in full for
    // build_tree, which starts nesting them at level 0.
    paths.reserve(ids.size());
    for (const std::uint32_t id : ids) paths.push_back(trie.path(id));
    return build_tree(paths, 0, area.fields, area.items);
}

}  // namespace

orlith_core::Result<Output> compute(const Workbook& wb, const PivotTable& pivot, std::size_t sheet,
                                    const Limits& limits) {
    const auto source = read_source(wb, pivot.source, sheet);
    if (!source) return fail(source.error());

    Resolved resolved;
    resolved.rows = resolve_area(pivot.rows, *source);
    resolved.cols = resolve_area(pivot.columns, *source);
    // The calculated fields must exist before the values are resolved, since a value may name one
    // of them.
    const auto calc = pivot_calc::CalcSet::make(pivot, source->names);
    resolve_values(pivot, *source, calc, resolved);
    // Both limits count only what resolved, and they are checked before any source rows are
    // accumulated.
    if (resolved.rows.size() + resolved.cols.size() > limits.fields)
        return fail("A PivotTable can have at most " + std::to_string(limits.fields) + " row and column fields.");
    if (resolved.entries.size() > limits.values)
        return fail("A PivotTable can have at most " + std::to_string(limits.values) + " value fields.");
    resolved.filters = resolve_filters(pivot, *source);
    // Needs the resolved rows and value entries, so it can't move above them.
    place_values(pivot, *source, resolved);

    const auto acc = accumulate(wb, *source, resolved, pivot, limits);
    if (!acc) return fail(acc.error());
    // The trees are built from the ids and paths that accumulate gathered, so they can't be made
    // earlier.
    const std::vector<Node> row_tree = area_tree(acc->row_ids, acc->row_paths, resolved.rows);
    const std::vector<Node> col_tree = area_tree(acc->col_ids, acc->col_paths, resolved.cols);

    Values values(wb, *source, resolved, *acc, calc, row_tree);
    return assemble(*source, resolved, *acc, values, row_tree, col_tree, pivot, limits);
}

}  // namespace orlith_engine::pivot
