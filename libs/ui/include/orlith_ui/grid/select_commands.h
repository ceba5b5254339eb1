#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_engine/selection.h"
#include "orlith_ui/grid/grid_state.h"
#include "orlith_ui/grid/hit.h"

// The "selection.set" parameters the pointer's selection gestures send.
namespace orlith_ui::grid {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_engine::selection::Selection;

inline constexpr RangeRef WHOLE_SHEET{{0, 0}, {orlith_core::addr::MAX_ROW, orlith_core::addr::MAX_COL}};

// One range, or with `additive` that range toggled in `current` (the last one is never toggled off).
nlohmann::json select_ranges_params(std::span<const RangeRef> current, const RangeRef& range, bool additive,
                                    CellRef active);

// The last range replaced by the one from the anchor to `cell`; earlier ranges stay.
nlohmann::json extend_params(const Selection& selection, CellRef cell);

// Shift+press: one range from the anchor to `cell`.
nlohmann::json shift_press_params(const Selection& selection, CellRef cell);

// A press, without Shift, on the cell last pressed under 450 ms before, with nothing
// moved in between: same sheet, same selection.
bool is_double_click(const std::optional<LastClick>& last, const LastClick& now, bool shift) noexcept;

// The selection a secondary click makes first, if any, with `cell` under the pointer
// (on a header band only its row or column counts).
std::optional<nlohmann::json> secondary_click_params(const Selection& selection, Zone zone, CellRef cell);

}  // namespace orlith_ui::grid
