#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/i18n/language.h"

namespace orlith_ui {

// The interface state kept in ui.json between runs, in the file's key order.
struct UiState {
    bool dark = false;
    bool system_theme = false;  // follow the system's light or dark mode
    std::string ribbon_tab = "Home";
    bool ribbon_collapsed = false;
    bool formula_bar_expanded = false;
    bool status_bar = true;
    bool animations = true;
    bool autocomplete = true;
    std::vector<std::string> recent;  // workbook paths, most recent first
    i18n::Language language;
    std::uint16_t interface_scale = 100;  // percent, 75 to 200
    // Not saved: the ribbon control key tips asked to focus in this frame.
    std::optional<std::string_view> keytip_focus;

    friend bool operator==(const UiState&, const UiState&) = default;
};

}  // namespace orlith_ui
