#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_engine/selection.h"
#include "orlith_model/features/comment.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui::grid {

// Where a floating box goes, in screen order: its top-left corner, or its
// top-right corner on a right-to-left sheet, where it opens to the left.
struct PopupPlace {
    gui::Vec2 corner;
    bool opens_left = false;

    bool operator==(const PopupPlace&) const = default;
};

struct InputMessagePopup {
    PopupPlace place;
    std::string title;
    std::string message;
};

struct NotePopup {
    PopupPlace place;
    orlith_core::addr::CellRef cell;
    orlith_model::features::Comment comment;
};

// The boxes a frame shows over the grid, for the toolkit's tooltip layer.
struct OverlayPopups {
    std::optional<InputMessagePopup> input_message;
    std::vector<NotePopup> notes;
    std::optional<std::string> link_tip;  // at the pointer
};

// What the overlays are computed from; nothing of it is kept between frames.
struct OverlayFacts {
    const Geo& geo;
    const orlith_model::sheet::Sheet& sheet;
    const orlith_engine::selection::Selection& selection;
    bool editing = false;        // a cell entry is open
    bool gesture_idle = true;    // no pointer gesture runs
    bool show_all_notes = false;
    std::optional<orlith_core::addr::CellRef> hover;
    std::optional<orlith_core::addr::CellRef> list_picker;
    const nlohmann::json* trace_arrows = nullptr;
};

// Paints the validation button, the note connectors and the tracer arrows on
// the grid's painter (mirrored with the grid afterwards) and gives the boxes
// to show, already placed for the sheet's direction.
OverlayPopups paint_overlays(gui::Painter& painter, const OverlayFacts& facts);

// Shows the boxes as toolkit areas that take no input; nothing on a frame
// without the toolkit.
void show_overlay_popups(const OverlayPopups& popups);

// The box's place for an unmirrored point of the grid.
PopupPlace popup_place(const Geo& geo, gui::Vec2 point) noexcept;

// A cell scrolled under the frozen rows or columns.
bool under_frozen_panes(const Geo& geo, orlith_core::addr::CellRef cell, gui::Rect rect) noexcept;

// The hyperlink's tip: its own tooltip, even an empty one, else the target with the hint.
std::string link_tip_text(const orlith_model::features::Hyperlink& link);

// The tracer arrows of the Formulas tab, clipped to the grid painter's clip.
void paint_tracers(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                   orlith_core::addr::CellRef active, const nlohmann::json& arrows);

}  // namespace orlith_ui::grid
