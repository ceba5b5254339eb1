/*
 * Draws and runs one frame of the formula bar: name box, edit buttons, formula box and expand
 * button, placed left to right by show. The parts paint through one shared Painter, whose shapes
 * are emitted at the end, and act on SheetApp straight away. State that must outlive the frame
 * sits in SheetApp, such as name_box_edit, the unfinished text of the name box, and editor, the
 * open cell edit. While editor is empty, the formula box shows plain text and a press on it begins
 * an edit; otherwise it hosts the editor widget.
 */
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/editor/probes.h"
#include "orlith_ui/formula_bar/editor_widget.h"
#include "orlith_ui/formula_bar/formula_bar.h"
#include "orlith_ui/formula_bar/shown_text.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/pointer_route.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::formula_bar {

namespace {

using icons::Icon;
using orlith_formula::input::FormulaLocale;

constexpr std::string_view NAME_BOX_ID = "orlith.name_box";
// data() of this view goes to ImGui as a C string, so it must stay a null-terminated literal.
constexpr std::string_view NAME_BOX_DROP = "orlith.name_box.drop";
// Collapsed, 30 minus two margins of 3 leaves 24, exactly the height of NAME_BOX. Expanded, only
// the formula box grows, to 66.
constexpr float COLLAPSED = 30, EXPANDED = 72;
constexpr float MARGIN_X = 8, MARGIN_Y = 3, GAP = 4;
constexpr gui::Vec2 NAME_BOX{118, 24};
// The interface font at 13 points, for the name box and the formula box.
gui::FontId bar_font() { return {"ui", 13}; }

FormulaLocale interface_locale(const SheetApp& app) {
    return app.state.language == i18n::Language::Spanish ? FormulaLocale::Spanish : FormulaLocale::Canonical;
}

void place(gui::Vec2 at) { ImGui::SetCursorScreenPos({at.x, at.y}); }

// A rounded box in the field colours, as the name box and the formula box are drawn.
void field_box(gui::Painter& painter, gui::Rect rect, const theme::Tokens& tokens) {
    painter.rect(rect, tokens.field_bg, tokens.field_border, 1, gui::Corners{4, 4, 4, 4});
}

// Enter in the name box: Go To a name, table or reference, else define a name
// for the selection. Whitespace alone, or the text already shown, runs nothing.
void name_box_enter(SheetApp& app, std::string_view typed) {
    const std::string text(orlith_core::utf8::trim(typed));
    if (text.empty() || text == app.name_box_text()) return;
    const auto* doc = app.session.active_doc();
    const auto* book = doc ? &*doc->wb : nullptr;
    const std::size_t sheet = book ? book->active_sheet_index().value_or(0) : 0;
    // Only the part after the last "!" is tested as a reference: "Sales!C5" yields "C5", while the
    // whole text still goes to edit.goTo.
    const std::size_t bang = text.rfind('!');
    const std::string_view reference = bang == std::string::npos ? std::string_view(text) : std::string_view(text).substr(bang + 1);
    // Text such as "Tax_Rate" that is neither a known name, a table nor a range falls through to
    // formulas.defineName. The name and table tests need an open document; the range test does
    // not.
    const bool goes_to = (book && (book->name(text, sheet) || book->table(text))) ||
                         orlith_core::addr::RangeRef::parse(reference).has_value();
    const auto done = goes_to ? app.run("edit.goTo", {{"reference", text}})
                              : app.run_command("formulas.defineName", {{"name", text}});
    app.grid.reveal_active = true;
    if (!done) app.message = Message{"Plenara Zarara", clean_error(done.error())};
}

std::vector<std::string> visible_names(const SheetApp& app) {
    std::vector<std::string> names;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return names;
    for (const auto& name : doc->wb->names)
        if (!name.hidden) names.push_back(name.name);
    return names;
}

// The text field works on a draft: name_box_edit is filled when focus arrives, updated on each
// change, and taken and cleared once focus is gone. Only Enter applies it; leaving any other way
// drops the draft.
void name_box(SheetApp& app, gui::Surface ui, gui::Vec2 at, const theme::Tokens& tokens) {
    gui::Context& ctx = ui.ctx;
    const gui::Rect box{at, {at.x + NAME_BOX.x, at.y + NAME_BOX.y}};
    field_box(ui.painter, box, tokens);

    std::string text = app.name_box_edit.value_or(app.name_box_text());
    widgets::TextFieldOptions options;
    options.font = bar_font();
    options.color = tokens.text;
    options.width = 96;
    options.min_height = 18;
    options.single_line = true;
    options.select_on_focus = true;
    options.label = i18n::current().tr("Name Box");
    place({at.x + 6, at.y + 3});
    const widgets::TextFieldResponse field = widgets::text_field(ui, NAME_BOX_ID, text, options);
    if (field.gained_focus && !app.name_box_edit) app.name_box_edit = app.name_box_text();
    if (field.changed) app.name_box_edit = text;
    if (!ctx.has_focus(NAME_BOX_ID) && app.name_box_edit) {
        // Moved out and reset before the command runs, so the next frame shows name_box_text()
        // again instead of the old draft.
        const std::string typed = std::move(*app.name_box_edit);
        app.name_box_edit.reset();
        if (field.ended) ctx.request_focus(editor::GRID_FOCUS);
        if (field.ended == gui::Key::Enter) {
            // Taken out of this frame's input so that code reading it later does not handle the
            // same Enter again.
            editor::remove_enter_events(ctx.input);
            name_box_enter(app, typed);
        }
    }

    // The text field covers x 6 to 102 of the 118-wide box and the arrow 102 to 116, so the two do
    // not overlap.
    const gui::Rect drop{{box.max.x - 16, box.min.y + 4}, {box.max.x - 2, box.min.y + 20}};
    icons::paint(ui.painter, drop, Icon::ChevronDown, tokens.text_muted);
    place(drop.min);
    if (ImGui::InvisibleButton(NAME_BOX_DROP.data(), {drop.width(), drop.height()})) {
        if (ImGui::IsPopupOpen(NAME_BOX_DROP.data())) ImGui::CloseCurrentPopup();
        else widgets::open_popup_menu(NAME_BOX_DROP.data(), box);
    }
    if (widgets::begin_popup_menu(NAME_BOX_DROP.data())) {
        editor::names_dropdown(app, visible_names(app));
        ImGui::EndPopup();
    }
}

// Cancel, Enter and Insert Function; the first two act only on an open edit.
void edit_buttons(SheetApp& app, gui::Surface ui, gui::Vec2 at, const theme::Tokens& tokens) {
    const bool editing = app.editor.has_value();
    const gui::Rgba tint = editing ? tokens.text : tokens.text_faint;
    place(at);
    const bool cancel = widgets::icon_button(ui, Icon::Close, tint, "Cancel", {22, 22}).clicked;
    place({at.x + 22 + GAP, at.y});
    const bool enter = widgets::icon_button(ui, Icon::Check, tint, "Enter", {22, 22}).clicked;
    place({at.x + 2 * (22 + GAP), at.y});
    if (widgets::icon_button(ui, Icon::Fx, tokens.text, "Insert Function", {26, 22}).clicked)
        app.open_dialog("insertFunction", nlohmann::json::object());
    if (!editing) return;
    if (cancel) app.cancel_edit();
    else if (enter) (void)app.commit_edit(0, 0, false, false);
}

// Removes a primary press inside `rect` from the frame's events; whether there was one.
bool take_press(gui::FrameInput& input, gui::Rect rect) {
    if (!gui::press_reaches_current_window()) return false;
    // Finds the first matching press only; a second one in the same frame stays queued. The other
    // events keep their order, so keys that follow the press are still there to read.
    const auto press = std::find_if(input.events.begin(), input.events.end(), [&](const gui::Event& e) {
        const auto* b = std::get_if<gui::event::Button>(&e);
        return b && b->pressed && b->button == gui::PointerButton::Primary && gui::contains(rect, {b->x, b->y});
    });
    if (press == input.events.end()) return false;
    input.events.erase(press);
    return true;
}

void formula_box(SheetApp& app, gui::Surface ui, gui::Rect box, const theme::Tokens& tokens) {
    field_box(ui.painter, box, tokens);
    const gui::Rect content{{box.min.x + 6, box.min.y + 3}, {box.max.x - 6, box.max.y - 3}};
    place(content.min);
    if (app.editor) {
        editor_widget(app, ui, editor::FORMULA_BAR_ID, bar_font(), box.width() - 12, app.state.formula_bar_expanded);
        return;
    }
    const auto* doc = app.session.active_doc();
    const auto sheet = doc ? doc->wb->active_sheet_index() : std::nullopt;
    std::string shown = sheet ? shown_text(*doc->wb, *sheet, doc->sel.active, interface_locale(app)) : std::string();
    // Without an accessibility context the && stops early and activated is false. The report reads
    // shown, so it must come before the std::move below.
    const bool activated = ui.ctx.a11y && a11y::report(ui.ctx,
                                                       {.role = a11y::Role::Entry,
                                                        .states = a11y::Focusable | a11y::Editable,
                                                        .actions = a11y::Click,
                                                        .name = std::string(i18n::current().tr("Formula Bar")),
                                                        .text = shown,
                                                        .bounds = a11y::bounds(ui.ctx, box)},
                                                       editor::FORMULA_BAR_ID);
    if (sheet) ui.painter.text(gui::shape::Text{content.min, std::move(shown), bar_font(), tokens.text});
    // Taken at the press, so that keys sent right after the click reach the editor.
    if (take_press(ui.ctx.input, content) || activated) app.begin_edit(std::nullopt, true);
}

}  // namespace

