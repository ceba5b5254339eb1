/*
 * Draws the side pane for editing the pivot table under the active cell. Each frame show looks up
 * that pivot, asks for its field listing as JSON, reserves a strip at the right and fills it with
 * a checkbox list, four area boxes and a row of buttons. Edits are sent as app commands carrying
 * the pivot's name, and the widgets are drawn from the listing, not from state kept here. The JSON
 * is checked at each step, so missing or mistyped members are skipped instead of throwing.
 * Controls are also recorded in app.pivot_items through note_item, right after they are drawn.
 */
#include "orlith_ui/pivot_pane/pivot_pane.h"

#include <imgui.h>

#include <string>

#include "dialogs/item_record.h"
#include "orlith_ui/clean_error.h"
#include "orlith_ui/gui/panel.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "panes/listing.h"

namespace orlith_ui::pivot_pane {

namespace {

using nlohmann::json;

constexpr float DEFAULT_WIDTH = 280, MIN_WIDTH = 96, MARGIN = 10, FIELDS_HEIGHT = 220, BOX_HEIGHT = 60;

struct Area {
    const char* key;
    const char* title;
};
// The key serves as the member name in the listing, as the child window's id and as the area name
// in menu commands, so it must stay untranslated. The order fills a two-column table row by row:
// filters and columns, then rows and values.
constexpr Area AREAS[] = {{"filters", "Filters"}, {"columns", "Columns"}, {"rows", "Rows"}, {"values", "Values"}};

// What the drawing helpers share during one frame. The items reference points into app, while the
// pivot name is a copy.
struct Pane {
    SheetApp& app;
    std::string pivot;
    std::vector<dialogs::Item>& items;

