/*
 * Draws the About dialog: a row of three tabs, then the page that the chosen tab names. body
 * passes the built-in credits data to draw, which takes its data as a parameter and hands it on to
 * the page.
 */
#include <imgui.h>

#include <string>

#include "bodies.h"
#include "credits/widgets.h"
#include "i18n/fill.h"
#include "i18n/widget_text.h"
#include "item_record.h"
#include "orlith_ui/credits/credits.h"
#include "orlith_ui/dialogs/about.h"
#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::dialogs::about {

namespace {

constexpr float HEADING_SCALE = 1.5f;
constexpr float ABOUT_GAP = 4;

void about_page(gui::Surface ui, Dialog& dialog, const credits::Data& data) {
    {
        // The block ends the larger font before the version line; a base size of 14 gives 21.
        const gui::FontScope heading(gui::FontId{"ui", ImGui::GetFontSize() * HEADING_SCALE});
        credits::widgets::label(dialog.items, "Plenara Zarara");
    }
    const std::string version = i18n::fill(i18n::shown("Version {version}"), "{version}", VERSION);
    ImGui::TextUnformatted(version.c_str());
    // Noted in English, while the line above shows the translated form.
    note_item(dialog.items, "label", "Version " + std::string(VERSION));
    ImGui::Dummy(ImVec2(0, ABOUT_GAP));
    credits::widgets::caption(dialog.items, DESCRIPTION);
    if (!data.site.empty()) credits::widgets::link(ui, dialog.items, credits::without_scheme(data.site), data.site);
    if (!data.support.empty()) credits::widgets::link(ui, dialog.items, i18n::shown("Get Plenara support"), data.support);
}

}  // namespace

void draw(gui::Surface ui, Dialog& dialog, const credits::Data& data) {
    for (const char* name : {"About", "Contributors", "Models"}) {
        // The page is chosen after this loop, so a click shows its page in the same frame.
        if (credits::widgets::toggle(dialog.items, name, dialog.tab == name, "tab")) dialog.tab = name;
        ImGui::SameLine(0, 12);
    }
    // Closes the row that the last SameLine left open, so the separator starts below the tabs.
    ImGui::NewLine();
    ImGui::Separator();
    const std::string_view shown = page(dialog.tab);
    if (shown == "Models")
        credits::models_ui(ui, data, dialog.items);
    else if (shown == "Contributors")
        credits::contributors_ui(ui, data, dialog.items);
    else
        about_page(ui, dialog, data);
}

void body(SheetApp&, gui::Surface ui, Dialog& dialog, Flags&, bool) {
    draw(ui, dialog, credits::built_in());
    fit_height();
}

}  // namespace orlith_ui::dialogs::about