void show(SheetApp& app, gui::Context& ctx) {
    const float height = app.state.formula_bar_expanded ? EXPANDED : COLLAPSED;
    // EndChild below runs whatever BeginChild returns, as ImGui demands for child windows.
    ImGui::BeginChild("formula_bar", {0, height}, false, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                                            ImGuiWindowFlags_NoBackground);
    const ImVec2 origin = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const gui::Rect bar{{origin.x, origin.y}, {origin.x + size.x, origin.y + size.y}};
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    gui::Painter painter(bar);
    painter.rect(bar, tokens.bg);
    const gui::Surface ui{ctx, painter};
    const a11y::Container toolbar(ctx, {.role = a11y::Role::ToolBar, .bounds = a11y::bounds(ctx, bar)}, "formula bar");

    const float top = bar.min.y + MARGIN_Y;
    float x = bar.min.x + MARGIN_X;
    name_box(app, ui, {x, top}, tokens);
    x += NAME_BOX.x + 2 * GAP;
    edit_buttons(app, ui, {x, top + 1}, tokens);
    // The three buttons with their gaps take 86. The formula box therefore starts 8 + 126 + 86 =
    // 220 from the left edge of the bar.
    x += 22 + GAP + 22 + GAP + 26 + 2 * GAP;
    const float right = bar.max.x - MARGIN_X;
    // The 24 is GAP plus the 20-wide expand button. In a 1000-wide bar starting at 0, right is
    // 992, the box is 748 wide and ends at 968, and the button fills 972 to 992. In a narrow bar
    // max keeps the width from going negative.
    const float box_width = std::max(right - x - 24, 0.0f);
    formula_box(app, ui, {{x, top}, {x + box_width, bar.max.y - MARGIN_Y}}, tokens);

    place({x + box_width + GAP, top + 1});
    const Icon chevron = app.state.formula_bar_expanded ? Icon::ChevronUp : Icon::ChevronDown;
    // The height was read at the top of show, so a toggle takes effect from the next frame.
    if (widgets::icon_button(ui, chevron, tokens.text_muted, "Expand formula bar", {20, 22}).clicked)
        app.state.formula_bar_expanded = !app.state.formula_bar_expanded;

    // Must come before EndChild: GetWindowDrawList returns the list of the current window, which
    // is the child until then.
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();
}

}  // namespace orlith_ui::formula_bar
