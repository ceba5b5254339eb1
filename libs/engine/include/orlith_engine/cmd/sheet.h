#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_engine/selection.h"
#include "orlith_formula/adjust.h"
#include "orlith_model/features/anchor.h"
#include "orlith_model/features/table.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Clipboard;
struct DocState;
struct Session;
}

// The sheet structure commands: whole rows and columns inserted and deleted,
// stepping between sheets, and the services that make formulas and sheet
// features follow a structural edit.
namespace orlith_engine::cmd::sheet {

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// The rows of the sheet structure commands, in table order.
std::vector<CommandSpec> specs();

// Refusals shared by every structure command.
inline constexpr std::string_view LOSS_OF_DATA =
    "To prevent possible loss of data, Plenara Zarara cannot shift nonblank cells off of the worksheet.";
inline constexpr std::string_view TABLE_SHIFT_REFUSED =
    "This operation isn't allowed: it would shift cells in a table on your worksheet.";

// --- Rows and columns (src/cmd/sheet/lines.cpp) ---

enum class Axis : std::uint8_t { Rows, Cols };

// 1,048,576 rows or 16,384 columns.
std::uint32_t line_limit(Axis axis) noexcept;

// Lines first to first + count - 1 (zero-based).
struct LineArea {
    std::uint32_t first = 0;
    std::uint32_t count = 0;

