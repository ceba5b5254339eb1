#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_formula/ast.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd {
struct Ctx;
}

// The insert commands: tables, charts, pictures, shapes, links, notes and
// conditional-format rules, and the lookups they share.
namespace orlith_engine::cmd::insert {

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// The rows of the insert commands, in table order.
std::vector<CommandSpec> specs();

// --- Shared lookups (src/cmd/insert/lookups.cpp) ---

// The table a command acts on: "table" by name on any sheet (ASCII case
// ignored), else the first table of the active sheet under the active cell.
orlith_core::Result<orlith_model::workbook::TablePos, EngineError> find_table(const Session& session,
                                                                             const nlohmann::json& params);

// A chart of the active sheet: its index in the sheet's `charts`.
struct ChartPos {
    std::size_t sheet = 0;
    std::size_t chart = 0;

    friend bool operator==(const ChartPos&, const ChartPos&) = default;
};
// "chart" as a whole-number id, else the chart added last; never a chart of another sheet.
orlith_core::Result<ChartPos, EngineError> find_chart(const Session& session, const nlohmann::json& params);

// The block a new table or chart covers: the first range of "range" (any
// value: absent text falls back as `target_ranges` does), else the
// selection's last range; a one-cell block grows to the data around it.
orlith_core::Result<orlith_core::addr::RangeRef, EngineError> block(const Session& session,
                                                                    const nlohmann::json& params);

// A copy of the parameter object (an empty one when `params` is no object)
// with `key` set to `value`.
nlohmann::json with(const nlohmann::json& params, std::string_view key, nlohmann::json value);

// The cell an annotation or link command acts on: "cell" on the sheet that
// "sheet" names (default the active one), else the active cell.
struct CellPos {
    std::size_t sheet = 0;
    orlith_core::addr::CellRef cell;
};
orlith_core::Result<CellPos, EngineError> target_cell(const Session& session, const nlohmann::json& params);

// --- Making room (src/cmd/insert/shift_down.cpp) ---

inline constexpr std::string_view PUSHED_OFF =
    "To prevent possible loss of data, cells can't be pushed off the end of the worksheet.";

// Moves the cells and in-cell pictures of columns c1..c2 (ordered) at or below
// `row` down one row, and every formula, array range and defined name that
// reads them follows. Refused when the last row holds content in those
// columns, or when only part of a multi-cell array formula would move.
orlith_core::Result<void, EngineError> shift_down_in_cols(Ctx& ctx, std::size_t sheet, std::uint32_t row,
                                                          std::uint32_t c1, std::uint32_t c2);

// --- Tables (src/cmd/insert/tables.cpp) ---

// Starts with a letter, "_" or "\", then letters, digits, "." and "_"; never
// an A1 cell reference.
bool valid_table_name(std::string_view text);

// "insert.table" and "home.formatAsTable": the block becomes a table with
// unique column names, a header row inserted above it when it has none.
CommandResult insert_table(Session& session, const nlohmann::json& params);

// A defined name of any scope is spelled `name`, ASCII case ignored.
bool is_defined_name(const orlith_model::workbook::Workbook& wb, std::string_view name);

// --- Table options, style and conversion (src/cmd/insert/table_options.cpp) ---

// Sets (`on` given) or toggles one option of a table: "totals", "bandedRows",
// "bandedCols", "header", "firstCol" or "lastCol".
orlith_core::Result<void, EngineError> table_flag(Ctx& ctx, orlith_model::workbook::TablePos pos,
                                                  std::string_view option, std::optional<bool> on);

CommandResult total_row(Session& session, const nlohmann::json& params);
CommandResult banded_rows(Session& session, const nlohmann::json& params);
CommandResult banded_columns(Session& session, const nlohmann::json& params);
CommandResult header_row(Session& session, const nlohmann::json& params);
CommandResult first_column(Session& session, const nlohmann::json& params);
CommandResult last_column(Session& session, const nlohmann::json& params);
CommandResult table_style(Session& session, const nlohmann::json& params);
// The table's look becomes the cells' own styles and its references plain
// ones; then the table goes.
CommandResult convert_to_range(Session& session, const nlohmann::json& params);

// --- Total row (src/cmd/insert/totals.cpp) ---

// Rewrites every cell of a shown total row from the table's columns.
void write_totals(orlith_model::sheet::Sheet& sheet, std::size_t table);
// "table.totalFunction": one column's function, then the row rewritten.
CommandResult total_function(Session& session, const nlohmann::json& params);

// --- References to a table (src/cmd/insert/table_names.cpp) ---

// Where a formula reads from: its sheet (none for a workbook-level name) and
// the cell its relative references and this-row forms are taken from.
struct FormulaPlace {
    std::optional<std::size_t> sheet;
    orlith_core::addr::CellRef at;
};

// What becomes of a table's references; none leaves the node as it is.
struct TableRefs {
    // A structured reference naming the table, or naming none inside it.
    std::function<std::optional<orlith_formula::ast::Expr>(const orlith_formula::ast::StructRef&, FormulaPlace)>
        structured;
    // The table's name standing alone, where no defined name of that spelling is seen.
    std::function<std::optional<orlith_formula::ast::Expr>(FormulaPlace)> name;
};

// Rewrites the references to one table in cell formulas, defined names,
// conditional-format rules and validations of the whole workbook; texts whose
// tree did not change keep their bytes.
void rewrite_table_refs(orlith_model::workbook::Workbook& wb, orlith_model::workbook::TablePos pos,
                        const TableRefs& refs);

// "table.rename": the table and every reference to it take the new name.
CommandResult table_rename(Session& session, const nlohmann::json& params);

// --- Charts from a block (src/cmd/insert/chart_build.cpp, series_block.cpp) ---

// A chart type and subtype as the commands name them ("column", "stacked"),
// letter case counting; a type it does not know gives ColumnClustered.
orlith_model::features::ChartKind chart_kind(std::string_view type, std::string_view subtype);

// One series per row (by rows) or column of the block's data part. A first
// row of texts names the series and a first column of texts gives their
// categories; every reference is absolute and names the sheet. Never empty.
std::vector<orlith_model::features::Series> series_from_range(const orlith_model::sheet::Sheet& sheet,
                                                              const orlith_core::addr::RangeRef& range,
                                                              bool by_rows);

// Scatter charts whose first series has no categories: that series is
// dropped and its values become the X values of every other series.
void scatter_x_from_first(orlith_model::features::ChartKind kind,
                          std::vector<orlith_model::features::Series>& series);

// The block the series refer to ("Data!A1:D13") and whether they run along
// rows; none unless every reference parses and names one and the same sheet.
std::optional<std::pair<std::string, bool>> series_block(std::span<const orlith_model::features::Series> series);

// The chart "insert.chart" would add, with the index of its sheet. Reads the
// document and changes nothing.
orlith_core::Result<std::pair<std::size_t, orlith_model::features::Chart>, EngineError> build_chart(
    const Session& session, const nlohmann::json& params);

// --- Chart recommendations (src/cmd/insert/recommend.cpp) ---

// A chart type and subtype as "insert.chart" takes them, and its label.
struct Recommendation {
    std::string_view type;
    std::string_view subtype;
    std::string_view label;

