/*
 * Draws the find dialog with ImGui and starts the chosen search in the same frame. Values are made
 * well-typed first, then the tabs, text boxes and options edit them, and a request built from the
 * result goes to the buttons. Status and matches are drawn last, so they already show what a
 * button has just found. Controls are also noted in the dialog's item list, mostly under their
 * untranslated labels.
 */
#include <imgui.h>

#include <algorithm>
#include <string>

#include "bodies.h"
#include "i18n/widget_text.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_ui/backstage/rules.h"
#include "orlith_ui/dialogs/find.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs::find {

namespace {

using nlohmann::json;

constexpr float WHAT_WIDTH = 260;
constexpr float WITH_WIDTH = 244;
constexpr float LIST_HEIGHT = 180;

// On the same line as the last item when `width` more fits in the window, else on the next.
void next_in_row(float width) {
    // Must directly follow the item it continues, as ImGui reports only the last item's rectangle.
    // An item ending at 300 with spacing 8 and a width of 90 needs 398. The window position is
    // added because the item is measured in screen coordinates and the content region relative to
    // the window.
    const float right = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width;
    if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
}

// Measures the translated label, without the part after "##" that ImGui hides.
float text_width(const char* label) { return ImGui::CalcTextSize(i18n::widget_label(label).c_str(), nullptr, true).x; }

float check_width(const char* label) {
    // An ImGui check box is a square of frame height, a small gap and its label.
    return ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x + text_width(label);
}

float button_width(const char* label) { return text_width(label) + ImGui::GetStyle().FramePadding.x * 2; }

// Framed in the field border, so the row reads as buttons on the dialog's plain background.
bool button(gui::Surface ui, Dialog& dialog, const char* label) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushStyleColor(ImGuiCol_Border, gui::to_imgui(tokens.field_border));
    ImGui::PushStyleColor(ImGuiCol_Button, gui::to_imgui(tokens.raised));
    const bool clicked = ImGui::Button(i18n::widget_label(label).c_str());
    // The counts must match the two colours and one style variable pushed above, or the style
    // would leak into later widgets.
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar();
    note_item(dialog.items, "button", label);
    return clicked;
}

void tab_row(Dialog& dialog) {
    for (const char* name : {"Find", "Replace"}) {
        const bool on = dialog.tab == name;
        // The suffix keeps the Replace tab's ID apart from that of the Replace button in the same
        // window.
        const std::string id = i18n::widget_label(name) + "##tab";
        // The explicit size keeps a tab as wide as its text; by default a Selectable fills the row
        // and would leave no room for the next.
        if (ImGui::Selectable(id.c_str(), on, 0, ImGui::CalcTextSize(id.c_str(), nullptr, true))) dialog.tab = name;
        note_item(dialog.items, "tab", name, on);
        ImGui::SameLine(0, 12);
    }
    // Ends the row that the last SameLine left open.
    ImGui::NewLine();
}

// The label, then the box; the boxes of both rows end at `right`.
void text_row(gui::Surface ui, Dialog& dialog, const char* label, const char* key, float width, float right) {
    i18n::text_line(label);
    ImGui::SameLine();
    // Moves the box right so that it ends at the shared edge, but never back over a label that is
    // too long.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - width));
    // get() throws on a value that is not a string, so body() runs request() before this row is
    // drawn.
    std::string value = dialog.values[key].get<std::string>();
    const std::string id = std::string("dialog/find/") + key;
    const BoxLook look{.width = width, .masked = false, .rows = 0, .hint = {}};
    if (framed_box(ui, id, value, look, dialog.items, "text", label).changed)
        dialog.values[key] = std::move(value);
}

void check(Dialog& dialog, const char* label, bool& on) {
    ImGui::Checkbox(i18n::widget_label(label).c_str(), &on);
    note_item(dialog.items, "check", label, on);
}

// ImGui needs real bool variables to write to, so the values are copied out, edited and stored
// back. The third box stands for "within": ticked is "workbook", clear is "sheet".
void options_row(Dialog& dialog) {
    bool match_case = dialog.values["matchCase"].get<bool>();
    bool whole_cell = dialog.values["wholeCell"].get<bool>();
    bool workbook = dialog.values["within"] == "workbook";
    check(dialog, "Match case", match_case);
    next_in_row(check_width("Match entire cell contents"));
    check(dialog, "Match entire cell contents", whole_cell);
    next_in_row(check_width("Within workbook"));
    check(dialog, "Within workbook", workbook);
    dialog.values["matchCase"] = match_case;
    dialog.values["wholeCell"] = whole_cell;
    dialog.values["within"] = workbook ? "workbook" : "sheet";
}

