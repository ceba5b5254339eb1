#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_model/style/color.h"
#include "orlith_model/style/style.h"
#include "orlith_model/style/theme.h"

namespace orlith_engine {
struct Session;
}
namespace orlith_model::workbook {
class Workbook;
}

namespace orlith_engine::cmd::format {

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// The rows of the cell formatting commands, in table order.
std::vector<CommandSpec> specs();

// The estimated width in pixels at 100% zoom of a text in a font of `size`
// points, from a fixed width per character; autofit, row refit and pivot
// refresh all measure with it so that they agree.
float approx_text_width(std::string_view text, bool bold, float size) noexcept;

// --- Applying one style change (src/cmd/format/apply.cpp) ---

// Edits a copy of a target's present style. It must depend only on the style
// it is given: it runs at most once per distinct old style id of a command.
using StyleChange = std::function<void(orlith_model::style::Style&)>;

// Restyles the targets of "sheet", "range"/"cell" (else the selection) in one
// edit transaction: whole columns and whole rows through their line records
// and the cells stored in them, other ranges position by position (at most
// 4,000,000 positions a range). Refuses a protected sheet unless it allows
// formatting cells. Gives null.
CommandResult apply_style(Session& session, const nlohmann::json& params, const StyleChange& change);

// The effective style of the active document's active cell on its workbook's
// active sheet, whatever targets a command names; NoWorkbook without one.
orlith_core::Result<orlith_model::style::Style, EngineError> active_style(const Session& session);

// --- Font, fill and on/off commands (src/cmd/format/font.cpp) ---

using StyleReader = bool (*)(const orlith_model::style::Style&);
using StyleWriter = void (*)(orlith_model::style::Style&, bool);

// A colour parameter's value: "none", "auto" or "automatic" (any ASCII case)
// is Auto; a hex text as Color::from_hex reads it; {"theme": n, "tint"?: t}
// with n a non-negative integer (above 11 counts as 11) and t limited to -1…1,
// kept in thousandths. Anything else, a missing value included, gives none.
std::optional<orlith_model::style::Color> color_param(const nlohmann::json& value);

// "on" as a boolean, else the opposite of `is_on` for the active cell; every
// target gets `set` with that state. Gives {"on": state}.
CommandResult toggle(Session& session, const nlohmann::json& params, StyleReader is_on, StyleWriter set);
// "style" (exact: none, double, singleAccounting, doubleAccounting, else
// single) on or off; without a boolean "on", off exactly when the active cell
// already has that kind. Gives {"on": state}.
CommandResult underline(Session& session, const nlohmann::json& params);
CommandResult font_name(Session& session, const nlohmann::json& params);
// "size" from 1 to 409 points, rounded to a half point.
CommandResult font_size(Session& session, const nlohmann::json& params);
// The next size of the ladder above (or below) the active cell's, for every
// target. Gives {"size": the new size}.
CommandResult step_font(Session& session, const nlohmann::json& params, bool up);
CommandResult font_color(Session& session, const nlohmann::json& params);
// A colour fills solid; Auto removes any fill.
CommandResult fill_color(Session& session, const nlohmann::json& params);

// --- Row heights, column widths and hiding (src/cmd/format/geometry.cpp) ---

// A span of rows or columns, both ends included; one whose last is below its
// first is skipped.
struct LineSpan {
    std::uint32_t first;
    std::uint32_t last;
};

// The spans of "rows" (or "cols"): its text split at every "," into ranges, a
// whole range's rows (columns) each; without that text, the selection's.
orlith_core::Result<std::vector<LineSpan>, EngineError> line_targets(const Session& session,
                                                                     const nlohmann::json& params, bool rows);

// These commands leave sheet protection alone: sizes and hiding change on a
// protected sheet too. Each gives null.
CommandResult row_height(Session& session, const nlohmann::json& params);
CommandResult col_width(Session& session, const nlohmann::json& params);
CommandResult default_width(Session& session, const nlohmann::json& params);
// Shows the rows, drops their hand-set mark and lets the transaction refit
// the first 100,001 rows of each span.
CommandResult autofit_rows(Session& session, const nlohmann::json& params);
// Sizes each column to its widest stored text by approx_text_width.
CommandResult autofit_cols(Session& session, const nlohmann::json& params);
// Hides or shows lines; showing one line shows its two neighbours as well.
CommandResult hide(Session& session, const std::vector<LineSpan>& spans, bool rows, bool hidden);

// --- Alignment commands (src/cmd/format/align.cpp) ---

// `alignment` for every target; without an "on" key, General instead when the
// active cell already has `alignment`.
CommandResult halign(Session& session, const nlohmann::json& params, orlith_model::style::HAlign alignment);
CommandResult valign(Session& session, const nlohmann::json& params, orlith_model::style::VAlign alignment);
// Each target's own indent stepped within 0…250; a positive result left-aligns
// text that hugs no edge.
CommandResult indent(Session& session, const nlohmann::json& params, int step);
// "angle": a word ("up", "down", "counterclockwise", "clockwise", "vertical")
// or degrees limited to -90…90 and truncated; anything else is 0.
CommandResult orientation(Session& session, const nlohmann::json& params);

// --- Number-format commands (src/cmd/format/number.cpp) ---

// The codes of the accounting and comma styles, backslashes included.
inline constexpr std::string_view ACCOUNTING_CODE = R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))";
inline constexpr std::string_view COMMA_CODE = R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))";

