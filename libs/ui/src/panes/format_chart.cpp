/*
 * Draws the pane that edits the selected chart, as a stack of collapsible sections. The sections
 * never change the chart themselves: they read a copy of it and send edits as commands that carry
 * the chart's id. Most controls send at once, while a size being dragged is held as a draft in the
 * context's memory until size_step says to send it. Drawn items are also noted in a list under
 * their English labels, whatever language is shown.
 */
#include <imgui.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "dialogs/item_record.h"
#include "i18n/fill.h"
#include "i18n/widget_text.h"
#include "orlith_ui/panes/format_chart.h"
#include "orlith_chart/resolve.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/color_palette.h"
#include "orlith_ui/widgets/committed_text.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "pane_parts.h"

namespace orlith_ui::panes {

namespace {

using nlohmann::json;
using orlith_model::features::Chart;

constexpr float LEAST_SIZE = 40, MOST_SIZE = 4000;
constexpr gui::Rgba VALUES_GREY = gui::Rgba::opaque(0x6E6E6E);

struct ChartType {
    const char* label;
    const char* type;
    const char* subtype;
};
constexpr ChartType TYPES[] = {{"Column", "column", ""}, {"Stacked", "column", "stacked"}, {"Bar", "bar", ""},
                               {"Line", "line", "markers"}, {"Area", "area", ""},          {"Pie", "pie", ""},
                               {"Doughnut", "doughnut", ""}, {"Scatter", "scatter", ""},   {"Radar", "radar", ""}};
constexpr std::array<const char*, 5> LEGENDS = {"None", "Bottom", "Top", "Left", "Right"};
constexpr std::array<const char*, 8> PALETTES = {"colorful", "monochrome", "accent1", "accent2",
                                                 "accent3",  "accent4",    "accent5", "accent6"};

// What the sections share for one frame. The chart and the workbook handle are held by reference,
// so the locals of format_chart must outlive it.
struct Pane {
    PaneDraw draw;
    const Chart& chart;
    const orlith_engine::WorkbookHandle& wb;

