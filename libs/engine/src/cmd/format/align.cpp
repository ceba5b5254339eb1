/*
 * Changes the alignment part of cell styles: horizontal, vertical, indent and rotation. Each
 * handler settles its value or rule first and passes it as a small lambda to apply_style, which
 * finds the targets and runs the edit. Only halign also reads the active cell, to decide between
 * setting and resetting.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/format.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::style::VAlign;

constexpr int MAX_INDENT = 250;
constexpr double MAX_ANGLE = 90;
// Outside the range of real angles, so a numeric 255 is clamped to 90 and only the word "vertical"
// gives this value.
constexpr std::int16_t VERTICAL_TEXT = 255;

constexpr std::array<std::pair<std::string_view, std::int16_t>, 5> ANGLE_WORDS = {{
    {"up", 90},
    {"down", -90},
    {"counterclockwise", 45},
    {"clockwise", -45},
    {"vertical", VERTICAL_TEXT},
}};

// Indenting moves text to the left edge unless it already hugs an edge.
bool indent_moves_left(HAlign h) {
    return h == HAlign::General || h == HAlign::Center || h == HAlign::Fill || h == HAlign::Justify ||
           h == HAlign::CenterAcross;
}

// Nothing usable means horizontal text; no angle is ever refused.
std::int16_t angle_of(const json& params) {
    if (!params.is_object()) return 0;
    const auto it = params.find("angle");
    if (it == params.end()) return 0;
    if (it->is_string()) {
        const std::string_view word = it->get_ref<const json::string_t&>();
        for (const auto& [name, angle] : ANGLE_WORDS)
            if (word == name) return angle;
        return 0;
    }
    if (!it->is_number()) return 0;
    // Clamps first, so the cast always fits, then drops the fraction toward zero: 120 gives 90,
    // -45.9 gives -45.
    return static_cast<std::int16_t>(std::trunc(std::clamp(it->get<double>(), -MAX_ANGLE, MAX_ANGLE)));
}

}  // namespace

CommandResult halign(Session& session, const json& params, HAlign alignment) {
    const auto active = active_style(session);
    if (!active) return active.error();
    // Only the presence of "on" counts: any value of it always sets.
    const bool has_on = params.is_object() && params.contains("on");
    // The active cell decides for the whole target: if it is already centered, Center without "on"
    // sets every target to General, whatever their own alignment.
    const HAlign applied = active->align.h == alignment && !has_on ? HAlign::General : alignment;
    return apply_style(session, params, [applied](Style& style) { style.align.h = applied; });
}

CommandResult valign(Session& session, const json& params, VAlign alignment) {
    return apply_style(session, params, [alignment](Style& style) { style.align.v = alignment; });
}

CommandResult indent(Session& session, const json& params, int step) {
    return apply_style(session, params, [step](Style& style) {
        const int sum = int{style.align.indent} + step;
        // From 0 a step of -1 stays at 0; from 250 a step of 1 stays at 250, which still fits the
        // byte.
        style.align.indent = static_cast<std::uint8_t>(std::clamp(sum, 0, MAX_INDENT));
        if (sum > 0 && indent_moves_left(style.align.h)) style.align.h = HAlign::Left;
    });
}

CommandResult orientation(Session& session, const json& params) {
    const std::int16_t angle = angle_of(params);
    return apply_style(session, params, [angle](Style& style) { style.align.rotation = angle; });
}

}  // namespace orlith_engine::cmd::format