    std::string_view tr(std::string_view english) const { return i18n::current().tr(english); }
    // Takes its parameters by value, so the caller's object stays as it was; an existing "pivot"
    // member would be overwritten.
    json with_pivot(json params) const {
        params["pivot"] = pivot;
        return params;
    }
};

void muted(const Pane& p, const theme::Tokens& tokens, std::string_view english) {
    const std::string_view text = p.tr(english);
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(tokens.text_muted));
    // A wrap position of 0 wraps at the right edge of the window, so the text follows the pane's
    // width.
    ImGui::PushTextWrapPos(0);
    // Both ends are passed because a string_view need not end in a null character.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// Joins the string samples for a tooltip and passes over other types: ["A", 3, "B"] becomes "A,
// B". A missing or non-array member gives an empty string.
std::string samples_of(const json& field) {
    std::string joined;
    if (const auto samples = field.find("samples"); samples != field.end() && samples->is_array())
        for (const json& s : *samples)
            if (s.is_string()) joined += (joined.empty() ? "" : ", ") + s.get<std::string>();
    return joined;
}

// Ticking a numeric field puts it in values and any other in rows; a missing or non-boolean
// "numeric" counts as not numeric. Unticking sends no area, unlike the menu's Remove Field, which
// names one.
void toggle_field(const Pane& p, const json& field, const std::string& name, bool checked) {
    const auto numeric = field.find("numeric");
    const bool is_numeric = numeric != field.end() && numeric->is_boolean() && numeric->get<bool>();
    const auto done = checked ? p.app.run_command("pivot.addField", p.with_pivot({{"field", name},
                                                                                   {"area", is_numeric ? "values" : "rows"}}))
                              : p.app.run_command("pivot.removeField", p.with_pivot({{"field", name}}));
    if (!done) p.app.message = Message{std::string(p.tr("PivotTable")), clean_error(done.error())};
}

void field_list(const Pane& p, const json& answer) {
    ImGui::BeginChild("pv_fields", ImVec2(0, FIELDS_HEIGHT), false);
    const auto fields = answer.find("fields");
    if (fields != answer.end() && fields->is_array()) {
        gui::FontScope font({"ui", 13});
        for (std::size_t i = 0; i < fields->size(); ++i) {
            const json& field = (*fields)[i];
            if (!field.is_object()) continue;
            const auto name_at = field.find("name");
            if (name_at == field.end() || !name_at->is_string()) continue;
            const std::string name = name_at->get<std::string>();
            const auto areas = field.find("areas");
            // A field counts as in use when it sits in at least one area.
            const bool on = areas != field.end() && areas->is_array() && !areas->empty();
            // ImGui flips this copy on a click, while on keeps the state from the listing for the
            // recorded item.
            bool value = on;
            // The index keeps ImGui ids distinct when two fields share a name.
            ImGui::PushID(static_cast<int>(i));
            const bool changed = ImGui::Checkbox(name.c_str(), &value);
            ImGui::PopID();
            dialogs::note_item(p.items, "checkbox", name, on);
            // The samples go through "%s" so that a percent sign in the data is not read as a
            // format.
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", samples_of(field).c_str());
            // Acts only after the tooltip check, since IsItemHovered refers to the last widget
            // drawn.
            if (changed) toggle_field(p, field, name, value);
        }
    }
    ImGui::EndChild();
}

// Draws the items that field_menu builds; an empty label stands for a separator. The translated
// label is shown, but the English one is recorded.
void menu(const Pane& p, const char* area, const std::string& entry) {
    for (const MenuItem& item : field_menu(area, entry)) {
        if (item.label.empty()) {
            ImGui::Separator();
            continue;
        }
        const std::string label(p.tr(item.label));
        const bool chosen = ImGui::Selectable(label.c_str());
        dialogs::note_item(p.items, "menuItem", item.label);
        if (chosen) {
            p.app.run_or_alert(item.command, p.with_pivot(item.params));
            ImGui::CloseCurrentPopup();
        }
    }
}

// One button per entry, each opening its field menu.
void entry_buttons(const Pane& p, const char* area, const std::vector<std::string>& entries) {
    gui::FontScope font({"ui", 12});
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1, 1, 1, 1));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1, 1, 1, 1));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Scopes the button and the popup name to this entry. All entries use "field_menu", so
        // opening and beginning it must happen under the same pushed id, or the wrong menu or none
        // would appear.
        ImGui::PushID(static_cast<int>(i));
        const std::string face = entries[i] + " \u25BE";
        if (ImGui::Button(face.c_str(), ImVec2(ImGui::GetContentRegionAvail().x, 20))) widgets::open_popup_menu("field_menu");
        dialogs::note_item(p.items, "button", face);
        if (widgets::begin_popup_menu("field_menu")) {
            menu(p, area, entries[i]);
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
    // Must match the three colours pushed above the loop.
    ImGui::PopStyleColor(3);
}

void area_box(const Pane& p, const theme::Tokens& tokens, const Area& area, const json& answer) {
    {
        // The inner block ends the bold font before the box is drawn.
        gui::FontScope bold({"ui-bold", 13});
        const std::string_view title = p.tr(area.title);
        ImGui::TextUnformatted(title.data(), title.data() + title.size());
    }
    ImGui::PushStyleColor(ImGuiCol_ChildBg, gui::to_imgui(tokens.bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 4);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4, 4));
    ImGui::BeginChild(area.key, ImVec2(0, BOX_HEIGHT), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding);
    // BeginChild has already read the style, so popping here keeps the rounding, padding and
    // background from reaching the popups opened inside.
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    entry_buttons(p, area.key, area_entries(answer, area.key));
    ImGui::EndChild();
}

void areas(const Pane& p, const theme::Tokens& tokens, const json& answer) {
    // EndTable may be called only when BeginTable returned true.
    if (!ImGui::BeginTable("pv_areas", 2, ImGuiTableFlags_SizingStretchSame)) return;
    for (const Area& area : AREAS) {
        ImGui::TableNextColumn();
        area_box(p, tokens, area, answer);
    }
    ImGui::EndTable();
}

