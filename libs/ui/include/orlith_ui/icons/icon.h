#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "orlith_ui/gui/rect.h"
#include "orlith_ui/gui/rgba.h"

namespace orlith_ui::gui {
class Painter;
}

namespace orlith_ui::icons {

// Numbered in catalogue order; callers compute with the numbers (a filtered
// column's button draws ChevronDown + 32, the formula bar's ChevronDown + 1).
enum class Icon : std::uint8_t {
    Paste = 0,
    Cut = 1,
    Copy = 2,
    FormatPainter = 3,
    Bold = 4,
    Italic = 5,
    Underline = 6,
    Strikethrough = 7,
    Borders = 8,
    BordersAll = 9,
    BordersNone = 10,
    BordersOutside = 11,
    BordersThickOutside = 12,
    FillColor = 13,
    FontColor = 14,
    AlignTop = 15,
    AlignMiddle = 16,
    AlignBottom = 17,
    AlignLeft = 18,
    AlignCenter = 19,
    AlignRight = 20,
    Orientation = 21,
    IndentDecrease = 22,
    IndentIncrease = 23,
    WrapText = 24,
    MergeCenter = 25,
    Accounting = 26,
    Percent = 27,
    Comma = 28,
    DecimalIncrease = 29,
    DecimalDecrease = 30,
    ConditionalFormatting = 31,
    FormatAsTable = 32,
    CellStyles = 33,
    InsertCells = 34,
    DeleteCells = 35,
    FormatCells = 36,
    Sum = 37,
    FillDown = 38,
    Eraser = 39,
    SortFilter = 40,
    Find = 41,
    Undo = 42,
    Redo = 43,
    Save = 44,
    Home = 45,
    More = 46,
    ChevronDown = 47,
    ChevronUp = 48,
    Close = 49,
    Check = 50,
    Fx = 51,
    Plus = 52,
    ChevronLeft = 53,
    ChevronRight = 54,
    NormalView = 55,
    PageLayout = 56,
    PageBreak = 57,
    Minus = 58,
    Table = 59,
    PivotTable = 60,
    Chart = 61,
    ColumnChart = 62,
    LineChart = 63,
    PieChart = 64,
    ScatterChart = 65,
    Picture = 66,
    Shapes = 67,
    Link = 68,
    Comment = 69,
    Note = 70,
    TextBox = 71,
    Symbol = 72,
    Sparklines = 73,
    Checkbox = 74,
    InsertFunction = 75,
    NameManager = 76,
    Trace = 77,
    Calculator = 78,
    Filter = 79,
    SortAscending = 80,
    SortDescending = 81,
    RemoveDuplicates = 82,
    TextToColumns = 83,
    Validation = 84,
    Group = 85,
    Ungroup = 86,
    Subtotal = 87,
    Lock = 88,
    Spelling = 89,
    FreezePanes = 90,
    Zoom = 91,
    Grid = 92,
    Theme = 93,
    Margins = 94,
    PageOrientation = 95,
    RightToLeft = 96,
    PaperSize = 97,
    PrintArea = 98,
    Console = 99,
    Pen = 100,
    Share = 101,
    Search = 102,
    Settings = 103,
    DarkMode = 104,
    Sheet = 105,
    AllSheets = 106,
    Book = 107,
    Folder = 108,
    Header = 109,
    Footer = 110,
    PageNumber = 111,
    PageCount = 112,
    Date = 113,
    Time = 114,
    FileName = 115,
    Back = 116,
    New = 117,
    Open = 118,
    Info = 119,
    Print = 120,
};

inline constexpr int ICON_COUNT = 121;
static_assert(static_cast<int>(Icon::Print) + 1 == ICON_COUNT);
static_assert(static_cast<int>(Icon::ChevronDown) == 47);
static_assert(static_cast<int>(Icon::ChevronUp) == 48);
static_assert(static_cast<int>(Icon::Filter) == 47 + 32);

// Draws `icon` from its 16-unit grid, scaled to fit `rect` and centred in it
// (a rectangle without a height gives its width). A rectangle without area, or
// a number outside the catalogue, draws nothing.
void paint(gui::Painter& painter, gui::Rect rect, Icon icon, gui::Rgba color);

// The icons a sheet can hold, by their exact (case-sensitive) name.
std::optional<Icon> by_name(std::string_view name);

struct NamedIcon {
    std::string_view name;
    Icon icon;
};

// The named library in gallery order.
std::span<const NamedIcon> named();

}  // namespace orlith_ui::icons
