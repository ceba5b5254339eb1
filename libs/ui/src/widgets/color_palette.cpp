/*
 * Draws a colour picker made of a none button, a grid of theme colours in tints and a row of
 * standard colours, and returns the text chosen in this frame, if any. Each frame loads the
 * keyboard cursor from the widget memory, moves it by the frame's arrow presses, lets Enter choose
 * the cell under it, then draws the swatches, senses clicks and stores the cursor again. Both
 * grids share one cell numbering, so the cursor walks from the last tint row into the standard
 * row.
 */
#include "orlith_ui/widgets/color_palette.h"

#include <imgui.h>

#include <array>
#include <cstdint>

#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "widgets/button_parts.h"
#include "widgets/memory_key.h"

namespace orlith_ui::widgets {

namespace {

using orlith_model::style::RgbTriple;
using Key = gui::Key;

// Rows 0 to 5 are the tints and row 6 the standard colours, so STANDARD_ROW has to equal TINT_ROWS
// for the cursor to pass between the grids without a gap.
constexpr int COLUMNS = 10, TINT_ROWS = 6, STANDARD_ROW = 6;
constexpr double TINTS[TINT_ROWS] = {0, 0.8, 0.6, 0.4, -0.25, -0.5};
constexpr std::array<std::string_view, COLUMNS> STANDARD = {"#C00000", "#FF0000", "#FFC000", "#FFFF00", "#92D050",
                                                            "#00B050", "#00B0F0", "#0070C0", "#002060", "#7030A0"};
constexpr gui::Vec2 SWATCH{16, 14};
constexpr float GAP = 2;
constexpr gui::Rgba OUTLINE = gui::Rgba::opaque(0xC8C8C8), HIGHLIGHT = gui::Rgba::opaque(0xE87D2B);

// The column also picks the theme colour, so of the twelve colours handed in the grid shows the
// first ten.
struct Cell {
    int row = 0, column = 0;
    bool operator==(const Cell&) const = default;
};

struct Presses {
    bool left = false, right = false, up = false, down = false, enter = false;
    bool arrow() const { return left || right || up || down; }
};

// Several presses of one key within a frame count as one; releases are ignored.
Presses presses(const gui::FrameInput& input) {
    Presses p;
    for (const gui::Event& e : input.events) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&e);
        if (key == nullptr || !key->pressed) continue;
        p.left |= key->key == Key::Left;
        p.right |= key->key == Key::Right;
        p.up |= key->key == Key::Up;
        p.down |= key->key == Key::Down;
        p.enter |= key->key == Key::Enter;
    }
    return p;
}

// Rows stop at both ends while columns wrap. Without a cursor the first arrow only enters the top
// row: Right at column 1, Left at column 9, Up or Down at column 0.
std::optional<Cell> moved(std::optional<Cell> cursor, const Presses& p) {
    if (!p.arrow()) return cursor;
    if (!cursor) return Cell{0, p.right ? 1 : p.left ? COLUMNS - 1 : 0};
    Cell c = *cursor;
    if (p.up)
        c.row = std::max(c.row - 1, 0);
    else if (p.down)
        c.row = std::min(c.row + 1, STANDARD_ROW);
    // COLUMNS is added first so that the remainder is not negative: from column 0, (0 + 10 - 1) %
    // 10 gives 9.
    if (p.left)
        c.column = (c.column + COLUMNS - 1) % COLUMNS;
    else if (p.right)
        c.column = (c.column + 1) % COLUMNS;
    return c;
}

