/*
 * Lays out the finished report as a grid of cells, together with the rows and columns a chart can
 * draw on. The column axis is flattened into specs, which are widened into output columns; the row
 * axis becomes lines; then filters, header and body are written from the top down. Label columns
 * come first and output column i stands at label_cols_ + i throughout. The members are filled step
 * by step by one call of run(), and each step reads what the earlier ones left, so the order
 * matters and an object serves for one run only.
 */
#include <algorithm>
#include <string>

#include "report.h"

namespace orlith_engine::pivot {
namespace {

using orlith_model::features::PivotLayout;

// One data column of the report: a column spec and, unless the values run down
// the rows, the value field it shows.
struct OutColumn {
    std::size_t spec = 0;
    std::optional<std::size_t> value;
};

RowKind row_kind(LineKind kind) {
    switch (kind) {
        case LineKind::Plain: return RowKind::PlainRow;
        case LineKind::Group: return RowKind::GroupRow;
        case LineKind::Subtotal: return RowKind::SubtotalRow;
        case LineKind::GrandTotal: return RowKind::GrandTotalRow;
    }
    return RowKind::PlainRow;
}

CellStyle label_style(LineKind kind) {
    switch (kind) {
        case LineKind::Subtotal: return CellStyle::Subtotal;
        case LineKind::GrandTotal: return CellStyle::GrandTotal;
        case LineKind::Plain:
        case LineKind::Group: break;
    }
    return CellStyle::RowLabel;
}

// Follows label_style, so a total line has the same style across its labels and values, while
// other lines use the plain value style.
CellStyle value_style(LineKind kind) {
    return label_style(kind) == CellStyle::RowLabel ? CellStyle::Value : label_style(kind);
}

Value text(std::string_view s) { return Value::from(s); }

// Null when the level or the item number is out of range; callers must check before using it.
const Item* item_at(const Area& area, std::size_t level, std::uint32_t item) {
    if (level >= area.items.size() || item >= area.items[level].items.size()) return nullptr;
    return &area.items[level].items[item];
}

// Everything the grid is written from; one per call of `assemble`.
class Assembly {
public:
    Assembly(const Source& source, const Resolved& resolved, const Accumulated& acc, Values& values,
             const PivotTable& pivot, const Limits& limits)
        : source_(source), res_(resolved), acc_(acc), values_(values), pivot_(pivot), limits_(limits) {
        // Captions are copied, while the constructor's arguments are held by reference and must
        // outlive the object.
        for (const ValueEntry& entry : resolved.entries) captions_.push_back(entry.field->name);
    }

    orlith_core::Result<Output> run(std::span<const Node> row_tree, std::span<const Node> col_tree);

private:
    std::size_t entries() const noexcept { return res_.entries.size(); }
    bool compact() const noexcept { return pivot_.layout == PivotLayout::Compact; }
    bool has_report_filter() const {
        return std::any_of(res_.filters.begin(), res_.filters.end(), [](const ResolvedFilter& f) { return f.report; });
    }

    void column_axis(std::span<const Node> col_tree);
    orlith_core::Result<void> output_columns();
    void row_axis(std::span<const Node> row_tree, std::size_t max_lines);
    orlith_core::Result<void> filter_block(Grid& grid) const;
    orlith_core::Result<void> header_with_columns(Grid& grid) const;
    orlith_core::Result<void> header_without_columns(Grid& grid) const;
    void row_captions(Grid& grid, std::size_t row) const;
    orlith_core::Result<void> body(Grid& grid, std::vector<std::uint32_t>& chart_rows);
    bool heads_group(std::size_t i, std::size_t level) const;
    std::optional<std::uint32_t> name_row(std::size_t i, std::uint32_t header_row) const;
    std::vector<ChartCol> chart_cols(std::uint32_t header_row) const;

