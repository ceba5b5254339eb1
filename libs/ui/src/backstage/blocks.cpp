#include "backstage/blocks.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "orlith_ui/backstage/rules.h"
#include "orlith_ui/gui/text_layout.h"
#include "widgets/button_parts.h"

namespace orlith_ui::backstage::blocks {

namespace {

namespace detail = widgets::detail;

constexpr float NAV_WIDTH = 196, NAV_HEIGHT = 38;
constexpr float ROW_HEIGHT = 56;
constexpr float SQUARE_WIDTH = 96, SQUARE_HEIGHT = 88;
constexpr float TILE_WIDTH = 150, TILE_HEIGHT = 140, PREVIEW_HEIGHT = 104;
constexpr float GRID_INSET = 10, GRID_ROW = 12, GRID_COLUMN = 32.5f;
constexpr int GRID_ROWS = 7, GRID_COLUMNS = 4;

std::uint32_t id_of(std::string_view role, std::string_view english) {
    ImGui::PushID(role.data(), role.data() + role.size());
    const std::uint32_t id = ImGui::GetID(english.data(), english.data() + english.size());
    ImGui::PopID();
    return id;
}

}  // namespace

void left_centred(Canvas& c, std::string_view text, gui::Vec2 at, const gui::FontId& font, gui::Rgba color) {
    const float height = gui::TextLayout(font).size(text, 0).y;
    c.painter.text({.pos = {at.x, at.y - height / 2}, .text = c.painter.copy_text(text), .font = font, .color = color});
}

void Canvas::note(std::string_view role, std::string_view english, gui::Rect rect, bool on, bool enabled) {
    if (noted == items.size()) items.emplace_back();
    dialogs::Item& item = items[noted++];
    item.role.assign(role);
    item.label.assign(english);
    item.rect = rect;
    item.on = on;
    item.enabled = enabled;
}

gui::Rgba scaled(gui::Rgba color, float factor) noexcept {
    const auto channel = [factor](std::uint8_t v) {
        const float s = std::clamp(static_cast<float>(v) * factor + 0.5f, 0.0f, 255.0f);
        return static_cast<std::uint8_t>(s);
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

void space(float height) { ImGui::Dummy(ImVec2(0, height)); }

const char* joined(std::initializer_list<std::string_view> parts) {
    thread_local std::string text;
    text.clear();
    for (std::string_view part : parts) text.append(part);
    return text.c_str();
}

const char* widget_label(const Canvas& c, std::string_view english) { return joined({c.tr(english), "##", english}); }

widgets::Response nav_item(Canvas& c, icons::Icon icon, std::string_view english, bool selected, gui::Rgba text,
                           gui::Rgba highlight) {
    const gui::Rect rect = detail::reserve({NAV_WIDTH, NAV_HEIGHT});
    widgets::Response response = detail::sense(rect, id_of("nav", english));
    detail::report(c.ctx, response, a11y::Role::PushButton, english, {}, selected ? a11y::Selected : 0u);
    if (selected) {
        c.painter.rect(rect, highlight);
        c.painter.rect({rect.min, {rect.min.x + 4, rect.max.y}}, text);
    } else if (response.hovered) {
        c.painter.rect(rect, scaled(highlight, 0.55f));
    }
    const float centre_y = (rect.min.y + rect.max.y) / 2;
    icons::paint(c.painter, detail::square({rect.min.x + 30, centre_y}, 17), icon, text);
    left_centred(c, c.tr(english), {rect.min.x + 50, centre_y}, {"ui", 14}, text);
    c.note("button", english, rect, selected);
    return response;
}

void label(Canvas& c, std::string_view text, const gui::FontId& font, gui::Rgba color) {
    const gui::Vec2 size = gui::TextLayout(font).size(text, 0);
    const gui::Rect rect = detail::reserve(size);
    c.painter.text({.pos = rect.min, .text = c.painter.copy_text(text), .font = font, .color = color});
    c.note("label", text, rect);
}

void section(Canvas& c, std::string_view english) {
    space(6);
    label(c, c.tr(english), {"ui-bold", 15}, c.tokens.text);
    space(8);
}

void dim(Canvas& c, std::string_view text) { label(c, text, {"ui", 12.5f}, c.tokens.text_muted); }

widgets::Response action_row(Canvas& c, icons::Icon icon, std::string_view english_title,
                             std::string_view english_description) {
    const float width = std::min(c.width, MAX_WIDTH);
    const gui::Rect rect = detail::reserve({std::max(width, 0.0f), ROW_HEIGHT});
    widgets::Response response = detail::sense(rect, id_of("row", english_title));
    detail::report(c.ctx, response, a11y::Role::PushButton, english_title, {});
    if (response.hovered) c.painter.rect(rect, c.tokens.hover, std::nullopt, 1, detail::rounded(4));
    const float centre_y = (rect.min.y + rect.max.y) / 2;
    icons::paint(c.painter, detail::square({rect.min.x + 24, centre_y}, 24), icon, c.tokens.text);
    left_centred(c, c.tr(english_title), {rect.min.x + 52, centre_y - 9}, {"ui-bold", 13.5f}, c.tokens.text);
    left_centred(c, c.tr(english_description), {rect.min.x + 52, centre_y + 10}, {"ui", 12}, c.tokens.text_muted);
    c.note("button", english_title, rect);
    return response;
}

widgets::Response square_button(Canvas& c, icons::Icon icon, std::string_view english) {
    const gui::Rect rect = detail::reserve({SQUARE_WIDTH, SQUARE_HEIGHT});
    widgets::Response response = detail::sense(rect, id_of("square", english));
    detail::report(c.ctx, response, a11y::Role::PushButton, english, {});
    const auto& t = c.tokens;
    c.painter.rect(rect, response.hovered ? t.hover : t.surface, response.hovered ? t.accent : t.border, 1,
                   detail::rounded(6));
    const float centre_x = (rect.min.x + rect.max.x) / 2;
    icons::paint(c.painter, detail::square({centre_x, rect.min.y + 32}, 30), icon, t.text);
    if (!english.empty())
        c.painter.text({.pos = {rect.min.x + 4, rect.min.y + 56},
                        .text = c.painter.copy_text(c.tr(english)),
                        .font = {"ui", 12},
                        .color = t.text,
                        .wrap_width = SQUARE_WIDTH - 8,
                        .align = gui::TextAlign::Center});
    c.note("button", english, rect);
    return response;
}

widgets::Response tile(Canvas& c, std::string_view english_caption, bool translate,
                       std::optional<std::uint32_t> seed) {
    const gui::Rect rect = detail::reserve({TILE_WIDTH, TILE_HEIGHT});
    widgets::Response response = detail::sense(rect, id_of("tile", english_caption));
    detail::report(c.ctx, response, a11y::Role::PushButton, english_caption, {});
    const auto& t = c.tokens;
    const gui::Rect preview{rect.min, {rect.max.x, rect.min.y + PREVIEW_HEIGHT}};
    c.painter.rect(preview, t.cell_bg, std::nullopt, 1, detail::rounded(4));
    const gui::Vec2 grid{rect.min.x + GRID_INSET, rect.min.y + GRID_INSET};
    const float grid_right = grid.x + GRID_COLUMN * GRID_COLUMNS;
    const float grid_bottom = grid.y + GRID_ROW * GRID_ROWS;
    if (seed) {
        c.painter.rect({grid, {grid_right, grid.y + GRID_ROW}}, t.accent_soft);
        const std::array<float, 6> bars = tile_bars(*seed);
        for (std::size_t k = 1; k <= bars.size(); ++k) {
            const float top = grid.y + GRID_ROW * static_cast<float>(k) + 3;
            const float left = grid.x + GRID_COLUMN + 3;
            c.painter.rect({{left, top}, {left + bars[k - 1], top + GRID_ROW - 6}}, scaled(t.accent, 0.75f),
                           std::nullopt, 1, detail::rounded(1));
        }
    }
    for (int k = 0; k <= GRID_ROWS; ++k) {
        const float y = grid.y + GRID_ROW * static_cast<float>(k);
        c.painter.line({grid.x, y}, {grid_right, y}, t.gridline);
    }
    for (int j = 0; j <= GRID_COLUMNS; ++j) {
        const float x = grid.x + GRID_COLUMN * static_cast<float>(j);
        c.painter.line({x, grid.y}, {x, grid_bottom}, t.gridline);
    }
    c.painter.rect(preview, std::nullopt, response.hovered ? t.accent : t.border, response.hovered ? 2.0f : 1.0f,
                   detail::rounded(4));
    const std::string_view caption = translate ? c.tr(english_caption) : english_caption;
    if (!caption.empty())
        c.painter.text({.pos = {rect.min.x, preview.max.y + 6},
                        .text = c.painter.copy_text(caption),
                        .font = {"ui", 12.5f},
                        .color = t.text,
                        .wrap_width = TILE_WIDTH});
    c.note("button", english_caption, rect);
    return response;
}

}  // namespace orlith_ui::backstage::blocks

namespace orlith_ui::backstage {

std::array<float, 6> tile_bars(std::uint32_t seed) {
    constexpr float SPAN = 3 * 32.5f - 6;
    std::array<float, 6> widths{};
    for (std::uint32_t k = 1; k <= widths.size(); ++k) {
        // Whole numbers all the way: the bars are the same on every machine.
        const std::uint64_t d = ((7ULL * k + 3) * seed + 14ULL * k) % 10;
        widths[k - 1] = (0.25f + 0.75f * static_cast<float>(d) / 10) * SPAN;
    }
    return widths;
}

}  // namespace orlith_ui::backstage
