#include "i18n/widget_text.h"
#include "orlith_ui/dialogs/goal_seek_rows.h"

#include <imgui.h>

#include <string_view>
#include <utility>

#include "framed_box.h"

namespace orlith_ui::dialogs {

namespace {

constexpr float GOAL_SEEK_BOX_WIDTH = 200;

}  // namespace

void goal_seek_rows(gui::Surface ui, std::string& set, std::string& to, std::string& changing,
                    std::vector<Item>& items) {
    if (!ImGui::BeginTable("gs", 2)) return;
    const std::pair<std::string_view, std::string*> rows[] = {
        {"Set cell:", &set}, {"To value:", &to}, {"By changing cell:", &changing}};
    for (const auto& [label, text] : rows) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        i18n::text_line(label);
        ImGui::TableNextColumn();
        const std::string id = "dialog/goalSeek/" + std::string(label);
        const BoxLook look{.width = GOAL_SEEK_BOX_WIDTH, .masked = false, .rows = 0, .hint = {}};
        (void)framed_box(ui, id, *text, look, items, "text", label);
    }
    ImGui::EndTable();
}

}  // namespace orlith_ui::dialogs
