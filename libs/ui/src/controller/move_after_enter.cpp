#include <utility>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

bool continues(const std::optional<grid::TabRun>& run, const orlith_engine::DocState& doc) {
    return run && run->document == doc.uid && run->sheet == doc.wb->active_sheet && run->at == doc.sel.active;
}

}  // namespace

void SheetApp::move_after_enter(std::int32_t dr, std::int32_t dc) {
    const auto* doc = session.active_doc();
    const std::optional<grid::TabRun> run = std::exchange(grid.tab_run, std::nullopt);
    const bool in_selection =
        doc && (doc->sel.ranges.size() > 1 || (doc->sel.ranges.size() == 1 && doc->sel.ranges[0].start != doc->sel.ranges[0].end));
    const bool in_run = doc && continues(run, *doc);
    // Moves run straight on the session; a move that cannot happen is no failure to show.
    if (in_selection) {
        (void)session.run("selection.next", {{"forward", dr > 0 || dc > 0}, {"byRow", dc != 0}});
    } else if (in_run && dr != 0 && dc == 0) {
        // Row by row, as a form is filled in: Item, Tab, Qty, Tab, Price, Enter starts the next row.
        const std::int64_t back = std::int64_t{run->column} - std::int64_t{doc->sel.active.col};
        (void)session.run("selection.move", {{"dr", dr}, {"dc", back}});
    } else {
        const std::uint32_t column = in_run ? run->column : doc ? doc->sel.active.col : 0;
        (void)session.run("selection.move", {{"dr", dr}, {"dc", dc}});
        if (const auto* moved = session.active_doc(); moved && dr == 0 && dc != 0)
            grid.tab_run = grid::TabRun{moved->uid, moved->wb->active_sheet, column, moved->sel.active};
    }
    grid.reveal_active = true;
}

}  // namespace orlith_ui
