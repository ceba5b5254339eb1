/*
 * Supplies the formatting commands as tables, where a row ties a command id to its label,
 * parameter hint, optional menu path and shortcut, and a handler taking the session and JSON
 * parameters. On/off rows hand toggle a reader and a writer for one Style field, so a single
 * routine serves bold, wrap, lock and the rest. Other families share a handler and differ only in
 * the constant passed, such as an alignment or a step of 1 or -1. Two local adapters, for double
 * underline and for hiding lines, prepare their input and then delegate. Building a table touches
 * no session; work starts when a row's run is called.
 */
#include "orlith_engine/cmd/format.h"

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::format {
namespace {

using nlohmann::json;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::style::VAlign;
using orlith_model::style::VertAlign;

// Menu paths run from the outermost level inward, and rows naming the same constant share a path.
// Changing this one moves home.bold through home.borders, but not home.drawBorder, which spells
// out the same two words in border_style_specs and has to be changed separately.
constexpr MenuPath FONT_MENU{"Home", "Font"};
// The alignment, wrap, indent, orientation and merge rows use this path; home.shrinkToFit stands
// among them but gives no menu.
constexpr MenuPath ALIGNMENT_MENU{"Home", "Alignment"};
constexpr MenuPath CELLS_FORMAT_MENU{"Home", "Cells", "Format"};
// Repeats the three levels of CELLS_FORMAT_MENU and adds one. Rename a level there and it must be
// renamed here too, or the hide and unhide rows split off from the rest of Format.
constexpr MenuPath HIDE_MENU{"Home", "Cells", "Format", "Hide & Unhide"};
constexpr MenuPath NUMBER_MENU{"Home", "Number"};
// Only home.cellStyle uses this constant; home.newCellStyle writes the same words in its own row,
// so both must change together to stay side by side.
constexpr MenuPath STYLES_MENU{"Home", "Styles"};
// A hint in text form: toggle receives the JSON parameters, not this string. The question marks
// mark both keys as optional. home.bold has its own wording, which also gives the type of "on".
constexpr std::string_view ON_PARAMS = "{range?, on?}";

// The readers and writers of the on/off rows.
bool is_bold(const Style& s) { return s.font.bold; }
// The writers take the wanted state instead of flipping the field, so one decision can be applied
// to many styles. With on = true a bold style stays bold and a plain one becomes bold.
void set_bold(Style& s, bool on) { s.font.bold = on; }
bool is_italic(const Style& s) { return s.font.italic; }
void set_italic(Style& s, bool on) { s.font.italic = on; }
bool is_strike(const Style& s) { return s.font.strike; }
// Strike, bold and italic are independent flags, so they combine freely on one style, unlike the
// vert field below, where one choice replaces another.
void set_strike(Style& s, bool on) { s.font.strike = on; }
// Superscript and subscript share one field: off is always baseline.
bool is_superscript(const Style& s) { return s.font.vert == VertAlign::Superscript; }
// Turning superscript on replaces a subscript, since the field holds one value. Turning it off
// does not look at the old value: a Subscript style given on = false ends at Baseline as well.
void set_superscript(Style& s, bool on) { s.font.vert = on ? VertAlign::Superscript : VertAlign::Baseline; }
// Baseline and Superscript both read as off here, so no style is ever superscript and subscript at
// once.
bool is_subscript(const Style& s) { return s.font.vert == VertAlign::Subscript; }
void set_subscript(Style& s, bool on) { s.font.vert = on ? VertAlign::Subscript : VertAlign::Baseline; }
bool is_wrapped(const Style& s) { return s.align.wrap; }
void set_wrapped(Style& s, bool on) { s.align.wrap = on; }
bool is_shrunk(const Style& s) { return s.align.shrink; }
void set_shrunk(Style& s, bool on) { s.align.shrink = on; }
bool is_locked(const Style& s) { return s.protection.locked; }
// Protection is part of the Style, so locking can use the same toggle path as the font flags.
void set_locked(Style& s, bool on) { s.protection.locked = on; }

// Whatever "style" was given; parameters that are no object count as {}.
CommandResult double_underline(Session& session, const json& params) {
    // The parameters are const, so the change is made on a copy. Replacing an array, string or
    // number by an empty object matters for the next step: nlohmann's operator[] with a key throws
    // a type_error on those.
    json patched = params.is_object() ? params : json::object();
    // Overwrites a given style rather than filling in a default: {"range": "A1", "style":
    // "single"} goes on as {"range": "A1", "style": "double"}. Other keys, such as "on", pass
    // through unchanged.
    patched["style"] = "double";
    // Uses the same handler as home.underline, so a change to how that handler treats its
    // parameters reaches both commands.
    return underline(session, patched);
}

// The hide and unhide rows: the lines named by "rows" or "cols", else the selection's.
CommandResult hide_lines(Session& session, const json& params, bool rows, bool hidden) {
    // The rows flag goes both to this lookup and to hide below. The two calls must get the same
    // value, or positions found as rows would be applied to columns.
    const auto spans = line_targets(session, params, rows);
    // A failed lookup returns its error before hide is called; the dereference of spans below
    // depends on this check.
    if (!spans) return spans.error();
    // The last flag is the state wanted, not a flip. As (rows, hidden), home.hideRows passes
    // (true, true), home.hideColumns (false, true), home.unhideRows (true, false) and
    // home.unhideColumns (false, false). Swapping the two bools still compiles, so watch their
    // order when adding a caller.
    return hide(session, *spans, rows, hidden);
}

}  // namespace

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> specs() {
    // Designated initializers must follow the field order of CommandSpec, so a new row keeps id,
    // label, menu, shortcut, params, enabled, run, journaled, undoable; a swapped pair does not
    // compile, and an omitted field such as shortcut takes its default. The unary plus turns a
    // lambda without captures into a plain function pointer, which is why constants like
    // HAlign::Left stand in the body. Mirrored commands share a handler: indent and decimals take
    // 1 or -1, step_font takes true or false. Each row uses has_doc for availability and is marked
    // journaled and undoable.
    return {
        {.id = "home.bold", .label = "Bold", .menu = FONT_MENU, .shortcut = "Cmd+B", .params = "{range?, on?: bool}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return toggle(s, p, is_bold, set_bold); },
         .journaled = true, .undoable = true},
        {.id = "home.italic", .label = "Italic", .menu = FONT_MENU, .shortcut = "Cmd+I", .params = ON_PARAMS,
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return toggle(s, p, is_italic, set_italic); },
         .journaled = true, .undoable = true},
        {.id = "home.underline", .label = "Underline", .menu = FONT_MENU, .shortcut = "Cmd+U",
         .params = "{range?, on?, style?: single|double|singleAccounting|doubleAccounting}", .enabled = has_doc,
         .run = underline, .journaled = true, .undoable = true},
        {.id = "home.doubleUnderline", .label = "Double Underline", .menu = FONT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = double_underline, .journaled = true, .undoable = true},
        {.id = "home.strikethrough", .label = "Strikethrough", .menu = FONT_MENU, .shortcut = "Cmd+Shift+X",
         .params = ON_PARAMS, .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return toggle(s, p, is_strike, set_strike); }, .journaled = true,
         .undoable = true},
        {.id = "home.superscript", .label = "Superscript", .menu = FONT_MENU, .params = ON_PARAMS, .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return toggle(s, p, is_superscript, set_superscript); },
         .journaled = true, .undoable = true},
        {.id = "home.subscript", .label = "Subscript", .menu = FONT_MENU, .params = ON_PARAMS, .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return toggle(s, p, is_subscript, set_subscript); },
         .journaled = true, .undoable = true},
        {.id = "home.fontName", .label = "Font", .menu = FONT_MENU, .params = "{range?, name: \"Calibri\"}",
         .enabled = has_doc, .run = font_name, .journaled = true, .undoable = true},
        {.id = "home.fontSize", .label = "Font Size", .menu = FONT_MENU, .params = "{range?, size: 11}",
         .enabled = has_doc, .run = font_size, .journaled = true, .undoable = true},
        {.id = "home.increaseFontSize", .label = "Increase Font Size", .menu = FONT_MENU, .shortcut = "Cmd+Shift+>",
         .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return step_font(s, p, true); }, .journaled = true,
         .undoable = true},
        {.id = "home.decreaseFontSize", .label = "Decrease Font Size", .menu = FONT_MENU, .shortcut = "Cmd+Shift+<",
         .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return step_font(s, p, false); }, .journaled = true,
         .undoable = true},
        {.id = "home.fontColor", .label = "Font Color", .menu = FONT_MENU,
         .params = "{range?, color: \"#C00000\" | \"auto\" | {theme: 4, tint: -0.25}}", .enabled = has_doc,
         .run = font_color, .journaled = true, .undoable = true},
        {.id = "home.fillColor", .label = "Fill Color", .menu = FONT_MENU,
         .params = "{range?, color: \"#FFFF00\" | \"none\" | {theme, tint}}", .enabled = has_doc, .run = fill_color,
         .journaled = true, .undoable = true},
        {.id = "home.borders", .label = "Borders", .menu = FONT_MENU,
         .params = "{range?, preset: bottom|top|left|right|none|all|outside|thickOutside|thickBottom|doubleBottom|"
                   "topBottom|topThickBottom|topDoubleBottom|insideHorizontal|insideVertical|inside|diagonalDown|"
                   "diagonalUp, style?: thin|medium|thick|dashed|dotted|double|hair\u2026, color?}",
         .enabled = has_doc, .run = borders, .journaled = true, .undoable = true},
        {.id = "home.formatCells", .label = "Format Cells\u2026", .menu = CELLS_FORMAT_MENU, .shortcut = "Cmd+1",
         .params = "{range?, style: {font?, fill?, borders?, align?, numFmt?, protection?}} (partial Style JSON merged "
                   "in)",
         .enabled = has_doc, .run = format_cells, .journaled = true, .undoable = true},
        {.id = "home.alignLeft", .label = "Align Left", .menu = ALIGNMENT_MENU, .shortcut = "Cmd+L",
         .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return halign(s, p, HAlign::Left); }, .journaled = true,
         .undoable = true},
        {.id = "home.alignCenter", .label = "Center", .menu = ALIGNMENT_MENU, .shortcut = "Cmd+E",
         .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return halign(s, p, HAlign::Center); }, .journaled = true,
         .undoable = true},
        {.id = "home.alignRight", .label = "Align Right", .menu = ALIGNMENT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return halign(s, p, HAlign::Right); },
         .journaled = true, .undoable = true},
        {.id = "home.justify", .label = "Justify", .menu = ALIGNMENT_MENU, .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return halign(s, p, HAlign::Justify); }, .journaled = true,
         .undoable = true},
        {.id = "home.alignTop", .label = "Top Align", .menu = ALIGNMENT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return valign(s, p, VAlign::Top); },
         .journaled = true, .undoable = true},
        {.id = "home.alignMiddle", .label = "Middle Align", .menu = ALIGNMENT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return valign(s, p, VAlign::Center); },
         .journaled = true, .undoable = true},
        {.id = "home.alignBottom", .label = "Bottom Align", .menu = ALIGNMENT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return valign(s, p, VAlign::Bottom); },
         .journaled = true, .undoable = true},
        {.id = "home.wrapText", .label = "Wrap Text", .menu = ALIGNMENT_MENU, .params = ON_PARAMS, .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return toggle(s, p, is_wrapped, set_wrapped); }, .journaled = true,
         .undoable = true},
        {.id = "home.shrinkToFit", .label = "Shrink to Fit", .params = ON_PARAMS, .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return toggle(s, p, is_shrunk, set_shrunk); }, .journaled = true,
         .undoable = true},
        {.id = "home.increaseIndent", .label = "Increase Indent", .menu = ALIGNMENT_MENU, .shortcut = "Ctrl+Alt+Tab",
         .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return indent(s, p, 1); }, .journaled = true, .undoable = true},
        {.id = "home.decreaseIndent", .label = "Decrease Indent", .menu = ALIGNMENT_MENU,
         .shortcut = "Ctrl+Alt+Shift+Tab", .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return indent(s, p, -1); }, .journaled = true, .undoable = true},
        {.id = "home.orientation", .label = "Orientation", .menu = ALIGNMENT_MENU,
         .params = R"~({range?, angle: -90..90 | "vertical" | "counterclockwise" | "clockwise" | "up" | "down" | 0})~",
         .enabled = has_doc, .run = orientation, .journaled = true, .undoable = true},
        {.id = "home.mergeCenter", .label = "Merge & Center", .menu = ALIGNMENT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return merge(s, p, MergeMode::Center); },
         .journaled = true, .undoable = true},
        {.id = "home.mergeAcross", .label = "Merge Across", .menu = ALIGNMENT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return merge(s, p, MergeMode::Across); },
         .journaled = true, .undoable = true},
        {.id = "home.mergeCells", .label = "Merge Cells", .menu = ALIGNMENT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return merge(s, p, MergeMode::Cells); },
         .journaled = true, .undoable = true},
        {.id = "home.unmergeCells", .label = "Unmerge Cells", .menu = ALIGNMENT_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return merge(s, p, MergeMode::Unmerge); },
         .journaled = true, .undoable = true},
        {.id = "home.numberFormat", .label = "Number Format", .menu = NUMBER_MENU,
         .params = R"~({range?, format: "General"|"Number"|"Currency"|"Accounting"|"Short Date"|"Long Date"|"Time"|"Percentage"|"Fraction"|"Scientific"|"Text" | code: "0.00"})~",
         .enabled = has_doc, .run = number_format, .journaled = true, .undoable = true},
        {.id = "home.accounting", .label = "Accounting Number Format", .menu = NUMBER_MENU,
         .params = R"~({range?, symbol?: "$"})~", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return set_fmt(s, p, ACCOUNTING_CODE); }, .journaled = true,
         .undoable = true},
        {.id = "home.percent", .label = "Percent Style", .menu = NUMBER_MENU, .shortcut = "Ctrl+Shift+%",
         .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return set_fmt(s, p, "0%"); }, .journaled = true, .undoable = true},
        {.id = "home.comma", .label = "Comma Style", .menu = NUMBER_MENU, .params = "{range?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return set_fmt(s, p, COMMA_CODE); }, .journaled = true,
         .undoable = true},
        {.id = "home.increaseDecimal", .label = "Increase Decimal", .menu = NUMBER_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return decimals(s, p, 1); }, .journaled = true,
         .undoable = true},
        {.id = "home.decreaseDecimal", .label = "Decrease Decimal", .menu = NUMBER_MENU, .params = "{range?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return decimals(s, p, -1); },
         .journaled = true, .undoable = true},
        {.id = "home.cellStyle", .label = "Cell Styles", .menu = STYLES_MENU,
         .params = "{range?, name: \"Good\"|\"Bad\"|\"Neutral\"|\"Heading 1\"|\"Title\"|\"Total\"|\"Accent1\"\u2026|"
                   "\"Normal\"}",
         .enabled = has_doc, .run = cell_style, .journaled = true, .undoable = true},
        {.id = "home.rowHeight", .label = "Row Height…", .menu = CELLS_FORMAT_MENU,
         .params = "{rows?: \"2:5\" | \"2:2,4:5\", height: 20 (points on screen)}", .enabled = has_doc,
         .run = row_height, .journaled = true, .undoable = true},
        {.id = "home.columnWidth", .label = "Column Width…", .menu = CELLS_FORMAT_MENU,
         .params = "{cols?: \"B:D\" | \"B:B,D:F\", width: 64 (points) | chars: 8.43}", .enabled = has_doc,
         .run = col_width, .journaled = true, .undoable = true},
        {.id = "home.autofitRowHeight", .label = "AutoFit Row Height", .menu = CELLS_FORMAT_MENU,
         .params = "{rows?}", .enabled = has_doc, .run = autofit_rows, .journaled = true, .undoable = true},
        {.id = "home.autofitColumnWidth", .label = "AutoFit Column Width", .menu = CELLS_FORMAT_MENU,
         .params = "{cols?}", .enabled = has_doc, .run = autofit_cols, .journaled = true, .undoable = true},
        {.id = "home.defaultWidth", .label = "Default Width…", .menu = CELLS_FORMAT_MENU, .params = "{width: 64}",
         .enabled = has_doc, .run = default_width, .journaled = true, .undoable = true},
        {.id = "home.hideRows", .label = "Hide Rows", .menu = HIDE_MENU, .shortcut = "Cmd+9", .params = "{rows?}",
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return hide_lines(s, p, true, true); },
         .journaled = true, .undoable = true},
        {.id = "home.hideColumns", .label = "Hide Columns", .menu = HIDE_MENU, .shortcut = "Cmd+0",
         .params = "{cols?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return hide_lines(s, p, false, true); }, .journaled = true,
         .undoable = true},
        {.id = "home.unhideRows", .label = "Unhide Rows", .menu = HIDE_MENU, .shortcut = "Cmd+Shift+9",
         .params = "{rows?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return hide_lines(s, p, true, false); }, .journaled = true,
         .undoable = true},
        {.id = "home.unhideColumns", .label = "Unhide Columns", .menu = HIDE_MENU, .shortcut = "Cmd+Shift+0",
         .params = "{cols?}", .enabled = has_doc,
         .run = +[](Session& s, const json& p) { return hide_lines(s, p, false, false); }, .journaled = true,
         .undoable = true},
        {.id = "home.lockCell", .label = "Lock Cell", .menu = CELLS_FORMAT_MENU, .params = ON_PARAMS,
         .enabled = has_doc, .run = +[](Session& s, const json& p) { return toggle(s, p, is_locked, set_locked); },
         .journaled = true, .undoable = true},
    };
}