    const Source& source_;
    const Resolved& res_;
    const Accumulated& acc_;
    Values& values_;
    const PivotTable& pivot_;
    const Limits& limits_;
    std::vector<std::string> captions_;
    std::vector<Line> lines_;
    std::vector<ColSpec> specs_;
    std::vector<OutColumn> outs_;
    std::uint32_t label_cols_ = 0;
};

void Assembly::column_axis(std::span<const Node> col_tree) {
    if (res_.cols.size() == 0) {
        // Without column fields a single spec with an empty path remains. The empty path has id 0,
        // so this column shows the values over all columns.
        specs_.push_back({{}, ColKind::Item});
        return;
    }
    ItemPath path;
    flatten_cols(col_tree, 0, res_.cols.fields, res_.cols.items, pivot_.subtotals, path, specs_);
    // Totals of rows stand in a column of their own, which is why the row setting adds to the
    // column axis.
    if (pivot_.grand_totals_rows) specs_.push_back({{}, ColKind::GrandTotal});
}

orlith_core::Result<void> Assembly::output_columns() {
    // Three specs with two values make six output columns, with the values side by side under each
    // spec. With values on the rows it stays at three, and the value comes from the line instead.
    const bool per_value = !res_.values_on_rows && entries() > 0;
    const bool one_each = res_.values_on_rows || res_.cols.size() > 0;
    // With neither column fields nor values there is nothing to show beside the labels, so no
    // output column is made.
    const std::uint64_t each = per_value ? entries() : one_each ? 1 : 0;
    // Checked before outs_ is filled, and in 64 bits so that the product keeps its full size.
    if (std::uint64_t{specs_.size()} * each > limits_.columns) return orlith_core::fail(std::string(NOT_ON_SHEET));
    for (std::size_t s = 0; s < specs_.size(); ++s) {
        if (per_value) {
            for (std::size_t v = 0; v < entries(); ++v) outs_.push_back({s, v});
        } else if (one_each) {
            outs_.push_back({s, std::nullopt});
        }
    }
    return {};
}

void Assembly::row_axis(std::span<const Node> row_tree, std::size_t max_lines) {
    if (res_.row_levels == 0) {
        // Without row levels the body is one unlabelled line for the empty path.
        lines_.push_back({std::nullopt, {}, {}, true, true, LineKind::Plain});
        return;
    }
    const FlattenCtx ctx{res_.values_at, res_.rows.fields, res_.rows.items, res_.rows.formats,
                         captions_,      pivot_,           max_lines};
    ItemPath path;
    if (pivot_.layout == PivotLayout::Tabular) {
        ctx.flatten_tabular(row_tree, 0, false, std::nullopt, path, {}, lines_);
    } else {
        ctx.flatten(row_tree, 0, false, std::nullopt, path, lines_);
    }
    // A grand total needs real row fields. When only the values stand on the rows, their lines
    // already cover the whole source.
    if (res_.rows.size() == 0 || !pivot_.grand_totals_cols) return;
    if (res_.values_on_rows) {
        // With values on the rows each value needs a total line of its own, since one line shows
        // one value.
        for (std::size_t v = 0; v < entries(); ++v)
            lines_.push_back({v, {}, {{0, text("Total " + captions_[v]), 0, {}}}, false, true, LineKind::GrandTotal});
    } else {
        lines_.push_back({std::nullopt, {}, {{0, text("Grand Total"), 0, {}}}, false, true, LineKind::GrandTotal});
    }
}

orlith_core::Result<void> Assembly::filter_block(Grid& grid) const {
    bool any = false;
    for (const ResolvedFilter& filter : res_.filters) {
        // Other filters still limit the source rows but get no line in the report.
        if (!filter.report) continue;
        any = true;
        const auto row = grid.push_row(RowKind::PageRow);
        if (!row) return orlith_core::fail(row.error());
        const auto& selected = filter.filter->selected;
        // A filter without a selection lets everything through and reads "(All)"; a single
        // selected label is shown itself.
        const std::string_view shown = !selected               ? std::string_view("(All)")
                                       : selected->size() == 1 ? std::string_view(selected->front())
                                                               : std::string_view("(Multiple Items)");
        grid.set(*row, 0, text(source_.names[filter.column]), CellStyle::PageField);
        grid.set(*row, 1, text(shown), CellStyle::PageField);
    }
    // The blank row separates the filters from the header and is left out when no filter was
    // written.
    if (any) {
        const auto gap = grid.push_row(RowKind::GapRow);
        if (!gap) return orlith_core::fail(gap.error());
    }
    return {};
}

// Writes a top row, one row per column field and, when several values run across, a row for their
// captions. Two column fields and two values take 1 + 2 + 1 = 4 rows. The rows are all pushed
// first, because the loop over the columns writes into several of them.
orlith_core::Result<void> Assembly::header_with_columns(Grid& grid) const {
    const auto top = grid.push_row(RowKind::HeaderRow);
    if (!top) return orlith_core::fail(top.error());
    // A lone value isn't named above its columns, so its caption goes into the corner, if there is
    // a label column to hold it.
    if (label_cols_ > 0 && entries() == 1) grid.set(*top, 0, text(captions_[0]), CellStyle::Caption);
    if (pivot_.show_headers)
        grid.set(*top, label_cols_, text(compact() ? "Column Labels" : res_.cols.fields[0].source_col),
                 CellStyle::Caption);

    const bool value_row = entries() >= 2 && !res_.values_on_rows;
    const std::size_t levels = res_.cols.size();
    std::uint32_t last = *top;
    for (std::size_t k = 0; k < levels + (value_row ? 1 : 0); ++k) {
        const auto row = grid.push_row(RowKind::HeaderRow);
        if (!row) return orlith_core::fail(row.error());
        last = *row;
    }
    const std::size_t first = *top + 1;

    for (std::size_t i = 0; i < outs_.size(); ++i) {
        const std::size_t c = label_cols_ + i;
        const ColSpec& spec = specs_[outs_[i].spec];
        const auto value = outs_[i].value;
        // Columns need the value's name only when there are several values to tell apart.
        const bool with_caption = entries() >= 2 && value;
        switch (spec.kind) {
            case ColKind::Item:
                for (std::size_t b = 0; b < spec.path.size(); ++b) {
                    // A repeated item is left blank, so it is written once, over the first column
                    // of its group.
                    if (!heads_group(i, b)) continue;
                    const Item* item = item_at(res_.cols, b, spec.path[b]);
                    if (!item) continue;
                    // A column's number format only makes sense for numeric items; others get the
                    // default format.
                    FormatCode format = item->is_number ? FormatCode(res_.cols.formats[b]) : FormatCode();
                    grid.set(first + b, c, item->value, CellStyle::ColumnLabel, 0, std::move(format));
                }
                if (with_caption) grid.set(first + levels, c, text(captions_[*value]), CellStyle::ColumnLabel);
                break;
            case ColKind::Subtotal: {
                if (spec.path.empty()) break;
                const Item* item = item_at(res_.cols, spec.path.size() - 1, spec.path.back());
                const std::string label = item ? item->label : std::string();
                // Stands in the row of the item it totals: a path of one item goes to the first
                // item row. For an item "East" it reads "East Total", or "East Sales" when several
                // values need naming.
                grid.set(first + spec.path.size() - 1, c,
                         text(with_caption ? label + " " + captions_[*value] : label + " Total"),
                         CellStyle::ColumnLabel);
                break;
            }
            case ColKind::GrandTotal:
                grid.set(first, c, text(with_caption ? "Total " + captions_[*value] : std::string("Grand Total")),
                         CellStyle::ColumnLabel);
                break;
        }
    }
    // The row field captions go in the lowest header row, directly above the body.
    row_captions(grid, last);
    return {};
}

orlith_core::Result<void> Assembly::header_without_columns(Grid& grid) const {
    const auto row = grid.push_row(RowKind::HeaderRow);
    if (!row) return orlith_core::fail(row.error());
    row_captions(grid, *row);
    for (std::size_t i = 0; i < outs_.size(); ++i) {
        if (outs_[i].value) {
            grid.set(*row, label_cols_ + i, text(captions_[*outs_[i].value]), CellStyle::Caption);
        } else if (res_.values_on_rows) {
            grid.set(*row, label_cols_ + i, text("Total"), CellStyle::Caption);
        }
    }
    return {};
}

void Assembly::row_captions(Grid& grid, std::size_t row) const {
    if (res_.row_levels == 0 || !pivot_.show_headers) return;
    // The compact layout puts all row fields in one column, so one general caption replaces the
    // field names.
    if (compact()) {
        grid.set(row, 0, text("Row Labels"), CellStyle::Caption);
        return;
    }
    std::vector<std::string_view> names;
    for (const PivotField& field : res_.rows.fields) names.push_back(field.source_col);
    if (res_.values_on_rows) {
        // The place of the values among the row fields; it defaults to the end and is clamped so
        // that the insertion stays in range. Fields Region and City with place 1 give Region,
        // Values, City.
        const std::size_t at = std::min(res_.values_at.value_or(names.size()), names.size());
        names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), "Values");
    }
    for (std::size_t k = 0; k < names.size(); ++k) grid.set(row, k, text(names[k]), CellStyle::Caption);
}

