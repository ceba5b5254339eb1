#pragma once

#include <string_view>

// Who may hold the keyboard (`gui::Context::focus`) among the grid and the cell and
// text-box editors; other widgets hold it as "imgui:" and their hexadecimal ImGui id.
namespace orlith_ui::editor {

inline constexpr std::string_view GRID_FOCUS = "grid";  // the grid widget's sense id
inline constexpr std::string_view CELL_EDITOR_ID = "orlith.cell_editor";
inline constexpr std::string_view FORMULA_BAR_ID = "orlith.formula_bar";
inline constexpr std::string_view TEXT_BOX_EDITOR_ID = "orlith.text_box_editor";
inline constexpr std::string_view HEADER_FOOTER_EDITOR_ID = "orlith.header_footer_editor";

inline bool is_editor_id(std::string_view id) noexcept {
    return id == CELL_EDITOR_ID || id == FORMULA_BAR_ID || id == TEXT_BOX_EDITOR_ID;
}

}  // namespace orlith_ui::editor
