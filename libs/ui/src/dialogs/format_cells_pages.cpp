/*
 * Draws the six pages of the Format Cells dialog with ImGui, each editing its part of a style in
 * place. A page shows the current values, applies a click or drag directly to the reference it was
 * given, and records its controls through note_item. Nothing is kept here between frames: the
 * caller passes the style in and stores it afterwards. The Page argument also carries the workbook
 * and the active cell's value, either of which may be null, for theme colours and the number
 * sample. Several label tables double as enum values, so their order matters.
 */
#include "dialogs/format_cells_pages.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "dialogs/text_box.h"
#include "item_record.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/display.h"
#include "orlith_numfmt/format_value.h"
#include "orlith_ui/border_preview/preset_button.h"
#include "orlith_ui/border_preview/sample.h"
#include "orlith_ui/dialogs/format_cells.h"
#include "orlith_ui/fonts.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/color_palette.h"

namespace orlith_ui::dialogs::format_cells_pages {

namespace {

namespace model = format_cells_model;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::RgbTriple;

// A number typed into an ImGui slider after Ctrl+click may leave the range; this flag clamps it as
// well.
constexpr ImGuiSliderFlags CLAMPED = ImGuiSliderFlags_AlwaysClamp;
constexpr float EDGE_LABEL_WIDTH = 96;

std::string tr(std::string_view english) { return std::string(i18n::current().tr(english)); }

// A toolkit label: the translated text, with the English as its id.
std::string label_id(std::string_view english) { return tr(english) + "##" + std::string(english); }

// In screen coordinates, so that it compares directly with GetItemRectMax in same_row_if_fits.
float right_edge() { return ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x; }

// Puts the next item on the current row when `width` more fits before `right`.
void same_row_if_fits(float width, float right) {
    // x is where the next item would start. With the last item ending at 200, a spacing of 8 and a
    // right edge of 300, a width of 90 ends at 298 and stays on the row, while 100 would end at
    // 308 and wraps.
    const float x = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x;
    if (x + width <= right) ImGui::SameLine();
}

void strong(std::string_view english) {
    const gui::FontScope bold({"ui-bold", ImGui::GetFontSize()});
    const std::string text = tr(english);
    ImGui::TextUnformatted(text.c_str());
}

void plain(std::string_view english) {
    const std::string text = tr(english);
    ImGui::TextUnformatted(text.c_str());
}

// One radio button per label, flowing over rows; the chosen label's index is the value.
template <typename E>
void radio_row(const Page& page, const char* group, std::span<const std::string_view> labels, E& value) {
    // The group name keeps equal labels apart: "Center" and "Justify" stand in both the horizontal
    // and the vertical list, and without it their buttons would share an id on the Alignment page.
    ImGui::PushID(group);
    const float right = right_edge();
    // The width of a radio button beside its label: a circle as wide as a frame is high, then the
    // inner spacing.
    const float box = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string text = label_id(labels[i]);
        if (i > 0) same_row_if_fits(box + ImGui::CalcTextSize(text.c_str(), nullptr, true).x, right);
        // The position in `labels` is compared with the enum's number, and a click casts it back,
        // so each label table must follow the order of its enum. A value past the end of the table
        // leaves every button off.
        const bool on = static_cast<std::size_t>(value) == i;
        if (ImGui::RadioButton(text.c_str(), on)) value = static_cast<E>(i);
        note_item(page.items, "radio", labels[i], on);
    }
    ImGui::PopID();
}

// A check box on a copy of the flag: only a click writes it.
void check(const Page& page, std::string_view english, bool& flag) {
    bool on = flag;
    if (ImGui::Checkbox(label_id(english).c_str(), &on)) flag = on;
    note_item(page.items, "check", english, flag);
}

// A small button showing a format code as it is: ImGui's own buttons would hide what follows "##".
bool code_button(std::string_view code) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 text = ImGui::CalcTextSize(code.data(), code.data() + code.size());
    // The height includes the vertical padding once, not twice. With a padding of 4 the button is
    // 4 taller than its text, and the text is drawn 2 below the top, which centres it.
    const ImVec2 size(text.x + style.FramePadding.x * 2, text.y + style.FramePadding.y);
    // Every button is named "code" inside; the pushed format code is what gives each its own id.
    ImGui::PushID(code.data(), code.data() + code.size());
    const bool clicked = ImGui::InvisibleButton("code", size);
    ImGui::PopID();
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // Active is tested first, because a button being pressed is normally hovered as well.
    const ImGuiCol fill = ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                          : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                   : ImGuiCol_Button;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddRectFilled(min, max, ImGui::GetColorU32(fill), style.FrameRounding);
    list.AddText(ImVec2(min.x + style.FramePadding.x, min.y + style.FramePadding.y / 2),
                 ImGui::GetColorU32(ImGuiCol_Text), code.data(), code.data() + code.size());
    return clicked;
}

