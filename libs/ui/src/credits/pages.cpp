#include <imgui.h>

#include <algorithm>
#include <string>

#include "i18n/fill.h"
#include "i18n/widget_text.h"
#include "orlith_ui/credits/credits.h"
#include "orlith_ui/gui/painter.h"
#include "widgets.h"

namespace orlith_ui::credits {

namespace {

constexpr float MAX_SCROLL_HEIGHT = 340;
constexpr NameMode NAME_MODES[] = {NameMode::Username, NameMode::DisplayName, NameMode::RealName};
constexpr std::string_view NAME_MODE_LABELS[] = {"Username", "Display name", "Real name"};

float text_width(std::string_view text) {
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

// A scroll area as tall as what it held last frame, at most 340 points. Its
// widgets paint into its own draw list, so nothing shows past its edges.
template <typename Draw>
void scroll_area(gui::Surface ui, const char* id, Draw draw) {
    float& height = ui.ctx.memory.temp<float>(std::string("credits_scroll:") + id, MAX_SCROLL_HEIGHT);
    ImGui::BeginChild(id, ImVec2(0, std::min(height, MAX_SCROLL_HEIGHT)), false);
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    gui::Painter painter({{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}});
    draw(gui::Surface{ui.ctx, painter});
    const float held = ImGui::GetCursorPosY();
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();
    if (held != height) {
        height = held;
        ui.ctx.request_repaint();
    }
}

std::string profile(const Data& data, const Contributor& c) {
    return data.profile_base.empty() ? std::string() : std::string(data.profile_base) + c.username;
}

void options_row(View& view, std::vector<dialogs::Item>& items) {
    widgets::WrappedRow row;
    const auto separator = [&] {
        row.next(text_width("|"));
        ImGui::TextDisabled("|");
    };
    row.next(text_width(i18n::shown("Show")));
    widgets::caption(items, "Show");
    for (std::size_t i = 0; i < std::size(NAME_MODES); ++i) {
        row.next(text_width(i18n::shown(NAME_MODE_LABELS[i])));
        if (widgets::toggle(items, NAME_MODE_LABELS[i], view.name_mode == NAME_MODES[i])) view.name_mode = NAME_MODES[i];
    }
    separator();
    row.next(text_width(i18n::shown("Sort")));
    widgets::caption(items, "Sort");

    const std::string_view face = SORT_KEYS[std::min<std::size_t>(view.sort, KEY_COUNT - 1)].name;
    constexpr float COMBO_WIDTH = 170;
    row.next(COMBO_WIDTH);
    ImGui::SetNextItemWidth(COMBO_WIDTH);
    const bool listed = ImGui::BeginCombo("##credits_sort", std::string(i18n::shown(face)).c_str());
    dialogs::note_item(items, "combo", face);
    if (listed) {
        for (std::uint8_t key = 0; key < KEY_COUNT; ++key) {
            if (ImGui::Selectable(i18n::widget_label(SORT_KEYS[key].name).c_str(), key == view.sort))
                choose_key(view, key);
        }
        ImGui::EndCombo();
    }

    const char* arrow = view.ascending ? "\u25B2" : "\u25BC";
    row.next(text_width(arrow) + ImGui::GetStyle().FramePadding.x * 2);
    const bool reverse = ImGui::Button((std::string(arrow) + "##reverse").c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", std::string(i18n::shown("Reverse the order")).c_str());
    dialogs::note_item(items, "button", arrow);
    if (reverse) view.ascending = !view.ascending;

    separator();
    row.next(text_width(i18n::shown("Grab bag")));
    if (widgets::toggle(items, "Grab bag", !view.table)) view.table = false;
    row.next(text_width(i18n::shown("Table")));
    if (widgets::toggle(items, "Table", view.table)) view.table = true;
}

void grab_bag(gui::Surface ui, std::span<const Contributor* const> rows, const Data& data, NameMode mode,
              std::vector<dialogs::Item>& items) {
    widgets::WrappedRow row;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Contributor& c = *rows[i];
        if (i != 0) {
            row.next(text_width("\u00B7"));
            widgets::label(items, "\u00B7");
        }
        const std::string name = shown_name(c, mode);
        row.next(text_width(name));
        widgets::link(ui, items, name, profile(data, c), c.summary());
    }
}

// The last order drawn: sorting again only when the view or the list changes.
struct Order {
    const Contributor* first = nullptr;
    std::size_t size = 0;
    NameMode mode = NameMode::Username;
    std::uint8_t key = 0;
    bool ascending = true;
    std::vector<const Contributor*> rows;
};

const std::vector<const Contributor*>& sorted_once(gui::Context& ctx, const Data& data, const View& view) {
    Order& last = ctx.memory.temp<Order>("credits_order", Order{.first = nullptr, .size = 1, .mode = {}, .key = 0,
                                                                .ascending = true, .rows = {}});
    const Order now{.first = data.contributors.data(), .size = data.contributors.size(), .mode = view.name_mode,
                    .key = view.sort, .ascending = view.ascending, .rows = {}};
    if (last.first != now.first || last.size != now.size || last.mode != now.mode || last.key != now.key ||
        last.ascending != now.ascending) {
        last = now;
        last.rows = sorted(data.contributors, view.name_mode, view.sort, view.ascending);
    }
    return last.rows;
}

}  // namespace

void table(gui::Surface ui, std::span<const Contributor* const> rows, const Data& data, View& view,
           std::vector<dialogs::Item>& items) {
    constexpr ImGuiTableFlags FLAGS = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV |
                                      ImGuiTableFlags_SizingFixedFit;
    if (!ImGui::BeginTable("credits_table", static_cast<int>(KEY_COUNT), FLAGS)) return;
    ImGui::TableNextRow();
    const View before = view;
    for (std::uint8_t key = 0; key < KEY_COUNT; ++key) {
        ImGui::TableNextColumn();
        const std::string_view arrow = key != before.sort ? "" : before.ascending ? " \u25B2" : " \u25BC";
        const std::string caption = std::string(SORT_KEYS[key].column) + std::string(arrow);
        ImGui::PushID(key);
        const std::string shown = std::string(i18n::shown(SORT_KEYS[key].column)) + std::string(arrow);
        const bool clicked = ImGui::SmallButton(shown.c_str());
        ImGui::PopID();
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("%s", std::string(i18n::shown(SORT_KEYS[key].name)).c_str());
        }
        dialogs::note_item(items, "button", caption, key == before.sort);
        if (clicked) click_header(view, key);
    }

