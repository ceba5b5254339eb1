#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "native_menu/menu_service.h"
#include "orlith_core/channel.h"
#include "orlith_ui/sheet_app.h"

namespace orlith::native_menu {

// The menu bar, once installed: the chosen items' identifiers wait in a channel
// until the next frame acts on them.
class NativeMenu {
public:
    // Builds the whole bar through `service` and makes it the main menu; none
    // without a service.
    static std::optional<NativeMenu> install(std::unique_ptr<MenuService> service, const orlith_ui::gui::Context& ctx);

    // Acts on every chosen item, then puts the theme marks in line with the setting.
    void poll(orlith_ui::SheetApp& app, orlith_ui::gui::Context& ctx);

private:
    NativeMenu(std::unique_ptr<MenuService> service, orlith_core::Receiver<std::string> events)
        : service_(std::move(service)), events_(std::move(events)) {}

    std::unique_ptr<MenuService> service_;
    orlith_core::Receiver<std::string> events_;
    std::vector<std::pair<std::string_view, MenuService::Handle>> theme_items_;  // (mode, check item)
};

// What choosing the item `id` does, the same as the ribbon's item would.
void dispatch(orlith_ui::SheetApp& app, orlith_ui::gui::Context& ctx, std::string_view id);

// The theme mode whose mark is checked: "system", "light" or "dark".
std::string_view expected_theme(const orlith_ui::UiState& state);

}  // namespace orlith::native_menu
