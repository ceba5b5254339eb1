#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"

namespace orlith_ui::ribbon {

// The Symbol menu's characters, in menu order; every interface language bakes them.
inline constexpr std::string_view SYMBOLS[] = {
    "€", "£", "¥", "©", "®", "™", "±", "≠", "≤", "≥", "÷", "×", "∞", "µ", "α",
    "β", "π", "Σ", "Ω", "°", "•", "…", "→", "←", "↑", "↓", "✓", "★", "½", "¼",
};

// The content width of the Icons and Symbol menus.
inline constexpr float INSERT_MENU_WIDTH = 260;

// What a Recommended Charts click leaves: after a failure the message box's
// text, and the selection untouched; after a success the chart to select, none
// clearing the selection.
struct RecommendedOutcome {
    std::optional<std::uint32_t> selected;
    std::optional<std::string> message;

    bool operator==(const RecommendedOutcome&) const = default;
};

RecommendedOutcome recommended_outcome(const orlith_core::Result<nlohmann::json>& result);

}  // namespace orlith_ui::ribbon