// Splits each packed theme colour into bytes, red highest: 0x4472C4 becomes 0x44, 0x72, 0xC4.
// Without a workbook all twelve entries stay zero.
std::array<RgbTriple, 12> theme_colours(const Page& page) {
    std::array<RgbTriple, 12> colours{};
    if (page.workbook == nullptr) return colours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::uint32_t rgb = page.workbook->theme.colors[i];
        colours[i] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb)};
    }
    return colours;
}

// Formats the active cell's own value with the code being edited. The workbook's date system is
// passed along because the same serial number means different days in different systems. With no
// workbook or no value the sample is empty.
std::string sample_text(const Page& page, std::string_view code) {
    if (page.workbook == nullptr || page.active_value == nullptr) return {};
    return orlith_numfmt::format_value(*page.active_value, orlith_engine::display::parsed(code),
                                       page.workbook->date_system)
        .text;
}

// Each entry is both the face of a button and the code that a click stores, so these are not
// translated.
constexpr std::string_view CODES[] = {
    "0",     "0.00",     "#,##0",    "#,##0.00",     "#,##0;[Red]-#,##0", "0%",      "0.00%",     "0.00E+00",
    "# ?/?", "m/d/yyyy", "d-mmm-yy", "mmmm d, yyyy", "h:mm AM/PM",        "h:mm:ss", "[h]:mm:ss", "@"};

// Edits `code` in two ways, by typing and by the buttons below. The sample is drawn before both,
// so it follows such an edit on the next frame, whereas a category clicked in the left column
// already shows in this one.
void code_column(const Page& page, std::string& code) {
    plain("Sample");
    {
        const gui::FontScope large({"ui", 15});
        const std::string shown = sample_text(page, code);
        ImGui::TextUnformatted(shown.c_str());
        note_item(page.items, "sample", shown);
    }
    ImGui::Dummy(ImVec2(0, 8));
    plain("Type (custom format code):");
    widgets::TextFieldOptions options;
    options.font = gui::FontId{"ui", ImGui::GetFontSize()};
    options.color = theme::Tokens::get(page.ui.ctx).text;
    // The whole row, less its frame: a custom code is often longer than a short field shows.
    options.width = ImGui::GetContentRegionAvail().x - 6;
    options.single_line = true;
    options.label = i18n::current().tr("Type (custom format code):");
    constexpr std::string_view id = "dialog/formatCells/code";
    framed_text_field(page.ui, id, code, options);
    note_item(page.items, "text", "Type (custom format code):", page.ui.ctx.has_focus(id));
    ImGui::Dummy(ImVec2(0, 2));
    const float right = right_edge();
    for (std::size_t i = 0; i < std::size(CODES); ++i) {
        if (i > 0)
            same_row_if_fits(ImGui::CalcTextSize(CODES[i].data(), CODES[i].data() + CODES[i].size()).x +
                                 ImGui::GetStyle().FramePadding.x * 2,
                             right);
        if (code_button(CODES[i])) code = CODES[i];
        note_item(page.items, "button", CODES[i]);
    }
}

// This table and the four after it are indexed by the number of an enum value: entry 2 here is the
// label for value 2 of the horizontal alignment. Inserting or reordering entries would change what
// a click stores.
constexpr std::string_view HORIZONTAL[] = {
    "General", "Left", "Center", "Right", "Fill", "Justify", "Center Across Selection", "Distributed"};
constexpr std::string_view VERTICAL[] = {"Top", "Center", "Bottom", "Justify", "Distributed"};
constexpr std::string_view UNDERLINES[] = {"None", "Single", "Double", "Single Accounting", "Double Accounting"};
constexpr std::string_view POSITIONS[] = {"Normal", "Superscript", "Subscript"};
constexpr std::string_view LINE_STYLES[] = {"none", "thin", "medium", "thick", "dashed", "dotted", "double"};

