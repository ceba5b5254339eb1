#include <imgui.h>

#include <string>

#include "i18n/fill.h"
#include "i18n/widget_text.h"
#include "bodies.h"
#include "item_record.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/dialogs/spelling.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::spelling {

namespace {

using nlohmann::json;

constexpr ImU32 WORD_COLOUR = IM_COL32(196, 43, 28, 255);

void label(std::vector<Item>& items, const std::string& text) {
    ImGui::TextUnformatted(text.c_str());
    note_item(items, "label", text);
}

bool button(std::vector<Item>& items, const char* caption) {
    const bool clicked = ImGui::Button(i18n::widget_label(caption).c_str());
    note_item(items, "button", caption);
    return clicked;
}

// The pick after this frame's clicks.
std::string suggestions(Dialog& dialog, const Issue& issue, std::string pick) {
    if (issue.suggestions.empty()) {
        fixed_label(dialog.items, "(No suggestions)");
        return pick;
    }
    for (std::size_t i = 0; i < issue.suggestions.size(); ++i) {
        const std::string& suggestion = issue.suggestions[i];
        const bool on = suggestion == pick;
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = ImGui::Selectable(suggestion.c_str(), on);
        ImGui::PopID();
        note_item(dialog.items, "button", suggestion, on);
        if (clicked) pick = suggestion;
    }
    return pick;
}

void actions(SheetApp& app, Dialog& dialog, const Issue& issue, const std::string& pick) {
    bool done = button(dialog.items, "Ignore Once");
    ImGui::SameLine();
    if (button(dialog.items, "Add to Dictionary")) {
        (void)app.session.run("review.addToDictionary", {{"word", issue.word}});
        done = true;
    }
    if (!pick.empty()) {
        ImGui::SameLine();
        if (button(dialog.items, "Change")) {
            app.run_or_alert("review.changeSpelling", change_params(issue, pick));
            done = true;
        }
        ImGui::SameLine();
        if (button(dialog.items, "Change All")) {
            app.run_or_alert("review.changeSpelling", change_all_params(issue, pick));
            done = true;
        }
    }
    if (done) ++dialog.selected;
}

void checking(SheetApp& app, Dialog& dialog, const Issue& issue) {
    label(dialog.items, i18n::fill(i18n::current().tr("Not in Dictionary ({cell}):"), "{cell}", issue.cell));
    {
        const gui::FontScope strong({"ui-bold", ImGui::GetFontSize()});
        ImGui::PushStyleColor(ImGuiCol_Text, WORD_COLOUR);
        label(dialog.items, issue.word);
        ImGui::PopStyleColor();
    }
    fixed_label(dialog.items, "Suggestions:");
    const std::string pick = suggestions(dialog, issue, pick_of(dialog.values));
    dialog.set_value("pick", pick);
    show_cell(app, dialog, issue);
    actions(app, dialog, issue, pick);
}

}  // namespace

void body(SheetApp& app, gui::Surface, Dialog& dialog, Flags& flags, bool) {
    static const json no_data;
    const json& data = dialog.data ? *dialog.data : no_data;
    if (const auto error = error_of(data)) {
        ImGui::PushTextWrapPos(0);
        label(dialog.items, clean_error(*error));
        ImGui::PopTextWrapPos();
    } else if (const auto issue = issue_at(data, dialog.selected)) {
        checking(app, dialog, *issue);
    } else {
        fixed_label(dialog.items, "The spelling check is complete for the entire sheet.");
        if (button(dialog.items, "OK")) flags.open = false;
    }
    fit_height();
}

}  // namespace orlith_ui::dialogs::spelling
