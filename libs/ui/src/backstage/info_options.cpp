/*
 * Draws the Info and Options pages and decides how the workbook's protection is switched. Most
 * settings are read afresh each frame and changed by a named command, so a widget shows its new
 * state once the command has changed the model. The property fields are the exception: their text
 * lives in buffers of the view's state while they have the focus, and goes to the document when
 * the focus leaves. Commands can close the document, so the code fetches it again after running
 * one.
 */
#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "backstage/pages.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/text_field.h"
#include "widgets/button_parts.h"

namespace orlith_ui::backstage {

namespace {

using nlohmann::json;
using DocProps = orlith_model::workbook::DocProps;

constexpr float FIELD_WIDTH = 360, LIST_WIDTH = 160, INFO_COLUMN_GAP = 18;
// Every property field's focus id starts with this, which is how release_on_press_elsewhere knows
// them. It also has to keep its "backstage_" start, by which show clears the focus once Info is
// gone.
constexpr std::string_view PROPS_ID = "backstage_props";

struct Property {
    std::string_view key;
    std::string_view english;
    // Points to the member, so one row function can read any of the six properties.
    std::string DocProps::*field;
};

// The position here is also the index into field_ids and the view's property buffers, so the three
// must keep the same order and length.
constexpr std::array<Property, 6> PROPERTIES = {{
    {"title", "Title", &DocProps::title},
    {"subject", "Subject", &DocProps::subject},
    {"author", "Author", &DocProps::author},
    {"company", "Company", &DocProps::company},
    {"keywords", "Keywords", &DocProps::keywords},
    {"description", "Description", &DocProps::description},
}};

// Each property field's focus id and the memory id of whether it had the focus, made once.
struct FieldIds {
    std::string field, had;
};

// The title's ids, for example, are "backstage_props/backstage_prop/title" and the same with
// "/had" added. They are built on the first call, and the references returned stay valid.
const FieldIds& field_ids(std::size_t index) {
    static const std::array<FieldIds, PROPERTIES.size()> IDS = [] {
        std::array<FieldIds, PROPERTIES.size()> ids;
        for (std::size_t i = 0; i < PROPERTIES.size(); ++i) {
            ids[i].field = std::string(PROPS_ID) + "/backstage_prop/" + std::string(PROPERTIES[i].key);
            ids[i].had = ids[i].field + "/had";
        }
        return ids;
    }();
    return IDS[index];
}

struct Choice {
    std::string_view english;
    std::string_view id;
};

// theme_index returns positions in this list, so the order is fixed: system 0, light 1, dark 2.
constexpr std::array<Choice, 3> THEMES = {{{"System", "system"}, {"Light", "light"}, {"Dark", "dark"}}};
// options casts the workbook's calculation mode to an index here, so the order has to follow that
// enum's values.
constexpr std::array<Choice, 3> CALC_MODES = {{
    {"Automatic", "automatic"},
    {"Automatic Except for Data Tables", "automaticExceptTables"},
    {"Manual", "manual"},
}};

// Speaks of the ImGui item submitted last, so it must be called before another one is added.
gui::Rect last_item_rect() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return {{min.x, min.y}, {max.x, max.y}};
}

// A two-column grid: the labels' column is as wide as the widest label.
class Grid {
public:
    Grid(blocks::Canvas& c, float label_width, float row_gap) : c_(c), label_width_(label_width), row_gap_(row_gap) {}

