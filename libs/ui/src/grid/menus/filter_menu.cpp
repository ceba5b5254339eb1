#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orlith_ui/grid/filter_menu_state.h"
#include "orlith_ui/grid/menu_bodies.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::grid::menu_body {

namespace {

constexpr float WIDTH = 230;
constexpr float VALUES_HEIGHT = 220;

void search_box(gui::Context& ctx, FilterMenuState& state, bool first_frame) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    gui::Painter painter({{at.x, at.y}, {at.x + WIDTH, at.y + 40}});
    widgets::TextFieldOptions options;
    options.font = {"ui", 12.5f};
    options.width = WIDTH;
    options.single_line = true;
    options.select_on_focus = true;
    options.hint = "Search";
    std::string search = state.search;
    if (widgets::text_field(gui::Surface{ctx, painter}, FILTER_SEARCH_FIELD, search, options).changed)
        set_search(state, std::move(search));
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    if (first_frame) ctx.request_focus(FILTER_SEARCH_FIELD);
}

// Only the rows in view are drawn: a column may hold many thousand values.
void check_list(FilterMenuState& state) {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < state.items.size(); ++i)
        if (visible(state, i)) shown.push_back(i);
    const float row = ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("values", {WIDTH, std::min(VALUES_HEIGHT, row * static_cast<float>(shown.size()))});
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(shown.size()), row);
    while (clipper.Step())
        for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
            auto& [text, ticked] = state.items[shown[static_cast<std::size_t>(r)]];
            ImGui::PushID(r);
            // The text is drawn apart from the box: a value may hold the toolkit's "##".
            ImGui::Checkbox("##tick", &ticked);
            log_item(text);
            ImGui::SameLine();
            ImGui::TextUnformatted(text.data(), text.data() + text.size());
            ImGui::PopID();
        }
    ImGui::EndChild();
}

}  // namespace

void filter(SheetApp& app, gui::Context& ctx, const FilterMenu& menu, bool& close) {
    FilterMenuState state = load_filter_state(ctx.memory, menu.col, menu.values);
    const std::string letters = orlith_core::addr::col_to_letters(menu.col);
    // The menu's commands fail silently, as a menu that vanishes has nowhere to say why.
    const auto run = [&](std::string_view id, nlohmann::json params) {
        close = true;
        (void)app.run_command(id, std::move(params));
    };
    const auto button = [](const char* label) {
        const bool clicked = ImGui::Button(label);
        log_item(label);
        return clicked;
    };
    const auto entry = [](const char* label) {
        const bool clicked = widgets::menu_entry_button(label, {WIDTH, 0});
        log_item(label);
        return clicked;
    };
    if (entry("↑  Sort Ascending")) run("data.sortAscending", {{"column", letters}});
    if (entry("↓  Sort Descending")) run("data.sortDescending", {{"column", letters}});
    ImGui::Separator();
    ImGui::TextUnformatted("Filter");
    search_box(ctx, state, !menu.not_new);
    bool all = all_visible_checked(state);
    const char* select_all = state.needle.empty() ? "(Select All)" : "(Select All Search Results)";
    const bool toggled = ImGui::Checkbox(select_all, &all);
    log_item(all ? fmt::format("{} [x]", select_all) : select_all);
    if (toggled) set_visible(state, all);
    check_list(state);
    ImGui::Separator();
    // A table's filter is made over the table, wherever the active cell is: the command
    // runs with the column's header active, and the selection comes back after.
    const auto filter_by = [&](nlohmann::json params) {
        auto* doc = menu.table ? app.session.active_doc() : nullptr;
        if (doc == nullptr) {
            run("data.filterBy", std::move(params));
            return;
        }
        const orlith_engine::selection::Selection kept = doc->sel;
        doc->sel = orlith_engine::selection::Selection::at({menu.table->start.row, menu.col});
        run("data.filterBy", std::move(params));
        if (auto* now = app.session.active_doc()) now->sel = kept;
    };
    if (button("Clear Filter")) filter_by({{"column", letters}, {"clear", true}});
    ImGui::SameLine();
    if (button("Apply")) filter_by(apply_params(state, letters));
    store_filter_state(ctx.memory, menu.col, std::move(state));
}

}  // namespace orlith_ui::grid::menu_body
