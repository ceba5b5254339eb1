#include "orlith_ui/control/synthetic_input.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_ui/control/params.h"
#include "orlith_ui/control/reply.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::control {
namespace {

using nlohmann::json;
namespace event = gui::event;

bool flag_on(const json& params, std::string_view key) { return flag_param(params, key).value_or(false); }

std::optional<orlith_core::addr::CellRef> cell_param(const json& params, std::string_view key) {
    const std::string* text = text_param(params, key);
    return text != nullptr ? orlith_core::addr::CellRef::parse(*text) : std::nullopt;
}

std::uint32_t click_count(const json& params) {
    // The low 32 bits, as the count has always been read; 0 still clicks once.
    const auto count = static_cast<std::uint32_t>(count_param(params, "count").value_or(1));
    return std::min(count, MAX_CLICK_COUNT);
}

json ui_key(SheetApp& app, const json& params) {
    const std::string* name = text_param(params, "key");
    const auto key = name != nullptr ? key_from(*name) : std::nullopt;
    if (!key) return err("unknown or missing `key`");
    const gui::Modifiers mods = modifiers(params);
    app.pending_input.push_back(
        {event::KeyEvent{*key, true, false, mods, {}}, event::KeyEvent{*key, false, false, mods, {}}});
    return ok(nullptr);
}

json ui_click(SheetApp& app, const json& params) {
    const std::string* button = text_param(params, "button");
    push_click(app, button != nullptr && *button == "right", click_count(params), modifiers(params),
               number_param(params, "x"), number_param(params, "y"));
    return ok(nullptr);
}

json ui_cell_click(SheetApp& app, const json& params) {
    const auto cell = cell_param(params, "cell");
    if (!cell) return err("missing `cell`");
    const auto center = cell_center(app, cell->row, cell->col);
    if (!center) return err("no grid yet");
    const std::string* button = text_param(params, "button");
    push_click(app, button != nullptr && *button == "right", click_count(params), modifiers(params), center->x,
               center->y);
    return ok({{"x", position_json(center->x)}, {"y", position_json(center->y)}});
}

json ui_cell_drag(SheetApp& app, const json& params) {
    const auto from = cell_param(params, "from");
    const auto to = cell_param(params, "to");
    if (!from || !to) return err("missing `from`/`to`");
    const auto start = cell_center(app, from->row, from->col);
    const auto end = cell_center(app, to->row, to->col);
    if (!start || !end) return err("no grid yet");
    push_drag(app, 8, modifiers(params), start->x, start->y, end->x, end->y);
    return ok(nullptr);
}

}  // namespace

gui::Modifiers modifiers(const json& params) {
    return gui::held_modifiers(flag_on(params, "alt"), flag_on(params, "ctrl"), flag_on(params, "shift"),
                               flag_on(params, "cmd"));
}

void push_click(SheetApp& app, bool secondary, std::uint32_t count, gui::Modifiers mods, float x, float y) {
    const auto button = secondary ? gui::PointerButton::Secondary : gui::PointerButton::Primary;
    app.pending_input.push_back({event::PointerMoved{x, y}});
    // A click a frame, as a hand clicks: the grid opens its editor on the second
    // press of a double click, and it looks at one press a frame.
    for (std::uint32_t i = 0; i < std::max(count, 1u); ++i)
        app.pending_input.push_back({event::Button{x, y, button, true, mods}, event::Button{x, y, button, false, mods}});
}

void push_drag(SheetApp& app, std::uint64_t steps, gui::Modifiers mods, float x, float y, float to_x, float to_y) {
    const std::uint64_t n = std::clamp<std::uint64_t>(steps, 1, MAX_DRAG_STEPS);
    app.pending_input.push_back({event::PointerMoved{x, y}});
    app.pending_input.push_back({event::Button{x, y, gui::PointerButton::Primary, true, mods}});
    for (std::uint64_t i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        app.pending_input.push_back({event::PointerMoved{(to_x - x) * t + x, (to_y - y) * t + y}});
    }
    app.pending_input.push_back({event::Button{to_x, to_y, gui::PointerButton::Primary, false, mods}});
}

std::optional<gui::Vec2> cell_center(const SheetApp& app, std::uint32_t row, std::uint32_t col) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr || !app.grid_rect) return std::nullopt;
    const auto* sheet = doc->wb->sheet(doc->wb->active_sheet);
    if (sheet == nullptr) return std::nullopt;
    const SheetView view = app.view();
    const grid::Geo geo = grid::Geo::make(*sheet, *app.grid_rect, view.scroll_x, view.scroll_y);
    gui::Rect cell = geo.cell_rect(*sheet, row, col);
    if (sheet->right_to_left) {
        const float sum = app.grid_rect->min.x + app.grid_rect->max.x;
        cell = {{sum - cell.max.x, cell.min.y}, {sum - cell.min.x, cell.max.y}};
    }
    return gui::Vec2{(cell.min.x + cell.max.x) / 2, (cell.min.y + cell.max.y) / 2};
}

std::optional<json> input_method(SheetApp& app, std::string_view method, const json& params) {
    if (method == "ui.key") return ui_key(app, params);
    if (method == "ui.text") {
        const std::string* text = text_param(params, "text");
        app.pending_input.push_back({event::Text{text != nullptr ? *text : std::string()}});
        return ok(nullptr);
    }
    if (method == "ui.move") {
        app.pending_input.push_back({event::PointerMoved{number_param(params, "x"), number_param(params, "y")}});
        return ok(nullptr);
    }
    if (method == "ui.click") return ui_click(app, params);
    if (method == "ui.drag") {
        push_drag(app, count_param(params, "steps").value_or(8), modifiers(params), number_param(params, "x"),
                  number_param(params, "y"), number_param(params, "toX"), number_param(params, "toY"));
        return ok(nullptr);
    }
    if (method == "ui.cell.click") return ui_cell_click(app, params);
    if (method == "ui.cell.drag") return ui_cell_drag(app, params);
    return std::nullopt;
}

}  // namespace orlith_ui::control