    // The label; the caller draws the value after it.
    void row(std::string_view label, gui::Rgba color) {
        // The gap goes before each row but the first, so the grid adds no room at its top or
        // bottom.
        if (rows_++ > 0) blocks::space(row_gap_);
        const float left = ImGui::GetCursorScreenPos().x;
        blocks::label(c_, label, {"ui", 13}, color);
        ImGui::SameLine(0, 0);
        // Values line up whatever their label's width: with left at 44 and a widest label of 80,
        // each starts at 44 + 80 + 18 = 142.
        ImGui::SetCursorScreenPos(ImVec2(left + label_width_ + INFO_COLUMN_GAP, ImGui::GetCursorScreenPos().y));
    }

private:
    blocks::Canvas& c_;
    float label_width_;
    float row_gap_;
    int rows_ = 0;
};

// Measures the translated texts in the font Grid::row draws them in; with another font or size
// here, labels could run into the values.
float widest(blocks::Canvas& c, std::initializer_list<std::string_view> english) {
    const gui::TextLayout layout({"ui", 13});
    float width = 0;
    for (std::string_view text : english) width = std::max(width, layout.size(c.tr(text), 0).x);
    return width;
}

bool check_box(blocks::Canvas& c, std::string_view english, bool on) {
    // ImGui flips this copy, not the setting. The caller learns only that there was a click and
    // sends the opposite of the value it passed in.
    bool shown = on;
    const bool changed = ImGui::Checkbox(blocks::widget_label(c, english), &shown);
    c.note("check", english, last_item_rect(), on);
    return changed;
}

// A drop-down list under a hidden ImGui label ("##…"); the entry chosen this frame, if any.
template <std::size_t N, typename Label>
std::optional<std::size_t> drop_down(blocks::Canvas& c, const char* id, std::string_view english,
                                     std::size_t current, Label label_of) {
    ImGui::SetNextItemWidth(LIST_WIDTH);
    std::optional<std::size_t> chosen;
    const bool open = ImGui::BeginCombo(id, blocks::joined({label_of(current)}));
    c.note("list", english, last_item_rect());
    if (!open) return chosen;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string text(label_of(i));
        // The index after "##" is not shown but keeps the ids apart, even if two entries have the
        // same text.
        if (ImGui::Selectable((text + "##" + std::to_string(i)).c_str(), i == current)) chosen = i;
        c.note("option", text, last_item_rect(), i == current);
    }
    ImGui::EndCombo();
    return chosen;
}

// Following the system comes first: the dark flag counts only when system_theme is off.
std::size_t theme_index(const UiState& ui) { return ui.system_theme ? 0 : ui.dark ? 2 : 1; }

void header(blocks::Canvas& c, const orlith_engine::DocState& doc) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    icons::paint(c.painter, {{at.x, at.y}, {at.x + 28, at.y + 28}}, icons::Icon::Book, c.tokens.text);
    ImGui::SetCursorScreenPos(ImVec2(at.x + 28 + 38, at.y));
    ImGui::BeginGroup();
    blocks::label(c, doc.display_title(), {"ui-bold", 16}, c.tokens.text);
    blocks::dim(c, doc.path ? doc.path->string() : std::string(c.tr("Not saved yet")));
    ImGui::EndGroup();
    // The icon is painted without taking layout room, so the cursor is moved below it by hand if
    // the two lines of text end higher than its 28.
    ImGui::SetCursorScreenPos(ImVec2(at.x, std::max(ImGui::GetCursorScreenPos().y, at.y + 28)));
}

void protect_block(SheetApp& app, blocks::Canvas& c, const orlith_model::workbook::Workbook& book) {
    if (blocks::square_button(c, icons::Icon::Lock, "Protect Workbook").clicked) protect_workbook(app);
    ImGui::SameLine(0, 12);
    ImGui::BeginGroup();
    blocks::space(14);
    blocks::label(c, c.tr("Protect Workbook"), {"ui-bold", 13.5f}, c.tokens.text);
    blocks::dim(c, c.tr(book.protected_structure
                            ? "Sheet structure is locked: sheets can't be added, moved, renamed or deleted."
                            : "Lock the sheet structure so sheets can't be added, moved, renamed or deleted."));
    ImGui::EndGroup();
}

// Runs "file.properties" when the field has given up the focus since it last had it.
void commit_if_left(SheetApp& app, gui::Context& ctx, const FieldIds& ids, const Property& property,
                    const std::string& buffer) {
    // Set at the end of property_row, so it tells of the focus when the field was last drawn.
    bool& had = ctx.memory.temp<bool>(ids.had);
    if (!had || ctx.has_focus(ids.field)) return;
    // Cleared before anything else, so the later calls in this frame find nothing to do and
    // leaving a field runs at most one command.
    had = false;
    const auto* doc = app.session.active_doc();
    // Unchanged text runs no command, so merely passing through a field does not touch the
    // document.
    if (doc == nullptr || buffer == doc->wb->props.*property.field) return;
    app.run_or_alert("file.properties", {{std::string(property.key), buffer}});
}