// Rows land with their handlers; the table's order is kept as they come.
std::vector<CommandSpec> checkbox_specs() {
    // Both rows name their handlers directly and need no adapter. The first hints at a range, the
    // second at one optional cell, and the second has a shortcut but no menu path. The long hint
    // is built from adjacent string literals that the compiler joins, so each piece but the last
    // has to keep its trailing space.
    return {
        {.id = "insert.checkbox", .label = "Checkbox", .menu = {"Insert", "Cell Controls"},
         .params = "{range?} (TRUE/FALSE and empty cells draw as checkboxes, empty ones become FALSE, other values "
                   "show as they are; click or Space toggles; Delete unchecks, then removes; Clear Formats removes "
                   "and keeps the values)",
         .enabled = has_doc, .run = checkbox, .journaled = true, .undoable = true},
        {.id = "cell.toggleCheckbox", .label = "Toggle Checkbox", .shortcut = "Space", .params = "{cell?}",
         .enabled = has_doc, .run = toggle_checkbox, .journaled = true, .undoable = true},
    };
}

// Returns a fresh vector by value on each call, like the two tables above, so a caller can append
// or reorder the rows without affecting another caller.
std::vector<CommandSpec> border_style_specs() {
    // The hint of home.drawBorder writes range without a question mark and names an edge where
    // home.borders names a preset. home.newCellStyle takes no range: its hint asks for a name and
    // one source cell, the active cell by default.
    return {
        {.id = "home.drawBorder", .label = "Draw Border", .menu = {"Home", "Font"},
         .params = "{range, edge: top|bottom|left|right|grid, style?, color?}", .enabled = has_doc,
         .run = draw_border, .journaled = true, .undoable = true},
        {.id = "home.newCellStyle", .label = "New Cell Style\u2026", .menu = {"Home", "Styles"},
         .params = "{name, fromCell?: \"A1\" (default: active cell)}", .enabled = has_doc, .run = new_cell_style,
         .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::format
