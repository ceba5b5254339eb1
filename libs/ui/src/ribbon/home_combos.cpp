/*
 * Draws the font, size and number format boxes and turns a choice into a command. Each combo
 * follows the same steps: `box_button` draws the closed box and reports clicks, `claims_focus`
 * checks whether a key tip asked for it, and `editable_combo` runs the list and returns a choice
 * if one was made. Font and number format accept only picked entries, while size also takes typed
 * text that parses. Nothing is written to the style here.
 */
#include <imgui.h>

#include <array>
#include <cmath>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/display.h"
#include "orlith_numfmt/format_value.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ribbon/combo.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "ribbon/drop_down.h"

namespace orlith_ui::ribbon {

namespace {

using nlohmann::json;

// A fixed list, not a query of the installed fonts. The box can still show a name that is not in
// it.
constexpr std::string_view FONTS[] = {
    "Aptos",     "Aptos Narrow", "Arial",          "Calibri",  "Cambria",         "Candara",
    "Consolas",  "Courier New",  "Garamond",       "Georgia",  "Helvetica",       "Helvetica Neue",
    "Segoe UI",  "Tahoma",       "Times New Roman", "Trebuchet MS", "Verdana",
};
constexpr std::string_view SIZES[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                      "20", "22", "24", "26", "28", "36", "48", "72"};
constexpr std::string_view PRESETS[] = {"General",    "Number",  "Currency", "Accounting", "Short Date", "Long Date",
                                        "Time",       "Percentage", "Fraction", "Scientific", "Text"};
// Counted in characters, and shared by the preset labels and the last entry so that their columns
// agree.
constexpr std::size_t NAME_FIELD = 12;

// A box the combo opens from: a plain button showing `text`.
widgets::Response box_button(gui::Surface ui, std::string_view id, std::string_view name, std::string_view text,
                             float width) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    widgets::Response r;
    // Handles only input and layout; the visible box is painted further down, once the hover state
    // is known.
    r.clicked = ImGui::InvisibleButton(std::string(id).c_str(), ImVec2(width, 24));
    r.hovered = ImGui::IsItemHovered();
    r.held = ImGui::IsItemActive();
    r.rect = {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
              {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}};
    // When the report returns true, the box counts as clicked, so a request through accessibility
    // opens the combo just as the mouse does.
    if (ui.ctx.a11y && a11y::report(ui.ctx,
                                    {.role = a11y::Role::ComboBox,
                                     .states = a11y::Expandable,
                                     .actions = a11y::Click,
                                     .name = std::string(i18n::current().tr(name)),
                                     .text = std::string(text),
                                     .bounds = a11y::bounds(ui.ctx, r.rect)},
                                    id))
        r.clicked = true;
    ui.painter.rect(r.rect, r.hovered ? tokens.hover : tokens.field_bg, tokens.field_border, 1, {4, 4, 4, 4});
    const gui::FontId font{"ui", 12.5f};
    const float height = gui::TextLayout(font).size(text, 0).y;
    gui::Painter& p = ui.painter;
    const gui::Rect clip = p.clip();
    // Cuts a long name at the box's right edge, or earlier where the surrounding clip ends: a box
    // ending at 250 in a clip ending at 230 is cut at 230. The old clip must be put back, or later
    // drawing would be cut too.
    p.set_clip({r.rect.min, {std::min(r.rect.max.x, clip.max.x), r.rect.max.y}});
    p.text({.pos = {r.rect.min.x + 6, (r.rect.min.y + r.rect.max.y - height) / 2},
            .text = std::string(text),
            .font = font,
            .color = tokens.text});
    p.set_clip(clip);
    return r;
}

// A key-tip focus request naming this box opens it, once.
bool claims_focus(SheetApp& app, std::string_view target) {
    if (app.state.keytip_focus != target) return false;
    app.state.keytip_focus.reset();
    return true;
}

// The first string is what a choice returns and the second is the label; here they are the same.
std::vector<ComboItem> plain_items(std::span<const std::string_view> names) {
    std::vector<ComboItem> items;
    items.reserve(names.size());
    for (std::string_view name : names) items.push_back({std::string(name), std::string(name)});
    return items;
}

// Left-aligned in a field of `width` characters.
std::string padded(std::string_view text, std::size_t width) {
    // Characters are counted, not bytes, so accented or non-Latin translations still line up.
    // "Currency" has 8 and gets 4 spaces in a field of 12. Longer text is kept whole, and the test
    // stops the unsigned subtraction from wrapping.
    const std::size_t chars = orlith_core::utf8::count_chars(text);
    return std::string(text) + std::string(chars < width ? width - chars : 0, ' ');
}

// Each label is the translated preset name followed by the active cell's value as that format
// would show it. The key stays in English, since it is what the command receives.
std::vector<ComboItem> number_items(const SheetApp& app) {
    const i18n::Language language = i18n::current();
    const auto* doc = app.session.active_doc();
    const auto index = doc != nullptr ? doc->wb->active_sheet_index() : std::nullopt;
    std::optional<orlith_core::value::Value> preview;
    // `index` is set only when `doc` is not null, so a set `preview` also means that `doc` may be
    // used in the loop.
    if (index) preview = doc->wb->sheet(*index)->value(doc->sel.active.row, doc->sel.active.col);
    std::vector<ComboItem> items;
    items.reserve(std::size(PRESETS) + 1);
    for (std::string_view preset : PRESETS) {
        std::string label = padded(language.tr(preset), NAME_FIELD) + "   ";
        if (preview) {
            const auto format = orlith_engine::display::parsed(orlith_engine::cmd::format::format_code_for(preset));
            label += orlith_numfmt::format_value(*preview, format, doc->wb->date_system).text;
        }
        items.push_back({std::string(preset), std::move(label)});
    }
    const std::string_view more = language.tr("More Number Formats…");
    const std::size_t chars = orlith_core::utf8::count_chars(more);
    // Padded on the left, so a short translation ends at the field's edge. The English text has 20
    // characters, more than 12, and gets no padding.
    items.push_back({"__more", std::string(chars < NAME_FIELD ? NAME_FIELD - chars : 0, ' ') + std::string(more)});
    return items;
}

}  // namespace