void property_row(SheetApp& app, blocks::Canvas& c, std::string& buffer, std::size_t index) {
    gui::Context& ctx = c.ctx;
    const Property& property = PROPERTIES[index];
    const FieldIds& ids = field_ids(index);
    const std::string& id = ids.field;
    // Catches a focus lost since the last frame. It must come before the buffer is refilled below,
    // or the typed text would be replaced by the document's before it could be sent.
    commit_if_left(app, ctx, ids, property, buffer);
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;  // a command above closed it
    // Without the focus the field follows the document, so changes made elsewhere show up; with it
    // the typing is left alone.
    if (!ctx.has_focus(id)) buffer = doc->wb->props.*property.field;
    widgets::TextFieldOptions options;
    options.font = {"ui", 13};
    options.color = c.tokens.text;
    options.width = FIELD_WIDTH;
    options.single_line = true;
    options.select_on_focus = true;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const widgets::TextFieldResponse field = widgets::text_field(c.surface(), id, buffer, options);
    c.painter.rect({{at.x - 3, at.y - 2}, {field.rect.max.x + 3, field.rect.max.y + 2}}, std::nullopt,
                   ctx.has_focus(id) ? c.tokens.accent : c.tokens.field_border);
    c.note("text", property.english, field.rect, ctx.has_focus(id));
    // Escape gives the typing up.
    if (field.ended == gui::Key::Escape) buffer = doc->wb->props.*property.field;
    // After Escape the buffer equals the document's value again, so this call clears the flag
    // without running a command.
    commit_if_left(app, ctx, ids, property, buffer);
    ctx.memory.temp<bool>(ids.had) = ctx.has_focus(id);
}

// A press that no field took (they take theirs) ends the typing, as a click elsewhere does.
void release_on_press_elsewhere(gui::Context& ctx) {
    if (!ctx.focus.starts_with(PROPS_ID)) return;
    for (const gui::Event& e : ctx.input.events)
        if (const auto* b = std::get_if<gui::event::Button>(&e); b && b->pressed) ctx.focus.clear();
}

void properties_grid(SheetApp& app, blocks::Canvas& c, Backstage& state) {
    ImGui::PushID(PROPS_ID.data(), PROPS_ID.data() + PROPS_ID.size());
    const float label_width = widest(c, {"Location", "Sheets", "Title", "Subject", "Author", "Company", "Keywords",
                                         "Description"});
    Grid grid(c, label_width, 8);
    const auto* doc = app.session.active_doc();
    grid.row(c.tr("Location"), c.tokens.text_muted);
    blocks::label(c, doc->path ? doc->path->string() : std::string(c.tr("Not saved yet")), {"ui", 13},
                  c.tokens.text);
    grid.row(c.tr("Sheets"), c.tokens.text_muted);
    blocks::label(c, std::to_string(doc->wb->sheets.size()), {"ui", 13}, c.tokens.text);
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i) {
        grid.row(c.tr(PROPERTIES[i].english), c.tokens.text_muted);
        property_row(app, c, state.properties[i], i);
        // A row's commit may have closed the document, and the rows after it would have nothing to
        // show.
        if (app.session.active_doc() == nullptr) break;
    }
    // A press elsewhere (the navigation column's too) commits in this frame, while Info is drawn.
    release_on_press_elsewhere(c.ctx);
    // Catches focus lost after a field's own row was done. When a click moves it from Title to
    // Author, Title's row has already run with the focus; here Title has lost it, and its text is
    // sent in the same frame.
    for (std::size_t i = 0; i < PROPERTIES.size(); ++i)
        commit_if_left(app, c.ctx, field_ids(i), PROPERTIES[i], state.properties[i]);
    ImGui::PopID();
}

}  // namespace

// With no workbook, or an unprotected one, the answer is Protect. A protected one asks for the
// password only if it has one, and is otherwise unlocked at once.
ProtectAction protect_action(const orlith_model::workbook::Workbook* book) {
    if (book == nullptr || !book->protected_structure) return ProtectAction::Protect;
    return book->structure_password ? ProtectAction::AskPassword : ProtectAction::Unlock;
}

// Only unlocking without a password runs its command directly; the other two cases go through a
// dialog.
void protect_workbook(SheetApp& app) {
    const auto* doc = app.session.active_doc();
    switch (protect_action(doc != nullptr ? &doc->wb.get() : nullptr)) {
        case ProtectAction::Unlock: app.run_or_alert("review.protectWorkbook", {{"on", false}}); break;
        case ProtectAction::AskPassword: app.open_dialog("unprotectWorkbook", json::object()); break;
        case ProtectAction::Protect: app.open_dialog("protectWorkbook", json::object()); break;
    }
}

