#include "ribbon/groups.h"

#include <imgui.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/a11y/report.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/button_form.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"
#include "orlith_ui/ribbon/group_fit.h"

namespace orlith_ui::ribbon {

namespace {

using widgets::ButtonForm;

ButtonForm form_of(Fit fit) {
    switch (fit) {
        case Fit::Caption: return ButtonForm::Caption;
        case Fit::Icon: return ButtonForm::Icon;
        case Fit::Full:
        case Fit::Collapsed: break;
    }
    return ButtonForm::Full;
}

// The group as one big button; its click opens the group's controls in a pop-up, as designed.
void collapsed(gui::Surface ui, const Group& group) {
    const std::string popup = "ribbon.group:" + std::string(group.name);
    const widgets::Response r = widgets::big_button(ui, group.icon, group.name, group.name, true);
    log_control("group:" + std::string(group.name), r.rect);
    toggle_on_arrow(popup.c_str(), r);
    in_popup(popup.c_str(), ui.ctx, [&](gui::Surface menu) {
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
        group.draw(menu);
        ImGui::PopStyleVar();
    });
}

// The widths measured so far, per group and form, for one tab in one language and scale.
std::vector<FitWidths>& measured(const SheetApp& app, gui::Context& ctx, std::size_t groups) {
    const std::string key = "ribbon.fit:" + app.state.ribbon_tab + ":" + std::string(i18n::current().code()) + ":" +
                            std::to_string(ctx.pixels_per_point);
    auto& widths = ctx.memory.kept<std::vector<FitWidths>>(key);
    widths.resize(groups);
    return widths;
}

}  // namespace

void draw_groups(SheetApp& app, gui::Surface ui, std::span<const Group> groups) {
    if (groups.empty()) return;
    std::vector<FitWidths>& widths = measured(app, ui.ctx, groups.size());
    const float gap = SEP_WIDTH + 2 * ImGui::GetStyle().ItemSpacing.x;
    const FitChoice choice = choose_fits(widths, gap, ImGui::GetContentRegionAvail().x);
    // A frame that measures narrower forms shows nothing and takes no clicks; the
    // next one shows the choice. Measuring the full forms draws them as ever.
    const bool hidden = !choice.settled && choice.fits.front() != Fit::Full;
    const std::size_t first_shape = ui.painter.len();
    if (!choice.settled) ui.ctx.request_repaint();
    if (hidden) {
        ImGui::BeginDisabled();
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, 0.0f);
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) between_groups(ui);
        const Group& group = groups[g];
        const Fit fit = choice.fits[g];
        const a11y::Container node(
            ui.ctx, {.role = a11y::Role::Grouping, .name = std::string(i18n::current().tr(group.name))}, group.name);
        ImGui::BeginGroup();
        if (fit == Fit::Collapsed) {
            collapsed(ui, group);
        } else {
            const widgets::ButtonFormScope form(form_of(fit));
            group.draw(ui);
        }
        ImGui::EndGroup();
        // A width that changed (a new label, the fonts arriving) may change the choice: look again at once.
        std::optional<float>& known = widths[g][static_cast<std::size_t>(fit)];
        const float width = ImGui::GetItemRectSize().x;
        if (known && std::abs(*known - width) > 0.5f) ui.ctx.request_repaint();
        known = width;
    }
    if (hidden) {
        ImGui::PopStyleVar();
        ImGui::EndDisabled();
        ui.painter.replace(first_shape, ui.painter.len(), {});
    }
}

}  // namespace orlith_ui::ribbon
