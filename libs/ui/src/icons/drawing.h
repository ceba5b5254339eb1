#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/icons/icon.h"

namespace orlith_ui::icons {

// The accent colours: opaque and the same in the light and the dark theme.
namespace accent {
inline constexpr gui::Rgba BLUE = gui::Rgba::opaque(0x2B7CD3);
inline constexpr gui::Rgba GREEN = gui::Rgba::opaque(0x107C41);
inline constexpr gui::Rgba RED = gui::Rgba::opaque(0xD13B2F);
inline constexpr gui::Rgba YELLOW = gui::Rgba::opaque(0xF2C32E);
inline constexpr gui::Rgba ORANGE = gui::Rgba::opaque(0xE87D2B);
inline constexpr gui::Rgba PURPLE = gui::Rgba::opaque(0x8855C8);
inline constexpr gui::Rgba LIGHT_BLUE = gui::Rgba::opaque(0xD6E6F7);
inline constexpr gui::Rgba LIGHT_GREEN = gui::Rgba::opaque(0xC6EFCE);
inline constexpr gui::Rgba LIGHT_RED = gui::Rgba::opaque(0xFFC7CE);
inline constexpr gui::Rgba LIGHT_YELLOW = gui::Rgba::opaque(0xFFF2A8);
inline constexpr gui::Rgba TAN = gui::Rgba::opaque(0xC89B5C);
inline constexpr gui::Rgba GREY = gui::Rgba::opaque(0x8A8A8A);
inline constexpr gui::Rgba PINK = gui::Rgba::opaque(0xE98AB8);
inline constexpr gui::Rgba DARK_PINK = gui::Rgba::opaque(0xB64E86);
inline constexpr gui::Rgba WHITE = gui::Rgba::opaque(0xFFFFFF);
}  // namespace accent

// Each channel, alpha too, × 0.45: on premultiplied channels the same hue, fainter.
gui::Rgba faded(gui::Rgba main) noexcept;

// The drawing context of one icon: coordinates and lengths are units of the
// 16-unit grid, placed at origin + value × s.
class G {
public:
    using P = gui::Vec2;

    G(gui::Painter& painter, gui::Vec2 origin, float s, gui::Rgba main) noexcept;

    const gui::Rgba main;
    const gui::Rgba faded;

    // An open polyline, width × clamp(s, 1, 2) points wide.
    void line(std::initializer_list<P> points, gui::Rgba color, float width) const;
    // An open polyline 1.15 × clamp(s, 1, 2) points wide.
    void stroke(std::initializer_list<P> points, gui::Rgba color) const;
    // A filled polygon without outline.
    void poly(std::span<const P> points, gui::Rgba color) const;
    void poly(std::initializer_list<P> points, gui::Rgba color) const { poly({points.begin(), points.size()}, color); }
    // Corners of radius 1 point; the outline, 1 point wide at every scale, lies inside the edge.
    void rect(std::optional<gui::Rgba> fill, std::optional<gui::Rgba> outline, float x, float y, float w,
              float h) const;
    // Centred on (x, y), `size` × s points, in the cell families.
    void text(std::string_view text, gui::Rgba color, bool bold, bool italic, float x, float y, float size) const;
    void disc(P centre, float radius, gui::Rgba color) const;
    // A circle outline inside its radius, 1 point wide unless told.
    void ring(P centre, float radius, gui::Rgba color, float width_points = 1) const;
    void curve(P p0, P p1, P p2, P p3, gui::Rgba color, float width_points) const;

    // clamp(s, 1, 2): how much strokes grow with the icon.
    float growth() const noexcept { return growth_; }

private:
    P at(P grid) const noexcept { return {origin_.x + grid.x * s_, origin_.y + grid.y * s_}; }
    void polyline(std::initializer_list<P> points, gui::Rgba color, float width_points) const;

    gui::Painter& painter_;
    P origin_;
    float s_;
    float growth_;
};

using Drawing = void (*)(const G&);

// The blue sorting arrow, pointing down along x.
void sort_arrow(const G& g, float x);

// One function per distinct picture, by catalogue rows.
// Clipboard and font: 0 to 14.
void paste(const G& g);
void cut(const G& g);
void copy(const G& g);
void format_painter(const G& g);
void bold(const G& g);
void italic(const G& g);
void underline(const G& g);
void strikethrough(const G& g);
void borders(const G& g);
void fill_color(const G& g);
void font_color(const G& g);
// Alignment and number: 15 to 30.
void align_top(const G& g);
void align_middle(const G& g);
void align_bottom(const G& g);
void align_left(const G& g);
void align_center(const G& g);
void align_right(const G& g);
void orientation(const G& g);
void indent_decrease(const G& g);
void indent_increase(const G& g);
void wrap_text(const G& g);
void merge_center(const G& g);
void accounting(const G& g);
void percent(const G& g);
void comma(const G& g);
void decimal_increase(const G& g);
void decimal_decrease(const G& g);
// Styles, cells and editing: 31 to 46.
void conditional_formatting(const G& g);
void format_as_table(const G& g);
void cell_styles(const G& g);
void insert_cells(const G& g);
void delete_cells(const G& g);
void format_cells(const G& g);
void sum(const G& g);
void fill_down(const G& g);
void eraser(const G& g);
void sort_filter(const G& g);
void magnifier(const G& g);
void undo(const G& g);
void redo(const G& g);
void save(const G& g);
void home(const G& g);
void more(const G& g);
// Controls and views: 47 to 58.
void chevron_down(const G& g);
void chevron_up(const G& g);
void close(const G& g);
void check(const G& g);
void fx(const G& g);
void plus(const G& g);
void chevron_left(const G& g);
void chevron_right(const G& g);
void sheet_grid(const G& g);
void page(const G& g);
void page_break(const G& g);
void minus(const G& g);
// Insert and formulas: 59 to 78.
void table(const G& g);
void pivot_table(const G& g);
void column_chart(const G& g);
void line_chart(const G& g);
void pie_chart(const G& g);
void scatter_chart(const G& g);
void picture(const G& g);
void shapes(const G& g);
void link(const G& g);
void comment(const G& g);
void note(const G& g);
void text_box(const G& g);
void symbol(const G& g);
void checkbox(const G& g);
void insert_function(const G& g);
void name_manager(const G& g);
void trace(const G& g);
void calculator(const G& g);
// Data, review and page layout: 79 to 99.
void filter(const G& g);
void sort_ascending(const G& g);
void sort_descending(const G& g);
void remove_duplicates(const G& g);
void text_to_columns(const G& g);
void validation(const G& g);
void group(const G& g);
void ungroup(const G& g);
void subtotal(const G& g);
void lock(const G& g);
void spelling(const G& g);
void freeze_panes(const G& g);
void theme(const G& g);
void margins(const G& g);
void page_orientation(const G& g);
void right_to_left(const G& g);
void print_area(const G& g);
void console(const G& g);
// Drawing, File view and header and footer: 100 to 120.
void pen(const G& g);
void share(const G& g);
void settings(const G& g);
void dark_mode(const G& g);
void all_sheets(const G& g);
void book(const G& g);
void folder(const G& g);
void header(const G& g);
void footer(const G& g);
void page_number(const G& g);
void page_count(const G& g);
void date(const G& g);
void time(const G& g);
void file_name(const G& g);
void back(const G& g);
void new_page(const G& g);
void open(const G& g);
void info(const G& g);
void print(const G& g);

}  // namespace orlith_ui::icons
