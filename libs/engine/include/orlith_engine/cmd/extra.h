#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/doc_state.h"
#include "orlith_core/result.h"
#include "orlith_engine/error.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/drawing.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/names.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::extra {

// The rows of the chart design, arrange, window, script and function-library commands, in table order.
std::vector<CommandSpec> specs();

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// --- Chart design and chart data (src/cmd/extra/chart_*.cpp) ---

// A chart of the active sheet and its index in the sheet's `charts`.
struct ChartAt {
    std::size_t sheet = 0;
    std::size_t chart = 0;
};
// "chart" as a whole-number id, else the sheet's last chart; "no chart on this sheet" when none matches.
orlith_core::Result<ChartAt, EngineError> find_chart(const Session& session, const nlohmann::json& params);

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

// --- Shapes and object arrangement (src/cmd/extra/shapes.cpp, arrange.cpp) ---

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

// Toward the front (the end of a sheet's object list) or the back (its start).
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
// The sheet's shapes, pictures and charts, each back to front.
CommandResult selection_pane(Session& session, const nlohmann::json& params);

// --- Tables and imports (src/cmd/extra/table_resize.cpp, import.cpp) ---

// A table's new range on the active sheet, its columns rebuilt from the new header row.
CommandResult table_resize(Session& session, const nlohmann::json& params);
// CSV, tab-separated text or a JSON array of objects ("text", else "path") into a
// new sheet as a table; without either, asks for the open dialog and answers null.
CommandResult from_csv(Session& session, const nlohmann::json& params);
// A range of the active sheet (a single cell grown to its region) imported as its shown text.
CommandResult from_table_range(Session& session, const nlohmann::json& params);
// Every table of the workbook, sheets in order.
CommandResult queries(Session& session, const nlohmann::json& params);

// --- Function library (src/cmd/extra/function_library.cpp) ---

// "formulas.functions" of the category, its answer unchanged.
CommandResult functions_in(Session& session, std::string_view category);
// "category" when it is text, else the statistical functions.
CommandResult more_functions(Session& session, const nlohmann::json& params);
// Functions called by recent cell entries of the journal, newest first.
CommandResult recently_used(Session& session, const nlohmann::json& params);
// Asks the interface to begin editing the active cell with "=" and "name".
CommandResult use_in_formula(Session& session, const nlohmann::json& params);
CommandResult add_ins(Session& session, const nlohmann::json& params);

// --- Checkboxes (src/cmd/extra/checkbox.cpp) ---

// Gives every cell of the target ranges the checkbox format, centred; empty cells become FALSE.
CommandResult checkbox(Session& session, const nlohmann::json& params);
// Flips the stored checkbox cells without a formula of "cell", else of the selection; empty ones tick.
CommandResult toggle_checkbox(Session& session, const nlohmann::json& params);

// --- Themes, background, borders and cell styles (theme.cpp, background.cpp, borders_styles.cpp) ---

// "pageLayout.theme" with the parameters, under the current theme's name unless they name one.
CommandResult theme_colors(Session& session, const nlohmann::json& params);
// "pageLayout.theme" with the current name and colours and "major"/"minor" as the fonts.
CommandResult theme_fonts(Session& session, const nlohmann::json& params);
// "clear": true removes the active sheet's background pictures; anything else
// adds one at A1 through "insert.picture".
CommandResult background(Session& session, const nlohmann::json& params);
// "home.borders" with the preset "edge" names.
CommandResult draw_border(Session& session, const nlohmann::json& params);
// Stores the effective style of "fromCell" (else the active cell) in the
// workbook's cell styles under "name", replacing any of that name in any case.
CommandResult new_cell_style(Session& session, const nlohmann::json& params);
// --- The hidden-name store (src/cmd/extra/store.cpp) ---

// The JSON kept under `key`: the first name equal to it byte for byte, read as
// one quoted literal. Whatever cannot be read is the empty object.
nlohmann::json stash_get(const std::vector<orlith_model::workbook::DefinedName>& names, std::string_view key);
// Replaces every name equal to `key` with one hidden, workbook-wide name, last
// in the list, whose formula is the value's compact text quoted as a literal.
void stash_set(orlith_model::workbook::Workbook& book, std::string_view key, const nlohmann::json& value);

// --- Command scripts (src/cmd/extra/scripts.cpp) ---

// Starts a recording, or ends one and saves its steps as a script.
CommandResult record(Session& session, const nlohmann::json& params);
CommandResult new_script(Session& session, const nlohmann::json& params);
// The scripts as {"name", "steps"}, then the workbook's VBA project when it keeps one.
CommandResult all_scripts(Session& session, const nlohmann::json& params);
// Runs the script's steps through `Session::execute`, stopping at the first failure.
CommandResult run_script(Session& session, const nlohmann::json& params);
CommandResult delete_script(Session& session, const nlohmann::json& params);

// --- Watch window (src/cmd/extra/watch.cpp) ---

// Adds or removes a watched address, then answers every watch with its cell's
// current value and formula. The list changes without undo.
CommandResult watch_window(Session& session, const nlohmann::json& params);

// Gives `restored` the watch list (the "_vq_watch" name) of `earlier`, so undo
// and redo never change it; copies `restored` only when the lists differ.
void keep_watch_list(const WorkbookHandle& earlier, WorkbookHandle& restored);

// --- View modes, custom views, split and rulers (src/cmd/extra/views.cpp) ---

// Sets the target sheet's view mode in place: no transaction, no undo entry,
// and a saved document stays saved.
CommandResult set_view(Session& session, const nlohmann::json& params, orlith_model::sheet::SheetViewMode mode);
// Saves, shows or deletes one named view, then answers every stored view.
CommandResult custom_views(Session& session, const nlohmann::json& params);
// Unfreezes frozen panes, else freezes at the active cell.
CommandResult split(Session& session, const nlohmann::json& params);
CommandResult ruler(Session& session, const nlohmann::json& params);

// --- Windows (src/cmd/extra/windows.cpp) ---

// An unedited copy of the active document, appended and made active.
CommandResult new_window(Session& session, const nlohmann::json& params);
// Marks the active document hidden and brings the first unhidden one to the front.
CommandResult hide_window(Session& session, const nlohmann::json& params);
// "index", else the window hidden last, loses its marks and comes to the front.
CommandResult unhide_window(Session& session, const nlohmann::json& params);
CommandResult switch_windows(Session& session, const nlohmann::json& params);

// The number-format code that shows a logical value as a checkbox.
inline constexpr std::string_view CHECKBOX_FORMAT = "checkbox";

// Whether the position shows a checkbox: its effective style (the cell's own,
// else its row's, else its column's) has exactly that code. No past the sheets.
bool is_checkbox_cell(const orlith_model::workbook::Workbook& book, std::size_t sheet, std::uint32_t row,
                      std::uint32_t col);

}  // namespace orlith_engine::cmd::extra
