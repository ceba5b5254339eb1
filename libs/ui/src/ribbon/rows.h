#pragma once

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_ui/gui/surface.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/ribbon/ribbon.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

enum class Widget { Big, Small };

// The badge a control shows at the middle of its bottom edge: none, that of its
// own `target`, every group one letter on towards `targets`, or the one sequence
// that best leads on to them.
enum class Tip { None, Badge, Extension, Anchor };

// One control of a tab body drawn from a table.
struct Row {
    std::string_view label{};  // "-" stands for a group separator; empty on a small button shows the icon only
    std::string_view tooltip{};
    Widget widget = Widget::Big;
    icons::Icon icon = icons::Icon::More;
    char column = 0;  // small buttons with one column letter stack top-down
    Tip tip = Tip::None;
    std::string_view target{};
    // The click: `id` as a menu entry's (nothing when empty), then `then`.
    std::string_view id{};
    nlohmann::json params = nlohmann::json::object();
    void (*then)(SheetApp&) = nullptr;
    // A menu arrow: the click toggles this menu of `items` instead.
    const char* menu = nullptr;
    std::span<const MenuItem> items{};
    std::span<const std::string_view> targets{};
    bool outlined = false;
};

// Draws the rows left to right and performs the clicked one.
void draw_rows(SheetApp& app, gui::Surface ui, std::span<const Row> rows);

// The name and collapsed icon of one group of rows.
struct GroupHead {
    std::string_view name;
    icons::Icon icon;
};

// Draws the rows as groups (`draw_groups`), one per run between "-" rows, named
// by `heads` in order; runs beyond the heads are not drawn.
void draw_row_groups(SheetApp& app, gui::Surface ui, std::span<const Row> rows, std::span<const GroupHead> heads);

// A label's lines on one, as the control log names controls.
std::string one_line(std::string_view label);

}  // namespace orlith_ui::ribbon
