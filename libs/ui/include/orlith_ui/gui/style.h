#pragma once

#include <imgui.h>

#include <map>

#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/rgba.h"

namespace orlith_ui::gui {

// A line width and its colour.
struct Stroke {
    float width = 1.0f;
    Rgba color;
    bool operator==(const Stroke&) const = default;
};

struct Shadow {
    float offset_x = 0.0f, offset_y = 0.0f, blur = 0.0f, spread = 0.0f;
    Rgba color;
    bool operator==(const Shadow&) const = default;
};

// The colours and radii of one theme. ImGui draws no popup shadow and has no
// hyperlink colour, so the project's popups and links read those from here.
struct Visuals {
    bool dark = false;
    Stroke text;          // labels
    Stroke idle_outline;  // idle interactive widgets
    Stroke idle_text;
    Rgba idle_bg, hover_bg, pressed_bg;  // the fill a button may draw
    Stroke selection_stroke;
    Rgba selection_bg;
    Rgba hyperlink;
    Shadow popup_shadow;
    Rgba field_bg;
    float window_radius = 0.0f, menu_radius = 0.0f;
    Rgba window_fill, panel_fill;

    // ImGui's own defaults for the mode.
    static Visuals defaults(bool dark);
    bool operator==(const Visuals&) const = default;
};

enum class TextStyle { Small, Body, Button, Heading, Monospace };

// One widget style: our visuals, the matching ImGui style (which the host
// copies into ImGui when a frame starts), and what ImGui cannot express.
struct Style {
    Visuals visuals;
    ImGuiStyle imgui;
    float min_interact_height = 0.0f;  // the project's widgets apply it; 0 is none
    std::map<TextStyle, FontId> text_styles;

    static Style defaults(bool dark);
};

}  // namespace orlith_ui::gui