// Writes one grid row per line, and a cell where both paths and the value exist. Where one is
// missing, the cell stays blank and the labels remain.
orlith_core::Result<void> Assembly::body(Grid& grid, std::vector<std::uint32_t>& chart_rows) {
    std::vector<std::optional<std::uint32_t>> col_ids;
    col_ids.reserve(specs_.size());
    // Resolved once per spec rather than for each cell. A path that no source row had gives no id,
    // and its column stays blank.
    for (const ColSpec& spec : specs_) col_ids.push_back(acc_.col_ids.find(spec.path));

    for (const Line& line : lines_) {
        const auto row = grid.push_row(row_kind(line.kind));
        if (!row) return orlith_core::fail(row.error());
        // Only leaf lines feed charts, so that subtotals and grand totals aren't drawn next to the
        // rows they sum up.
        if (line.leaf && entries() > 0) chart_rows.push_back(*row);
        for (const LabelCell& label : line.labels)
            grid.set(*row, label.column, label.value, label_style(line.kind), label.indent, label.format);
        if (!line.has_values) continue;
        const auto row_id = acc_.row_ids.find(line.path);
        if (!row_id) continue;
        for (std::size_t i = 0; i < outs_.size(); ++i) {
            // The value belongs to the column when values run across, and to the line when they
            // run down.
            const auto v = outs_[i].value ? outs_[i].value : line.value;
            const auto col_id = col_ids[outs_[i].spec];
            if (!v || *v >= entries() || !col_id) continue;
            const auto x = values_.lookup(*row_id, *col_id, *v);
            if (!x) continue;
            // The looked-up value passes through show_as, which also gets the line's path and both
            // ids, while the format depends on the value field alone.
            grid.set(*row, label_cols_ + i, values_.show_as(*x, *v, line.path, *row_id, *col_id),
                     value_style(line.kind), 0, values_.format(*v));
        }
    }
    return {};
}

