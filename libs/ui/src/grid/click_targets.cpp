/*
 * Answers what a press on a cell means: a checkbox, a link to follow or a filter button. The tests
 * only read state, while follow_link acts on the app by running a command, opening a dialog or
 * setting a message. is_filter_button builds on filter_button_rect, whose rectangle is empty where
 * the cell has no button.
 */
#include "orlith_ui/grid/click_targets.h"

#include <algorithm>
#include <variant>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/links.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

bool is_checkbox(const orlith_model::sheet::Sheet& sheet, const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return false;
    // The position comes from the active document's selection but the style id from `sheet`, so
    // the two must belong together.
    auto at = doc->sel.active;
    return doc->wb->styles.get(sheet.style_id(at.row, at.col)).num_fmt.code() ==
           orlith_engine::cmd::format::CHECKBOX_FORMAT;
}

void follow_link(SheetApp& app, std::string_view target) {
    namespace links = orlith_engine::links;
    links::LinkTarget link = links::classify(target);
    if (const auto* place = std::get_if<links::Place>(&link)) {
        std::string_view reference = place->text;
        // Leading '#' signs are dropped, so "#A1" becomes "A1". Text with nothing else gives npos,
        // which min cuts to the text's length.
        reference.remove_prefix(std::min(reference.size(), reference.find_first_not_of('#')));
        (void)app.session.run("edit.goTo", {{"reference", reference}});
        app.grid.reveal_active = true;
    } else if (std::holds_alternative<links::External>(link)) {
        app.open_dialog("openLink", {{"url", target}});
    } else {
        app.message = Message{"Hyperlink", std::get<links::Refused>(link).message};
    }
}

bool follows_link(const gui::Rect& cell, float press_x, bool option, bool control, bool mac_command) noexcept {
    // The right fifth of the cell is left for plain selection: in a cell from 100 to 150, presses
    // below 140 follow the link.
    return !option && !control && !mac_command && press_x < cell.min.x + 0.8f * cell.width();
}

gui::Rect filter_button_rect(const Geo& geo, const orlith_model::sheet::Sheet& sheet, std::uint32_t row,
                             std::uint32_t col) noexcept {
    gui::Rect cell = geo.cell_rect(sheet, row, col);
    float s = geo.scale;
    gui::Vec2 corner{cell.max.x - 2 * s, cell.max.y - 2 * s};
    float side = 0;
    if (sheet.has_filter_button(row, col)) {
        float g = 16.666666f / std::clamp(sheet.zoom / 100.0f, 0.1f, 1.0f);
        // Must agree with the size in paint_filter_buttons, or presses miss the drawn button.
        side = std::min(std::clamp(cell.height() - 4, 10.0f, 18.0f), std::max(0.0f, g * s - 2 * s));
    }
    return {{corner.x - side, corner.y - side}, corner};
}

bool is_filter_button(const orlith_model::sheet::Sheet& sheet, const Geo& geo, gui::Vec2 p) noexcept {
    auto cell = geo.cell_at(p);
    gui::Rect r = filter_button_rect(geo, sheet, cell.row, cell.col);
    // The width test rejects the empty rectangle, which would otherwise be hit at its corner point
    // because the edges count as inside.
    return r.width() > 0 && r.min.x <= p.x && p.x <= r.max.x && r.min.y <= p.y && p.y <= r.max.y;
}

}  // namespace orlith_ui::grid