    friend bool operator==(const Recommendation&, const Recommendation&) = default;
};

// The chart types that suit the block's data, best first; never empty.
orlith_core::Result<std::vector<Recommendation>, EngineError> recommend_charts(const Session& session,
                                                                               const nlohmann::json& params);

// "insert.recommendedCharts": "insert.chart" with "type" "auto" unless a "type" is given.
CommandResult recommended_charts(Session& session, const nlohmann::json& params);
// "insert.chartRecommendations": the recommendations as [{type, subtype, label}].
CommandResult chart_recommendations(Session& session, const nlohmann::json& params);

// --- Chart commands (src/cmd/insert/charts.cpp) ---

// {"chart": id} of the chart appended to its sheet.
CommandResult insert_chart(Session& session, const nlohmann::json& params);
// Type, titles, legend, labels, gridlines, style, place and size of a chart.
CommandResult chart_set(Session& session, const nlohmann::json& params);
// Rebuilds the series from the chart's source block the other way round.
CommandResult chart_switch(Session& session, const nlohmann::json& params);
CommandResult chart_delete(Session& session, const nlohmann::json& params);

// --- Sparklines (src/cmd/insert/sparklines.cpp) ---

// The one sparkline of "location" on the active sheet, drawn from "range".
CommandResult insert_sparkline(Session& session, const nlohmann::json& params);

// --- Pictures (src/cmd/insert/pictures.cpp, picture_probe.cpp) ---

// A cell picture holds at most this many bytes; a floating one at most 64 MiB.
inline constexpr std::size_t MAX_CELL_PICTURE_BYTES = std::size_t{16} << 20;
inline constexpr std::size_t MAX_FLOATING_PICTURE_BYTES = std::size_t{64} << 20;

// Picture formats told apart by their leading bytes.
enum class PictureFormat : std::uint8_t { Png, Jpeg, Gif, Bmp, Tiff, WebP };
std::optional<PictureFormat> picture_format(std::span<const std::uint8_t> bytes);
// "image/png", "image/jpeg", "image/gif", "image/bmp", "image/tiff", "image/webp".
std::string_view media_type(PictureFormat format);
// What a floating picture given without "mime" is stored as: PNG by its first
// four bytes, the other known formats by signature, anything else "image/jpeg".
std::string_view floating_media_type(std::span<const std::uint8_t> bytes);
// A picture for a cell: within the byte, format, pixel and memory limits and
// decoding cleanly. Gives its media type, or the refusal; the decoded pixels
// are dropped at once.
orlith_core::Result<std::string_view> check_cell_picture(std::span<const std::uint8_t> bytes);

// "insert.picture": a picture in one cell ("placement": "cell") or over the
// cells, from "base64" or "path"; without either, the interface's dialog.
CommandResult insert_picture(Session& session, const nlohmann::json& params);

// --- Shapes, text boxes, icons and symbols (src/cmd/insert/shapes.cpp) ---

// Appends a prepared shape to the sheet in one transaction; {"shape": id}.
CommandResult add_shape(Session& session, std::size_t sheet, orlith_model::features::Shape shape);
CommandResult insert_shape(Session& session, const nlohmann::json& params);
// "insert.shape" with "kind" "textBox", whatever kind was given.
CommandResult insert_text_box(Session& session, const nlohmann::json& params);
CommandResult insert_icon(Session& session, const nlohmann::json& params);
// A text box's text; an unchanged text changes nothing and leaves no undo entry.
CommandResult shape_set_text(Session& session, const nlohmann::json& params);
// "insert.symbol": "cell.set" on the active cell with "char" after its input text.
CommandResult insert_symbol(Session& session, const nlohmann::json& params);

// --- Objects by kind and id (src/cmd/insert/objects.cpp) ---

CommandResult move_object(Session& session, const nlohmann::json& params);
CommandResult delete_object(Session& session, const nlohmann::json& params);
CommandResult set_anchor_mode(Session& session, const nlohmann::json& params);
// The mode as "object.setAnchorMode" answers it and the selection pane lists it.
std::string_view anchor_mode_name(orlith_model::features::AnchorMode mode);

// --- Links (src/cmd/insert/links.cpp) ---

// The target, trimmed, names no place in this workbook: not "#...", a defined
// name, a table, or a reference on an existing (or plainly named) sheet.
bool links_outside(const orlith_model::workbook::Workbook& wb, std::size_t sheet, std::string_view target);

// "insert.link": gives the cell the link and the link look, or removes the link.
CommandResult insert_link(Session& session, const nlohmann::json& params);
// "link.open": a place is selected, a web or mail address is queued for the
// interface to open, anything else is refused.
CommandResult open_link(Session& session, const nlohmann::json& params);

// --- Notes and comments (src/cmd/insert/comments.cpp) ---

// A new note (threaded false) or comment thread at the cell, replacing any.
CommandResult comment(Session& session, const nlohmann::json& params, bool threaded);
CommandResult new_note(Session& session, const nlohmann::json& params);
CommandResult new_comment(Session& session, const nlohmann::json& params);
CommandResult reply_comment(Session& session, const nlohmann::json& params);
CommandResult resolve_comment(Session& session, const nlohmann::json& params);
CommandResult delete_comment(Session& session, const nlohmann::json& params);
CommandResult show_note(Session& session, const nlohmann::json& params);

// --- Conditional-format rules (src/cmd/insert/cond_formats.cpp) ---

// "home.conditionalFormat": one new rule, first in the sheet's list.
CommandResult add_cf(Session& session, const nlohmann::json& params);
// "home.clearRules": drops every rule range that meets the targets.
CommandResult clear_cf(Session& session, const nlohmann::json& params);
// "home.manageRules": lists the sheet's rules, or deletes and moves one.
CommandResult manage_cf(Session& session, const nlohmann::json& params);

// The rows of the chart design, chart format and arrange commands, in table order.
std::vector<CommandSpec> chart_and_arrange_specs();

// --- Chart design and chart data (src/cmd/insert/chart_design.cpp, chart_data.cpp) ---

// A chart of the active sheet and its index in the sheet's `charts`.
struct ChartAt {
    std::size_t sheet = 0;
    std::size_t chart = 0;
};
// "chart" as a whole-number id, else the sheet's last chart; "no chart on this sheet" when none matches.
orlith_core::Result<ChartAt, EngineError> find_chart_at(const Session& session, const nlohmann::json& params);

using ChartChange = std::function<orlith_core::Result<void, EngineError>(orlith_model::features::Chart&)>;
// Runs the change on the chart in one edit transaction; answers {"chart": id}.
CommandResult with_chart(Session& session, ChartAt at, const ChartChange& change);

// The trendline "chart.addElement" adds, from "type", "order", "period", "forward", "backward" and the displays.
orlith_core::Result<orlith_model::features::Trendline, EngineError> trendline_param(const nlohmann::json& params);

CommandResult add_element(Session& session, const nlohmann::json& params);
CommandResult quick_layout(Session& session, const nlohmann::json& params);
CommandResult change_colors(Session& session, const nlohmann::json& params);
CommandResult format_series(Session& session, const nlohmann::json& params);
CommandResult select_data(Session& session, const nlohmann::json& params);
CommandResult move_chart(Session& session, const nlohmann::json& params);

// --- Shapes and object arrangement (src/cmd/insert/shape_styles.cpp, arrange.cpp) ---

using ShapeChange = std::function<void(orlith_model::features::Shape&)>;
// Runs the change on the shape with the id (none: the sheet's front-most shape)
// in one edit transaction; "no such shape" when there is none. Answers null.
CommandResult with_shape(Session& session, std::size_t sheet, std::optional<std::uint32_t> id,
                         const ShapeChange& change);
// With "kind" exactly "shape", the shape's fill; otherwise a chart series' colour.
CommandResult shape_fill(Session& session, const nlohmann::json& params);
CommandResult shape_outline(Session& session, const nlohmann::json& params);
// A quarter turn: the anchor's width and height change places.
CommandResult rotate(Session& session, const nlohmann::json& params);

// Toward the front (the end of a list in stacking order) or the back (its start).
enum class Direction { Forward, Backward };

// Moves the element at `index` one place in the direction, or to that end of
// the list when `all_the_way`; at the end already, it stays.
template <typename T>
void reorder(std::vector<T>& list, std::size_t index, Direction direction, bool all_the_way) {
    if (index >= list.size()) return;
    const std::size_t last = list.size() - 1;
    const auto at = [&list](std::size_t i) { return list.begin() + static_cast<std::ptrdiff_t>(i); };
    if (direction == Direction::Forward) {
        const std::size_t to = all_the_way || index == last ? last : index + 1;
        std::rotate(at(index), at(index + 1), at(to + 1));
    } else {
        const std::size_t to = all_the_way || index == 0 ? 0 : index - 1;
        std::rotate(at(to), at(index), at(index + 1));
    }
}

// The kind an object command's "kind" names: "chart", "image" and "slicer" their
// own; any other text, or none, shapes.
orlith_model::features::ObjectKind object_kind(std::string_view kind) noexcept;

// "arrange.bringForward" and "arrange.sendBackward".
CommandResult arrange(Session& session, const nlohmann::json& params, Direction direction);

// Every object of the kind's list ("chart", "image", any other text shapes) as
// (id, anchor) in list order, the anchors open for writing.
std::vector<std::pair<std::uint32_t, orlith_model::features::Anchor*>> anchors_of(orlith_model::sheet::Sheet& sheet,
                                                                                 std::string_view kind);
// Lines up the listed objects of one kind by an edge or a middle.
CommandResult align(Session& session, const nlohmann::json& params);
// "arrange.align" with "align" forced to "left".
CommandResult group(Session& session, const nlohmann::json& params);
// The sheet's shapes, pictures and charts in one list, back to front.
CommandResult selection_pane(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::insert
