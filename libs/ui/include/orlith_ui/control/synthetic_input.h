#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_ui/gui/key.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::control {

// Clicks and drags an agent may queue at once: more only floods the frames.
inline constexpr std::uint32_t MAX_CLICK_COUNT = 10;
inline constexpr std::uint64_t MAX_DRAG_STEPS = 1000;

// A key by its own name or another spelling, exactly as given, else by an
// alias in any ASCII letter case.
std::optional<gui::Key> key_from(std::string_view name);
// The flags "alt", "ctrl", "shift" and "cmd", held as real keys are: "ctrl"
// is also the command modifier here, "cmd" a Mac keyboard's Command key.
gui::Modifiers modifiers(const nlohmann::json& params);

// Each queues batches for the following frames, one batch a frame. Each of
// `count` clicks has a frame of its own, so 2 is a double click.
void push_click(SheetApp& app, bool secondary, std::uint32_t count, gui::Modifiers mods, float x, float y);
void push_drag(SheetApp& app, std::uint64_t steps, gui::Modifiers mods, float x, float y, float to_x, float to_y);

// The centre of a cell of the active sheet in the last drawn grid; none
// before the grid is drawn. It never scrolls.
std::optional<gui::Vec2> cell_center(const SheetApp& app, std::uint32_t row, std::uint32_t col);

// "ui.key", "ui.text", "ui.move", "ui.click", "ui.drag", "ui.cell.click" and
// "ui.cell.drag": the reply, or none for any other method.
std::optional<nlohmann::json> input_method(SheetApp& app, std::string_view method, const nlohmann::json& params);

}  // namespace orlith_ui::control
