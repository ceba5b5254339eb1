/*
 * Draws three dialogs that carry out their answer in the body itself: saving a copy, saving
 * changes before closing, and running a workbook's scripts. Each draws its text and buttons,
 * records them in dialog.items, and closes by clearing flags.open or, through ok_cancel, by
 * setting flags.close. The path of the copy lives in dialog.values between frames.
 */
#include <imgui.h>

#include <string>

#include "i18n/fill.h"
#include "i18n/widget_text.h"
#include "bodies.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_ui/dialogs/files_reports.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs::files_reports {

namespace {

constexpr std::string_view PATH_BOX = "dialog/saveCopy/path";
constexpr std::string_view RUN_SCRIPTS_QUESTION =
    "This workbook's scripts can open links and read and write files. Run them?";

bool button(Dialog& dialog, const char* caption) {
    const bool clicked = ImGui::Button(i18n::widget_label(caption).c_str());
    note_item(dialog.items, "button", caption);
    return clicked;
}

}  // namespace

void save_copy_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    const std::string label =
        i18n::fill(i18n::shown("Save a copy as .{format}"), "{format}", copy_format(dialog.values));
    ImGui::TextUnformatted(label.c_str());
    note_item(dialog.items, "note", label);
    const auto found = dialog.values.find("path");
    // A path that is missing or not a string starts the box empty.
    std::string path = found != dialog.values.end() && found->is_string() ? found->get<std::string>() : std::string();
    const BoxLook look{.width = ImGui::CalcItemWidth(), .masked = false, .rows = 0, .hint = {}};
    (void)framed_box(ui, PATH_BOX, path, look, dialog.items, "text", "path");
    // Written back before the save below, which reads the path from dialog.values, so text typed
    // in this same frame is included.
    dialog.values["path"] = path;
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
    // The dialog has no command, so the close flag closes it, saved or not.
    if (flags.close) save_copy(app, dialog.values);
}

void save_changes_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    const std::string question = save_question(dialog.values, i18n::current());
    ImGui::TextWrapped("%s", question.c_str());
    note_item(dialog.items, "note", question);
    ImGui::Dummy(ImVec2(0, 8));
    if (button(dialog, "Don't Save")) {
        dont_save(app, dialog);
        flags.open = false;
    }
    ImGui::SameLine();
    if (button(dialog, "Cancel")) flags.open = false;
    ImGui::SameLine();
    // Save is the default answer: drawn as OK is, and Enter chooses it.
    ImGui::PushStyleColor(ImGuiCol_Button, gui::to_imgui(theme::Tokens::get(ui.ctx).accent));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    const bool save = button(dialog, "Save");
    ImGui::PopStyleColor(2);
    // save_and_close runs only on a click or Enter. When it returns false the dialog stays open
    // and the question can be answered again.
    if ((save || enter) && save_and_close(app, dialog)) flags.open = false;
    fit_height();
}

// The last parameter, which is Enter in the bodies above, is left unnamed: pressing it does not
// choose Run.
void run_scripts_body(SheetApp& app, gui::Surface, Dialog& dialog, Flags& flags, bool) {
    const std::string question(RUN_SCRIPTS_QUESTION);
    ImGui::TextWrapped("%s", std::string(i18n::shown(question)).c_str());
    // Recorded in English, while the line above draws the translation.
    note_item(dialog.items, "note", question);
    ImGui::Dummy(ImVec2(0, 8));
    if (button(dialog, "Cancel")) flags.open = false;
    ImGui::SameLine();
    if (button(dialog, "Run")) {
        flags.open = false;
        const auto* doc = app.session.active_doc();
        // The command goes to the active document, which may have changed since the dialog opened.
        // If it was opened for uid 4 and uid 5 is active now, Run closes the dialog and runs
        // nothing; the same holds when there is no origin.
        if (doc != nullptr && dialog.origin && doc->uid == dialog.origin->first)
            app.run_or_alert("automate.runScript", {{"name", dialog.values["name"]}, {"trusted", true}});
    }
    fit_height();
}

}  // namespace orlith_ui::dialogs::files_reports
