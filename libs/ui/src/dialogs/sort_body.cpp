#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "body_cache.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/dialogs/sort.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

constexpr float COLUMN_WIDTH = 140;
constexpr float BY_WIDTH = 110;
constexpr std::string_view HEADER = "My list has headers";
constexpr std::string_view ADD = "+ Add Level";
constexpr std::string_view REMOVE = "\u2715";

struct ByOption {
    std::string_view value, label;
};
constexpr ByOption BY_OPTIONS[] = {{"values", "Cell Values"}, {"cellColor", "Cell Color"}, {"fontColor", "Font Color"}};

bool header_check(Dialog& dialog) {
    bool header = sort_levels::header(dialog.values);
    ImGui::Checkbox(i18n::widget_label(HEADER).c_str(), &header);
    note_item(dialog.items, "check", HEADER, header);
    dialog.values["header"] = header;
    return header;
}

// What the column boxes know: the range's columns, and the names typed that pick none yet.
struct ColumnBoxes {
    const sort_levels::Columns& columns;
    bool header = true;
    std::optional<std::string> unmatched;  // a name typed into a box that matches no column
};

// The list of the range's columns by name, opened by the arrow beside the box and
// dropped under the box itself; true when one was picked.
bool sort_column_list(Dialog& dialog, const sort_levels::Columns& columns, bool header, json& level, float box_left) {
    bool picked = false;
    if (ImGui::ArrowButton("##columns", ImGuiDir_Down)) ImGui::OpenPopup("##column_list");
    note_item(dialog.items, "dropdown", "Column list");
    ImGui::SetNextWindowPos({box_left, ImGui::GetItemRectMax().y});
    if (ImGui::BeginPopup("##column_list")) {
        std::vector<std::pair<std::string, std::string>> names;  // (letters, name)
        float width = COLUMN_WIDTH;
        for (std::size_t c = 0; c < columns.headers.size(); ++c) {
            std::string letters = orlith_core::addr::col_to_letters(columns.first + static_cast<std::uint32_t>(c));
            std::string name = sort_levels::column_name(columns, letters, header);
            width = std::max(width, ImGui::CalcTextSize(name.c_str()).x);
            names.emplace_back(std::move(letters), std::move(name));
        }
        for (std::size_t c = 0; c < names.size(); ++c) {
            const auto& [letters, name] = names[c];
            const bool current = sort_levels::column(level) == letters;
            ImGui::PushID(static_cast<int>(c));
            // The name is drawn apart from the id: a header may hold the toolkit's "##".
            if (ImGui::Selectable("##name", current, 0, ImVec2(width, 0))) {
                level["column"] = letters;
                picked = true;
            }
            ImGui::GetWindowDrawList()->AddText(ImGui::GetItemRectMin(), ImGui::GetColorU32(ImGuiCol_Text),
                                                name.c_str());
            ImGui::PopID();
            note_item(dialog.items, "option", name, current);
        }
        ImGui::EndPopup();
    }
    return picked;
}

// The level's column by name: a header text, or "Column X". What is typed is kept
// as typed until it names a column; a name that names none stays, for OK to refuse.
void column_box(gui::Surface ui, Dialog& dialog, ColumnBoxes& boxes, json& level, std::size_t i,
                std::string_view label) {
    json& drafts = dialog.memo["drafts"];
    if (!drafts.is_object()) drafts = json::object();
    const std::string key = std::to_string(i);
    level["column"] = orlith_core::utf8::ascii_uppercase(sort_levels::column(level));
    const std::string shown = sort_levels::column_name(boxes.columns, sort_levels::column(level), boxes.header);
    std::string text = drafts.contains(key) ? drafts[key].get<std::string>() : shown;
    const std::string id = "dialog/sort/column/" + key;
    const BoxLook look{.width = COLUMN_WIDTH, .masked = false, .rows = 0, .hint = {}};
    const float box_left = ImGui::GetCursorScreenPos().x;
    (void)framed_box(ui, id, text, look, dialog.items, "text", label);
    const bool typing = ui.ctx.has_focus(id);
    ImGui::SameLine(0, 0);
    if (sort_column_list(dialog, boxes.columns, boxes.header, level, box_left)) {
        drafts.erase(key);
        return;
    }
    if (text == shown) {
        drafts.erase(key);
        return;
    }
    const auto picked = sort_levels::column_from_name(boxes.columns, text, boxes.header);
    if (picked) level["column"] = *picked;
    if (picked && !typing) drafts.erase(key);
    else drafts[key] = text;
    if (!picked && !boxes.unmatched) boxes.unmatched = text;
}