struct Edge {
    std::string_view name;
    // A pointer to member, so that one row function serves every line of Borders; border() applies
    // it to the borders being edited.
    BorderLine orlith_model::style::Borders::*line;
};
constexpr Edge EDGES[] = {
    {"Top", &orlith_model::style::Borders::top},
    {"Bottom", &orlith_model::style::Borders::bottom},
    {"Left", &orlith_model::style::Borders::left},
    {"Right", &orlith_model::style::Borders::right},
    {"Diagonal ↘", &orlith_model::style::Borders::diag_down},
    {"Diagonal ↗", &orlith_model::style::Borders::diag_up},
};

// The line styles start after the longest edge label of the language.
float edge_label_width() {
    float widest = 0;
    for (const Edge& edge : EDGES) widest = std::max(widest, ImGui::CalcTextSize((tr(edge.name) + ":").c_str()).x);
    // EDGE_LABEL_WIDTH is the lower limit. With a spacing of 8, a widest label of 70 gives 78 and
    // the column stays at 96, while one of 110 moves it to 118.
    return std::max(EDGE_LABEL_WIDTH, widest + ImGui::GetStyle().ItemSpacing.x);
}

void edge_row(const Page& page, const Edge& edge, BorderLine& line, float label_width) {
    ImGui::PushID(edge.name.data(), edge.name.data() + edge.name.size());
    const std::string name = tr(edge.name) + ":";
    ImGui::TextUnformatted(name.c_str());
    for (std::size_t i = 0; i < std::size(LINE_STYLES); ++i) {
        // A non-zero offset places the first style at a fixed column, so the rows line up; 0 puts
        // each later style right after the one before it.
        ImGui::SameLine(i == 0 ? label_width : 0);
        const std::string text = label_id(LINE_STYLES[i]);
        const bool on = static_cast<std::size_t>(line.style) == i;
        // Measures up to "##" only, so the hidden id adds no width.
        const ImVec2 size = ImGui::CalcTextSize(text.c_str(), nullptr, true);
        if (ImGui::Selectable(text.c_str(), on, 0, ImVec2(size.x, 0))) line.style = static_cast<BorderStyle>(i);
        note_item(page.items, "selectable", std::string(edge.name) + " " + std::string(LINE_STYLES[i]), on);
    }
    ImGui::PopID();
}

}  // namespace

