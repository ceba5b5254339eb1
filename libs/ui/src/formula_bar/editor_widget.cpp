#include "orlith_ui/i18n/language.h"
#include "orlith_ui/formula_bar/editor_widget.h"

#include <imgui.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_ui/editor/column_completion.h"
#include "orlith_ui/editor/formula_refs.h"
#include "orlith_ui/editor/hint_popup.h"
#include "orlith_ui/editor/probes.h"
#include "orlith_ui/grid/pointing.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/formula_bar/function_info.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::formula_bar {

namespace {

using editor::EditState;
using gui::Key;
using orlith_engine::Mode;

constexpr gui::Rgba COMPLETION_TEXT = gui::Rgba::opaque(0xFFFFFF);
constexpr gui::Rgba COMPLETION_FILL = gui::Rgba::opaque(0x2E6FD8);

struct Commit {
    std::int32_t dr = 0, dc = 0;
    bool array = false, fill = false;
    // An arrow leaves the selection for the cell beside the active one, where
    // Enter and Tab go on inside the selection.
    bool arrow = false;
};

// How the frame ends the entry; a cancel wins over a commit.
struct Ending {
    bool cancel = false;
    std::optional<Commit> commit;
};

std::uint32_t char_count(std::string_view text) noexcept {
    return static_cast<std::uint32_t>(std::min<std::size_t>(orlith_core::utf8::count_chars(text), std::numeric_limits<std::uint32_t>::max()));
}

void insert_line_break(EditState& edit) {
    edit.text.insert(orlith_core::utf8::first_chars(edit.text, edit.caret).size(), "\n");
    ++edit.caret;
    edit.caret_changed = true;
}

// The keys that commit, cancel or break the line, in their order of precedence.
void entry_step(EditState& edit, gui::FrameInput& input, Ending& ending) {
    const editor::EntryKeys keys = editor::entry_keys(input);
    const bool listed = !edit.suggestions.empty();
    if (keys.option_enter) insert_line_break(edit);
    if (keys.tab && listed) edit.accept_autocomplete();
    if (keys.escape) {
        if (listed) edit.suggestions.clear();
        else if (edit.completion) edit.completion.reset();
        else ending.cancel = true;
    }
    (void)editor::backspace_drops_completion(input, edit);
    if (keys.enter) ending.commit = Commit{keys.shift ? -1 : 1, 0};
    else if (keys.tab && !listed) ending.commit = Commit{0, keys.shift ? -1 : 1};
    if (keys.command_enter) ending.commit = Commit{0, 0, false, true};
    if (keys.control_shift_enter) ending.commit = Commit{0, 0, true, false};
}

struct Step {
    int dr = 0, dc = 0;
};

// The arrows pressed without Command or Control, in order, as steps on the sheet.
std::vector<Step> arrow_steps(const gui::FrameInput& input, bool right_to_left) {
    std::vector<Step> steps;
    for (const gui::Event& e : input.events) {
        const auto* k = std::get_if<gui::event::KeyEvent>(&e);
        if (k == nullptr || !k->pressed || !gui::matches_logically(k->modifiers, {})) continue;
        const int across = right_to_left ? -1 : 1;
        switch (k->key) {
            case Key::Up: steps.push_back({-1, 0}); break;
            case Key::Down: steps.push_back({1, 0}); break;
            case Key::Left: steps.push_back({0, -across}); break;
            case Key::Right: steps.push_back({0, across}); break;
            default: break;
        }
    }
    return steps;
}

// Up and Down through the suggestions, else in Enter mode in the cell the arrows
// point at cells or commit; otherwise they are the text field's.
void arrow_step(SheetApp& app, EditState& edit, gui::FrameInput& input, bool in_cell, Ending& ending) {
    const editor::Arrows arrows = editor::arrow_probe(input);
    if (!edit.suggestions.empty() && (arrows.up || arrows.down)) {
        editor::suggestion_keys(input);
        const auto count = static_cast<std::uint32_t>(edit.suggestions.size());
        edit.choice = arrows.down ? (edit.choice + 1) % count : (edit.choice + count - 1) % count;
        return;
    }
    if (!edit.enter_mode || !in_cell) return;
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc ? doc->wb->sheet(edit.sheet) : nullptr;
    if (sheet == nullptr) return;
    const std::vector<Step> steps = arrow_steps(input, sheet->right_to_left);
    if (steps.empty()) return;
    editor::arrow_capture(input);
    if (!edit.can_point()) {
        if (!ending.commit) ending.commit = Commit{steps.front().dr, steps.front().dc, false, false, true};
        return;
    }
    for (const Step step : steps) {
        const grid::PointStep pointed = grid::point_step(edit, step.dr, step.dc, arrows.shift);
        edit.insert_ref(pointed.text);
        edit.point_anchor = pointed.cell;
    }
    app.grid.reveal_active = true;
}

// F4: the "$" anchors of the reference around the caret move on.
void anchor_step(EditState& edit, gui::FrameInput& input) {
    if (!editor::anchor_key(input)) return;
    auto cycled = editor::cycle_anchors(edit.text, edit.caret);
    if (!cycled) return;
    edit.text = std::move(cycled->first);
    edit.caret = cycled->second;
    edit.want_focus = edit.caret_changed = true;
}

void after_text_change(SheetApp& app, EditState& edit) {
    edit.completion.reset();
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc ? doc->wb->sheet(edit.sheet) : nullptr;
    if (sheet && app.state.autocomplete && !edit.is_formula() && edit.caret == char_count(edit.text))
        edit.completion = editor::column_completion(*sheet, edit.cell.row, edit.cell.col, edit.text);
    edit.ref_span.reset();
    const auto* book = doc ? &*doc->wb : nullptr;
    offer_functions(edit, book);
    app.session.mode = edit.can_point() ? Mode::Point : edit.enter_mode ? Mode::Enter : Mode::Edit;
}

// The rest of the value completion, highlighted right after the typed text.
void draw_completion(gui::Painter& painter, const EditState& edit, const gui::FontId& font, gui::Vec2 at) {
    if (!edit.completion) return;
    const auto rest = editor::completion_rest(*edit.completion, edit.text);
    if (!rest || rest->empty()) return;
    const gui::Vec2 size = gui::TextLayout(font).size(*rest, 0);
    painter.rect({at, {at.x + size.x, at.y + size.y}}, COMPLETION_FILL);
    painter.text(gui::shape::Text{at, std::string(*rest), font, COMPLETION_TEXT});
}

// Each reference of a formula in its colour; a span overlapping the one before is left plain.
std::vector<widgets::ColorRun> reference_runs(const EditState& edit) {
    std::vector<widgets::ColorRun> runs;
    if (!edit.is_formula()) return runs;
    for (const editor::RefSpan& span : editor::formula_refs(edit.text)) {
        if (span.end > edit.text.size() || (!runs.empty() && span.start < runs.back().end)) continue;
        runs.push_back({span.start, span.end, editor::REF_COLORS[span.color]});
    }
    return runs;
}

// The formula bar's popup may use the whole window, the in-cell editor's only the grid.
gui::Rect popup_bounds(const SheetApp& app, bool in_cell) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const gui::Rect window{{viewport->Pos.x, viewport->Pos.y},
                           {viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y}};
    return in_cell && app.grid_rect ? *app.grid_rect : window;
}

}  // namespace

