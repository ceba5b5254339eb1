/*
 * Draws Insert Chart each frame: the tabs, the list of charts on the left, the preview on the
 * right and the OK row. Clicks go through choose_tab and select_chart, which keep the dialog's
 * values in step with the highlighted row. The preview is drawn after the list, so it shows a
 * click in the same frame. A double click on a chart sets flags.close, as a shortcut for OK, and
 * insert_chart_ok then runs the command.
 */
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "item_record.h"
#include "orlith_ui/chartview/paint_chart.h"
#include "orlith_ui/dialogs/charts.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

namespace {

// Wide enough for the longest chart name in every language.
constexpr float CHOICE_LIST_WIDTH = 230;
// The most the list grows to before it scrolls.
constexpr float CHOICE_LIST_HEIGHT = 300;
constexpr float ROW_HEIGHT = 22;
constexpr float ICON_INSET = 2;
constexpr float PREVIEW_GAP = 12;
constexpr float PREVIEW_WIDTH = 360;
constexpr float PREVIEW_HEIGHT = 216;

void tab_row(Dialog& dialog) {
    for (std::string_view name : {RECOMMENDED_TAB, ALL_CHARTS_TAB}) {
        const bool on = dialog.tab == name;
        // ImGui hides the text from "##" on but counts it in the id. The label shown is
        // translated, while the tab is compared and noted by its own name.
        const std::string id = i18n::widget_label(name) + "##tab";
        // The size is that of the visible text alone; a Selectable without a width would fill the
        // row and leave no room for the second tab.
        const bool clicked = ImGui::Selectable(id.c_str(), on, 0, ImGui::CalcTextSize(id.c_str(), nullptr, true));
        note_item(dialog.items, "tab", name, on);
        if (clicked) choose_tab(dialog, name);
        ImGui::SameLine(0, 12);
    }
    // Ends the row that the SameLine after the last tab left open.
    ImGui::NewLine();
}

// One row per entry: the icon, then the label; the whole row is the toggle.
// Labels are drawn by hand: a recommendation's "##" would end an ImGui label.
void choice_list(gui::Surface ui, Dialog& dialog, const std::vector<ChartChoice>& choices, Flags& flags) {
    const float row = ROW_HEIGHT + ImGui::GetStyle().ItemSpacing.y;
    // The 20 fixed charts need 20 * 22 = 440 before spacing, more than the limit, so they scroll;
    // a few recommendations get a shorter box.
    const float wanted = row * static_cast<float>(choices.size()) + ImGui::GetStyle().WindowPadding.y * 2;
    ImGui::BeginChild("chart_choices", ImVec2(CHOICE_LIST_WIDTH, std::min(wanted, CHOICE_LIST_HEIGHT)));
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    gui::Painter icons({{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}});
    const gui::Rgba color = theme::Tokens::get(ui.ctx).text;
    // Half of the height left over, which centres the label in its row.
    const float text_dy = (ROW_HEIGHT - ImGui::GetTextLineHeight()) / 2;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const ChartChoice& choice = choices[i];
        const bool on = dialog.selected == i;
        // Read before the Selectable moves the cursor on; the icon and label are painted over the
        // row from this corner.
        const ImVec2 start = ImGui::GetCursorScreenPos();
        ImGui::PushID(static_cast<int>(i));
        const bool clicked =
            ImGui::Selectable("##choice", on, ImGuiSelectableFlags_AllowDoubleClick, ImVec2(0, ROW_HEIGHT));
        ImGui::PopID();
        // With AllowDoubleClick the Selectable also reports the second press, so the first click
        // selects and the second one confirms.
        const bool twice = clicked && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        note_item(dialog.items, "option", choice.label, on);
        // The icon fills a square of 22 - 2 * 2 = 18 at the left end of the row.
        icons::paint(icons,
                     {{start.x + ICON_INSET, start.y + ICON_INSET},
                      {start.x + ROW_HEIGHT - ICON_INSET, start.y + ROW_HEIGHT - ICON_INSET}},
                     chart_icon(choice.type), color);
        ImGui::GetWindowDrawList()->AddText(ImVec2(start.x + ROW_HEIGHT + 6, start.y + text_dy),
                                            ImGui::GetColorU32(ImGuiCol_Text), std::string(i18n::shown(choice.label)).c_str());
        // The choice is stored before the close is acted on at the end of the frame, so a double
        // click inserts the row under the mouse.
        if (clicked) select_chart(dialog, i);
        if (twice) flags.close = true;
    }
    // The icons were collected during the loop and go out together. This has to precede EndChild,
    // while the current draw list is still the list's own.
    gui::emit(icons.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();
}

void preview_column(SheetApp& app, gui::Surface ui, Dialog& dialog, const std::vector<ChartChoice>& choices) {
    // The group makes the heading and the box one item, so both stand beside the list.
    ImGui::BeginGroup();
    // The index can lie past the end: with entry 12 chosen among all charts, a switch to an empty
    // recommended tab leaves it at 12 with 0 choices.
    const bool chosen = dialog.selected < choices.size();
    const std::string label = chosen ? choices[dialog.selected].label : std::string();
    {
        const gui::FontScope strong({"ui-bold", ImGui::GetFontSize()});
        i18n::text_line(label);
    }
    note_item(dialog.items, "label", label);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Reserves the space in the layout; the box and chart are then painted there by hand.
    ImGui::Dummy(ImVec2(PREVIEW_WIDTH, PREVIEW_HEIGHT));
    note_item(dialog.items, "preview", label);
    ImGui::EndGroup();
    const gui::Rect box{{at.x, at.y}, {at.x + PREVIEW_WIDTH, at.y + PREVIEW_HEIGHT}};
    const gui::Rgba outline = theme::Tokens::get(ui.ctx).separator;
    ui.painter.rect(box, gui::WHITE, outline, 1, gui::Corners{2, 2, 2, 2});
    // A tab with nothing to choose previews nothing, whatever choice OK still holds.
    if (!chosen) return;
    // Without a preview the box stays blank. A preview is returned only while a document is
    // active, so active_doc can be used directly here.
    if (const ChartPreview* preview = chart_preview(app, dialog))
        chartview::paint_chart(ui.painter, box, *app.session.active_doc()->wb, preview->sheet, preview->chart);
}

}  // namespace

void recommended_charts(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    tab_row(dialog);
    ImGui::Separator();
    // A click on a tab changes the list this frame.
    const std::vector<ChartChoice> choices = chart_choices(dialog);
    choice_list(ui, dialog, choices, flags);
    ImGui::SameLine(0, PREVIEW_GAP);
    preview_column(app, ui, dialog, choices);
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
    // Set by the double click or by the OK row. insert_chart_ok clears it and decides itself
    // whether the dialog ends.
    if (flags.close) insert_chart_ok(app, dialog, flags);
}

}  // namespace orlith_ui::dialogs