void number(const Page& page, orlith_model::style::Style& style) {
    // The category list, the text field and the code buttons all work on this one copy, which is
    // written back once at the end. If the table is not drawn, the code goes back unchanged.
    std::string code(style.num_fmt.code());
    if (ImGui::BeginTable("number", 2)) {
        ImGui::TableSetupColumn("categories", ImGuiTableColumnFlags_WidthFixed, 150);
        ImGui::TableSetupColumn("code", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableNextColumn();
        plain("Category:");
        // Worked out before the list is drawn, so a click moves the highlight on the next frame. A
        // custom code gives nullopt, which equals no category, and no row is lit.
        const auto chosen = model::category_of(code);
        for (std::string_view category : model::CATEGORIES) {
            const bool on = chosen == category;
            if (ImGui::Selectable(label_id(category).c_str(), on))
                code = orlith_engine::cmd::format::format_code_for(category);
            note_item(page.items, "selectable", category, on);
        }
        ImGui::TableNextColumn();
        code_column(page, code);
        ImGui::EndTable();
    }
    style.num_fmt = orlith_model::style::NumFmt(code);
}

void alignment(const Page& page, orlith_model::style::Alignment& align) {
    strong("Horizontal");
    radio_row(page, "horizontal", HORIZONTAL, align.h);
    strong("Vertical");
    radio_row(page, "vertical", VERTICAL, align.v);
    // The sliders write only when moved: a stored value outside a slider's
    // range (stacked text is 255) goes back as it came.
    int indent = align.indent;
    if (ImGui::SliderInt(label_id("Indent").c_str(), &indent, 0, 15, "%d", CLAMPED))
        align.indent = static_cast<std::uint8_t>(std::clamp(indent, 0, 255));
    note_item(page.items, "slider", "Indent");
    // Stacked text has no angle in the slider's range, so it is shown as 0; a real drag replaces
    // the 255.
    int rotation = align.rotation == 255 ? 0 : align.rotation;
    if (ImGui::SliderInt(label_id("Orientation (degrees)").c_str(), &rotation, -90, 90, "%d", CLAMPED))
        align.rotation = static_cast<std::int16_t>(std::clamp(rotation, -32768, 32767));
    note_item(page.items, "slider", "Orientation (degrees)");
    check(page, "Wrap text", align.wrap);
    ImGui::SameLine();
    check(page, "Shrink to fit", align.shrink);
}

void font(const Page& page, orlith_model::style::Font& font) {
    // An own copy, so the name under comparison stays the same for the whole loop even when a
    // click replaces font.name.
    const std::string current(font.name.view());
    if (ImGui::BeginCombo(label_id("Font").c_str(), current.c_str())) {
        for (std::string_view family : fonts::families()) {
            const std::string name(family);
            if (ImGui::Selectable(name.c_str(), name == current)) font.name = orlith_core::SharedStr(family);
        }
        ImGui::EndCombo();
    }
    note_item(page.items, "combo", "Font");
    // The slider moves a copy, and the result is rounded when stored: 11.3 becomes round(22.6) / 2
    // = 11.5. Without a move, a stored size outside 6 to 72 is left alone.
    float size = font.size;
    // Half points, as the size box of the ribbon takes them.
    if (ImGui::SliderFloat(label_id("Size").c_str(), &size, 6, 72, "%.1f", CLAMPED))
        font.size = std::round(size * 2) / 2;
    note_item(page.items, "slider", "Size");
    check(page, "Bold", font.bold);
    ImGui::SameLine();
    check(page, "Italic", font.italic);
    ImGui::SameLine();
    check(page, "Strikethrough", font.strike);
    radio_row(page, "underline", UNDERLINES, font.underline);
    radio_row(page, "position", POSITIONS, font.vert);
    plain("Color:");
    // The palette returns a value only when something was picked; otherwise the font colour is
    // left as it is. Picked text that is not a hex colour makes it automatic.
    const auto colours = theme_colours(page);
    if (const auto pick = widgets::color_palette(page.ui, colours, tr("Automatic")))
        font.color = model::font_colour_pick(*pick);
}

void border(const Page& page, orlith_model::style::Borders& borders) {
    // The presets come before the edge rows and the preview, so both already show the new borders
    // in the frame of the click.
    if (border_preview::preset_button(page.ui, tr("None"), "none").clicked) model::none_edges(borders);
    note_item(page.items, "button", "None");
    ImGui::SameLine();
    if (border_preview::preset_button(page.ui, tr("Border|Outline"), "outside").clicked) model::outline_edges(borders);
    note_item(page.items, "button", "Outline");
    const float label_width = edge_label_width();
    for (const Edge& edge : EDGES) edge_row(page, edge, borders.*edge.line, label_width);
    // Border colours may refer to the theme, so the preview needs one even without a workbook; a
    // default Theme serves then.
    const orlith_model::style::Theme theme =
        page.workbook != nullptr ? page.workbook->theme : orlith_model::style::Theme{};
    border_preview::sample(page.ui, borders, theme);
    note_item(page.items, "label", "Border preview");
}

void fill(const Page& page, orlith_model::style::Fill& fill) {
    plain("Background Color:");
    // A pick replaces the pattern and both colours of the fill through fill_pick, so an earlier
    // pattern does not survive it.
    const auto colours = theme_colours(page);
    if (const auto pick = widgets::color_palette(page.ui, colours, tr("No Color"))) model::fill_pick(fill, *pick);
}

void protection(const Page& page, orlith_model::style::Protection& protection) {
    check(page, "Locked", protection.locked);
    check(page, "Hidden", protection.hidden);
    // The small font lasts until the end of the function, so anything added below the note would
    // be drawn in it too.
    const gui::FontScope small({"ui", 11});
    const std::string note =
        tr("Locking cells or hiding formulas has no effect until you protect the worksheet (Review › Protect Sheet).");
    // A wrap position of 0 means the right edge of the content; without it TextUnformatted would
    // run the note on in one line.
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(note.c_str());
    ImGui::PopTextWrapPos();
}

}  // namespace orlith_ui::dialogs::format_cells_pages