    // Callers pass only the properties they change; the chart's id is added here.
    void set(json params) const {
        params["chart"] = chart.id;
        draw.app.run_or_alert("chart.set", std::move(params));
    }
    void run(std::string_view command, json params) const {
        params["chart"] = chart.id;
        draw.app.run_or_alert(command, std::move(params));
    }
    // Adding the id keeps the edit state of one chart apart from that of another: a key "k" on
    // chart 7 becomes "k#7".
    std::string field_id(std::string_view key) const { return std::string(key) + "#" + std::to_string(chart.id); }
};

bool section(PaneDraw draw, const char* heading) {
    const bool open = ImGui::CollapsingHeader(i18n::widget_label(heading).c_str());
    dialogs::note_item(draw.items, "section", heading, open);
    return open;
}

// A button in the interface language, noted for agents by its English `label`; `shown` is drawn instead when given.
bool button(PaneDraw draw, const std::string& label, const std::string& shown = {}) {
    // ImGui does not draw what follows "##" but counts it in the ID, so buttons whose shown texts
    // agree stay distinct.
    const bool clicked = ImGui::Button((shown.empty() ? i18n::widget_label(label) : shown + "##" + label).c_str());
    dialogs::note_item(draw.items, "button", label);
    return clicked;
}

// Keeps the next button, showing `shown`, on this line while it fits.
void wrap_before(std::string_view shown, bool first) {
    // Before the first button, the last item belongs to whatever came earlier, such as the
    // section's header, and must not be joined.
    if (first) return;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size()).x + 2 * style.FramePadding.x;
    // Worked out from the last item drawn, so the call must come right before its button. An item
    // ending at 150, a spacing of 8 and a width of 70 make 228, which is then compared with the
    // right edge of the content.
    const float right = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
    if (right <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x) ImGui::SameLine();
}

void title_section(const Pane& p) {
    const auto text = widgets::committed_text(p.draw.ui, p.field_id("orlith.chart_title"), p.chart.title.value_or(""));
    dialogs::note_item(p.draw.items, "field", "Chart Title");
    // An emptied title is sent as an empty string here, whereas axis_title sends null.
    if (text) p.set({{"title", *text}});
}

void type_section(const Pane& p) {
    bool first = true;
    for (const ChartType& t : TYPES) {
        wrap_before(i18n::shown(t.label), first);
        first = false;
        // Column and Stacked share one type and differ only in the subtype, so both properties are
        // sent together.
        if (button(p.draw, t.label)) p.set({{"type", t.type}, {"subtype", t.subtype}});
    }
}

void legend_section(const Pane& p) {
    const std::string current = legend_selected(p.chart);
    for (std::size_t i = 0; i < LEGENDS.size(); ++i) {
        wrap_before(i18n::shown(LEGENDS[i]), i == 0);
        std::string value = LEGENDS[i];
        // Lowercases the first letter to form the command's value, so "Bottom" becomes "bottom".
        // The arithmetic needs each label to begin with a capital ASCII letter.
        value[0] = static_cast<char>(value[0] - 'A' + 'a');
        const bool selected = value == current;
        const std::string shown = i18n::widget_label(LEGENDS[i]);
        // The last argument leaves out text after "##", so the size covers only what is drawn.
        // Without an explicit size a Selectable would fill the rest of the line and the options
        // could not sit side by side.
        const ImVec2 size = ImGui::CalcTextSize(shown.c_str(), nullptr, true);
        const bool clicked = ImGui::Selectable(shown.c_str(), selected, 0, size);
        dialogs::note_item(p.draw.items, "option", LEGENDS[i], selected);
        if (clicked) p.set({{"legend", value}});
    }
}

void axis_title(const Pane& p, const char* label, const char* key, const char* param,
                const std::optional<std::string>& value) {
    i18n::text_line(label);
    ImGui::SameLine();
    const auto text = widgets::committed_text(p.draw.ui, p.field_id(key), value.value_or(""));
    dialogs::note_item(p.draw.items, "field", label);
    // Null stands for no title, so clearing the field does not send an empty string.
    if (text) p.set({{param, text->empty() ? json(nullptr) : json(*text)}});
}

void elements_section(const Pane& p) {
    for (const auto& [label, key, on] : {std::tuple{"Data Labels", "dataLabels", p.chart.data_labels},
                                         std::tuple{"Gridlines", "gridlines", p.chart.gridlines}}) {
        // The checkbox writes to this local and the chart stays as it is; the new value travels
        // only in the command.
        bool value = on;
        const bool changed = ImGui::Checkbox(i18n::widget_label(label).c_str(), &value);
        dialogs::note_item(p.draw.items, "checkbox", label, on);
        if (changed) p.set({{key, value}});
    }
    axis_title(p, "Horizontal axis title:", "orlith.chart_x_title", "xTitle", p.chart.x_title);
    axis_title(p, "Vertical axis title:", "orlith.chart_y_title", "yTitle", p.chart.y_title);
}

void fill_menu(const Pane& p, std::size_t series) {
    const bool open_menu = button(p.draw, "Fill\u2026");
    if (open_menu) widgets::open_popup_menu("fill");
    // From here on the code runs only while the menu is open. Each successful begin needs the
    // EndPopup at the end.
    if (!widgets::begin_popup_menu("fill")) return;
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    // The painter covers the popup's window and only collects shapes, which are handed to ImGui
    // after the palette has been drawn.
    gui::Painter painter({{at.x, at.y}, {at.x + size.x, at.y + size.y}});
    const auto colors = widgets::palette_colors(p.wb->theme);
    if (const auto picked = widgets::color_palette({p.draw.ui.ctx, painter}, colors, i18n::shown("Automatic"))) {
        // The palette reports its automatic choice as "none", which the command takes as null;
        // other picks go through unchanged.
        p.run("chart.formatSelection", {{"series", series}, {"color", *picked == "none" ? json(nullptr) : json(*picked)}});
        ImGui::CloseCurrentPopup();
    }
    // Must come before EndPopup, since the draw list asked for is that of the current window.
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndPopup();
}

void series_section(const Pane& p) {
    const auto sheet = p.wb->active_sheet_index();
    if (!sheet) return;
    // Resolved against the workbook afresh on each call. A row's position in this list is also the
    // series index that fill_menu sends.
    const auto rows = series_rows(p.chart, orlith_chart::resolve::resolve(*p.wb, *sheet, p.chart));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The rows repeat the same Fill button, and the row number in the ID keeps them apart.
        ImGui::PushID(static_cast<int>(i));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + 14, at.y + 14),
                                                  ImGui::GetColorU32(gui::to_imgui(rows[i].color)), 2);
        // Drawing into the list takes up no layout space, so an item of the same size reserves the
        // swatch's place.
        ImGui::Dummy(ImVec2(14, 14));
        ImGui::SameLine();
        ImGui::TextUnformatted(rows[i].name.c_str());
        dialogs::note_item(p.draw.items, "series", rows[i].name);
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(VALUES_GREY));
        ImGui::TextUnformatted(rows[i].values.c_str());
        ImGui::PopStyleColor();
        ImGui::SameLine();
        fill_menu(p, i);
        ImGui::PopID();
    }
}

