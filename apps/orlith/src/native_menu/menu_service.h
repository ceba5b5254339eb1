#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orlith::native_menu {

// The system's own menu items, with their standard titles and behaviour; they
// send the application no events.
enum class Predefined { Services, Hide, HideOthers, ShowAll, Quit };

// A platform's native menu bar. Handles name menus and items the service made.
// Failures to append are the service's to swallow: a menu with a missing item
// still works.
class MenuService {
public:
    using Handle = std::size_t;
    using Handler = std::function<void(std::string id)>;

    virtual ~MenuService() = default;

    virtual Handle menu_bar() = 0;
    virtual Handle submenu(std::string_view title) = 0;
    virtual void append_submenu(Handle parent, Handle child) = 0;
    // `accelerator` is modifier names and a key joined by "+" (CMD, CTRL, ALT,
    // SHIFT); one the service cannot parse leaves the item without one.
    virtual void append_item(Handle menu, std::string_view label, std::string_view id, std::string_view accelerator,
                             bool enabled) = 0;
    // Appended unchecked.
    virtual Handle append_check_item(Handle menu, std::string_view label, std::string_view id) = 0;
    virtual bool checked(Handle item) const = 0;
    virtual void set_checked(Handle item, bool checked) = 0;
    virtual void append_separator(Handle menu) = 0;
    virtual void append_predefined(Handle menu, Predefined item) = 0;
    virtual void set_main_menu(Handle bar) = 0;
    // The system lists the open windows in this menu.
    virtual void set_window_menu(Handle menu) = 0;
    // Process-wide; called from the system's event handling, outside any frame.
    virtual void set_handler(Handler handler) = 0;
};

// This platform's menu service; none on Linux, which has no native menu bar.
std::unique_ptr<MenuService> native_service();

}  // namespace orlith::native_menu