void editor_widget(SheetApp& app, gui::Surface ui, std::string_view id, const gui::FontId& font, float width,
                   bool expanded) {
    if (!app.editor) return;
    gui::Context& ctx = ui.ctx;
    EditState edit = std::move(*app.editor);
    const bool in_cell = id == editor::CELL_EDITOR_ID;
    const bool owner = in_cell != edit.in_formula_bar;
    Ending ending;
    // A control that let the keyboard go, a ribbon box whose list closed say, leaves
    // it with nobody: the open entry takes it back, so no key goes nowhere.
    if (owner && ctx.focus.empty() && !app.message && !app.backstage) edit.want_focus = true;
    if (owner && (ctx.focus.empty() || ctx.has_focus(id) || edit.want_focus)) {
        entry_step(edit, ctx.input, ending);
        arrow_step(app, edit, ctx.input, in_cell, ending);
        anchor_step(edit, ctx.input);
    }

    // The caret is placed before the field types, so that what is typed in this
    // frame lands after it.
    const bool placed = owner && (edit.want_focus || edit.caret_changed);
    if (placed) {
        if (edit.want_focus) ctx.request_focus(id);
        edit.want_focus = edit.caret_changed = false;
        widgets::place_caret(ctx, id, edit.caret);
    }
    widgets::TextFieldOptions options;
    options.font = font;
    options.color = in_cell ? gui::Rgba::opaque(0x000000) : theme::Tokens::get(ctx).text;
    options.width = width;
    options.wrap = expanded;
    const std::vector<widgets::ColorRun> runs = reference_runs(edit);
    options.runs = runs;
    // The cell editor is named by its cell, as the grid's active cell is.
    const std::string cell_name = ctx.a11y && in_cell ? app.name_box_text() : std::string();
    options.label = in_cell ? std::string_view(cell_name) : i18n::current().tr("Formula Bar");
    const widgets::TextFieldResponse field = widgets::text_field(ui, id, edit.text, options);
    if (!placed && (field.pressed || field.gained_focus)) {
        edit.in_formula_bar = !in_cell;
        edit.enter_mode = false;
        app.session.mode = Mode::Edit;
    }
    if (field.caret) edit.caret = *field.caret;
    if (field.changed) after_text_change(app, edit);
    if (owner) {
        draw_completion(ui.painter, edit, font, field.text_end);
        const gui::Rect clip = ui.painter.clip();
        const bool visible = field.rect.min.x < clip.max.x && field.rect.max.x > clip.min.x &&
                             field.rect.min.y < clip.max.y && field.rect.max.y > clip.min.y;
        if (visible) (void)editor::hint_popup(edit, id, field.rect, popup_bounds(app, in_cell));
    }

    app.editor = std::move(edit);
    if (ending.cancel) {
        app.cancel_edit();
        ctx.request_focus("grid");
    } else if (ending.commit && ending.commit->arrow) {
        if (!app.commit_edit()) return;
        (void)app.session.run("selection.move", {{"dr", ending.commit->dr}, {"dc", ending.commit->dc}});
        app.grid.reveal_active = true;
        ctx.request_focus("grid");
    } else if (ending.commit && app.commit_edit(ending.commit->dr, ending.commit->dc, ending.commit->array,
                                                ending.commit->fill)) {
        ctx.request_focus("grid");
    }
}

}  // namespace orlith_ui::formula_bar