    // Only the rows in sight are drawn.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(rows.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const Contributor& c = *rows[static_cast<std::size_t>(i)];
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            widgets::link(ui, items, shown_name(c, view.name_mode), profile(data, c), c.summary());
            const __int128 delta = static_cast<__int128>(c.lines_added) - static_cast<__int128>(c.lines_deleted);
            for (const std::string& cell :
                 {group(c.merged_prs), group(c.commits), group(c.lines_added), group(c.lines_deleted),
                  signed_text(delta), group(c.assets_added), group(c.assets_removed), date_cell(c.first_commit),
                  date_cell(c.last_commit)}) {
                ImGui::TableNextColumn();
                widgets::label(items, cell);
            }
        }
    }
    ImGui::EndTable();
}

void contributors_ui(gui::Surface ui, const Data& data, std::vector<dialogs::Item>& items) {
    View view = ui.ctx.memory.kept<View>(VIEW_ID);
    const View shown = view;
    options_row(view, items);
    const std::vector<const Contributor*>& rows = sorted_once(ui.ctx, data, view);
    const std::string count = std::to_string(rows.size()), commits = group(data.total_commits);
    const std::string_view counted = "{n} contributors \u00B7 {commits} commits";
    const std::string line = i18n::fill(i18n::shown(counted), {{"{n}", count}, {"{commits}", commits}});
    ImGui::TextUnformatted(line.c_str());
    dialogs::note_item(items, "label", i18n::fill(counted, {{"{n}", count}, {"{commits}", commits}}));
    ImGui::Separator();
    scroll_area(ui, "credits_contributors", [&](gui::Surface inner) {
        if (rows.empty())
            widgets::caption(items, "No contributor data was built into this copy.");
        else if (view.table)
            table(inner, rows, data, view, items);
        else
            grab_bag(inner, rows, data, view.name_mode, items);
    });
    ui.ctx.memory.kept<View>(VIEW_ID) = view;
    // A header clicked after the rows were sorted: sort again next frame.
    if (view.sort != shown.sort || view.ascending != shown.ascending) ui.ctx.request_repaint();
}

void models_ui(gui::Surface ui, const Data& data, std::vector<dialogs::Item>& items) {
    scroll_area(ui, "credits_models_area", [&](gui::Surface) {
        constexpr ImGuiTableFlags FLAGS = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV |
                                          ImGuiTableFlags_SizingFixedFit;
        if (!ImGui::BeginTable("credits_models", 6, FLAGS)) return;
        ImGui::TableNextRow();
        for (std::string_view header :
             {"Company", "Model", "Version", "Commits", "% of all commits", "Lines +/\u2212"}) {
            ImGui::TableNextColumn();
            widgets::caption(items, header);
        }
        for (const ModelCredit& m : data.models) {
            ImGui::TableNextRow();
            for (const std::string& cell :
                 {m.company, m.model, m.version, group(m.commits), share(m.commits, data),
                  "+" + group(m.lines_added) + " / \u2212" + group(m.lines_deleted)}) {
                ImGui::TableNextColumn();
                widgets::label(items, cell);
            }
        }
        ImGui::EndTable();
    });
}

}  // namespace orlith_ui::credits