void font_combo(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style) {
    const std::string_view name = style.font.name.view();
    const widgets::Response box = box_button(ui, "ribbon.font_box", "Font", name, 150);
    log_control("Font", box.rect);
    control_keytip(app, ui.ctx, "home.fontName", box.rect);
    const bool open = claims_focus(app, "home.fontName");
    // Built once, which works because font names are neither translated nor dependent on the
    // document.
    static const std::vector<ComboItem> items = plain_items(FONTS);
    const auto choice = editable_combo(ui, box, "font", name, items, open);
    // A font is set only from the list.
    if (choice && choice->kind == ComboChoice::Kind::Picked) app.run_or_alert("home.fontName", {{"name", choice->text}});
}

void size_combo(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style) {
    const std::string text = size_text(style.font.size);
    const widgets::Response box = box_button(ui, "ribbon.size_box", "Font Size", text, 52);
    log_control("Font Size", box.rect);
    control_keytip(app, ui.ctx, "home.fontSize", box.rect);
    const bool open = claims_focus(app, "home.fontSize");
    static const std::vector<ComboItem> items = plain_items(SIZES);
    const auto choice = editable_combo(ui, box, "size", text, items, open);
    // The kind is not checked, so a typed size counts as much as a picked one.
    if (!choice) return;
    const auto size = parse_size(choice->text);
    // Text that does not parse as a size leaves the cells as they are.
    if (!size) return;
    // The float's shortest decimal, so 10.3 goes out as 10.3 and not its widened binary value.
    const json value = std::isfinite(*size) ? json(std::stod(shortest(*size))) : json(nullptr);
    // A size that is not finite goes out as null, since JSON has no number for it.
    app.run_or_alert("home.fontSize", {{"size", value}});
}

void number_combo(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style) {
    const auto kind = orlith_engine::display::parsed(style.num_fmt.code()).kind();
    const std::string_view category = orlith_numfmt::name(kind);
    // The box shows the translated category, while `editable_combo` gets the English one, in the
    // same language as the item keys.
    const widgets::Response box = box_button(ui, "ribbon.number_box", "Number Format", i18n::current().tr(category), 150);
    log_control("Number Format", box.rect);
    control_keytip(app, ui.ctx, "home.numberFormat", box.rect);
    const bool open = claims_focus(app, "home.numberFormat");
    // Rebuilt on each frame, unlike the other two lists, because the labels depend on the language
    // and the active cell.
    const std::vector<ComboItem> items = number_items(app);
    const auto choice = editable_combo(ui, box, "number", category, items, open);
    if (!choice || choice->kind != ComboChoice::Kind::Picked) return;
    // This key is a marker and not a format, so it must be caught before the command that takes
    // format names.
    if (choice->text == "__more")
        app.open_dialog("formatCells", {{"tab", "Number"}});
    else
        app.run_or_alert("home.numberFormat", {{"format", choice->text}});
}

}  // namespace orlith_ui::ribbon
