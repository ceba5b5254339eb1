/*
 * Draws ribbon controls from tables of Row and carries out their clicks. draw_row_groups cuts a
 * table into runs and gives each group a body that calls draw_rows, which stacks small buttons
 * sharing a column and passes each row to control. There the button comes first, because the log,
 * the outline and the key tip all need the rectangle it returns, and the click is handled last.
 */
#include "ribbon/rows.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"

namespace orlith_ui::ribbon {

namespace {

constexpr float OUTLINE_WIDTH = 2, OUTLINE_RADIUS = 5;

void outline(gui::Surface ui, gui::Rect r) {
    // The stroke lies wholly inside the button.
    const float in = OUTLINE_WIDTH / 2;
    ui.painter.rect({{r.min.x + in, r.min.y + in}, {r.max.x - in, r.max.y - in}}, std::nullopt,
                    theme::Tokens::get(ui.ctx).accent, OUTLINE_WIDTH,
                    {OUTLINE_RADIUS, OUTLINE_RADIUS, OUTLINE_RADIUS, OUTLINE_RADIUS});
}

void badge(const SheetApp& app, gui::Context& ctx, const Row& row, gui::Rect rect) {
    // Only Tip::Badge reads the row's single target; Extension and Anchor read the list in
    // targets.
    switch (row.tip) {
        case Tip::None: break;
        case Tip::Badge: control_keytip(app, ctx, row.target, rect); break;
        case Tip::Extension: group_keytips(app, ctx, row.targets, rect); break;
        case Tip::Anchor: anchor_keytip(app, ctx, row.targets, rect); break;
    }
}

void control(SheetApp& app, gui::Surface ui, const Row& row) {
    const bool arrow = row.menu != nullptr;
    const widgets::Response r = row.widget == Widget::Small
                                    ? widgets::small_button(ui, row.icon, row.label, row.tooltip, arrow)
                                    : widgets::big_button(ui, row.icon, row.label, row.tooltip, arrow);
    log_control(row.label.empty() ? std::string(row.tooltip) : one_line(row.label), r.rect);
    if (row.outlined) outline(ui, r.rect);
    badge(app, ui.ctx, row, r.rect);
    if (arrow) {
        toggle_on_arrow(row.menu, r);
        // Called on every pass, not just after a click, since an ImGui popup has to be submitted
        // again in each frame it stays open.
        in_popup(row.menu, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, row.items); });
        return;
    }
    if (!r.clicked) return;
    // The command goes first so that the follow-up sees its result. A row may have just one of the
    // two.
    if (!row.id.empty()) perform(app, row.id, row.params);
    if (row.then != nullptr) row.then(app);
}

}  // namespace

std::string one_line(std::string_view label) {
    std::string line(label);
    std::ranges::replace(line, '\n', ' ');
    return line;
}

void draw_rows(SheetApp& app, gui::Surface ui, std::span<const Row> rows) {
    char column = 0;  // the column whose group is open
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // Column 0 never joins a stack. For columns 0, 'A', 'A', 0 the second row opens a group
        // beside the first, the third stays beneath the second, and the fourth closes the group
        // and moves right.
        if (row.column == 0 || row.column != column) {
            // The group must end before SameLine, so that the next control lands beside the whole
            // stack and not beside its last button.
            if (column != 0) ImGui::EndGroup();
            if (i > 0) ImGui::SameLine();
            column = row.column;
            if (column != 0) ImGui::BeginGroup();
        }
        if (row.label == "-")
            sep(ui);
        else
            control(app, ui, row);
    }
    if (column != 0) ImGui::EndGroup();
}

void draw_row_groups(SheetApp& app, gui::Surface ui, std::span<const Row> rows, std::span<const GroupHead> heads) {
    std::vector<Group> groups;
    std::size_t start = 0;
    // The index goes one past the end to close the last run, which has no "-" after it. With 14
    // rows and separators at 3 and 10, the runs are 0 to 2, 4 to 9 and 11 to 13.
    for (std::size_t i = 0; i <= rows.size() && groups.size() < heads.size(); ++i) {
        if (i < rows.size() && rows[i].label != "-") continue;
        const std::span<const Row> run = rows.subspan(start, i - start);
        const GroupHead& head = heads[groups.size()];
        // The span is captured by value but still views the caller's rows, which must outlive the
        // drawing.
        groups.push_back({head.name, head.icon, [&app, run](gui::Surface u) { draw_rows(app, u, run); }});
        start = i + 1;
    }
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
