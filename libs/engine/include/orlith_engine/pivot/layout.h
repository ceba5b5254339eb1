#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/shared_str.h"
#include "orlith_core/value.h"
#include "orlith_engine/pivot/tree.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/style/color.h"

// The two axes of a pivot report (lines down the rows, column specs across)
// made from the item trees, the grid they are written into, and the colours of a pivot style.
namespace orlith_engine::pivot {

struct FieldItems;

using orlith_core::SharedStr;
using orlith_core::value::Value;

// One byte a grid row; the numbers are shared with the report writer (5 is unused).
enum class RowKind : std::uint8_t {
    PlainRow = 0,
    GroupRow = 1,
    PageRow = 2,
    GapRow = 3,
    HeaderRow = 4,
    SubtotalRow = 6,
    GrandTotalRow = 7,
    HintRow = 8,
};

// How the writer styles a cell.
enum class CellStyle : std::uint8_t {
    Untouched = 0,
    Caption = 1,
    RowLabel = 2,
    ColumnLabel = 3,
    Value = 4,
    Subtotal = 5,
    GrandTotal = 6,
    PageField = 7,
    Hint = 8,
};

enum class LineKind : std::uint8_t { Plain = 0, Group = 1, Subtotal = 2, GrandTotal = 3 };
enum class ColKind : std::uint8_t { Item = 0, Subtotal = 1, GrandTotal = 2 };

// A number-format code; the empty text stands for none.
using FormatCode = SharedStr;

struct LabelCell {
    std::uint32_t column = 0;
    Value value;
    std::uint8_t indent = 0;
    FormatCode format;
};

// One report row of the row axis.
struct Line {
    std::optional<std::size_t> value;  // the value field shown, when values run down the rows
    ItemPath path;                     // outermost row field down to the line's own
    std::vector<LabelCell> labels;
    bool leaf = false;  // its values are those of its own path
    bool has_values = false;
    LineKind kind = LineKind::Plain;
};

// One column group of the column axis.
struct ColSpec {
    ItemPath path;
    ColKind kind = ColKind::Item;
};

// 32 bytes: a grid of the largest size holds 64 MB of cells.
struct OutCell {
    Value value;
    FormatCode format;
    CellStyle style = CellStyle::Untouched;
    std::uint8_t indent = 0;
};

inline constexpr std::size_t MAX_GRID_CELLS = 2'000'000;
inline constexpr std::size_t MAX_GRID_ROWS = 1'048'576;
inline constexpr std::string_view TOO_LARGE = "The PivotTable report is too large.";

// Rows of `width` cells, one flat vector, row after row.
class Grid {
public:
    explicit Grid(std::uint32_t width, std::size_t max_cells = MAX_GRID_CELLS) : width_(width), max_cells_(max_cells) {}

    // The new row's index, or the too-large message when the grid would pass its bounds.
    orlith_core::Result<std::uint32_t> push_row(RowKind kind);
    // Fills one cell; a cell outside the grid is dropped.
    void set(std::size_t row, std::size_t column, Value value, CellStyle style, std::uint8_t indent = 0,
             FormatCode format = {});

    std::uint32_t width() const noexcept { return width_; }
    std::size_t row_count() const noexcept { return kinds_.size(); }
    std::span<const OutCell> row(std::size_t i) const noexcept {
        return std::span<const OutCell>(cells_).subspan(i * width_, width_);
    }
    const std::vector<RowKind>& kinds() const noexcept { return kinds_; }

    std::vector<OutCell> take_cells() && { return std::move(cells_); }
    std::vector<RowKind> take_kinds() && { return std::move(kinds_); }

private:
    std::uint32_t width_;
    std::size_t max_cells_;
    std::vector<OutCell> cells_;
    std::vector<RowKind> kinds_;
};

// The row axis of one report: how its row fields become lines.
struct FlattenCtx {
    std::optional<std::size_t> values_at;  // where the Values level stands among the row fields
    std::span<const orlith_model::features::PivotField> row_fields;
    std::span<const FieldItems> items;
    std::span<const std::string> formats;  // per row field
    std::span<const std::string> value_names;
    const orlith_model::features::PivotTable& pivot;
    // Flattening stops soon after this many lines: a report that long cannot
    // fit its grid, and its lines alone could exhaust memory.
    std::size_t max_lines = SIZE_MAX;

    // Compact and Outline. `value` names the branch's value field below the Values level.
    void flatten(std::span<const Node> nodes, std::size_t field, bool after_values, std::optional<std::size_t> value,
                 ItemPath& path, std::vector<Line>& lines) const;
    void flatten_values(std::span<const Node> nodes, std::size_t field, ItemPath& path, std::vector<Line>& lines) const;
    // Tabular: the first line under a parent carries `prefix`, its ancestors' labels.
    void flatten_tabular(std::span<const Node> nodes, std::size_t field, bool after_values,
                         std::optional<std::size_t> value, ItemPath& path, const std::vector<LabelCell>& prefix,
                         std::vector<Line>& lines) const;
    void flatten_tabular_values(std::span<const Node> nodes, std::size_t field, ItemPath& path,
                                const std::vector<LabelCell>& prefix, std::vector<Line>& lines) const;
    // One "{item} {value name}" subtotal line per value field.
    void value_subtotals(std::uint32_t column, std::uint8_t indent, std::string_view label, const ItemPath& path,
                         std::vector<Line>& lines) const;

    struct ItemLabel {
        FormatCode format;  // the field's code for a plain number, else none
        Value value;
        std::string label;
    };
    // Out of range: no format, Empty and an empty label.
    ItemLabel label_cell(std::size_t field, std::uint32_t item) const;

private:
    LabelCell placed(std::size_t field, bool after_values, Value value, FormatCode format) const;
    bool is_leaf(std::size_t field, const Node& node) const;
};

// Appends the column specs of `nodes` at `depth`; subtotal columns follow their group.
void flatten_cols(std::span<const Node> nodes, std::size_t depth,
                  std::span<const orlith_model::features::PivotField> fields, std::span<const FieldItems> items,
                  bool subtotals, ItemPath& path, std::vector<ColSpec>& specs);

// An item of a field that is not its area's last is collapsed when its label is
// among the field's collapsed items (ASCII case ignored).
bool is_collapsed(const orlith_model::features::PivotField& field, bool last, std::string_view label);

struct Look {
    orlith_model::style::Color header_fill;
    orlith_model::style::Color header_font;
    orlith_model::style::Color border;  // under the header and over grand totals
    orlith_model::style::Color page_fill;
};

// The colours of a pivot style name: its family (Light, Medium, Dark) and number.
Look look(std::string_view style);

}  // namespace orlith_engine::pivot
