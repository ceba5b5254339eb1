/*
 * Draws the Solver and Solver Results dialogs with ImGui widgets over the JSON values held by the
 * dialog. Edits go straight into those values, and the next frame draws from them again. Each
 * control also adds an entry to the dialog's items, which the window reports after the body
 * returns. Solve leaves its command to the window, whereas OK in the results runs its commands
 * from here while the window is still being drawn.
 */
#include <imgui.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/dialogs/solver.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

namespace solver_model {

namespace {

constexpr float OBJECTIVE_BOX_WIDTH = 200;
constexpr float TARGET_BOX_WIDTH = 80;
constexpr float VARIABLES_BOX_WIDTH = 420;
constexpr float SIDE_BOX_WIDTH = 110;
constexpr float RELATION_WIDTH = 60;
constexpr float METHOD_WIDTH = 160;
constexpr float CONSTRAINT_FRAME_WIDTH = 420;
constexpr float CONSTRAINT_FRAME_LEAST = 90;
constexpr float CONSTRAINT_FRAME_MOST = 110;
// The last two are the relations for which integral_op holds, so they hide the right-hand box.
constexpr std::string_view RELATIONS[] = {"<=", "=", ">=", "int", "bin"};

struct GoalChoice {
    const char* caption;
    std::string_view value;
};
// "value" here is a setting of the goal; the target number is stored apart from it, under a key
// that happens to have the same name.
constexpr GoalChoice GOALS[] = {{"Max", "max"}, {"Min", "min"}, {"Value Of:", "value"}};

// The text of the box that follows, which carries it among the items.
void box_caption(const char* text) {
    ImGui::AlignTextToFramePadding();
    i18n::text_line(text);
}

// For captions that stand alone. Where a text box follows, box_caption is used instead, as the box
// records the label itself and it would otherwise appear twice.
void solver_label(Dialog& dialog, const char* text) {
    box_caption(text);
    note_item(dialog.items, "label", text);
}

bool solver_button(Dialog& dialog, const char* caption, std::string_view label, bool enabled = true) {
    ImGui::BeginDisabled(!enabled);
    const bool clicked = ImGui::Button(i18n::widget_label(caption).c_str());
    ImGui::EndDisabled();
    // Recorded under the given label and with its enabled state, so a disabled button is still
    // listed.
    note_item(dialog.items, "button", label, false, enabled);
    return clicked && enabled;
}

// A text box on the key's value, shown as text; only an edit writes it back, as text.
void value_field(gui::Surface ui, Dialog& dialog, std::string_view key, float width, std::string_view label) {
    // The box edits a copy, so a number or null in the values keeps its type until the user
    // changes the text.
    std::string text = key_text(dialog.values, key);
    const std::string id = "dialog/solver/" + std::string(key);
    const BoxLook look{.width = width, .masked = false, .rows = 0, .hint = {}};
    if (framed_box(ui, id, text, look, dialog.items, "text", label).changed)
        dialog.values[std::string(key)] = std::move(text);
}

void goal_row(gui::Surface ui, Dialog& dialog) {
    solver_label(dialog, "To:");
    // Read once before the loop, so a click takes effect on screen in the next frame. A goal that
    // matches none of the choices leaves all three radios off.
    const std::string goal = key_text(dialog.values, "goal");
    for (const GoalChoice& choice : GOALS) {
        ImGui::SameLine();
        const bool on = goal == choice.value;
        const bool clicked = ImGui::RadioButton(i18n::widget_label(choice.caption).c_str(), on);
        note_item(dialog.items, "radio", choice.caption, on);
        if (clicked) dialog.values["goal"] = choice.value;
    }
    ImGui::SameLine();
    // The target box is drawn for each goal, so its text survives a switch to Max or Min and back.
    value_field(ui, dialog, "value", TARGET_BOX_WIDTH, "Target value");
}

void constraint_list(Dialog& dialog) {
    const std::vector<std::string> texts = constraint_texts(dialog.values);
    const float wanted = ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(texts.size()) +
                         ImGui::GetStyle().WindowPadding.y * 2;
    // With lines of 20 and a padding of 8, two constraints want 56 and get 90, four get their 96,
    // and ten want 216 but get 110 and scroll.
    const float height = std::clamp(wanted, CONSTRAINT_FRAME_LEAST, CONSTRAINT_FRAME_MOST);
    ImGui::BeginChild("solverConstraints", ImVec2(CONSTRAINT_FRAME_WIDTH, height), true);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // After a deletion the selected index may lie past the end; then no row is highlighted and
        // Delete is disabled.
        const bool on = i == dialog.selected;
        // ImGui derives a row's identity from its text, so two equal constraints would clash
        // without the index.
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = ImGui::Selectable(texts[i].c_str(), on);
        ImGui::PopID();
        note_item(dialog.items, "button", texts[i], on);
        if (clicked) dialog.selected = static_cast<std::uint32_t>(i);
    }
    ImGui::EndChild();
}

void relation_box(Dialog& dialog, const std::string& op) {
    ImGui::SetNextItemWidth(RELATION_WIDTH);
    ImGui::PushID("solverOp");
    if (ImGui::BeginCombo("##relation", op.c_str())) {
        for (std::string_view relation : RELATIONS) {
            // Copied because ImGui needs a terminated string, which a string_view does not
            // promise.
            const std::string caption(relation);
            if (ImGui::Selectable(caption.c_str(), relation == op)) dialog.values["newOp"] = caption;
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    note_item(dialog.items, "combo", "Relation");
}

void new_constraint_row(gui::Surface ui, Dialog& dialog) {
    value_field(ui, dialog, "newLhs", SIDE_BOX_WIDTH, "Cell Reference:");
    ImGui::SameLine();
    // Read before the combo draws, so after a new choice the right-hand box appears or disappears
    // one frame later.
    const std::string op = key_text(dialog.values, "newOp");
    relation_box(dialog, op);
    // The hidden box's text stays in the values and returns when a comparison is chosen again,
    // unless an Add has cleared it.
    if (!integral_op(op)) {
        ImGui::SameLine();
        value_field(ui, dialog, "newRhs", SIDE_BOX_WIDTH, "Constraint:");
    }
    ImGui::SameLine();
    if (solver_button(dialog, "Add", "Add")) add_constraint(dialog.values);
    ImGui::SameLine();
    // Evaluated after Add has acted, so it already counts a constraint added in this frame.
    if (solver_button(dialog, "Delete", "Delete", can_delete(dialog.values, dialog.selected)))
        delete_constraint(dialog.values, dialog.selected);
}

void method_row(Dialog& dialog) {
    solver_label(dialog, "Select a Solving Method:");
    ImGui::SameLine();
    // The face falls back to the first method, while the raw value decides the highlighted row.
    // With an unknown method the closed box therefore reads GRG Nonlinear, but no row in the list
    // is marked.
    const Method& face = method_face(dialog.values);
    const std::string current = key_text(dialog.values, "method");
    ImGui::SetNextItemWidth(METHOD_WIDTH);
    ImGui::PushID("solverMethod");
    const std::string face_text(i18n::shown(face.face));
    if (ImGui::BeginCombo("##method", face_text.c_str())) {
        for (const Method& method : methods()) {
            if (ImGui::Selectable(i18n::widget_label(method.face).c_str(), method.value == current)) dialog.values["method"] = method.value;
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    note_item(dialog.items, "combo", "Solving Method");
    const std::string description(i18n::shown(face.description));
    // The text is passed as an argument, so a percent sign in a translation is not taken for a
    // format.
    ImGui::TextWrapped("%s", description.c_str());
    note_item(dialog.items, "note", description);
}

// Solve only asks the window to run the command; the body draws no OK, so Enter never solves.
void solve_close_row(gui::Surface ui, Dialog& dialog, Flags& flags) {
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::PushStyleColor(ImGuiCol_Button, gui::to_imgui(theme::Tokens::get(ui.ctx).accent));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    // Padded, as the accent button stands out wider than the others.
    const bool solve = ImGui::Button(("  " + std::string(i18n::shown("Solve")) + "  ##Solve").c_str());
    // Pops both colours pushed above; the count must match, or the accent would spread to later
    // widgets.
    ImGui::PopStyleColor(2);
    note_item(dialog.items, "button", "Solve");
    ImGui::SameLine();
    if (solver_button(dialog, "Close", "Close")) flags.open = false;
    // With a blank objective the click does nothing and the dialog stays open.
    if (solve && can_solve(dialog.values)) flags.close = true;
}

void check(Dialog& dialog, const char* caption, std::string_view key, bool shown) {
    // Checkbox flips the local copy, so the entry recorded below already carries the new state.
    // Until a click, a default such as the ticked non-negative box is shown without being written.
    if (ImGui::Checkbox(i18n::widget_label(caption).c_str(), &shown)) dialog.values[std::string(key)] = shown;
    note_item(dialog.items, "check", caption, shown);
}

// Both radios share the "restore" key, each writing its own boolean. The recorded state is the one
// from before the click.
void radio(Dialog& dialog, const char* caption, bool on, bool restore) {
    const bool clicked = ImGui::RadioButton(i18n::widget_label(caption).c_str(), on);
    note_item(dialog.items, "radio", caption, on);
    if (clicked) dialog.values["restore"] = restore;
}

void draw_parameters(gui::Surface ui, Dialog& dialog, Flags& flags) {
    box_caption("Set Objective:");
    ImGui::SameLine();
    value_field(ui, dialog, "objective", OBJECTIVE_BOX_WIDTH, "Set Objective:");
    goal_row(ui, dialog);
    box_caption("By Changing Variable Cells:");
    value_field(ui, dialog, "variables", VARIABLES_BOX_WIDTH, "By Changing Variable Cells:");
    solver_label(dialog, "Subject to the Constraints:");
    constraint_list(dialog);
    new_constraint_row(ui, dialog);
    check(dialog, "Make Unconstrained Variables Non-Negative", "nonNegative", non_negative(dialog.values));
    method_row(dialog);
    solve_close_row(ui, dialog, flags);
    fit_height();
}

void draw_results(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    const auto message = dialog.values.find("message");
    // A missing or non-text message is drawn as an empty line.
    const std::string text = message != dialog.values.end() && message->is_string() ? message->get<std::string>() : "";
    ImGui::TextWrapped("%s", text.c_str());
    note_item(dialog.items, "label", text);
    if (offers_restore(dialog.values)) {
        ImGui::Dummy(ImVec2(0, 4));
        // Read once for both radios, so exactly one of them is on even in the frame of a click.
        const bool restore = is_on(dialog.values, "restore");
        radio(dialog, "Keep Solver Solution", !restore, false);
        radio(dialog, "Restore Original Values", restore, true);
    }
    if (offers_reports(dialog.values)) {
        ImGui::Dummy(ImVec2(0, 4));
        solver_label(dialog, "Reports:");
        check(dialog, "Answer", "answerReport", is_on(dialog.values, "answerReport"));
        check(dialog, "Limits", "limitsReport", is_on(dialog.values, "limitsReport"));
    }
    // OK sets close in a separate set of flags, so the window is not asked to run a command as
    // well. Only a change to open, as from Cancel, is passed on.
    Flags own{.close = false, .open = flags.open};
    ok_cancel(ui, own, enter, dialog.items);
    flags.open = own.open;
    if (own.close) {
        // The dialog closes even when results_ok refuses the restore; the reason then appears as
        // the app's message.
        results_ok(app, dialog);
        flags.open = false;
    }
    fit_height();
}

}  // namespace

}  // namespace solver_model

// The unnamed last parameter is the Enter flag: it is ignored here, so the key cannot start a
// solve.
void solver(SheetApp&, gui::Surface ui, Dialog& dialog, Flags& flags, bool) {
    solver_model::draw_parameters(ui, dialog, flags);
}

void solver_results(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    solver_model::draw_results(app, ui, dialog, flags, enter);
}

}  // namespace orlith_ui::dialogs
