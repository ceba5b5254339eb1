/*
 * Draws Select Data Source anew each frame: the range box, the series list, the category box and
 * the OK row. The widgets change dialog.values and nothing else, and the list is derived from
 * those values again on the next frame, so a click on Remove or Keep shows then. What is drawn is
 * also noted in dialog.items. When the frame ends with flags.close set, select_data_ok compares
 * the values and runs the command.
 */
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bodies.h"
#include "framed_box.h"
#include "item_record.h"
#include "json_text.h"
#include "orlith_ui/dialogs/charts.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

namespace {

constexpr float RANGE_BOX_WIDTH = 420;
// The most the series list grows to; longer lists scroll inside it.
constexpr float SERIES_LIST_HEIGHT = 160;
constexpr float SECTION_GAP = 6;

// The label over a one-line box on the value `key`.
void range_field(gui::Surface ui, Dialog& dialog, const char* key, const char* label) {
    ImGui::TextUnformatted(label);
    note_item(dialog.items, "label", label);
    // The box edits a copy made for this frame, which goes back into the values only when the text
    // changed.
    std::string text = text_member(dialog.values, key);
    // The key is part of the id, which keeps the two boxes of this dialog apart.
    const std::string id = std::string("dialog/selectData/") + key;
    // The window is narrower than the box would be: the box stops at its edge.
    const float width = std::min(RANGE_BOX_WIDTH, ImGui::GetContentRegionAvail().x);
    const BoxLook look{.width = width, .masked = false, .rows = 0, .hint = {}};
    if (framed_box(ui, id, text, look, dialog.items, "text", label).changed) dialog.set_value(key, std::move(text));
}

// Shows a series marked for removal: muted text with a line through it.
void struck(gui::Surface ui, const std::string& name) {
    const ImVec4 weak = gui::to_imgui(theme::Tokens::get(ui.ctx).text_muted);
    ImGui::PushStyleColor(ImGuiCol_Text, weak);
    ImGui::TextUnformatted(name.c_str());
    ImGui::PopStyleColor();
    // These return the rectangle of the last item, so they must directly follow the text.
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // Halfway between top and bottom, so the line crosses the name whatever the font size.
    const float y = (min.y + max.y) / 2;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, y), ImVec2(max.x, y), ImGui::GetColorU32(weak));
}

void series_list(gui::Surface ui, Dialog& dialog) {
    // The rows are a copy taken before the loop, so a click that changes the marks does not
    // disturb the rows still to be drawn.
    const std::vector<SeriesRow> rows = series_rows(dialog.values);
    const float row = ImGui::GetFrameHeightWithSpacing();
    // Room for all rows plus the padding above and below, so a short list leaves no blank space.
    const float wanted = row * static_cast<float>(rows.size()) + ImGui::GetStyle().WindowPadding.y * 2;
    ImGui::BeginChild("series", ImVec2(0, std::min(wanted, SERIES_LIST_HEIGHT)));
    // The left edge that makes a "Remove" button end at the right edge of the list: the free width
    // less the text and the padding on both sides. "Keep" starts at the same place.
    const float buttons_x = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize("Remove").x -
                            ImGui::GetStyle().FramePadding.x * 2;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SeriesRow& series = rows[i];
        // All rows share the labels "Remove" and "Keep", so the row number is what makes their
        // ImGui ids differ.
        ImGui::PushID(static_cast<int>(i));
        // Moves the name down by the frame padding, in line with the text of the button beside it.
        ImGui::AlignTextToFramePadding();
        if (series.marked) {
            struck(ui, series.name);
        } else {
            ImGui::TextUnformatted(series.name.c_str());
        }
        note_item(dialog.items, "series", series.name, series.marked);
        ImGui::SameLine(std::max(buttons_x, ImGui::GetCursorPosX()));
        if (series.marked) {
            const bool keep = ImGui::SmallButton("Keep");
            note_item(dialog.items, "button", "Keep");
            if (keep) keep_series(dialog.values, i);
        } else {
            // The last series still kept shows its button greyed out, so the list can't be emptied
            // by clicking.
            ImGui::BeginDisabled(!series.removable);
            const bool remove = ImGui::Button("Remove");
            ImGui::EndDisabled();
            note_item(dialog.items, "button", "Remove", false, series.removable);
            if (remove && series.removable) mark_series(dialog.values, i);
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
    // Marks that are not whole numbers go; a list always stands there for OK.
    std::vector<std::uint64_t> marks = removal_marks(dialog.values);
    dialog.set_value("remove", std::move(marks));
}

}  // namespace

void select_data(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    range_field(ui, dialog, "range", "Chart data range:");
    ImGui::Dummy(ImVec2(0, SECTION_GAP));
    {
        // The scope lives only in this block, so the bold font covers the heading and not the list
        // below.
        const gui::FontScope strong({"ui-bold", ImGui::GetFontSize()});
        ImGui::TextUnformatted("Legend Entries (Series)");
    }
    note_item(dialog.items, "label", "Legend Entries (Series)");
    series_list(ui, dialog);
    ImGui::Dummy(ImVec2(0, SECTION_GAP));
    range_field(ui, dialog, "categories", "Horizontal (Category) Axis Labels:");
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
    // Comes last, after both boxes and the list have stored this frame's edits, so OK works on the
    // newest values.
    if (flags.close) select_data_ok(app, dialog, flags);
}

}  // namespace orlith_ui::dialogs
