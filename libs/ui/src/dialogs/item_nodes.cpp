#include "dialogs/item_nodes.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "orlith_ui/a11y/report.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_ui::dialogs {

namespace {

struct ItemRole {
    std::string_view item;
    a11y::Role role;
    std::uint32_t on;  // the state an item that is on has
};

constexpr ItemRole ITEM_ROLES[] = {
    {"button", a11y::Role::PushButton, a11y::Checked},
    {"text", a11y::Role::Label, 0},
    {"check", a11y::Role::CheckBox, a11y::Checked},
    {"radio", a11y::Role::RadioButton, a11y::Checked},
    {"tab", a11y::Role::PageTab, a11y::Selected},
    {"option", a11y::Role::ListItem, a11y::Selected},
    {"selectable", a11y::Role::ListItem, a11y::Selected},
    {"series", a11y::Role::ListItem, a11y::Selected},
    {"combo", a11y::Role::ComboBox, 0},
    {"dropdown", a11y::Role::ComboBox, 0},
    {"link", a11y::Role::Link, 0},
    {"slider", a11y::Role::ScrollBar, 0},
};

std::optional<ItemRole> role_of(std::string_view item) {
    for (const ItemRole& r : ITEM_ROLES)
        if (r.item == item) return r;
    return std::nullopt;
}

}  // namespace

void report_items(gui::Context& ctx, const std::vector<Item>& items, std::span<const std::string_view> left_out) {
    if (!ctx.a11y) return;
    for (const Item& item : items) {
        if (std::ranges::find(left_out, item.role) != left_out.end()) continue;
        const std::optional<ItemRole> known = role_of(item.role);
        std::uint32_t states = item.enabled ? 0u : a11y::Disabled;
        if (known && item.on) states |= known->on;
        if (known && known->role == a11y::Role::CheckBox) states |= a11y::Checkable;
        a11y::report(ctx,
                     {.role = known ? known->role : a11y::Role::Label,
                      .states = states,
                      .actions = known ? std::uint8_t{a11y::Click} : std::uint8_t{0},
                      .name = std::string(i18n::current().tr(item.label)),
                      .bounds = a11y::bounds(ctx, item.rect)},
                     item.role + ":" + item.label);
    }
}

}  // namespace orlith_ui::dialogs
