/*
 * Handles one frame of input in the page view: the rulers, clicks on header and footer bands, and
 * the editor opened in place over a band. interact is the entry point and its order matters: an
 * edit that no longer fits the document, sheet or view is ended first, then the rulers run, then
 * an edit may begin or be saved by a click, and only then is the editor drawn. The open edit lives
 * in app.hf_edit, which the header and footer painter also reads to leave that band out.
 */
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/paper_view/interact.h"

#include <imgui.h>

#include <array>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/paper_view/axis.h"
#include "orlith_ui/paper_view/edit.h"
#include "orlith_ui/paper_view/headers_footers.h"
#include "orlith_ui/paper_view/hf_edit.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::paper_view {

namespace {

using editor::HEADER_FOOTER_EDITOR_ID;

constexpr float FIELD_INSET_X = 3, FIELD_INSET_Y = 2;
constexpr float CURRENT_WIDTH = 1.5f;
constexpr gui::Rgba OTHER_OUTLINE = gui::Rgba::opaque(0xA0A0A0);
constexpr gui::Rgba PAPER = gui::Rgba::opaque(0xFFFFFF);
// Indexed by HfEdit::section, so the order has to stay left, centre, right.
constexpr gui::TextAlign ALIGNS[] = {gui::TextAlign::Left, gui::TextAlign::Center, gui::TextAlign::Right};

bool page_layout(const orlith_model::sheet::Sheet& sheet) {
    return sheet.view == orlith_model::sheet::SheetViewMode::PageLayout;
}

bool within(gui::Rect inner, gui::Rect outer) noexcept {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// A sheet-order rectangle on screen: mirrored in right-to-left sheets.
gui::Rect on_screen(const grid::Geo& geo, gui::Rect r) {
    if (!geo.rtl) return r;
    // Mirroring swaps the sides: the mirrored min.x is the right edge. If x maps to 100 - x, a box
    // from 10 to 30 becomes 70 to 90, hence b gives the minimum and a the maximum.
    const gui::Vec2 a = grid::mirrored(geo, r.min), b = grid::mirrored(geo, r.max);
    return {{b.x, r.min.y}, {a.x, r.max.y}};
}

// A primary click opens the section of the band under it; one elsewhere saves the open edit.
// False after such a click.
bool click(SheetApp& app, const gui::Response& response, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet,
           std::uint32_t sheet_index) {
    if (response.clicked != gui::PointerButton::Primary) return true;
    // The place where the press began counts, so a pointer that slips a little before release
    // still opens the section first aimed at.
    const auto at = response.press_origin ? response.press_origin : response.pointer;
    if (!at) return true;
    // band_at and section_at work in sheet order, while the pointer is a screen position.
    const gui::Vec2 point = grid::mirrored(geo, *at);
    if (const auto band = band_at(geo, point)) {
        const std::uint32_t section = section_at(Axis::across(geo).plane(point.x), Axis::across(geo), band->page_col);
        begin(app, sheet_index, sheet, band->page_row, band->page_col, section, band->footer);
        return true;
    }
    // The false result keeps the caller from running the editor in the frame that saved the edit.
    commit(app);
    return false;
}

// The field of the current section, edited in place.
void field(gui::Surface ui, HfEdit& edit, gui::Rect box, float size) {
    const gui::Rect area{{box.min.x + FIELD_INSET_X, box.min.y + FIELD_INSET_Y},
                         {box.max.x - FIELD_INSET_X, box.max.y - FIELD_INSET_Y}};
    // The field is laid out by the toolkit; without one there is nothing to type into.
    if (area.width() <= 0 || area.height() <= 0 || ImGui::GetCurrentContext() == nullptr) return;
    // The caret is passed on before the field is built so that it takes effect in this frame.
    // pending_caret itself stays set until the end of the function, where it overrides the caret
    // the field reports.
    if (edit.pending_caret) widgets::place_caret(ui.ctx, HEADER_FOOTER_EDITOR_ID, *edit.pending_caret);
    widgets::TextFieldOptions options;
    options.font = {"ui", size};
    options.color = gui::BLACK;
    options.width = area.width();
    options.min_height = area.height();
    options.align = ALIGNS[edit.section];
    ImGui::SetCursorScreenPos({area.min.x, area.min.y});
    // ImGui needs EndChild after BeginChild whatever BeginChild returned, so there must be no
    // early return in between; the painter's clip is put back there too.
    ImGui::BeginChild(HEADER_FOOTER_EDITOR_ID.data(), {area.width(), area.height()}, false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
    const gui::Rect outer = ui.painter.clip();
    ui.painter.set_clip(gui::intersect(outer, area));
    const widgets::TextFieldResponse r = widgets::text_field(ui, HEADER_FOOTER_EDITOR_ID, edit.texts[edit.section], options);
    ui.painter.set_clip(outer);
    ImGui::EndChild();
    // Focus is asked for once and the flag cleared, otherwise the field would take the keyboard
    // back each frame. After an early return above, both requests stay pending for a later frame.
    if (edit.focus_request) ui.ctx.request_focus(HEADER_FOOTER_EDITOR_ID);
    edit.focus_request = false;
    if (edit.pending_caret) {
        edit.caret = *edit.pending_caret;
        edit.pending_caret.reset();
    } else if (r.caret) {
        edit.caret = *r.caret;
    }
}

// The boxes of the edited band, the field of the current one and clicks on the others.
void section_editor(SheetApp& app, gui::Surface ui, const grid::Geo& geo) {
    // Escape is consumed before the field is built, so it ends the edit instead of reaching the
    // text field.
    if (ui.ctx.input.consume_key({}, gui::Key::Escape)) {
        cancel(app);
        return;
    }
    // The edit is moved out while the boxes are handled, and app.hf_edit is empty until the last
    // line stores it again. A return added in between would lose the typed text. The reset is
    // needed because moving from an optional leaves it engaged.
    HfEdit edit = std::move(*app.hf_edit);
    app.hf_edit.reset();
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const gui::Rect cells = app.cells_rect.value_or(on_screen(geo, geo.cells));
    const std::array<gui::Rect, 3> boxes = section_rects(geo, edit.page_row, edit.page_col, edit.footer);
    const float size = hf_ui_size(geo.scale);
    const gui::Rect outer = ui.painter.clip();
    std::optional<std::uint32_t> marked;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const gui::Rect box = on_screen(geo, boxes[i]);
        // A box scrolled out of the cells is neither painted nor sensed for clicks.
        if (!gui::overlap(box, cells)) continue;
        ui.painter.set_clip(gui::intersect(outer, cells));
        const bool current = i == edit.section;
        ui.painter.rect(box, PAPER, current ? tokens.selection_border : OTHER_OUTLINE, current ? CURRENT_WIDTH : 1);
        if (current) {
            // The field needs its whole box in view; a partly visible current box shows just its
            // paper and border, and the edit stays open.
            if (within(box, cells)) field(ui, edit, box, size);
            continue;
        }
        const float x = i == 0 ? box.min.x + FIELD_INSET_X
                        : i == 1 ? (box.min.x + box.max.x) / 2
                                 : box.max.x - FIELD_INSET_X;
        ui.painter.text({.pos = {x, box.min.y + FIELD_INSET_Y},
                         .text = edit.texts[i],
                         .font = {"ui", size},
                         .color = gui::BLACK,
                         .anchor = {i == 0 ? 0.0f : i == 1 ? 0.5f : 1.0f, 0}});
        // The index is part of the id, so the boxes are told apart.
        const gui::Response r = gui::Response::sense(ui.ctx, "grid/hf_section/" + std::to_string(i), box);
        if (r.clicked == gui::PointerButton::Primary) marked = i;
    }
    ui.painter.set_clip(outer);
    // Applied after the loop so that all boxes of this frame were drawn for the same current
    // section; the new one becomes current in the next frame. The text of the section left stays
    // in edit.texts.
    if (marked) {
        edit.section = *marked;
        // The caret goes behind the last character, counted in characters and not bytes: "Größe"
        // gives 5, though it takes 7 bytes in UTF-8.
        edit.caret = static_cast<std::uint32_t>(orlith_core::utf8::count_chars(edit.texts[*marked]));
        edit.pending_caret = edit.caret;
        edit.focus_request = true;
    }
    app.hf_edit = std::move(edit);
}

}  // namespace

RulerFeedback interact(SheetApp& app, gui::Surface ui, const gui::Response& response, const grid::Geo& geo,
                       const orlith_model::sheet::Sheet& sheet, const orlith_model::workbook::Workbook& book) {
    const auto sheet_index = static_cast<std::uint32_t>(book.active_sheet);
    // Saving into another document would write its sheet: an edit whose document left is dropped.
    const auto* doc = app.session.active_doc();
    if (app.hf_edit && (doc == nullptr || doc->uid != app.hf_edit->document)) cancel(app);
    // Within the same document, switching sheet or leaving the page layout saves the edit.
    if (app.hf_edit && (!geo.page || !page_layout(sheet) || app.hf_edit->sheet != sheet_index)) commit(app);
    // The rulers also run without pages: a drag left over from a sheet in the view ends there.
    RulerFeedback feedback;
    if (app.grid_rect) feedback = ruler_interact(app, ui.ctx, *app.grid_rect, geo, sheet);
    if (geo.page) {
        // The request waits until there are pages, then opens the centre section (1) of the header
        // on the first page with data.
        if (app.hf_begin_request) {
            app.hf_begin_request = false;
            const DataPages data = DataPages::of(**geo.page);
            begin(app, sheet_index, sheet, data.first_row, data.first_col, 1, false);
        }
        // A click may just have begun an edit; its editor then appears in this same frame.
        if (click(app, response, geo, sheet, sheet_index) && app.hf_edit) section_editor(app, ui, geo);
    }
    // An edit that ended gives the keyboard back to the grid.
    if (!app.hf_edit && ui.ctx.has_focus(HEADER_FOOTER_EDITOR_ID)) ui.ctx.request_focus(editor::GRID_FOCUS);
    return feedback;
}

}  // namespace orlith_ui::paper_view