void bottom_row(const Pane& p) {
    const auto button = [&](const char* english, const char* command) {
        const bool clicked = ImGui::Button(std::string(p.tr(english)).c_str());
        dialogs::note_item(p.items, "button", english);
        if (clicked) p.app.run_or_alert(command, p.with_pivot(json::object()));
        // Leaves the cursor on the same line after each button, which lets the layout box below
        // measure the room left in the row.
        ImGui::SameLine();
    };
    button("Refresh", "pivot.refresh");
    button("Calculated Field\u2026", "pivot.calculatedField");
    // The layout box shows its whole caption, on a line of its own when the buttons leave too little room.
    const std::string layout_caption(p.tr("Report Layout"));
    const ImGuiStyle& style = ImGui::GetStyle();
    // Text width, padding on both sides and a square for the arrow, which is as wide as the frame
    // is high.
    const float caption_room =
        ImGui::CalcTextSize(layout_caption.c_str()).x + 2 * style.FramePadding.x + ImGui::GetFrameHeight();
    // If the caption needs 120 and 80 is left, the box moves to the next line and then takes the
    // full width there.
    if (ImGui::GetContentRegionAvail().x < caption_room) ImGui::NewLine();
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x, caption_room));
    // The preview is the fixed caption, so the closed box does not tell which layout is in force.
    const bool open = ImGui::BeginCombo("##pv_layout", layout_caption.c_str());
    dialogs::note_item(p.items, "dropdown", "Report Layout");
    if (!open) return;
    for (const auto& [english, layout] : {std::pair{"Compact", "compact"}, std::pair{"Outline", "outline"},
                                          std::pair{"Tabular", "tabular"}}) {
        const bool chosen = ImGui::Selectable(std::string(p.tr(english)).c_str());
        dialogs::note_item(p.items, "menuItem", english);
        if (chosen) p.app.run_or_alert("pivot.layout", p.with_pivot({{"layout", layout}}));
    }
    ImGui::EndCombo();
}

// The pivot table at the active cell, if any.
std::optional<std::string> pivot_here(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc != nullptr ? doc->wb->sheet(doc->wb->active_sheet) : nullptr;
    if (sheet == nullptr) return std::nullopt;
    return find_pivot(*sheet, doc->sel.active);
}

}  // namespace

void show(SheetApp& app, gui::Context& ctx, gui::Rect& remaining) {
    // Cleared before any early return, so a frame without a pane leaves no items or rectangle from
    // the previous one.
    app.pivot_items.clear();
    app.pivot_rect = {};
    const std::optional<std::string> pivot = pivot_here(app);
    if (!pivot) return;
    // A copy: a command of this frame replaces the cached answer.
    const json answer = panes::listing(app, ctx, "pivot.fields", {{"pivot", *pivot}});
    if (!answer.is_object()) return;
    // The upper limit is raised to at least MIN_WIDTH, so the range stays valid when less than 96
    // remains.
    const gui::Rect strip = gui::panel::take(ctx, remaining,
                                             {.id = "pivot_pane", .side = gui::panel::Side::Right,
                                              .size = DEFAULT_WIDTH, .min = MIN_WIDTH,
                                              .max = std::max(remaining.width(), MIN_WIDTH), .resizable = true});
    app.pivot_rect = strip;
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    ImGui::SetCursorScreenPos(ImVec2(strip.min.x, strip.min.y));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, gui::to_imgui(tokens.surface));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(MARGIN, MARGIN));
    // ImGui reads a child size of 0 as "fill the rest" and a negative one as an offset from the
    // far edge, so both dimensions are kept at 1 or more.
    ImGui::BeginChild("pivot_pane", ImVec2(std::max(strip.width(), 1.0f), std::max(strip.height(), 1.0f)), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    const Pane p{app, *pivot, app.pivot_items};
    {
        gui::FontScope bold({"ui-bold", 15});
        const std::string_view title = p.tr("PivotTable Fields");
        ImGui::TextUnformatted(title.data(), title.data() + title.size());
    }
    muted(p, tokens, "Choose fields to add to report:");
    ImGui::Dummy(ImVec2(0, 4));
    field_list(p, answer);
    ImGui::Separator();
    muted(p, tokens, "Use a field's menu to move it between areas:");
    areas(p, tokens, answer);
    ImGui::Separator();
    bottom_row(p);
    ImGui::EndChild();
}

}  // namespace orlith_ui::pivot_pane
