/*
 * Draws three dialogs made of lists of text: a report, the journal and a list of values to pick
 * from. Each body takes its lines from a cache tied to the dialog, opens a scroll area sized to
 * them, draws and records the rows, then closes the area and fits the window's height.
 * begin_scroll leaves the child window open, so the body has to call EndChild. The journal and the
 * pick list draw just the rows in view, while the report draws all of its lines because they may
 * wrap.
 */
#include <imgui.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bodies.h"
#include "body_cache.h"
#include "item_record.h"
#include "orlith_ui/dialogs/files_reports.h"
#include "orlith_ui/dialogs/report_lines.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::files_reports {

using nlohmann::json;

namespace {

constexpr float MAX_SCROLL_HEIGHT = 360;
constexpr float MONO_POINTS = 12;

// A scroll area no higher than its contents nor 360 points.
void begin_scroll(const char* id, float contents_height) {
    // With a padding of 8 above and below, 10 rows of 17 take 186; 30 rows would take 526 and are
    // held to 360.
    const float padding = ImGui::GetStyle().WindowPadding.y * 2;
    ImGui::BeginChild(id, ImVec2(0, std::min(contents_height + padding, MAX_SCROLL_HEIGHT)));
}

// One row per text, only the rows in view drawn, so a list of any length costs a screenful.
template <typename Row>
void clipped_rows(std::size_t count, float row_height, Row row) {
    ImGuiListClipper clipper;
    // ImGui counts rows in int, so the count is capped before the cast. Passing the row height
    // spares the clipper from measuring a row, but it must match what row() really draws, or the
    // scroll position and the rows drift apart.
    clipper.Begin(static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max())), row_height);
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) row(static_cast<std::size_t>(i));
    clipper.End();
}

// A button showing its text as it is: ImGui would hide what follows "##" in a label.
bool literal_button(const std::string& text) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The last argument makes ImGui measure the text after "##" too, so that the size fits what
    // AddText draws below.
    const ImVec2 text_size = ImGui::CalcTextSize(text.data(), text.data() + text.size(), false);
    const ImVec2 size(text_size.x + style.FramePadding.x * 2, text_size.y + style.FramePadding.y * 2);
    // Read before InvisibleButton, which moves the cursor on past the button.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The id is the same for each button, so the caller has to push an id of its own around the
    // call, as pick_list_body does with the row index.
    const bool clicked = ImGui::InvisibleButton("value", size);
    // A button being held is usually hovered as well, so the active state is tested first.
    const ImGuiCol fill = ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                          : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                   : ImGuiCol_Button;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), ImGui::GetColorU32(fill), style.FrameRounding);
    draw->AddText(ImVec2(at.x + style.FramePadding.x, at.y + style.FramePadding.y), ImGui::GetColorU32(ImGuiCol_Text),
                  text.data(), text.data() + text.size());
    return clicked;
}

}  // namespace

void report_body(SheetApp&, gui::Surface, Dialog& dialog, Flags&, bool) {
    // The result was taken at opening and never changes: worded once per language.
    const std::string language(i18n::current().code());
    // The default language gives the English lines, which are recorded while the translated ones
    // are drawn. Both come from the same kind and data, so line i of one is line i of the other.
    // This assignment also makes memo an object, which memo.value below requires.
    if (!dialog.memo.contains("english")) dialog.memo["english"] = report_lines::lines(dialog.kind, dialog.data, {});
    if (dialog.memo.value("language", "") != language) {
        dialog.memo["language"] = language;
        dialog.memo["shown"] = report_lines::lines(dialog.kind, dialog.data, i18n::current());
    }
    const json& english = dialog.memo["english"];
    const json& shown = dialog.memo["shown"];
    const float row = ImGui::GetTextLineHeightWithSpacing();
    begin_scroll("report", row * static_cast<float>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The text goes through "%s" so that a percent sign in it is not read as a format.
        ImGui::TextWrapped("%s", shown[i].get_ref<const std::string&>().c_str());
        note_item(dialog.items, "note", english[i].get<std::string>());
    }
    ImGui::EndChild();
    fit_height();
}

void journal_body(SheetApp& app, gui::Surface, Dialog& dialog, Flags&, bool) {
    const std::vector<std::string>& lines = body_cache<JournalView>(dialog).lines(app.session.journal);
    // The font has to be set before the row height is measured, since the height comes from the
    // current font.
    const gui::FontScope mono({"mono", MONO_POINTS});
    const float row = ImGui::GetTextLineHeightWithSpacing();
    begin_scroll("journal", row * static_cast<float>(lines.size()));
    clipped_rows(lines.size(), row, [&](std::size_t i) {
        ImGui::TextUnformatted(lines[i].data(), lines[i].data() + lines[i].size());
        // Runs just for the rows the clipper asks for, so the recorded items change as the list
        // scrolls.
        note_item(dialog.items, "note", lines[i]);
    });
    ImGui::EndChild();
    fit_height();
}

void pick_list_body(SheetApp& app, gui::Surface, Dialog& dialog, Flags& flags, bool) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    const std::vector<std::string>& values = body_cache<PickList>(dialog).values(*doc);
    std::optional<std::string> picked;  // a copy: the entry changes the document the list came from
    // A frame's height is one text line plus the frame padding, which is the height literal_button
    // gives a one-line value, so the clipper's rows match the drawn ones.
    const float row = ImGui::GetFrameHeightWithSpacing();
    begin_scroll("pickList", row * static_cast<float>(values.size()));
    clipped_rows(values.size(), row, [&](std::size_t i) {
        ImGui::PushID(static_cast<int>(i));
        if (literal_button(values[i])) picked = values[i];
        ImGui::PopID();
        note_item(dialog.items, "button", values[i]);
    });
    ImGui::EndChild();
    fit_height();
    if (!picked) return;
    // Runs after the list is drawn and the child window is closed, so nothing here reads values
    // once the document has changed. The dialog then closes whatever the command's outcome.
    app.run_or_alert("cell.set", {{"input", *picked}});
    flags.open = false;
}

}  // namespace orlith_ui::dialogs::files_reports
