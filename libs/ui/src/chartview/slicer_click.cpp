#include "orlith_ui/chartview/slicer_click.h"

#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/chartview/slicer_layout.h"

namespace orlith_ui::chartview {

// Only the topmost slicer under the pointer answers, even where it shows only padding.
std::optional<SlicerClick> slicer_click(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet,
                                        const orlith_model::workbook::Workbook& book, std::uint32_t sheet_index,
                                        gui::Vec2 pointer) {
    if (!gui::touch(geo.cells, pointer)) return std::nullopt;
    // Reverse iterators: clang 14 cannot use `views::reverse` with this standard library.
    for (auto it = sheet.slicers.rbegin(); it != sheet.slicers.rend(); ++it) {
        const auto& slicer = *it;
        const gui::Rect r = anchor_rect(geo, slicer.anchor);
        if (!gui::touch(r, pointer)) continue;
        auto items = slicer_items(book, sheet_index, slicer);
        const SlicerLayout layout = slicer_layout(r, items.size(), slicer.columns, geo.scale);
        if (gui::touch(layout.clear, pointer)) return SlicerClick{slicer.id, std::nullopt};
        for (std::size_t i = 0; i < items.size(); ++i)
            if (button_shown(r, layout.buttons[i]) && gui::touch(layout.buttons[i], pointer))
                return SlicerClick{slicer.id, std::move(items[i].first)};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace orlith_ui::chartview
