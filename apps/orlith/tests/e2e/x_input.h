#pragma once

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "services/spawn.h"

namespace orlith_e2e {

inline bool has_xdotool() { return orlith::services::on_path("xdotool"); }

// xdotool's key names for typed text: letters, digits, '\t' as Tab and '\n' as
// Return (xdotool's own typing sends a line feed as no key GLFW knows).
inline std::string xdotool_keys(const std::string& text) {
    std::string keys;
    for (const char c : text) {
        if (!keys.empty()) keys += ' ';
        if (c == '\t') keys += "Tab";
        else if (c == '\n') keys += "Return";
        else if (c >= 'A' && c <= 'Z') keys += std::string("shift+") + char(c - 'A' + 'a');
        else keys += c;
    }
    return keys;
}

// Runs xdotool with these arguments; true when it succeeded.
inline bool xdotool(const std::string& arguments) { return std::system(("xdotool " + arguments).c_str()) == 0; }

// Types `text` with real X key events, `delay_ms` apart.
inline bool xdotool_type(const std::string& text, int delay_ms) {
    return xdotool("key --delay " + std::to_string(delay_ms) + " " + xdotool_keys(text));
}

// The window point at the centre of a cell of a sheet shown from A1 at 100 %,
// with the columns and rows of a new sheet, from the cell area "ui.inspect" gives.
inline std::pair<int, int> cell_point(const nlohmann::json& seen, const std::string& a1) {
    const auto cell = orlith_core::addr::CellRef::parse(a1);
    if (!cell || !seen["grid"].is_array()) return {-1, -1};
    constexpr double COL = 64 * 0.8, ROW = 20 * 0.8;  // points
    return {static_cast<int>(seen["grid"][0].get<double>() + (cell->col + 0.5) * COL),
            static_cast<int>(seen["grid"][1].get<double>() + (cell->row + 0.5) * ROW)};
}

// xdotool's words that put the pointer on that cell of the window.
inline std::string move_to_cell(unsigned long window, const nlohmann::json& seen, const std::string& a1) {
    const auto [x, y] = cell_point(seen, a1);
    return "mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y);
}

}  // namespace orlith_e2e
