/*
 * Arranges the trees of row and column items into the lines and columns of a pivot report. One row
 * walk gives a parent item a line of its own; the tabular one puts its label on the first line
 * below it. On reaching the Values level, each hands over to a partner that repeats the remaining
 * levels for every value field. The walks share a path, pushed and popped around each node, and
 * copy it into each line or column they emit. The grid takes the finished cells, row after row,
 * within a size limit.
 */
#include "orlith_engine/pivot/layout.h"

#include <algorithm>
#include <utility>

#include "orlith_core/utf8.h"
#include "orlith_engine/pivot/items.h"

namespace orlith_engine::pivot {

using orlith_model::features::PivotField;
using orlith_model::features::PivotLayout;

orlith_core::Result<std::uint32_t> Grid::push_row(RowKind kind) {
    const std::uint64_t rows = kinds_.size();
    // A grid without columns still counts as one wide, so its rows are limited as well. With a
    // width of 4 and a limit of 10 cells, the third row fails, since 3 * 4 is 12. A failed call
    // leaves the grid unchanged.
    const std::uint64_t width = std::max<std::uint64_t>(width_, 1);
    if ((rows + 1) * width > max_cells_ || rows >= MAX_GRID_ROWS) return orlith_core::fail(std::string(TOO_LARGE));
    cells_.resize(cells_.size() + width_);
    kinds_.push_back(kind);
    return static_cast<std::uint32_t>(rows);
}

void Grid::set(std::size_t row, std::size_t column, Value value, CellStyle style, std::uint8_t indent,
               FormatCode format) {
    // The row must have been pushed before; a write outside the grid is ignored.
    if (row >= kinds_.size() || column >= width_) return;
    OutCell& cell = cells_[row * width_ + column];
    cell.value = std::move(value);
    cell.format = std::move(format);
    cell.style = style;
    cell.indent = indent;
}

bool is_collapsed(const PivotField& field, bool last, std::string_view label) {
    // Items on the last level have nothing below them to fold, so a stored collapse has no effect
    // there.
    if (last) return false;
    return std::any_of(field.collapsed_items.begin(), field.collapsed_items.end(), [label](const std::string& item) {
        return orlith_core::utf8::eq_ignore_ascii_case(item, label);
    });
}

FlattenCtx::ItemLabel FlattenCtx::label_cell(std::size_t field, std::uint32_t item) const {
    // An unknown field or item gives an empty label instead of failing.
    if (field >= items.size() || item >= items[field].items.size()) return {};
    const Item& it = items[field].items[item];
    FormatCode format;
    // Only numeric items carry the source column's format; text labels go without one.
    if (it.is_number && field < formats.size()) format = FormatCode(formats[field]);
    return {std::move(format), it.value, it.label};
}

LabelCell FlattenCtx::placed(std::size_t field, bool after_values, Value value, FormatCode format) const {
    // The Values level takes one place of its own, so fields after it move down by one. Field 1
    // after the values has depth 2: in the compact layout that is column 0 with indent 2, in the
    // others column 2 with no indent. The indent is capped at 250 to fit its byte.
    const std::size_t depth = field + (after_values ? 1 : 0);
    if (pivot.layout == PivotLayout::Compact)
        return {0, std::move(value), static_cast<std::uint8_t>(std::min<std::size_t>(depth, 250)), std::move(format)};
    return {static_cast<std::uint32_t>(depth), std::move(value), 0, std::move(format)};
}

bool FlattenCtx::is_leaf(std::size_t field, const Node& node) const {
    const bool last = field + 1 >= row_fields.size();
    // A collapsed item is treated as a leaf even though it has children, so they produce no lines.
    if (last || node.children.empty()) return true;
    return is_collapsed(row_fields[field], false, label_cell(field, node.item).label);
}

void FlattenCtx::flatten(std::span<const Node> nodes, std::size_t field, bool after_values,
                         std::optional<std::size_t> value, ItemPath& path, std::vector<Line>& lines) const {
    // flatten_values calls back with the same field number, and after_values is what stops this
    // test from matching a second time. Without a Values level, values_at is empty and equals no
    // field.
    if (!after_values && values_at == field) {
        flatten_values(nodes, field, path, lines);
        return;
    }
    const bool values_below = !after_values && values_at.has_value();
    const bool last = field + 1 >= row_fields.size();
    for (const Node& node : nodes) {
        // Stops only once the limit is exceeded, so a list that was cut short can be told by its
        // size. Returning before the push keeps the path balanced.
        if (lines.size() > max_lines) return;
        path.push_back(node.item);
        ItemLabel item = label_cell(field, node.item);
        LabelCell cell = placed(field, after_values, item.value, item.format);
        if (is_leaf(field, node)) {
            // A leaf above the Values level can't show numbers on its own line, because it stands
            // for several value fields. It gets a line without a value, followed by one line for
            // each of them.
            if (values_below) {
                lines.push_back({std::nullopt, path, {cell}, false, false, LineKind::Group});
                // Take Region, Product, then the values, with values_at 2 and a collapsed Region
                // at field 0. The outline layout keeps the value names in column 2, while the
                // compact one indents them by 1, directly below Region.
                const std::size_t at = pivot.layout == PivotLayout::Outline ? *values_at : field + 1;
                flatten_values({}, at, path, lines);
            } else {
                lines.push_back({value, path, {cell}, true, true, last ? LineKind::Plain : LineKind::Group});
            }
        } else if (values_below) {
            lines.push_back({std::nullopt, path, {cell}, false, false, LineKind::Group});
            flatten(node.children, field + 1, false, value, path, lines);
            // The parent's line holds no value here, so its subtotals follow the children as one
            // line for each value field.
            if (pivot.subtotals) value_subtotals(cell.column, cell.indent, item.label, path, lines);
        } else {
            // With subtotals on top, the parent's own line takes the place of the subtotal, so no
            // "Total" line follows the children.
            const bool top = pivot.subtotals && pivot.subtotals_top;
            lines.push_back({value, path, {cell}, false, top, LineKind::Group});
            flatten(node.children, field + 1, after_values, value, path, lines);
            if (pivot.subtotals && !pivot.subtotals_top) {
                LabelCell total{cell.column, Value::from(item.label + " Total"), cell.indent, {}};
                lines.push_back({value, path, {std::move(total)}, false, true, LineKind::Subtotal});
            }
        }
        path.pop_back();
    }
}

void FlattenCtx::flatten_values(std::span<const Node> nodes, std::size_t field, ItemPath& path,
                                std::vector<Line>& lines) const {
    // Without nodes there are no levels left below, so each value field gets one closing line.
    // Otherwise the whole rest of the tree is repeated below each: Sum with all its regions, then
    // Count with the same regions.
    const bool detail = nodes.empty();
    for (std::size_t k = 0; k < value_names.size() && lines.size() <= max_lines; ++k) {
        LabelCell cell = placed(field, false, Value::from(value_names[k]), {});
        lines.push_back({k, path, {std::move(cell)}, detail, detail, detail ? LineKind::Plain : LineKind::Group});
        if (!detail) flatten(nodes, field, true, k, path, lines);
    }
}

void FlattenCtx::value_subtotals(std::uint32_t column, std::uint8_t indent, std::string_view label,
                                 const ItemPath& path, std::vector<Line>& lines) const {
    // The label joins item and value name, so North with Sum of Sales reads "North Sum of Sales".
    for (std::size_t k = 0; k < value_names.size(); ++k) {
        std::string text;
        text.reserve(label.size() + 1 + value_names[k].size());
        text.append(label).append(" ").append(value_names[k]);
        LabelCell cell{column, Value::from(text), indent, {}};
        lines.push_back({k, path, {std::move(cell)}, false, true, LineKind::Subtotal});
    }
}

void FlattenCtx::flatten_tabular(std::span<const Node> nodes, std::size_t field, bool after_values,
                                 std::optional<std::size_t> value, ItemPath& path, const std::vector<LabelCell>& prefix,
                                 std::vector<Line>& lines) const {
    if (!after_values && values_at == field) {
        flatten_tabular_values(nodes, field, path, prefix, lines);
        return;
    }
    const bool values_below = !after_values && values_at.has_value();
    bool first = true;
    for (const Node& node : nodes) {
        if (lines.size() > max_lines) return;
        path.push_back(node.item);
        ItemLabel item = label_cell(field, node.item);
        // The prefix holds parent labels that have no line yet, and only the first child takes
        // them. For East with Pens and Ink, the first line shows East and Pens, the second just
        // Ink.
        std::vector<LabelCell> labels = first ? prefix : std::vector<LabelCell>{};
        first = false;
        labels.push_back(placed(field, after_values, item.value, item.format));
        const std::uint32_t column = labels.back().column;
        if (!is_leaf(field, node)) {
            // The parent adds no line itself; its label travels down in `labels` until a leaf
            // writes it.
            flatten_tabular(node.children, field + 1, after_values, value, path, labels, lines);
            if (pivot.subtotals) {
                if (values_below) {
                    value_subtotals(column, 0, item.label, path, lines);
                } else {
                    LabelCell total{column, Value::from(item.label + " Total"), 0, {}};
                    lines.push_back({value, path, {std::move(total)}, false, true, LineKind::Subtotal});
                }
            }
        } else if (values_below) {
            // A leaf above the values goes straight to the Values column. Columns of the levels it
            // skips get no label.
            flatten_tabular_values({}, *values_at, path, labels, lines);
        } else {
            lines.push_back({value, path, std::move(labels), true, true, LineKind::Plain});
        }
        path.pop_back();
    }
}

void FlattenCtx::flatten_tabular_values(std::span<const Node> nodes, std::size_t field, ItemPath& path,
                                        const std::vector<LabelCell>& prefix, std::vector<Line>& lines) const {
    for (std::size_t k = 0; k < value_names.size() && lines.size() <= max_lines; ++k) {
        // The parents' labels go with the first value field only, as they would otherwise repeat
        // on each value's line.
        std::vector<LabelCell> labels = k == 0 ? prefix : std::vector<LabelCell>{};
        labels.push_back({static_cast<std::uint32_t>(field), Value::from(value_names[k]), 0, {}});
        if (nodes.empty()) {
            lines.push_back({k, path, std::move(labels), true, true, LineKind::Plain});
        } else {
            // The value name is passed on as part of the prefix, so it lands on the first line of
            // the items below it.
            flatten_tabular(nodes, field, true, k, path, labels, lines);
        }
    }
}

void flatten_cols(std::span<const Node> nodes, std::size_t depth, std::span<const PivotField> fields,
                  std::span<const FieldItems> items, bool subtotals, ItemPath& path, std::vector<ColSpec>& specs) {
    const bool last = depth + 1 >= fields.size();
    for (const Node& node : nodes) {
        path.push_back(node.item);
        std::string_view label;
        // An item outside the list keeps an empty label, used only for the collapse test; its
        // column is still emitted.
        if (depth < items.size() && node.item < items[depth].items.size()) label = items[depth].items[node.item].label;
        const bool collapsed = depth < fields.size() && is_collapsed(fields[depth], last, label);
        if (!last && !collapsed && !node.children.empty()) {
            flatten_cols(node.children, depth + 1, fields, items, subtotals, path, specs);
            // The subtotal follows its children and carries the parent's path. An open 2024 with
            // Q1 and Q2 gives columns Q1, Q2 and a subtotal for 2024; a collapsed 2024 gives a
            // single item column.
            if (subtotals) specs.push_back({path, ColKind::Subtotal});
        } else {
            specs.push_back({path, ColKind::Item});
        }
        path.pop_back();
    }
}

}  // namespace orlith_engine::pivot