// The replace buttons appear only on the Replace tab; the rest serve both tabs. Each next_in_row
// call is given the width of the button that follows it.
void buttons_row(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, const json& search, bool enter) {
    const std::string with = dialog.values["with"].get<std::string>();
    if (dialog.tab == "Replace") {
        if (button(ui, dialog, "Replace All")) replace_all(app, dialog, search, with);
        next_in_row(button_width("Replace"));
        if (button(ui, dialog, "Replace")) replace_one(app, dialog, search, with);
        next_in_row(button_width("Find All"));
    }
    if (button(ui, dialog, "Find All")) find_all(app, dialog, search);
    next_in_row(button_width("Find Next"));
    // Enter is Find Next too, but not a second time in the frame of a click.
    if (button(ui, dialog, "Find Next") || enter) find_next(app, dialog, search);
    next_in_row(button_width("Close"));
    // Only lowers the flag; finish() then does not put the dialog back into the app.
    if (button(ui, dialog, "Close")) flags.open = false;
}

void status_line(Dialog& dialog) {
    const std::string text = status(dialog);
    if (text.empty()) return;
    // The status is kept in English and translated when drawn, so it follows the current language.
    const std::string_view shown = i18n::current().tr(text);
    // Passes both ends because a string_view need not end in a null character.
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    note_item(dialog.items, "status", shown);
}

void match_list(SheetApp& app, Dialog& dialog, const json& list) {
    ImGui::Separator();
    const std::string count = backstage::fill_n(i18n::current().tr("{n} cell(s) found"), list.size());
    ImGui::TextUnformatted(count.c_str());
    note_item(dialog.items, "note", count);
    const float rows = ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(list.size());
    // The list grows with its rows up to LIST_HEIGHT and then scrolls. With 17 per row and padding
    // 8, 5 rows take 85 + 16 = 101, while 20 rows would need 356 and are held at 180.
    ImGui::BeginChild("matches", ImVec2(0, std::min(rows + ImGui::GetStyle().WindowPadding.y * 2, LIST_HEIGHT)));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string caption = match_caption(list[i]);
        // The rows share the label "##match", so the index is what gives each its own ID.
        ImGui::PushID(static_cast<int>(i));
        // The caption is drawn apart: a cell's "##" would end an ImGui label.
        const bool clicked = ImGui::Selectable("##match", false, 0, ImVec2(0, ImGui::GetTextLineHeight()));
        note_item(dialog.items, "button", caption);
        // Goes back to the start of the row, so the caption lies over the selectable area.
        ImGui::SameLine(ImGui::GetStyle().WindowPadding.x);
        ImGui::TextUnformatted(caption.data(), caption.data() + caption.size());
        ImGui::PopID();
        if (clicked) go_to_match(app, list[i]);
    }
    ImGui::EndChild();
}

}  // namespace

void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    (void)request(dialog.values);  // well-typed values for the controls
    tab_row(dialog);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Takes the wider of the two rows as the common right edge. With labels of 60 and 80 and
    // spacing 8 the rows need 328 and 332, so both boxes end at 332. Both rows count on the Find
    // tab too, so switching tabs does not move the first box.
    const float right =
        ImGui::GetCursorPosX() + std::max(text_width("Find what:") + spacing + WHAT_WIDTH,
                                          text_width("Replace with:") + spacing + WITH_WIDTH);
    text_row(ui, dialog, "Find what:", "what", WHAT_WIDTH, right);
    if (dialog.tab == "Replace") text_row(ui, dialog, "Replace with:", "with", WITH_WIDTH, right);
    options_row(dialog);
    // Built after the rows above, so a click or Enter searches for what was typed in this very
    // frame.
    const json search = request(dialog.values);
    buttons_row(app, ui, dialog, flags, search, enter);
    status_line(dialog);
    // Looked up only after the buttons, since a new search replaces the data this pointer leads
    // into.
    if (const json* list = matches(dialog)) match_list(app, dialog, *list);
    fit_height();
}

}  // namespace orlith_ui::dialogs::find