std::string hex_text(RgbTriple rgb) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text = "#";
    for (std::uint8_t byte : {rgb.r, rgb.g, rgb.b}) {
        // The high four bits come first: 192 gives 12 and 0, written C0.
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

// Valid for tint rows only; row 6 would read past TINTS.
RgbTriple tinted(std::span<const RgbTriple, 12> theme, Cell cell) {
    return orlith_model::style::apply_tint(theme[static_cast<std::size_t>(cell.column)],
                                           TINTS[static_cast<std::size_t>(cell.row)]);
}

// Black for a text that does not read as a colour.
RgbTriple standard_color(std::string_view text) {
    const auto color = orlith_model::style::Color::from_hex(text);
    const std::uint32_t rgb = color ? color->rgb() : 0;
    // The casts keep the low eight bits of each shift: 0xFFC000 gives 255, 192, 0.
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

gui::Rgba opaque(RgbTriple rgb) { return {rgb.r, rgb.g, rgb.b, 255}; }

void heading(gui::Surface ui, std::string_view english) {
    const std::string_view text = i18n::current().tr(english);
    const gui::Style& style = ui.ctx.active_style();
    const auto small = style.text_styles.find(gui::TextStyle::Small);
    const gui::FontId font = small != style.text_styles.end() ? small->second : gui::FontId{"ui", ImGui::GetFontSize()};
    const gui::Rect rect = detail::reserve(gui::TextLayout(font).size(text, 0));
    ui.painter.text({.pos = rect.min, .text = std::string(text), .font = font, .color = style.visuals.text.color});
}

// One swatch; whether it was clicked.
bool swatch(gui::Surface ui, gui::Rect rect, std::uint32_t id, gui::Rgba fill, bool outlined, bool cursor) {
    const Response response = detail::sense(rect, id);
    ui.painter.rect(rect, fill, std::nullopt, 1, detail::rounded(1));
    if (outlined) {
        // Half a unit inward, the 1-wide line stays within the swatch.
        const gui::Rect inner{{rect.min.x + 0.5f, rect.min.y + 0.5f}, {rect.max.x - 0.5f, rect.max.y - 0.5f}};
        ui.painter.rect(inner, std::nullopt, OUTLINE, 1, detail::rounded(1));
    }
    if (response.hovered || cursor) {
        // The 1.5-wide line lies outside the swatch grown by 1.
        constexpr float out = 1 + 0.75f;
        const gui::Rect ring{{rect.min.x - out, rect.min.y - out}, {rect.max.x + out, rect.max.y + out}};
        ui.painter.rect(ring, std::nullopt, HIGHLIGHT, 1.5f, detail::rounded(1));
    }
    return response.clicked;
}

// Rows of ten swatches, 2 apart both ways, as one item of the layout; the swatch clicked, if any.
template <typename ColorOf>
std::optional<Cell> swatches(gui::Surface ui, int first_row, int rows, std::optional<Cell> cursor, bool outlined,
                             ColorOf color_of) {
    const auto count = static_cast<float>(rows);
    // Six rows take 10 * 16 + 9 * 2 = 178 across and 6 * 14 + 5 * 2 = 94 down.
    const gui::Rect area = detail::reserve({COLUMNS * SWATCH.x + (COLUMNS - 1) * GAP, count * SWATCH.y + (count - 1) * GAP});
    std::optional<Cell> clicked;
    for (int row = first_row; row < first_row + rows; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const gui::Vec2 at{area.min.x + static_cast<float>(column) * (SWATCH.x + GAP),
                               area.min.y + static_cast<float>(row - first_row) * (SWATCH.y + GAP)};
            const Cell cell{row, column};
            // Every swatch asks for the id of the same word, so the cell's number keeps them
            // apart; row 2, column 3 pushes 23.
            ImGui::PushID(row * COLUMNS + column);
            if (swatch(ui, {at, {at.x + SWATCH.x, at.y + SWATCH.y}}, ImGui::GetID("swatch"), opaque(color_of(cell)),
                       outlined, cursor == cell))
                clicked = cell;
            ImGui::PopID();
        }
    }
    return clicked;
}

}  // namespace

std::optional<std::string> color_palette(gui::Surface ui, std::span<const RgbTriple, 12> theme,
                                         std::string_view none_label) {
    const std::string key = detail::memory_key(ImGui::GetID("__color_palette"));
    const Cell* kept = ui.ctx.memory.find<Cell>(key);
    std::optional<Cell> cursor = kept ? std::optional(*kept) : std::nullopt;
    std::optional<std::string> result;

    const Presses p = presses(ui.ctx.input);
    cursor = moved(cursor, p);
    // Enter is consumed even without a cursor to choose with; the presses were copied into p
    // beforehand.
    if (p.arrow() || p.enter) ui.ctx.input.consume_presses({Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter});
    if (p.enter && cursor)
        result = cursor->row == STANDARD_ROW ? std::string(STANDARD[static_cast<std::size_t>(cursor->column)])
                                             : hex_text(tinted(theme, *cursor));

    // Assigned after Enter, so a click on this button or on a swatch in the same frame replaces
    // the keyboard's choice.
    if (ImGui::Button(std::string(none_label).c_str())) result = "none";

    heading(ui, "Theme Colors");
    ImGui::PushID("theme_grid");
    const auto theme_click = swatches(ui, 0, TINT_ROWS, cursor, true, [&](Cell cell) { return tinted(theme, cell); });
    ImGui::PopID();
    if (theme_click) result = hex_text(tinted(theme, *theme_click));

    heading(ui, "Standard Colors");
    const auto standard_click = swatches(ui, STANDARD_ROW, 1, cursor, false, [](Cell cell) {
        return standard_color(STANDARD[static_cast<std::size_t>(cell.column)]);
    });
    if (standard_click) result = std::string(STANDARD[static_cast<std::size_t>(standard_click->column)]);

    // A cursor is never cleared by moved, so once an arrow has set one it is stored again each
    // time the palette is drawn.
    if (cursor)
        ui.ctx.memory.kept<Cell>(key) = *cursor;
    else
        ui.ctx.memory.remove(key);
    return result;
}

// Unpacks each colour with red in bits 16 to 23: 0x0070C0 gives 0, 112, 192.
std::array<orlith_model::style::RgbTriple, 12> palette_colors(const orlith_model::style::Theme& theme) {
    std::array<orlith_model::style::RgbTriple, 12> colors;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::uint32_t rgb = theme.colors[i];
        colors[i] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb)};
    }
    return colors;
}

}  // namespace orlith_ui::widgets
