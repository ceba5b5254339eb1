/*
 * Draws the Home tab's number controls: a format combo, a split button for accounting formats and
 * a row of icon buttons. The accounting button's main half runs home.accounting without
 * parameters, while its menu either sends a complete format code to home.numberFormat or opens the
 * formatCells dialog. number_group is the entry point and calls accounting between the combo and
 * the icon row.
 */
#include <imgui.h>

#include <array>

#include "orlith_ui/ribbon/combo.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/home.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "ribbon/drop_down.h"

namespace orlith_ui::ribbon {

namespace {

using nlohmann::json;
using icons::Icon;

constexpr const char* ACCOUNTING_MENU = "ribbon.accounting_menu";

// Number-format codes as the engine reads them; the euro code keeps its blank
// before the fill and the yen code has no decimals.
constexpr std::string_view DOLLAR_CODE = R"code(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))code";
// The sections run positive, negative, zero, text. A negative amount gets a leading minus here,
// where the dollar code uses parentheses, and zero shows as a dash after the symbol.
constexpr std::string_view POUND_CODE = R"code(_-[$£-809]* #,##0.00_-;-[$£-809]* #,##0.00_-;_-[$£-809]* "-"??_-;_-@_-)code";
constexpr std::string_view EURO_CODE =
    R"code(_-[$€-x-euro2] * #,##0.00_-;-[$€-x-euro2] * #,##0.00_-;_-[$€-x-euro2] * "-"??_-;_-@_-)code";
constexpr std::string_view YEN_CODE = R"code(_-[$¥-411]* #,##0_-;-[$¥-411]* #,##0_-;_-[$¥-411]* "-"_-;_-@_-)code";

void accounting(SheetApp& app, gui::Surface ui) {
    const auto [main, arrow] =
        split(ui, Icon::Accounting, std::nullopt, "Accounting Number Format", "Accounting Number Format");
    control_keytip(app, ui.ctx, "home.accounting", arrow.rect);
    if (main) app.run_or_alert("home.accounting", json::object());
    toggle_on_arrow(ACCOUNTING_MENU, arrow);
    // menu_items draws the "-" row as a separator, so its id and params go unused. The last row
    // ends up in perform, which strips the "dialog:" prefix and opens formatCells on the Number
    // tab.
    const std::array<MenuItem, 6> items = {{
        {"$ English (United States)", "home.numberFormat", {{"code", DOLLAR_CODE}}},
        {"£ English (United Kingdom)", "home.numberFormat", {{"code", POUND_CODE}}},
        {"€ Euro", "home.numberFormat", {{"code", EURO_CODE}}},
        {"¥ Japanese", "home.numberFormat", {{"code", YEN_CODE}}},
        {"-", "", json::object()},
        {"More Accounting Formats…", "dialog:formatCells", {{"tab", "Number"}}},
    }};
    in_popup(ACCOUNTING_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, items); });
}

}  // namespace

void number_group(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style) {
    ImGui::BeginGroup();
    number_combo(app, ui, style);
    accounting(app, ui);
    const gui::Rgba tint = theme::Tokens::get(ui.ctx).text;
    const struct {
        Icon icon;
        std::string_view tooltip, id;
        float width;
    } rows[] = {
        {Icon::Percent, "Percent Style", "home.percent", 24},
        {Icon::Comma, "Comma Style", "home.comma", 24},
        {Icon::DecimalIncrease, "Increase Decimal", "home.increaseDecimal", 26},
        {Icon::DecimalDecrease, "Decrease Decimal", "home.decreaseDecimal", 26},
    };
    for (const auto& row : rows) {
        // Coming before each button, SameLine continues the row from accounting's split button and
        // leaves nothing pending when the group ends.
        ImGui::SameLine();
        const widgets::Response r = widgets::icon_button(ui, row.icon, tint, row.tooltip, {row.width, 23});
        log_control(row.tooltip, r.rect);
        control_keytip(app, ui.ctx, row.id, r.rect);
        if (r.clicked) app.run_or_alert(row.id, json::object());
    }
    ImGui::EndGroup();
}

}  // namespace orlith_ui::ribbon