// Why OK did nothing: a box names no column of the list.
void unmatched_note(Dialog& dialog, const std::string& name) {
    const std::string note =
        fmt::format(fmt::runtime(i18n::current().tr("No column of the list is named \u201c{}\u201d.")), name);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.75f, 0.1f, 0.1f, 1));
    ImGui::TextWrapped("%s", note.c_str());
    ImGui::PopStyleColor();
    note_item(dialog.items, "note", note);
}

void by_combo(Dialog& dialog, json& level) {
    std::string by = sort_levels::by(level);
    const std::string face(i18n::shown(sort_levels::by_face(by)));
    // As wide as the longest choice in the interface language.
    float width = BY_WIDTH;
    for (const ByOption& option : BY_OPTIONS)
        width = std::max(width, ImGui::CalcTextSize(i18n::widget_label(option.label).c_str(), nullptr, true).x +
                                    ImGui::GetFrameHeight() + ImGui::GetStyle().FramePadding.x * 2);
    ImGui::SetNextItemWidth(width);
    ImGui::PushID("by");
    if (ImGui::BeginCombo("##by", face.c_str())) {
        for (const ByOption& option : BY_OPTIONS) {
            if (ImGui::Selectable(i18n::widget_label(option.label).c_str(), option.value == by)) by = option.value;
            note_item(dialog.items, "option", option.label, option.value == by);
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    note_item(dialog.items, "combo", face);
    level["by"] = by;
}

void order_radios(Dialog& dialog, json& level) {
    bool descending = sort_levels::descending(level);
    if (ImGui::RadioButton(i18n::widget_label("A to Z").c_str(), !descending)) descending = false;
    note_item(dialog.items, "radio", "A to Z", !descending);
    ImGui::SameLine();
    if (ImGui::RadioButton(i18n::widget_label("Z to A").c_str(), descending)) descending = true;
    note_item(dialog.items, "radio", "Z to A", descending);
    level["order"] = descending ? "desc" : "asc";
}

// One level's row; true when its removal was asked for.
bool level_row(gui::Surface ui, Dialog& dialog, ColumnBoxes& boxes, json& level, std::size_t i) {
    const std::string_view label = i == 0 ? "Sort by" : "Then by";
    ImGui::PushID(static_cast<int>(i));
    ImGui::AlignTextToFramePadding();
    i18n::text_line(label);
    note_item(dialog.items, "label", label);
    ImGui::SameLine();
    column_box(ui, dialog, boxes, level, i, label);
    ImGui::SameLine();
    by_combo(dialog, level);
    ImGui::SameLine();
    order_radios(dialog, level);
    ImGui::SameLine();
    const std::string remove(REMOVE);
    const bool clicked = ImGui::SmallButton(remove.c_str());
    note_item(dialog.items, "button", REMOVE);
    ImGui::PopID();
    return clicked;
}

}  // namespace

void sort(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    // The range is read once: the dialog sorts the selection it opened on.
    auto& columns = body_cache<std::optional<sort_levels::Columns>>(dialog);
    if (!columns) columns = sort_levels::sorted_columns(app);
    const bool header = header_check(dialog);
    json levels = sort_levels::levels(dialog.values);
    ColumnBoxes boxes{*columns, header, std::nullopt};
    std::optional<std::size_t> removal;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (level_row(ui, dialog, boxes, levels[i], i)) removal = i;
    if (removal) {
        sort_levels::remove(levels, *removal);
        dialog.memo.erase("drafts");  // typed names belong to the rows as they were
    }
    if (ImGui::Button(i18n::widget_label(ADD).c_str())) sort_levels::add(levels);
    note_item(dialog.items, "button", ADD);
    dialog.values["levels"] = levels;
    if (!boxes.unmatched) dialog.memo.erase("refused");
    if (dialog.memo.contains("refused")) unmatched_note(dialog, *boxes.unmatched);
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
    if (flags.close && boxes.unmatched) {
        // Sorting by a column the user did not mean would be worse than not sorting.
        flags.close = false;
        dialog.memo["refused"] = true;
    }
    if (flags.close) app.run_or_alert("data.sort", sort_levels::params(header, levels));
}

}  // namespace orlith_ui::dialogs
