/*
 * Builds the Home tab as an ordered list of groups and hands it to the shared row layout, which
 * picks their forms and draws them. The active cell's style is read first, so the controls that
 * show formatting agree within a frame.
 */
#include "orlith_ui/ribbon/home.h"

#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "ribbon/groups.h"

namespace orlith_ui::ribbon {

orlith_model::style::Style effective_style(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    // With no document or no active sheet the default style stands in, so the groups can still be
    // drawn.
    if (doc == nullptr) return orlith_model::style::default_style();
    const auto index = doc->wb->active_sheet_index();
    if (!index) return orlith_model::style::default_style();
    const orlith_core::addr::CellRef cell = doc->sel.active;
    return doc->wb->styles.get(doc->wb->sheet(*index)->style_id(cell.row, cell.col));
}

void home(SheetApp& app, gui::Surface ui) {
    // One copy per frame, which every control reads.
    const orlith_model::style::Style style = effective_style(app);
    // The lambdas hold `app` and `style` by reference, so they must not be kept beyond this call.
    // The order here is the order on screen.
    const Group groups[] = {
        {"Clipboard", icons::Icon::Paste, [&](gui::Surface u) { clipboard_group(app, u); }},
        {"Font", icons::Icon::FontColor, [&](gui::Surface u) { font_group(app, u, style); }},
        {"Alignment", icons::Icon::AlignCenter, [&](gui::Surface u) { alignment_group(app, u, style); }},
        {"Number", icons::Icon::Percent, [&](gui::Surface u) { number_group(app, u, style); }},
        {"Styles", icons::Icon::CellStyles, [&](gui::Surface u) { styles_group(app, u); }},
        {"Cells", icons::Icon::FormatCells, [&](gui::Surface u) { cells_group(app, u); }},
        {"Editing", icons::Icon::Find, [&](gui::Surface u) { editing_group(app, u); }},
    };
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