// Each column item stands over the first column of its group only.
bool Assembly::heads_group(std::size_t i, std::size_t level) const {
    if (i == 0) return true;
    const ColSpec& spec = specs_[outs_[i].spec];
    const ColSpec& previous = specs_[outs_[i - 1].spec];
    // The length test has to come before the comparison, which reads level + 1 items of the
    // previous path.
    return previous.kind == ColKind::GrandTotal || previous.path.size() <= level ||
           !std::equal(spec.path.begin(), spec.path.begin() + level + 1, previous.path.begin());
}

// The header row of output column i whose one text cell is the column's whole
// caption: a lone text column item, or a value caption without column fields.
std::optional<std::uint32_t> Assembly::name_row(std::size_t i, std::uint32_t header_row) const {
    const ColSpec& spec = specs_[outs_[i].spec];
    // The same condition decides in chart_cols whether the value's name is part of the caption, so
    // the two must change together.
    const bool value_in_caption = outs_[i].value && (entries() >= 2 || spec.path.empty());
    if (res_.cols.size() == 0) {
        if (!spec.path.empty()) return std::nullopt;
        // Without column fields the header is a single row, and it has text here only for a value
        // or for "Total".
        return outs_[i].value || res_.values_on_rows ? std::optional(header_row) : std::nullopt;
    }
    // Deeper paths and named values spread the caption over several cells, and a column that
    // doesn't start its group has a blank header cell.
    if (spec.path.size() != 1 || value_in_caption || !heads_group(i, 0)) return std::nullopt;
    const Item* item = item_at(res_.cols, 0, spec.path[0]);
    // The cell must hold exactly the text used as the caption, so numbers and items whose label
    // differs from their value are excluded.
    if (!item || !item->value.is_text() || item->value.as_text().view() != item->label) return std::nullopt;
    // The items of the first column field stand in the row just below the top row.
    return header_row + 1;
}

