#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_engine/selection.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui::grid {

namespace gesture {
struct None {};
struct SelectCells {};
struct SelectRows {
    std::uint32_t anchor = 0;
};
struct SelectColumns {
    std::uint32_t anchor = 0;
};
struct MoveColumns {
    orlith_core::addr::RangeRef source;  // whole columns
    bool valid = false;
    std::uint32_t target = 0;
};
struct ResizeColumn {
    std::uint32_t col = 0;
    float press_x = 0;
    float width = 0;  // at the press, sheet units
};
struct ResizeRow {
    std::uint32_t row = 0;
    float press_y = 0;
    float height = 0;  // at the press, sheet units
};
struct Fill {
    bool active = false;
    orlith_core::addr::RangeRef target;
};
struct Freeze {
    bool columns = false;  // the columns handle, else the rows handle
    bool active = false;
    std::uint32_t boundary = 0;  // rows or columns to freeze
};
struct MoveCells {
    std::uint32_t grab_row = 0;
    std::uint32_t grab_col = 0;
    bool active = false;
    std::uint32_t target_row = 0;
    std::uint32_t target_col = 0;
};
// Where an object sat when the drag began.
struct ObjectAnchor {
    orlith_core::addr::CellRef cell;
    gui::Vec2 offset;  // within the cell, sheet units
    float width = 0;
    float height = 0;
};
struct Object {
    bool resize = false;
    std::uint32_t id = 0;
    gui::Vec2 press;
    ObjectAnchor anchor;
    std::string kind;
};
}  // namespace gesture

// The pointer gesture in progress; None when idle.
struct GridGesture
    : std::variant<gesture::None, gesture::SelectCells, gesture::SelectRows, gesture::SelectColumns,
                   gesture::MoveColumns, gesture::ResizeColumn, gesture::ResizeRow, gesture::Fill, gesture::Freeze,
                   gesture::MoveCells, gesture::Object> {
    using None = gesture::None;
    using SelectCells = gesture::SelectCells;
    using SelectRows = gesture::SelectRows;
    using SelectColumns = gesture::SelectColumns;
    using MoveColumns = gesture::MoveColumns;
    using ResizeColumn = gesture::ResizeColumn;
    using ResizeRow = gesture::ResizeRow;
    using Fill = gesture::Fill;
    using Freeze = gesture::Freeze;
    using MoveCells = gesture::MoveCells;
    using Object = gesture::Object;
    using variant::variant;
};

// A press on a cell, and the selection it left: a second press makes a double-click
// only on the same cell of the same sheet with that selection still in place.
struct LastClick {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    double time_ms = 0;
    std::uint64_t document = 0;  // uid
    std::uint64_t sheet = 0;
    orlith_engine::selection::Selection selection;
};

struct FilterMenuRequest {
    std::uint32_t col = 0;
    std::uint32_t header_row = 0;
    gui::Vec2 anchor;
};

enum class HeaderKind : std::uint8_t { Rows, Columns };

struct HeaderMenuRequest {
    HeaderKind kind = HeaderKind::Rows;
    gui::Vec2 anchor;
};

// A run of Tab moves: Enter after it goes to the next row in the column where it began.
struct TabRun {
    std::uint64_t document = 0;  // uid
    std::uint64_t sheet = 0;
    std::uint32_t column = 0;        // where the run began
    orlith_core::addr::CellRef at;  // where the last Tab left the active cell
};

// The grid's state kept by the controller between frames.
struct GridState {
    std::optional<LastClick> last_click;  // for double-clicks
    std::vector<std::pair<float, float>> ink_points;  // the stroke being drawn, sheet units
    GridGesture gesture;
    std::optional<orlith_core::addr::CellRef> hover_cell;
    std::optional<FilterMenuRequest> filter_menu;
    std::optional<gui::Vec2> context_menu;  // its anchor
    std::optional<HeaderMenuRequest> header_menu;
    std::optional<orlith_core::addr::CellRef> list_picker;
    bool selecting = false;  // a selection drag or pointing press is in progress
    // One-shot: bring the active cell (with reveal_extend, the moving corner) into view.
    bool reveal_active = false;
    bool reveal_extend = false;
    // Ends with any move but a Tab; a selection moved elsewhere in between does not continue it.
    std::optional<TabRun> tab_run;

    bool autosave = false;
    double last_autosave_ms = 0;
    // The failure already shown for automatic saves; cleared by a save that works.
    std::optional<std::string> autosave_error;
    std::optional<std::string> last_title;  // the window title last sent

    // The ribbon's split buttons remember their last choice.
    std::string border_preset = "bottom";
    std::string fill_color = "#FFFF00";
    std::string font_color = "#C00000";
};

}  // namespace orlith_ui::grid
