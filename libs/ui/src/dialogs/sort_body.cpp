#include <imgui.h>

#include <optional>
#include <string>

#include "bodies.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/dialogs/sort.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

constexpr float COLUMN_WIDTH = 50;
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
    const std::string label(HEADER);
    ImGui::Checkbox(label.c_str(), &header);
    note_item(dialog.items, "check", HEADER, header);
    dialog.values["header"] = header;
    return header;
}

void column_box(gui::Surface ui, Dialog& dialog, json& level, std::size_t i, std::string_view label) {
    std::string column = sort_levels::column(level);
    const std::string id = "dialog/sort/column/" + std::to_string(i);
    const BoxLook look{.width = COLUMN_WIDTH, .masked = false, .rows = 0, .hint = {}};
    (void)framed_box(ui, id, column, look, dialog.items, "text", label);
    level["column"] = orlith_core::utf8::ascii_uppercase(column);
}

void by_combo(Dialog& dialog, json& level) {
    std::string by = sort_levels::by(level);
    const std::string face(sort_levels::by_face(by));
    ImGui::SetNextItemWidth(BY_WIDTH);
    ImGui::PushID("by");
    if (ImGui::BeginCombo("##by", face.c_str())) {
        for (const ByOption& option : BY_OPTIONS) {
            const std::string label(option.label);
            if (ImGui::Selectable(label.c_str(), option.value == by)) by = option.value;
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
    if (ImGui::RadioButton("A to Z", !descending)) descending = false;
    note_item(dialog.items, "radio", "A to Z", !descending);
    ImGui::SameLine();
    if (ImGui::RadioButton("Z to A", descending)) descending = true;
    note_item(dialog.items, "radio", "Z to A", descending);
    level["order"] = descending ? "desc" : "asc";
}

// One level's row; true when its removal was asked for.
bool level_row(gui::Surface ui, Dialog& dialog, json& level, std::size_t i) {
    const std::string_view label = i == 0 ? "Sort by" : "Then by";
    ImGui::PushID(static_cast<int>(i));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label.data(), label.data() + label.size());
    note_item(dialog.items, "label", label);
    ImGui::SameLine();
    column_box(ui, dialog, level, i, label);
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
    const bool header = header_check(dialog);
    json levels = sort_levels::levels(dialog.values);
    std::optional<std::size_t> removal;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (level_row(ui, dialog, levels[i], i)) removal = i;
    if (removal) sort_levels::remove(levels, *removal);
    const std::string add(ADD);
    if (ImGui::Button(add.c_str())) sort_levels::add(levels);
    note_item(dialog.items, "button", ADD);
    dialog.values["levels"] = levels;
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
    if (flags.close) app.run_or_alert("data.sort", sort_levels::params(header, levels));
}

}  // namespace orlith_ui::dialogs
