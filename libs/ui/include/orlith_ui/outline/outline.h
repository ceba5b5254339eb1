#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

// The outline gutters beside the headings: level buttons, the groups'
// collapse and expand buttons and the brackets over expanded groups.
namespace orlith_ui::outline {

// One direction's terms in the geometry: along the line axis the lines run,
// across the level axis the levels step.
struct Dir {
    bool rows = true;
    const grid::Geo* geo = nullptr;
    const orlith_model::sheet::Sheet* sheet = nullptr;
    float frozen_start = 0;  // where the frozen lines begin
    float scroll_start = 0;  // where the scrolled lines begin
    float band_end = 0;
    std::uint32_t frozen_lines = 0;
    float level_origin = 0;
    float cross = 0;  // the level buttons' position on the line axis

    static Dir of(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet, bool rows);
    // The shown extent of one line along the line axis, within its pane and the band.
    std::optional<std::pair<float, float>> visible(std::uint32_t index) const;
};

struct ShowLevel {
    std::uint8_t level = 1;
    bool rows = true;
    bool operator==(const ShowLevel&) const = default;
};
struct Toggle {
    bool rows = true;
    std::uint32_t first = 0, last = 0;  // zero-based, inclusive
    std::uint8_t level = 1;
    bool collapsed = false;
    bool operator==(const Toggle&) const = default;
};

struct Action : std::variant<ShowLevel, Toggle> {
    using variant::variant;
    // The level's digits, or "+" for a collapsed group and "−" for an expanded one.
    std::string label() const;
    // The command the click runs and its parameters.
    std::pair<std::string, nlohmann::json> command() const;
};

struct Button {
    Action action;
    gui::Rect rect;
};

struct Bracket {
    bool rows = true;
    gui::Vec2 from, to;
    std::optional<std::pair<gui::Vec2, gui::Vec2>> tick;
};

struct Layout {
    std::vector<Button> buttons;
    std::vector<Bracket> brackets;
};

// Points per outline level at the geometry's zoom.
float unit(const grid::Geo& geo) noexcept;

// Rows first, then columns: the level buttons, then each group's button and bracket.
Layout layout(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet);
// The button under the point, allowing 1.5 points around each.
std::optional<Action> hit(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet, float x, float y);
void paint(gui::Painter& painter, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet,
           const theme::Tokens& tokens);

}  // namespace orlith_ui::outline