    friend bool operator==(const LineArea&, const LineArea&) = default;
};

// The one area a command names: "rows"/"cols", else "range", else the
// selection's last range; "count" overrides the number of lines (0 gives 1).
orlith_core::Result<LineArea, EngineError> lines(const Session& session, const nlohmann::json& params, Axis axis);
// The areas a deletion names, disjoint, highest first.
orlith_core::Result<std::vector<LineArea>, EngineError> delete_areas(const Session& session,
                                                                     const nlohmann::json& params, Axis axis);
// Whether a protected target sheet allows the insertion or deletion.
orlith_core::Result<void, EngineError> check_lines_protection(const Session& session, const nlohmann::json& params,
                                                              Axis axis, std::uint32_t first, std::uint32_t count,
                                                              bool insert);

CommandResult insert_lines(Session& session, const nlohmann::json& params, Axis axis);
// Every new line takes the size and format of the line before, shown and ungrouped.
void inherit_line_before(orlith_model::sheet::Sheet& sheet, Axis axis, std::uint32_t first, std::uint32_t count);
CommandResult delete_lines(Session& session, const nlohmann::json& params, Axis axis);

// Drops the internal clipboard when it was taken from the active document.
void cancel_copy_mode(Session& session);

// --- Bands of cells (src/cmd/sheet/cells.cpp) ---

// A band inserted or deleted with its neighbours shifting ("shift"), or whole
// rows or columns through it.
CommandResult insert_cells(Session& session, const nlohmann::json& params);
CommandResult delete_cells(Session& session, const nlohmann::json& params);

// --- Moving columns (src/cmd/sheet/move_columns.cpp) ---

// Whole columns carried to "before" with everything tied to them; one transaction.
CommandResult move_columns(Session& session, const nlohmann::json& params);

// --- Inserting copied cells (src/cmd/sheet/insert_copied.cpp) ---

// Makes room for the clipboard at "at" and pastes it, or moves cut lines, as
// nested commands collapsed into one undo step; a failure puts everything back.
CommandResult insert_copied_cells(Session& session, const nlohmann::json& params);
// The nested steps: room, paste and, with `move`, deleting the cut lines.
// Gives the inserted area and the paste's result.
orlith_core::Result<std::pair<orlith_core::addr::RangeRef, nlohmann::json>, EngineError> insert_copied_steps(
    Session& session, const Clipboard& clip, std::size_t sheet, orlith_core::addr::CellRef at, std::string_view shift,
    bool move);

// --- Formula texts (src/cmd/sheet/rewrite.cpp, map_range.cpp) ---

// Every formula text of the workbook follows an edit of the sheet named
// `sheet_name`: cells, defined names, chart series, sparkline sources, rule
// and validation formulas and pivot sources.
void rewrite(orlith_model::workbook::Workbook& wb, std::string_view sheet_name, const orlith_formula::adjust::Edit& edit);
// The same for edits of that sheet made one after another, in one pass.
void rewrite(orlith_model::workbook::Workbook& wb, std::string_view sheet_name,
             std::span<const orlith_formula::adjust::Edit> edits);

// A formula tree rewritten for the sheet named `host`, which holds its text.
using TreeMap = std::function<orlith_formula::ast::Expr(orlith_formula::ast::Expr tree, std::string_view host)>;
// Which feature texts a rewrite touches and how.
struct FeatureTexts {
    // Series and sparkline texts stored reprinted; otherwise written only when changed.
    bool reprint_series = false;
    // Chart sources and series bubble sizes too (written only when changed).
    bool sources_and_sizes = false;
};
// The formula texts of sheet features on every sheet through `map`: chart
// series, sparkline sources, rule and validation formulas and pivot sources.
// A text that does not parse stays and a leading "=" is kept; a sheet is
// copied only when one of its texts changed.
void rewrite_feature_texts(orlith_model::workbook::Workbook& wb, const TreeMap& map, FeatureTexts which);

// The range carried through a structural edit of its own sheet, normalised;
// none when the edit deletes it.
std::optional<orlith_core::addr::RangeRef> map_range(const orlith_core::addr::RangeRef& range,
                                                     const orlith_formula::adjust::Edit& edit);

// --- Sheet features (src/cmd/sheet/features.cpp) ---

// Whole lines inserted or deleted at `at`.
struct LineShift {
    std::uint32_t at = 0;
    std::uint32_t count = 0;
    bool insert = true;
};

// A line's index after the shift: none when deleted or past 32 bits. No sheet limit.
std::optional<std::uint32_t> map_line(const LineShift& shift, std::uint32_t line) noexcept;

// Moves everything tied to cell positions for whole lines inserted or deleted;
// expects the line records still at their old indexes. Never touches cells.
void shift_sheet_features(orlith_model::sheet::Sheet& sheet, bool col_axis, std::uint32_t at, std::uint32_t count,
                          bool insert);
// The same for a band shift or a block move; drawings and line records stay.
void shift_cell_features(orlith_model::sheet::Sheet& sheet, const orlith_formula::adjust::Edit& edit);
// Inserts or removes table columns for sheet columns inserted or deleted at
// `at`; reads the table's range as it was before the edit.
void shift_table_columns(orlith_model::features::Table& table, std::uint32_t at, std::uint32_t count, bool insert);
// Refuses a band shift that would move only part of a table.
orlith_core::Result<void, EngineError> check_table_shift(std::span<const orlith_model::features::Table> tables,
                                                         const orlith_formula::adjust::Edit& edit);

// --- Drawing anchors (src/cmd/sheet/anchors.cpp) ---

// The cell holding a drawing's bottom-right corner and the corner's offset in it.
struct FarCorner {
    std::uint32_t col = 0;
    std::uint32_t row = 0;
    float dx = 0.0f;
    float dy = 0.0f;
};

FarCorner anchor_corner(const orlith_model::sheet::Sheet& sheet, const orlith_model::features::Anchor& anchor);
// The anchor after whole lines moved; `sheet` holds the moved line records.
// A start line that was deleted becomes `shift.at`.
orlith_model::features::Anchor shift_anchor(const orlith_model::sheet::Sheet& sheet,
                                            const orlith_model::features::Anchor& anchor, const FarCorner& corner,
                                            bool col_axis, const LineShift& shift);

// Puts the anchor's top-left corner at (x, y) in cell form: the cell holding
// the point and the offsets into it, narrowed to finite floats. Size and mode stay.
void place_anchor(const orlith_model::sheet::Sheet& sheet, orlith_model::features::Anchor& anchor, double x,
                  double y);

// --- Stepping between sheets (src/cmd/sheet/step.cpp) ---

CommandResult next_sheet(Session& session, const nlohmann::json& params);
CommandResult previous_sheet(Session& session, const nlohmann::json& params);

// --- Sheet management (src/cmd/sheet/sheets.cpp, rename.cpp) ---

inline constexpr std::string_view STRUCTURE_PROTECTED = "The workbook is protected and cannot be changed.";
inline constexpr std::string_view LAST_VISIBLE_SHEET = "A workbook must contain at least one visible worksheet.";

CommandResult insert_sheet(Session& session, const nlohmann::json& params);
CommandResult delete_sheet(Session& session, const nlohmann::json& params);
CommandResult hide_sheet(Session& session, const nlohmann::json& params);
CommandResult unhide_sheet(Session& session, const nlohmann::json& params);
CommandResult tab_color(Session& session, const nlohmann::json& params);
CommandResult activate(Session& session, const nlohmann::json& params);
CommandResult rename_sheet(Session& session, const nlohmann::json& params);
CommandResult move_sheet(Session& session, const nlohmann::json& params);

// --- Adding sheets and their selections (src/cmd/sheet/insert_at.cpp) ---

// Puts the sheet at `at` (at most the sheet count); name scopes and the active
// sheet at or past `at` move one place right with their sheets.
void insert_sheet_at(orlith_model::workbook::Workbook& wb, std::size_t at, orlith_model::sheet::Sheet sheet);
// After sheets were inserted at `positions` (ascending, as they stand now):
// each gets A1 in the per-sheet selection list.
void insert_sheet_selections(DocState& doc, std::span<const std::size_t> positions);
// Keeps `sel` as the stored selection of the sheet at `index`.
void keep_selection(DocState& doc, std::size_t index, selection::Selection sel);

}  // namespace orlith_engine::cmd::sheet
