/*
 * Draws the ribbon tab for editing a sheet's header or footer. ribbon_tab draws nothing without a
 * running edit; otherwise it copies the sheet's name, title and options and passes them to the
 * menus and check boxes. Clicks go on to choose_preset, insert_field, go_to and set_page_option,
 * so no sheet is changed here directly. The edit is tested again after controls that act on app
 * instead of being assumed to outlast them.
 */
#include <imgui.h>

#include <span>
#include <string>

#include "orlith_ui/i18n/language.h"
#include "orlith_ui/paper_view/edit.h"
#include "orlith_ui/paper_view/header_footer.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "ribbon/drop_down.h"
#include "gui/last_item.h"

namespace orlith_ui::paper_view {

namespace {

using icons::Icon;

constexpr const char* HEADER_MENU = "ribbon.hf_header_menu";
constexpr const char* FOOTER_MENU = "ribbon.hf_footer_menu";

// The label breaks into two lines for the button. The tooltip has the same words on one line and
// also serves as the button's name, and field is the code handed to insert_field.
struct FieldButton {
    Icon icon;
    std::string_view label, tooltip, field;
};

constexpr FieldButton FIELD_BUTTONS[] = {
    {Icon::PageNumber, "Page\nNumber", "Page Number", "&[Page]"},
    {Icon::PageCount, "Number\nof Pages", "Number of Pages", "&[Pages]"},
    {Icon::Date, "Current\nDate", "Current Date", "&[Date]"},
    {Icon::Time, "Current\nTime", "Current Time", "&[Time]"},
    {Icon::Folder, "File\nPath", "File Path", "&[Path]&[File]"},
    {Icon::FileName, "File\nName", "File Name", "&[File]"},
    {Icon::Sheet, "Sheet\nName", "Sheet Name", "&[Tab]"},
};

// What the tab shows of the edited sheet; a missing sheet shows no name and both options off.
struct Edited {
    std::string sheet_name, title;
    bool different_first = false, different_odd_even = false;
};

Edited edited(const SheetApp& app, std::uint32_t sheet_index) {
    Edited e;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return e;
    // Set before the sheet lookup, so the title is there even when the sheet is missing.
    e.title = doc->display_title();
    if (const auto* sheet = doc->wb->sheet(sheet_index)) {
        e.sheet_name = sheet->name;
        e.different_first = sheet->print.different_first;
        e.different_odd_even = sheet->print.different_odd_even;
    }
    return e;
}

// The Header or Footer button and its menu of ready-made texts for the edited kind of page.
void preset_menu(SheetApp& app, gui::Surface ui, const Edited& e, bool footer) {
    const char* id = footer ? FOOTER_MENU : HEADER_MENU;
    const std::string_view name = footer ? "Footer" : "Header";
    const widgets::Response r = widgets::big_button(ui, footer ? Icon::Footer : Icon::Header, name, name, true);
    ribbon::anchor_menu_button(app, ui, r, name, id, std::span<const std::string_view>());
    ribbon::in_popup(id, ui.ctx, [&](gui::Surface) {
        for (const Preset& preset : presets(e.sheet_name, e.title)) {
            // The entry is called first so that its row is drawn either way; without an edit there
            // is no page kind to build the section from.
            if (!ribbon::text_entry(preset.label) || !app.hf_edit) continue;
            choose_preset(app, Section{app.hf_edit->kind, footer}, preset.code);
            ImGui::CloseCurrentPopup();
        }
    });
}

void option_box(SheetApp& app, PageOption option, bool shown) {
    // ImGui writes the toggle into this copy. The real option changes through set_page_option and
    // comes back as the shown value in a later frame.
    bool copy = shown;
    const std::string_view label = page_option_label(option);
    const bool changed = ImGui::Checkbox(std::string(i18n::current().tr(label)).c_str(), &copy);
    ribbon::log_control(label, gui::last_item_rect());
    if (changed && copy != shown) set_page_option(app, option, copy);
}

}  // namespace

void sep(gui::Surface ui) { ribbon::sep(ui); }

void ribbon_tab(SheetApp& app, gui::Surface ui) {
    if (!app.hf_edit) return;
    const Edited e = edited(app, app.hf_edit->sheet);
    preset_menu(app, ui, e, false);
    ImGui::SameLine();
    preset_menu(app, ui, e, true);
    ribbon::between_groups(ui);
    for (const FieldButton& b : FIELD_BUTTONS) {
        if (ribbon::badged_button(app, ui, b.icon, b.label, b.tooltip, b.tooltip, "")) insert_field(app, b.field);
        // Also runs after the last button, which keeps the separator on the same row.
        ImGui::SameLine();
    }
    sep(ui);
    ImGui::SameLine();
    const bool footer = app.hf_edit && app.hf_edit->footer;
    // The button is called before footer is tested, so it is drawn in both cases; a click does
    // nothing when the header is already being edited.
    if (ribbon::badged_button(app, ui, Icon::Header, "Go to\nHeader", "Go to Header", "Go to Header", "") && footer)
        go_to(app, false);
    ImGui::SameLine();
    if (ribbon::badged_button(app, ui, Icon::Footer, "Go to\nFooter", "Go to Footer", "Go to Footer", "") && !footer)
        go_to(app, true);
    ribbon::between_groups(ui);
    ImGui::BeginGroup();
    option_box(app, PageOption::DifferentFirst, e.different_first);
    option_box(app, PageOption::DifferentOddEven, e.different_odd_even);
    ImGui::EndGroup();
}

}  // namespace orlith_ui::paper_view
