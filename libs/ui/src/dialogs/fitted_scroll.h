#pragma once

#include <imgui.h>

#include <algorithm>
#include <cstddef>

namespace orlith_ui::dialogs {

// A child window as tall as its rows, up to `most`; the caller ends it with ImGui::EndChild.
inline bool begin_fitted_scroll(const char* id, std::size_t rows, float row_height, float most) {
    const float row = std::max(row_height, ImGui::GetTextLineHeight()) + ImGui::GetStyle().ItemSpacing.y;
    const float height = row * static_cast<float>(rows) + ImGui::GetStyle().WindowPadding.y * 2;
    return ImGui::BeginChild(id, ImVec2(0, std::min(height, most)));
}

}  // namespace orlith_ui::dialogs
