/*
 * Paints an icon into a rectangle by looking up its drawing function in a table indexed by the
 * icon's number. The table is built at compile time and doesn't change afterwards. For a paint
 * call, the code checks the number, finds the largest square that fits, centres it, and hands the
 * drawing function a context that maps the 16-unit grid onto that square. An icon without a
 * drawing or a square without a usable size paints nothing.
 */
#include <array>
#include <cmath>

#include "icons/drawing.h"

namespace orlith_ui::icons {

namespace {

// The drawing of each icon by number; the unused border variants have none.
constexpr std::array<Drawing, ICON_COUNT> DRAWINGS = [] {
    // The braces set the entries to null, and an icon without a set call keeps that null, which
    // paint checks for. A new icon needs its own call here or it stays blank.
    std::array<Drawing, ICON_COUNT> d{};
    // Several icons may share one drawing, as Find, Zoom and Search share magnifier. A second call
    // for the same icon would silently replace the first, while a number beyond the table stops
    // the compile.
    auto set = [&d](Icon icon, Drawing drawing) { d[static_cast<std::size_t>(icon)] = drawing; };
    set(Icon::Paste, paste);
    set(Icon::Cut, cut);
    set(Icon::Copy, copy);
    set(Icon::FormatPainter, format_painter);
    set(Icon::Bold, bold);
    set(Icon::Italic, italic);
    set(Icon::Underline, underline);
    set(Icon::Strikethrough, strikethrough);
    set(Icon::Borders, borders);
    set(Icon::FillColor, fill_color);
    set(Icon::FontColor, font_color);
    set(Icon::AlignTop, align_top);
    set(Icon::AlignMiddle, align_middle);
    set(Icon::AlignBottom, align_bottom);
    set(Icon::AlignLeft, align_left);
    set(Icon::AlignCenter, align_center);
    set(Icon::AlignRight, align_right);
    set(Icon::Orientation, orientation);
    set(Icon::IndentDecrease, indent_decrease);
    set(Icon::IndentIncrease, indent_increase);
    set(Icon::WrapText, wrap_text);
    set(Icon::MergeCenter, merge_center);
    set(Icon::Accounting, accounting);
    set(Icon::Percent, percent);
    set(Icon::Comma, comma);
    set(Icon::DecimalIncrease, decimal_increase);
    set(Icon::DecimalDecrease, decimal_decrease);
    set(Icon::ConditionalFormatting, conditional_formatting);
    set(Icon::FormatAsTable, format_as_table);
    set(Icon::CellStyles, cell_styles);
    set(Icon::InsertCells, insert_cells);
    set(Icon::DeleteCells, delete_cells);
    set(Icon::FormatCells, format_cells);
    set(Icon::Sum, sum);
    set(Icon::FillDown, fill_down);
    set(Icon::Eraser, eraser);
    set(Icon::SortFilter, sort_filter);
    set(Icon::Find, magnifier);
    set(Icon::Undo, undo);
    set(Icon::Redo, redo);
    set(Icon::Save, save);
    set(Icon::Home, home);
    set(Icon::More, more);
    set(Icon::ChevronDown, chevron_down);
    set(Icon::ChevronUp, chevron_up);
    set(Icon::Close, close);
    set(Icon::Check, check);
    set(Icon::Fx, fx);
    set(Icon::Plus, plus);
    set(Icon::ChevronLeft, chevron_left);
    set(Icon::ChevronRight, chevron_right);
    set(Icon::NormalView, sheet_grid);
    set(Icon::PageLayout, page);
    set(Icon::PageBreak, page_break);
    set(Icon::Minus, minus);
    set(Icon::Table, table);
    set(Icon::PivotTable, pivot_table);
    set(Icon::Chart, column_chart);
    set(Icon::ColumnChart, column_chart);
    set(Icon::LineChart, line_chart);
    set(Icon::PieChart, pie_chart);
    set(Icon::ScatterChart, scatter_chart);
    set(Icon::Picture, picture);
    set(Icon::Shapes, shapes);
    set(Icon::Link, link);
    set(Icon::Comment, comment);
    set(Icon::Note, note);
    set(Icon::TextBox, text_box);
    set(Icon::Symbol, symbol);
    set(Icon::Sparklines, line_chart);
    set(Icon::Checkbox, checkbox);
    set(Icon::InsertFunction, insert_function);
    set(Icon::NameManager, name_manager);
    set(Icon::Trace, trace);
    set(Icon::Calculator, calculator);
    set(Icon::Filter, filter);
    set(Icon::SortAscending, sort_ascending);
    set(Icon::SortDescending, sort_descending);
    set(Icon::RemoveDuplicates, remove_duplicates);
    set(Icon::TextToColumns, text_to_columns);
    set(Icon::Validation, validation);
    set(Icon::Group, group);
    set(Icon::Ungroup, ungroup);
    set(Icon::Subtotal, subtotal);
    set(Icon::Lock, lock);
    set(Icon::Spelling, spelling);
    set(Icon::FreezePanes, freeze_panes);
    set(Icon::Zoom, magnifier);
    set(Icon::Theme, theme);
    set(Icon::Margins, margins);
    set(Icon::PageOrientation, page_orientation);
    set(Icon::RightToLeft, right_to_left);
    set(Icon::PaperSize, page);
    set(Icon::PrintArea, print_area);
    set(Icon::Console, console);
    set(Icon::Pen, pen);
    set(Icon::Share, share);
    set(Icon::Search, magnifier);
    set(Icon::Settings, settings);
    set(Icon::DarkMode, dark_mode);
    set(Icon::Sheet, sheet_grid);
    set(Icon::AllSheets, all_sheets);
    set(Icon::Book, book);
    set(Icon::Folder, folder);
    set(Icon::Header, header);
    set(Icon::Footer, footer);
    set(Icon::PageNumber, page_number);
    set(Icon::PageCount, page_count);
    set(Icon::Date, date);
    set(Icon::Time, time);
    set(Icon::FileName, file_name);
    set(Icon::Back, back);
    set(Icon::New, new_page);
    set(Icon::Open, open);
    set(Icon::Info, info);
    set(Icon::Print, print);
    // The lambda runs in a constant expression, so the finished table needs no set-up at start and
    // no order among static objects.
    return d;
}();

}  // namespace

// The rectangle need not be square. One of 40 × 24 at (10, 5) gives side 24, scale 1.5 and origin
// (18, 5), so the spare 16 points are split between left and right.
void paint(gui::Painter& painter, gui::Rect rect, Icon icon, gui::Rgba color) {
    const auto number = static_cast<std::size_t>(icon);
    // The range check must come first, as the second test already reads the table.
    if (number >= DRAWINGS.size() || DRAWINGS[number] == nullptr) return;
    const float width = rect.width(), height = rect.height();
    // A rectangle without a height fits the icon to its width, hanging from its top.
    const float side = std::isnan(height) ? width : std::min(width, height);
    // Written as a negation so that a NaN side, which fails every comparison, is turned away along
    // with zero and negative ones.
    if (!(side > 0) || !std::isfinite(side)) return;
    // A NaN height would spread through the subtraction into the origin, so that case takes the
    // top edge as it is. Otherwise the spare height is halved: 40 high with side 24 moves the icon
    // down by 8.
    const float top = std::isnan(height) ? rect.min.y : rect.min.y + (height - side) / 2;
    // Dividing by 16 makes grid point (16, 16) fall on the square's lower right corner. The
    // context holds a reference to the painter and lives only for this call.
    const G g(painter, {rect.min.x + (width - side) / 2, top}, side / 16, color);
    DRAWINGS[number](g);
}

}  // namespace orlith_ui::icons