namespace pages {

// Needs an active document when called, which page_body makes sure of.
void info(SheetApp& app, blocks::Canvas& c, Backstage& state) {
    const auto* doc = app.session.active_doc();
    header(c, *doc);
    blocks::space(18);
    protect_block(app, c, doc->wb.get());
    if (app.session.active_doc() == nullptr) return;  // the action closed it
    blocks::space(22);
    blocks::section(c, "Properties");
    properties_grid(app, c, state);
}

void options(SheetApp& app, blocks::Canvas& c) {
    blocks::section(c, "Options|General");
    ImGui::PushID("backstage_options_general");
    Grid grid(c, widest(c, {"Display theme", "Interface language"}), 10);
    grid.row(c.tr("Display theme"), c.tokens.text);
    const auto theme = drop_down<THEMES.size()>(c, "##backstage_theme", "Display theme", theme_index(app.state),
                                                [&](std::size_t i) { return c.tr(THEMES[i].english); });
    // The command gets the entry's fixed id, not the translated label shown in the list.
    if (theme) app.run_or_alert("view.theme", {{"mode", std::string(THEMES[*theme].id)}});
    grid.row(c.tr("Interface language"), c.tokens.text);
    // The list's index is the language's enum value, from 0 to COUNT - 1, and is cast back for its
    // name and code. Each language is listed by its own name, whatever the current one is.
    const auto language =
        drop_down<i18n::Language::COUNT>(c, "##backstage_language", "Interface language", app.state.language,
                                         [](std::size_t i) {
                                             return i18n::Language(static_cast<i18n::Language::Value>(i)).native_name();
                                         });
    if (language) {
        const i18n::Language chosen(static_cast<i18n::Language::Value>(*language));
        app.run_or_alert("app.language.set", {{"language", std::string(chosen.code())}});
    }
    ImGui::PopID();
    blocks::space(6);
    const bool formula_bar = app.session.prefs.formula_bar;
    if (check_box(c, "Show formula bar", formula_bar)) app.run_or_alert("view.formulaBar", {{"on", !formula_bar}});

    blocks::space(18);
    blocks::section(c, "Options|Editing");
    const bool autocomplete = app.state.autocomplete;
    if (check_box(c, "Enable AutoComplete for cell values", autocomplete))
        app.run_or_alert("options.autoComplete", {{"on", !autocomplete}});

    blocks::space(18);
    blocks::section(c, "Options|Save");
    // The title bar's switch holds the same flag; no command, and never saved.
    if (check_box(c, "Save .xlsx workbooks automatically after every change", app.grid.autosave))
        app.grid.autosave = !app.grid.autosave;

    // Fetched after the commands above have run. Without a document the page ends here, as the
    // calculation settings belong to the workbook.
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    const auto& calc = doc->wb->calc;
    blocks::space(18);
    blocks::section(c, "Formulas");
    blocks::label(c, c.tr("Workbook calculation"), {"ui", 13}, c.tokens.text);
    const auto mode = static_cast<std::size_t>(calc.mode);
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < CALC_MODES.size(); ++i) {
        // RadioButton also reports a click on the button already set; the second test keeps that
        // from running a command.
        if (ImGui::RadioButton(blocks::widget_label(c, CALC_MODES[i].english), i == mode) && i != mode) chosen = i;
        c.note("radio", CALC_MODES[i].english, last_item_rect(), i == mode);
    }
    blocks::space(4);
    // A copy, because calc refers into the workbook and the mode command below may change or
    // replace what it holds. Both commands wait until the section is drawn, so its widgets all
    // show one state.
    const bool iterative = calc.iterative;
    const bool iterative_changed = check_box(c, "Enable iterative calculation", iterative);
    blocks::space(6);
    blocks::dim(c, c.tr("Calculation settings are saved with the workbook."));
    if (chosen) app.run_or_alert("formulas.calculationOptions", {{"mode", std::string(CALC_MODES[*chosen].id)}});
    if (iterative_changed) app.run_or_alert("formulas.calculationOptions", {{"iterative", !iterative}});
}

}  // namespace pages

}  // namespace orlith_ui::backstage
