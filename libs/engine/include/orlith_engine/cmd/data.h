#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/compare.h"
#include "orlith_core/date.h"
#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_model/features/validation.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

// The data commands: sorting, the AutoFilter, validation, outlines, subtotals
// and the helpers they share.
namespace orlith_engine::cmd::data {

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// The rows of the data commands, in table order.
std::vector<CommandSpec> specs();

// --- Shared readers (src/cmd/data/column_param.cpp, data_range.cpp) ---

// A column as a command names it: a sheet column from letters ("B", "$c"), or
// an offset from the first column of the range the command works on (a JSON
// integer >= 0).
struct ColumnParam {
    std::uint64_t index = 0;
    bool offset = false;

    // The sheet column for a range whose first column is `first`; none when an
    // offset takes it past 32 bits.
    std::optional<std::uint32_t> in(std::uint32_t first) const noexcept;
};
// None for anything else: "B2", "ABCD", past "XFD", -1, 1.5, a missing value.
std::optional<ColumnParam> column_param(const nlohmann::json& value);

// The range a data command works on when it names none: "range" when given,
// else the table under the active cell (its totals row left out), else the
// selection cut to the used range, else the current region.
orlith_core::Result<orlith_core::addr::RangeRef, EngineError> data_range(const Session& session,
                                                                         const nlohmann::json& params);
// Whether the range's first row looks like a header row.
bool guess_header(const orlith_model::style::StyleTable& styles, const orlith_model::sheet::Sheet& sheet,
                  const orlith_core::addr::RangeRef& range);

// --- Sorting (src/cmd/data/sort_keys.cpp, sort.cpp) ---

// One sort level.
struct SortKey {
    // "values", "cellColor" or "fontColor"; any other text makes every line equal.
    std::string kind = "values";
    std::optional<std::vector<std::string>> custom_list;
    // A sheet column when rows are sorted, a sheet row when columns are.
    std::uint32_t line = 0;
    bool descending = false;
};

// What one line holds for one key, read once before sorting: the value, and
// the colour as 0xRRGGBB (0xFFFFFFFF for none) or, for a custom list, the
// position of the value in the list.
struct KeyValue {
    orlith_core::value::Value value;
    std::uint32_t number = 0;
};

// The key value of the cell at (row, col); positions past the grid read blank.
KeyValue key_value(const orlith_model::workbook::Workbook& wb, const orlith_model::sheet::Sheet& sheet,
                   const SortKey& key, std::uint32_t row, std::uint32_t col);
// Two texts equal but for case: at the first differing character the
// lower-case one sorts first.
orlith_core::value::Ordering case_order(std::string_view a, std::string_view b);
// Two lines by their key values (one per key, in key order); blanks last both ways.
orlith_core::value::Ordering compare_lines(std::span<const SortKey> keys, std::span<const KeyValue> a,
                                           std::span<const KeyValue> b, bool match_case);
// Entry i is the line that lands at i; `values` holds keys.size() values per line.
std::vector<std::uint32_t> sort_order(std::span<const SortKey> keys, std::span<const KeyValue> values,
                                      bool match_case);

// "data.sort": up to 64 keys; without any it opens the sort dialog.
CommandResult sort(Session& session, const nlohmann::json& params);
// "data.sortAscending" and "data.sortDescending": one column of values.
CommandResult quick_sort(Session& session, const nlohmann::json& params, bool ascending);
// Reorders the rows (or, with `columns`, the columns) of the range on the active sheet.
CommandResult do_sort(Session& session, const orlith_core::addr::RangeRef& range, bool header,
                      std::vector<SortKey> keys, bool columns, bool match_case);

// A drawing's far corner, measured before the sort.
struct Corner {
    std::uint32_t col = 0;
    std::uint32_t row = 0;
    double x = 0;
    double y = 0;
};
// Where a drawing goes once its lines are sorted: `first` and `last` are the
// sorted lines as sheet indexes, `new_line[k]` where line first + k went.
// The sheet already holds the sorted row records.
orlith_model::features::Anchor sorted_anchor(const orlith_model::sheet::Sheet& sheet,
                                             const orlith_model::features::Anchor& anchor, const Corner& corner,
                                             bool columns, std::uint32_t first, std::uint32_t last,
                                             std::span<const std::uint32_t> new_line);

// --- Duplicates and splitting (src/cmd/data/duplicates.cpp, text_to_columns.cpp) ---

// "data.removeDuplicates": keeps the first row of each set of rows showing the
// same key texts (case ignored) and moves the kept rows up.
CommandResult remove_duplicates(Session& session, const nlohmann::json& params);
// "data.textToColumns": splits the texts of the range's first column into the
// cells to the right of the destination, each piece entered as typed.
CommandResult text_to_columns(Session& session, const nlohmann::json& params);
// The pieces of a text between delimiters (never none); the qualifier quotes
// delimiters, and a doubled one inside quotes stands for itself.
std::vector<std::string> split_delimited(std::string_view text, std::span<const char32_t> delimiters,
                                         bool treat_consecutive, char32_t qualifier);
// The pieces between cut positions counted in characters, trimmed; positions
// past the text are skipped.
std::vector<std::string> split_fixed(std::string_view text, std::span<const std::uint64_t> positions);

// --- The AutoFilter (src/cmd/data/autofilter.cpp) ---

// "data.filter": a table's filter buttons when the active cell is in a table,
// else the sheet's AutoFilter on or off.
CommandResult toggle_filter(Session& session, const nlohmann::json& params);
// The range a new AutoFilter covers: the data range, a one-row range grown
// down over the data below it unless "range" names it.
orlith_core::Result<orlith_core::addr::RangeRef, EngineError> filter_range(const Session& session,
                                                                           const nlohmann::json& params);
// Puts an AutoFilter without criteria over the data range of the active sheet.
CommandResult install_filter(Session& session, const nlohmann::json& params);
// "data.clearFilter": every criterion dropped, every data row shown.
CommandResult clear_filter(Session& session, const nlohmann::json& params);
// "data.reapply": the criteria evaluated again against the cells as they are.
CommandResult reapply(Session& session, const nlohmann::json& params);

// --- Criteria (src/cmd/data/apply_filter.cpp, filter_by.cpp, filter_values.cpp, custom_ok.cpp) ---

// "data.filterBy": sets, replaces or removes one column's criterion and applies the filter.
CommandResult filter_by(Session& session, const nlohmann::json& params);
// Hides the data rows of the sheet's AutoFilter that fail a criterion and shows the rest.
void apply_filter(orlith_model::workbook::Workbook& wb, std::size_t sheet);
// The filter drop-down of sheet column `col`: each distinct shown text with
// whether its box starts ticked, numbers first, "(Blanks)" last.
std::vector<std::pair<std::string, bool>> filter_values(const orlith_model::workbook::Workbook& wb,
                                                        std::size_t sheet, std::uint32_t col);
// One custom condition: the cell (its shown text, and its number when it holds
// one) against an operator and an operand typed in the workbook's date system.
bool custom_ok(bool is_number, std::string_view text, std::string_view op, std::string_view operand,
               double number, orlith_core::date::DateSystem system);

// --- Outlines (src/cmd/data/outline.cpp) ---

// The lines an outline command acts on, first to last inclusive, zero-based.
struct Lines {
    std::uint32_t first = 0;
    bool rows = true;  // false: columns
    std::uint32_t last = 0;
};
// "rows" or "cols" when they name a range, else the selection's last range
// ("by" picks its rows or columns; whole columns short of the sheet mean columns).
orlith_core::Result<Lines, EngineError> outline_lines(const Session& session, const nlohmann::json& params);
// Lines `first` to `last` one outline level deeper, at most the deepest level.
void deepen_lines(orlith_model::features::LineMap& map, std::uint32_t first, std::uint32_t last);
// "data.group" (`on`) and "data.ungroup": the lines one outline level deeper or shallower.
CommandResult group(Session& session, const nlohmann::json& params, bool on);
// "data.hideDetail" (`hide`) and "data.showDetail": collapses or reopens the
// innermost group the lines touch or summarise.
CommandResult detail(Session& session, const nlohmann::json& params, bool hide);
// "data.showLevels": every axis named shows its groups down to that level.
CommandResult show_levels(Session& session, const nlohmann::json& params);

// "data.subtotal": a bold labelled SUBTOTAL row under every run of equal
// values, the runs grouped, and a grand total; done in one pass that journals
// and lists in the undo history the nested commands it stands for.
CommandResult subtotal(Session& session, const nlohmann::json& params);
// The same through the nested commands themselves, one by one: what the one
// pass falls back to, and what it is checked against.
CommandResult subtotal_by_nested_commands(Session& session, const nlohmann::json& params);

// Why an entry may not go into a cell: a copy of the governing rule (its error
// style and title) and the message to show.
struct Refusal {
    orlith_model::features::Validation rule;
    std::string message;
};

// Tests the text that would be entered at (row, col) against the rule that governs
// the cell; nothing when the entry is acceptable.
std::optional<Refusal> check_validation(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                        std::uint32_t row, std::uint32_t col, std::string_view input);

// The items a list rule offers, in order, duplicates kept: a literal list split
// at commas, or the values of its source evaluated at the rule's anchor.
std::vector<std::string> list_items(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
                                    const orlith_model::features::Validation& rule);

// x against a rule's operator and bounds, compared exactly; false without a
// first bound, and Between and NotBetween also without a second.
bool compare_op(orlith_model::features::CfOperator op, double x, std::optional<double> lo,
                std::optional<double> hi);

// "data.validation": adds a rule over the target ranges, cutting them out of
// the older rules first, or clears them; without a "type" it opens the dialog.
CommandResult validation(Session& session, const nlohmann::json& params);
// "data.validate": whether an input would be accepted in a cell of the active sheet.
CommandResult validate_cmd(Session& session, const nlohmann::json& params);
// "data.circleInvalid": the cells of the active sheet whose contents fail their rule.
CommandResult circle_invalid(Session& session, const nlohmann::json& params);

// The cells of `range` outside `cut`, as at most four rectangles: above,
// below, then left and right over the shared rows only, so none overlap.
std::vector<orlith_core::addr::RangeRef> subtract_range(const orlith_core::addr::RangeRef& range,
                                                        const orlith_core::addr::RangeRef& cut);

// Takes every cut out of every rule, in order; rules left without ranges go.
// A rule whose anchor moves has its formulas re-based onto the new anchor;
// the others keep their text byte for byte.
void remove_validation_cells(std::vector<orlith_model::features::Validation>& rules,
                             const std::vector<orlith_core::addr::RangeRef>& cuts);

// A rule formula written for the anchor as it reads at (row, col), without a
// leading "="; the text itself when it does not parse or the cell is the anchor.
std::string formula_at(std::string_view text, std::uint32_t anchor_row, std::uint32_t anchor_col,
                       std::uint32_t row, std::uint32_t col);

// A rule formula for a rule whose anchor moves; the text byte for byte when
// the move changes nothing, and its leading "=" kept when it changes.
std::string move_rule_formula(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                              std::uint32_t to_row, std::uint32_t to_col);

// The rows of the table resize, table duplicate and import commands, in table order.
std::vector<CommandSpec> table_import_specs();

// --- Tables and imports (src/cmd/data/table_resize.cpp, import.cpp) ---

// A table's new range on the active sheet, its columns rebuilt from the new header row.
CommandResult table_resize(Session& session, const nlohmann::json& params);
// CSV, tab-separated text or a JSON array of objects ("text", else "path") into a
// new sheet as a table; without either, asks for the open dialog and answers null.
CommandResult from_csv(Session& session, const nlohmann::json& params);
// A range of the active sheet (a single cell grown to its region) imported as its shown text.
CommandResult from_table_range(Session& session, const nlohmann::json& params);
// Every table of the workbook, sheets in order.
CommandResult queries(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::data
