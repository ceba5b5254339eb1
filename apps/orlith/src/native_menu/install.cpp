#include "native_menu/native_menu.h"
#include "native_menu/tables.h"
#include "orlith_ui/product.h"

namespace orlith::native_menu {

namespace {

using Handle = MenuService::Handle;

Handle application_menu(MenuService& service) {
    const Handle menu = service.submenu(APP_MENU);
    service.append_item(menu, ABOUT.label, ABOUT.id, ABOUT.accelerator, true);
    service.append_separator(menu);
    service.append_predefined(menu, Predefined::Services);
    service.append_separator(menu);
    service.append_predefined(menu, Predefined::Hide);
    service.append_predefined(menu, Predefined::HideOthers);
    service.append_predefined(menu, Predefined::ShowAll);
    service.append_separator(menu);
    service.append_predefined(menu, Predefined::Quit);
    return menu;
}

}  // namespace

std::optional<NativeMenu> NativeMenu::install(std::unique_ptr<MenuService> service,
                                              const orlith_ui::gui::Context& ctx) {
    if (!service) return std::nullopt;
    auto [sender, events] = orlith_core::channel<std::string>();
    NativeMenu menu(std::move(service), std::move(events));
    MenuService& s = *menu.service_;

    const Handle bar = s.menu_bar();
    s.append_submenu(bar, application_menu(s));
    std::optional<Handle> window_menu;
    for (const Menu& table : menus()) {
        const Handle sub = s.submenu(table.title);
        for (const Entry& entry : table.entries) {
            if (entry.label == SEPARATOR) {
                s.append_separator(sub);
            } else if (entry.id == THEME_SUBMENU) {
                const Handle themes = s.submenu(entry.label);
                for (std::size_t i = 0; i < std::size(THEME_MODES); ++i) {
                    const std::string id = "theme:" + std::string(THEME_MODES[i]);
                    menu.theme_items_.emplace_back(THEME_MODES[i], s.append_check_item(themes, THEME_LABELS[i], id));
                }
                s.append_submenu(sub, themes);
            } else {
                s.append_item(sub, entry.label, entry.id, entry.accelerator, true);
            }
        }
        s.append_submenu(bar, sub);
        if (table.title == WINDOW_MENU) window_menu = sub;
    }
    const Handle help = s.submenu(HELP_MENU);
    for (const HelpEntry& entry : help_menu(orlith_ui::product::SITE, orlith_ui::product::SUPPORT))
        s.append_item(help, entry.label, entry.id, "", entry.enabled);
    s.append_submenu(bar, help);

    s.set_main_menu(bar);
    if (window_menu) s.set_window_menu(*window_menu);
    s.set_handler([sender = std::move(sender), repaint = ctx.repaint_handle()](std::string id) mutable {
        (void)sender.send(std::move(id));  // a menu outliving its frame's receiver drops the choice
        repaint.request_repaint();
    });
    return menu;
}

}  // namespace orlith::native_menu