// Offers the palettes and then six numbered layouts. A palette's name is both its label and the
// value sent.
void colors_section(const Pane& p) {
    bool first = true;
    for (const char* palette : PALETTES) {
        wrap_before(i18n::shown(palette), first);
        first = false;
        if (button(p.draw, palette)) p.run("chart.changeColors", {{"palette", palette}});
    }
    for (int layout = 1; layout <= 6; ++layout) {
        const std::string number = std::to_string(layout);
        // Only the drawn text is translated. Layout 3 is still noted as "Layout 3" and sent as the
        // number 3.
        const std::string shown = i18n::fill(i18n::shown("Layout {n}"), "{n}", number);
        wrap_before(shown, layout == 1);
        if (button(p.draw, "Layout " + number, shown)) p.run("chart.quickLayout", {{"layout", layout}});
    }
}

// Either source is enough: a press among the frame's events, or one that ImGui saw. The false
// leaves out key repeats.
bool escape_pressed(const gui::Context& ctx) {
    for (const gui::Event& event : ctx.input.events)
        if (const auto* key = std::get_if<gui::event::KeyEvent>(&event); key && key->pressed && key->key == gui::Key::Escape)
            return true;
    return ImGui::IsKeyPressed(ImGuiKey_Escape, false);
}

// Edits width and height as one pair. A stored draft takes precedence over the chart's own size,
// so the fields keep the dragged values while the chart still has the old ones.
void size_section(const Pane& p) {
    gui::Context& ctx = p.draw.ui.ctx;
    const std::string draft_id = p.field_id("orlith.chart_size_draft");
    const auto* draft = ctx.memory.find<std::pair<float, float>>(draft_id);
    // Copied by value, because the fields write into it through pointers and the stored draft may
    // be replaced or removed below.
    std::pair<float, float> size = draft ? *draft : std::pair{p.chart.anchor.width, p.chart.anchor.height};
    bool ended = false, active = false;
    for (auto [label, value] : {std::pair{"Width", &size.first}, std::pair{"Height", &size.second}}) {
        // The clamp flag also applies the limits to typed numbers: entering 10 gives 40, and 9000
        // gives 4000.
        ImGui::DragFloat(i18n::widget_label(label).c_str(), value, 1.0f, LEAST_SIZE, MOST_SIZE, "%.0f",
                         ImGuiSliderFlags_AlwaysClamp);
        dialogs::note_item(p.draw.items, "number", label);
        // Gathered over both fields, since either one may end or be in use. Both queries refer to
        // the last item drawn, so they stay inside the loop.
        ended = ended || ImGui::IsItemDeactivated();
        active = active || ImGui::IsItemActive();
    }
    // Gets the pair, both flags and the Escape state, and answers with a draft to keep, a size to
    // send, or neither.
    const SizeStep step = size_step(size, ended, active, escape_pressed(ctx));
    // The stored draft follows the answer exactly: it is replaced when one is returned and removed
    // otherwise, so no stale size is left for later frames.
    if (step.draft) ctx.memory.kept<std::pair<float, float>>(draft_id) = *step.draft;
    else ctx.memory.remove(draft_id);
    if (step.send) p.set({{"width", step.send->first}, {"height", step.send->second}});
}

}  // namespace

void format_chart(SheetApp& app, PaneDraw draw) {
    if (!app.selected_object) {
        empty_text(draw, "Select a chart to format it.");
        return;
    }
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc != nullptr ? doc->wb->sheet(doc->wb->active_sheet) : nullptr;
    const Chart* found = nullptr;
    // Only the active sheet is searched, so a selected id that belongs to another sheet counts as
    // not found.
    if (sheet != nullptr)
        for (const Chart& chart : sheet->charts)
            if (chart.id == *app.selected_object) {
                found = &chart;
                break;
            }
    if (found == nullptr) {
        i18n::text_line("The chart no longer exists.");
        dialogs::note_item(draw.items, "text", "The chart no longer exists.");
        return;
    }
    // Copies, the chart and the workbook handle: a command may replace the workbook mid-frame.
    const Chart chart = *found;
    const orlith_engine::WorkbookHandle wb = doc->wb;
    const Pane p{draw, chart, wb};
    // The sections all read the same copy, so an edit sent by one does not show in those below it
    // until the pane is drawn again.
    if (section(draw, "Chart Title")) title_section(p);
    if (section(draw, "Chart Type")) type_section(p);
    if (section(draw, "Legend")) legend_section(p);
    if (section(draw, "Elements")) elements_section(p);
    if (section(draw, "Series")) series_section(p);
    if (section(draw, "Colors & Layout")) colors_section(p);
    if (section(draw, "Size")) size_section(p);
}

}  // namespace orlith_ui::panes
