#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "native_menu/menu_service.h"

namespace nm = orlith::native_menu;

// Keeps the menus as they are built and the check marks, and hands the
// handler to the test, which chooses items as the system would.
class FakeService final : public nm::MenuService {
public:
    struct Item {
        std::string label, id, accelerator;
        bool enabled = true, check = false, checked = false;
    };
    struct Menu {
        std::string title;
        std::vector<std::variant<Item, Handle, std::string>> rows;  // an item, a submenu, "-" or a system item
    };

    Handle menu_bar() override { return make("<bar>"); }
    Handle submenu(std::string_view title) override { return make(std::string(title)); }
    void append_submenu(Handle parent, Handle child) override { menus[parent].rows.emplace_back(child); }
    void append_item(Handle menu, std::string_view label, std::string_view id, std::string_view accelerator,
                     bool enabled) override {
        menus[menu].rows.emplace_back(
            Item{std::string(label), std::string(id), std::string(accelerator), enabled, false, false});
    }
    Handle append_check_item(Handle menu, std::string_view label, std::string_view id) override {
        checks.push_back({std::string(label), std::string(id), "", true, true, false});
        menus[menu].rows.emplace_back(checks.back());
        return checks.size() - 1;
    }
    bool checked(Handle item) const override { return checks[item].checked; }
    void set_checked(Handle item, bool on) override {
        checks[item].checked = on;
        ++mark_changes;
    }
    void append_separator(Handle menu) override { menus[menu].rows.emplace_back(std::string("-")); }
    void append_predefined(Handle menu, nm::Predefined item) override {
        static const char* const names[] = {"<services>", "<hide>", "<hide others>", "<show all>", "<quit>"};
        menus[menu].rows.emplace_back(std::string(names[static_cast<int>(item)]));
    }
    void set_main_menu(Handle bar) override { main_menu = bar; }
    void set_window_menu(Handle menu) override { window_menu = menu; }
    void set_handler(Handler h) override { handler = std::move(h); }

    // The submenus of the bar, in order.
    std::vector<const Menu*> bar() const {
        std::vector<const Menu*> out;
        for (const auto& row : menus.at(*main_menu).rows) out.push_back(&menus.at(std::get<Handle>(row)));
        return out;
    }
    std::vector<bool> marks() const {
        std::vector<bool> out;
        for (const auto& c : checks) out.push_back(c.checked);
        return out;
    }

    std::map<Handle, Menu> menus;
    std::vector<Item> checks;
    std::optional<Handle> main_menu, window_menu;
    Handler handler;
    int mark_changes = 0;

private:
    Handle make(std::string title) {
        const Handle h = 1000 + menus.size();
        menus[h].title = std::move(title);
        return h;
    }
};

