/*
 * Draws the Data Analysis and Goal Seek dialogs and applies each frame's input to dialog.values.
 * analysis_toolpak asks analysis::stage which of three screens to draw, so a screen changes by
 * editing the values, and the new one appears on the next frame. In Flags, a set close means the
 * entries were confirmed and a cleared open means the dialog should go; the tool list keeps its
 * own Flags so that its OK advances to the form instead.
 */
#include <imgui.h>

#include <string>
#include <string_view>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "fitted_scroll.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_ui/dialogs/analysis.h"
#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/dialogs/goal_seek_rows.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

namespace analysis {

namespace {

constexpr std::string_view OVERWRITE_QUESTION = "The output range already holds data. Replace it with the report?";
constexpr float OUTPUT_BOX_WIDTH = 160;
constexpr float TOOL_LIST_HEIGHT = 260;

bool button(Dialog& dialog, const char* caption) {
    const bool clicked = ImGui::Button(i18n::widget_label(caption).c_str());
    note_item(dialog.items, "button", caption);
    return clicked;
}

void strong(Dialog& dialog, const char* text) {
    const gui::FontScope bold({"ui-bold", ImGui::GetFontSize()});
    i18n::text_line(text);
    note_item(dialog.items, "label", text);
}

void question(Dialog& dialog, Flags& flags) {
    ImGui::TextWrapped("%s", OVERWRITE_QUESTION.data());
    note_item(dialog.items, "note", OVERWRITE_QUESTION);
    ImGui::Dummy(ImVec2(0, 8));
    // Replace sets close as OK does; Cancel below only drops the question, so the form returns
    // with its entries.
    if (button(dialog, "Replace")) {
        overwrite_replace(dialog.values);
        flags.close = true;
    }
    ImGui::SameLine();
    if (button(dialog, "Cancel")) overwrite_cancel(dialog.values);
}

// A radio for the option and the box for its text; typing in the box chooses the option too.
void output_row(gui::Surface ui, Dialog& dialog, std::string_view option, const char* caption, std::string_view key) {
    const bool on = output_chosen(dialog.values, option);
    const bool clicked = ImGui::RadioButton(caption, on);
    note_item(dialog.items, "radio", caption, on);
    if (clicked) dialog.values["outputTo"] = option;
    ImGui::SameLine();
    // A copy for the box to edit; it goes back into the values only when changed, so drawing alone
    // never alters the chosen option.
    std::string text = value_text(dialog.values, key);
    const std::string id = "dialog/analysisToolPak/" + std::string(key);
    const BoxLook look{.width = OUTPUT_BOX_WIDTH, .masked = false, .rows = 0, .hint = {}};
    if (framed_box(ui, id, text, look, dialog.items, "text", caption).changed)
        output_edit(dialog.values, option, std::move(text));
}

void tool_form(gui::Surface ui, Dialog& dialog, const Tool& tool, Flags& flags, bool enter) {
    // Set from the tool on every frame and before form_fields, which gets the fields through the
    // dialog.
    dialog.title = tool.label;
    dialog.fields = tool.fields;
    form_fields(ui, dialog);
    ImGui::Separator();
    strong(dialog, "Output options");
    output_row(ui, dialog, "range", "Output Range:", "output");
    output_row(ui, dialog, "newSheet", "New Worksheet Ply:", "newSheet");
    ok_cancel(ui, flags, enter, dialog.items);
}

// OK here moves on to the chosen tool's form; it never runs the command.
void tool_list(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    strong(dialog, "Analysis Tools");
    const auto all = tools();
    // A copy, so a click further down can replace the stored pick while the loop still compares
    // against the old one.
    const std::string pick = value_text(dialog.values, "pick");
    bool confirmed = false;
    begin_fitted_scroll("tools", all.size(), 0, TOOL_LIST_HEIGHT);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string label(all[i].label);
        const bool on = pick == all[i].id;
        ImGui::PushID(static_cast<int>(i));
        const bool clicked =
            ImGui::Selectable(i18n::widget_label(label).c_str(), on, ImGuiSelectableFlags_AllowDoubleClick);
        ImGui::PopID();
        // Noted before the skip below, so rows that weren't clicked are recorded too.
        note_item(dialog.items, "button", label, on);
        if (!clicked) continue;
        dialog.values["pick"] = all[i].id;
        // The pick is stored before this, so a double click confirms the row just clicked.
        confirmed = confirmed || ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    }
    ImGui::EndChild();
    Flags own;
    ok_cancel(ui, own, enter, dialog.items);
    // The window's own close control may have cleared the open flag already.
    if (!own.open) flags.open = false;
    // With nothing picked, confirm_pick returns false and the list stays for a choice.
    if (confirmed || own.close) (void)confirm_pick(dialog.values, defaults::selection_text(app.session));
}

}  // namespace

}  // namespace analysis

void analysis_toolpak(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    switch (analysis::stage(dialog.values)) {
        case analysis::Stage::Question:
            analysis::question(dialog, flags);
            break;
        case analysis::Stage::Form:
            // stage returns Form only when "tool" is present and known, so the pointer isn't null.
            analysis::tool_form(ui, dialog, *analysis::find_tool(dialog.values["tool"]), flags, enter);
            break;
        case analysis::Stage::List:
            analysis::tool_list(app, ui, dialog, flags, enter);
            break;
    }
    fit_height();
}

void goal_seek(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    std::string set = analysis::value_text(dialog.values, "set"), to = analysis::value_text(dialog.values, "to");
    std::string changing = analysis::value_text(dialog.values, "changing");
    goal_seek_rows(ui, set, to, changing, dialog.items);
    // Written back before the command runs, so goal_seek_params reads this frame's edits.
    dialog.values["set"] = set;
    dialog.values["to"] = to;
    dialog.values["changing"] = changing;
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
    if (!flags.close) return;
    // Reached only once the entries are confirmed; the dialog then closes on failure too, with the
    // error left in app.message.
    analysis::goal_seek_outcome(app, app.run_command("data.goalSeek", analysis::goal_seek_params(dialog.values)));
    flags.open = false;
}

}  // namespace orlith_ui::dialogs