// The number-format code of a category name ("Currency", "Short Date", ...,
// matched exactly); any other text is taken as a code and given back unchanged.
std::string format_code_for(std::string_view name);
// The code with one decimal more (step > 0) or fewer. "General" counts the
// decimals `value` shows; any other code has each ";" section rewritten after
// its last digit placeholder, outside quotes and brackets and before an exponent.
std::string adjust_decimals(std::string_view code, const orlith_core::value::Value& value, int step);

// Every target's number format becomes `code`.
CommandResult set_fmt(Session& session, const nlohmann::json& params, std::string_view code);
// A text "code" as given, else the code of a text "format".
CommandResult number_format(Session& session, const nlohmann::json& params);
// The active cell's code with a decimal more or fewer, for every target.
CommandResult decimals(Session& session, const nlohmann::json& params, int step);

// --- Border command (src/cmd/format/borders.cpp) ---

// "preset" (default "bottom") draws the edges each position's place in its
// range calls for, with the line of "style" (default thin) and "color"; "none"
// also clears the facing edges just outside. At most 2,000,000 positions a range.
CommandResult borders(Session& session, const nlohmann::json& params);

// --- Merging (src/cmd/format/merge.cpp) ---

enum class MergeMode { Center, Across, Cells, Unmerge };

// Removes every merged area that meets a target, then merges the targets by
// the mode, emptying all but the first cell of each new area (areas over
// 1,000,000 cells keep theirs). Center centres the targets afterwards in a
// second transaction, or unmerges when every target is merged exactly.
CommandResult merge(Session& session, const nlohmann::json& params, MergeMode mode);

// --- Cell styles (src/cmd/format/cell_styles.cpp) ---

// The complete built-in style of a name (matched exactly), or none: fixed
// Calibri 11 under every style, the theme's major font for "Title". Also
// draws the ribbon's style gallery.
std::optional<orlith_model::style::Style> builtin_cell_style(std::string_view name,
                                                             const orlith_model::style::Theme& theme);
// "name" (else "Normal") from the workbook's own styles, ASCII case ignored,
// else built in. The number styles set only the number format; any other
// replaces every part, keeping the target's code against a "General" one.
CommandResult cell_style(Session& session, const nlohmann::json& params);

// --- Format Cells (src/cmd/format/format_cells.cpp) ---

// A partial record merged into a JSON value: objects key by key, recursively;
// any other patch value (a null included) replaces the base's whole.
nlohmann::json merge_json(nlohmann::json base, const nlohmann::json& patch);
// Without "style", asks the interface for the Format Cells dialog. Otherwise
// every target gets the parts of the partial style in "style" and keeps the
// rest; a patch that does not make a style of the active cell's is refused.
CommandResult format_cells(Session& session, const nlohmann::json& params);

// The rows of the checkbox commands, in table order.
std::vector<CommandSpec> checkbox_specs();
// The rows of the drawn border and new cell style commands, in table order.
std::vector<CommandSpec> border_style_specs();

// --- Checkboxes (src/cmd/format/checkbox.cpp) ---

// Gives every cell of the target ranges the checkbox format, centred; empty cells become FALSE.
CommandResult checkbox(Session& session, const nlohmann::json& params);
// Flips the stored checkbox cells without a formula of "cell", else of the selection; empty ones tick.
CommandResult toggle_checkbox(Session& session, const nlohmann::json& params);

// The number-format code that shows a logical value as a checkbox.
inline constexpr std::string_view CHECKBOX_FORMAT = "checkbox";

// Whether the position shows a checkbox: its effective style (the cell's own,
// else its row's, else its column's) has exactly that code. No past the sheets.
bool is_checkbox_cell(const orlith_model::workbook::Workbook& book, std::size_t sheet, std::uint32_t row,
                      std::uint32_t col);

// --- Drawn borders and new cell styles (src/cmd/format/borders_styles.cpp) ---

// "home.borders" with the preset "edge" names.
CommandResult draw_border(Session& session, const nlohmann::json& params);
// Stores the effective style of "fromCell" (else the active cell) in the
// workbook's cell styles under "name", replacing any of that name in any case.
CommandResult new_cell_style(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::format