// Lists the item columns a chart can use as series; subtotal and grand total columns are passed
// over. Captions join the path's labels and, where needed, the value's name, as in "East - Small -
// Sales".
std::vector<ChartCol> Assembly::chart_cols(std::uint32_t header_row) const {
    std::vector<ChartCol> out;
    if (entries() == 0) return out;
    for (std::size_t i = 0; i < outs_.size(); ++i) {
        const ColSpec& spec = specs_[outs_[i].spec];
        if (spec.kind != ColKind::Item) continue;
        const auto value = outs_[i].value;
        std::string caption;
        if (spec.path.empty() && !value) {
            caption = "Total";
        } else {
            std::vector<std::string_view> parts;
            for (std::size_t b = 0; b < spec.path.size(); ++b) {
                const Item* item = item_at(res_.cols, b, spec.path[b]);
                // A missing item adds an empty part, so the other parts keep their places.
                parts.push_back(item ? std::string_view(item->label) : std::string_view());
            }
            if (value && (entries() >= 2 || spec.path.empty())) parts.push_back(captions_[*value]);
            for (std::size_t k = 0; k < parts.size(); ++k) {
                if (k > 0) caption += " - ";
                caption += parts[k];
            }
        }
        out.push_back({static_cast<std::uint32_t>(label_cols_ + i), std::move(caption), name_row(i, header_row)});
    }
    return out;
}

// The columns come first because the grid's width depends on them, and the width in turn sets how
// many rows fit. Only then are the lines made and the cells written.
orlith_core::Result<Output> Assembly::run(std::span<const Node> row_tree, std::span<const Node> col_tree) {
    column_axis(col_tree);
    if (auto made = output_columns(); !made) return orlith_core::fail(made.error());

    if (res_.row_levels > 0) {
        // Compact needs one label column whatever the depth; the other layouts use one per row
        // level.
        label_cols_ = compact() ? 1 : static_cast<std::uint32_t>(res_.row_levels);
    } else {
        // With column fields but no row levels, one column is still kept free on the left, where
        // the header can put a lone value's caption.
        label_cols_ = res_.cols.size() > 0 ? 1 : 0;
    }
    // A report filter writes its name and its selection side by side, so it needs two columns even
    // when the report itself is narrower. The width is at least 1, which keeps the division below
    // valid.
    const auto width =
        std::max<std::uint32_t>(label_cols_ + static_cast<std::uint32_t>(outs_.size()), has_report_filter() ? 2 : 1);
    Grid grid(width, limits_.grid_cells);

    // No grid holds more rows than this, so a longer report fails before all its lines are made.
    const std::size_t max_rows = std::min(MAX_GRID_ROWS, limits_.grid_cells / width);
    row_axis(row_tree, max_rows);
    // The grand total lines are appended without a look at the limit, so the full count is checked
    // here.
    if (lines_.size() > max_rows) return orlith_core::fail(std::string(TOO_LARGE));

    Output out;
    if (auto made = filter_block(grid); !made) return orlith_core::fail(made.error());
    // Taken after the filters, so it is the index of the first header row: two report filters and
    // the gap row give 3.
    out.header_row = static_cast<std::uint32_t>(grid.row_count());

    if (res_.empty()) {
        const auto hint = grid.push_row(RowKind::HintRow);
        if (!hint) return orlith_core::fail(hint.error());
        grid.set(*hint, 0, text(pivot_.name + " \u2014 choose fields"), CellStyle::Hint);
    } else {
        auto header = res_.cols.size() > 0 ? header_with_columns(grid) : header_without_columns(grid);
        if (!header) return orlith_core::fail(header.error());
        if (auto made = body(grid, out.chart_rows); !made) return orlith_core::fail(made.error());
        out.chart_cols = chart_cols(out.header_row);
        // The deepest label column, which holds the innermost row labels: with three row levels it
        // is column 2, in compact layout column 0.
        if (res_.row_levels > 0) out.label_col = compact() ? 0 : static_cast<std::uint32_t>(res_.row_levels - 1);
    }
    out.width = grid.width();
    out.kinds = grid.kinds();
    // Comes last because it moves the cells out of the grid; width and kinds are read before that.
    out.cells = std::move(grid).take_cells();
    return out;
}

}  // namespace

// The working object lives only for this call, so no state carries over from one report to the
// next.
orlith_core::Result<Output> assemble(const Source& source, const Resolved& resolved, const Accumulated& acc,
                                     Values& values, std::span<const Node> row_tree, std::span<const Node> col_tree,
                                     const PivotTable& pivot, const Limits& limits) {
    return Assembly(source, resolved, acc, values, pivot, limits).run(row_tree, col_tree);
}

}  // namespace orlith_engine::pivot
