#include "orlith_ui/chartview/slicer_click.h"

namespace orlith_ui::chartview {

// Slicer buttons are laid out with the slicer's painting; until then no press lands on one.
std::optional<SlicerClick> slicer_click(const grid::Geo&, const orlith_model::sheet::Sheet&,
                                        const orlith_model::workbook::Workbook&, std::uint32_t, gui::Vec2) {
    return std::nullopt;
}

}  // namespace orlith_ui::chartview
