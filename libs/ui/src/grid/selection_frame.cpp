#include "orlith_ui/grid/selection_frame.h"

#include <algorithm>

namespace orlith_ui::grid {

namespace {

bool in_any(const std::vector<gui::Rect>& panes, gui::Vec2 p) noexcept {
    return std::ranges::any_of(panes, [&](const gui::Rect& r) { return gui::touch(r, p); });
}

}  // namespace

SelectionFrame SelectionFrame::make(const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                                    const orlith_engine::selection::Selection& selection) {
    using orlith_core::addr::RangeRef;
    RangeRef source = selection.ranges.empty() ? RangeRef{selection.active, selection.active} : selection.ranges.back();
    gui::Rect first = geo.cell_rect(sheet, source.start.row, source.start.col);
    gui::Rect last = geo.cell_rect(sheet, source.end.row, source.end.col);
    return {.source = source,
            .rect = {first.min, last.max},
            .fill_box = gui::grown({last.max, last.max}, 4.5f),
            .source_panes = geo.range_panes(source),
            .corner_panes = geo.range_panes({source.end, source.end})};
}

bool SelectionFrame::on_fill_handle(gui::Vec2 p) const noexcept { return gui::touch(fill_box, p) && in_any(corner_panes, p); }

bool SelectionFrame::on_border(gui::Vec2 p) const noexcept {
    // Exactly 3 points inside an edge counts as inside, off the band.
    return gui::touch(gui::grown(rect, 3), p) && !gui::touch(gui::grown(rect, -3), p) && in_any(source_panes, p);
}

}  // namespace orlith_ui::grid
