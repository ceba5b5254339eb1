/*
 * Draws the Formulas tab as four groups of buttons whose clicks run a command, open a dialog, open
 * a menu or change the app's view state. A menu's opener and its in_popup call share one id, and
 * the entries are built afresh while the popup is open, from the function catalogue, the active
 * workbook's names or a fixed table. Picking a function runs a command, while picking a defined
 * name begins a cell edit. Trace results are kept in app.trace_arrows, which Remove Arrows clears.
 */
#include "orlith_ui/ribbon/formulas.h"

#include <imgui.h>

#include <string>

#include "orlith_engine/cmd/formulas.h"
#include "orlith_ui/formula_locale/display.h"
#include "orlith_ui/formula_locale/help.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/tooltip_box.h"
#include "ribbon/drop_down.h"
#include "ribbon/groups.h"
#include "ribbon/rows.h"

namespace orlith_ui::ribbon {

namespace {

using icons::Icon;
using nlohmann::json;
using orlith_formula::input::FormulaLocale;

// The opener and in_popup must be given the same id, or a click would open a popup that nothing
// draws.
constexpr const char* USE_IN_FORMULA_MENU = "ribbon.use_in_formula_menu";
constexpr const char* CALCULATION_MENU = "ribbon.calculation_menu";
// An upper limit, not a fixed height: shorter menus keep their own size and longer ones scroll.
constexpr float CATEGORY_MENU_HEIGHT = 420;

// The label is the button's text, line break included, while the name is matched exactly against
// the catalogue's "category" text. A name that matches nothing there gives an empty menu. More
// Functions, for example, lists the "Statistical" entries.
struct Category {
    std::string_view label, name;
    const char* key;  // the key tip's focus target, also the popup's id
};

// The catalogue's other categories have no menu here.
constexpr Category CATEGORIES[] = {
    {"Financial", "Financial", "formulas.financial"},
    {"Logical", "Logical", "formulas.logical"},
    {"Text", "Text", "formulas.text"},
    {"Date &\nTime", "DateTime", "formulas.dateTime"},
    {"Lookup &\nReference", "Lookup", "formulas.lookup"},
    {"Math &\nTrig", "MathTrig", "formulas.mathTrig"},
    {"More\nFunctions", "Statistical", "formulas.moreFunctions"},
};

// Used to choose the button's badge; the menu's entries begin an edit rather than run this
// command.
constexpr std::string_view USE_IN_FORMULA_TARGETS[] = {"formulas.pasteName"};

// The three entries share one command and differ in its mode, so menu_button collects a single
// key-tip target from them.
const MenuItem CALCULATION_ITEMS[] = {
    {"Automatic", "formulas.calculationOptions", {{"mode", "automatic"}}},
    {"Automatic Except for Data Tables", "formulas.calculationOptions", {{"mode", "automaticExceptTables"}}},
    {"Manual", "formulas.calculationOptions", {{"mode", "manual"}}},
};

// A button badged with its own key tip; true when clicked.
bool badged(SheetApp& app, gui::Surface ui, const widgets::Response& r, std::string_view label,
            std::string_view target) {
    // The button was drawn while the caller's arguments were evaluated, so this adds just the log
    // entry and the badge. An empty target means no badge.
    log_control(one_line(label), r.rect);
    if (!target.empty()) control_keytip(app, ui.ctx, target, r.rect);
    return r.clicked;
}

// Spanish is the one language with its own function spellings here; the others show the canonical
// names.
FormulaLocale interface_locale(const SheetApp& app) {
    return app.state.language == i18n::Language::Spanish ? FormulaLocale::Spanish : FormulaLocale::Canonical;
}

// The functions of one category, each shown in the interface's spelling and sent by its canonical name.
void category_menu(SheetApp& app, std::string_view category) {
    const FormulaLocale locale = interface_locale(app);
    const auto* doc = app.session.active_doc();
    // With no document open the functions are still listed, with a null book and sheet 0.
    const orlith_model::workbook::Workbook* book = doc != nullptr ? &doc->wb.get() : nullptr;
    const std::size_t sheet = book != nullptr ? book->active_sheet : 0;
    for (const json& entry : orlith_engine::cmd::formulas::function_list()) {
        if (!entry.is_object()) continue;
        const auto kind = entry.find("category");
        const auto name = entry.find("name");
        // Incomplete catalogue entries are skipped rather than treated as errors. The type tests
        // must precede get_ref, which throws when the value is not a string.
        if (kind == entry.end() || name == entry.end() || !kind->is_string() || !name->is_string()) continue;
        if (kind->get_ref<const std::string&>() != category) continue;
        const std::string& canonical = name->get_ref<const std::string&>();
        const bool clicked = text_entry(formula_locale::shown_function_name(canonical, locale, book, sheet));
        // Asks about the item text_entry has just drawn, so nothing else may be drawn in between.
        if (ImGui::IsItemHovered())
            widgets::tooltip_box(formula_locale::description(canonical, locale).value_or(""));
        if (clicked) app.run_or_alert("formulas.insertFunction", {{"name", canonical}});
    }
}

void function_library(SheetApp& app, gui::Surface ui) {
    if (badged(app, ui, widgets::big_button(ui, Icon::InsertFunction, "Insert\nFunction", "Insert Function (⇧F3)", false),
               "Insert\nFunction", "dialog:insertFunction"))
        app.open_dialog("insertFunction", json::object());
    ImGui::SameLine();
    // The arrow is drawn, but the whole button runs AutoSum.
    if (badged(app, ui, widgets::big_button(ui, Icon::Sum, "AutoSum", "AutoSum", true), "AutoSum",
               "formulas.autoSum"))
        app.run_or_alert("formulas.autoSum", json::object());
    for (const Category& category : CATEGORIES) {
        ImGui::SameLine();
        const widgets::Response r = widgets::big_button(ui, Icon::Book, category.label, category.label, true);
        // The returned click is ignored because toggle_or_claim reads it from the same response,
        // together with any key-tip focus request.
        badged(app, ui, r, category.label, category.key);
        toggle_or_claim(app, category.key, category.key, r);
        // ImGui applies the constraint to the next window begun, so this has to stand directly
        // before in_popup. The width is left free.
        ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, CATEGORY_MENU_HEIGHT));
        in_popup(category.key, ui.ctx, [&](gui::Surface) { category_menu(app, category.name); });
    }
}

// Every defined name in stored order, hidden and sheet-level ones and repeats included.
void use_in_formula_menu(SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    const auto& names = doc->wb->names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Names can repeat, so the index rather than the text keeps the ImGui IDs of equal entries
        // apart.
        ImGui::PushID(static_cast<int>(i));
        const bool clicked = text_entry(names[i].name);
        ImGui::PopID();
        if (!clicked) continue;
        // The entry in progress goes on with the name at its end, wherever its caret stands.
        std::string text = app.editor ? app.editor->text : std::string("=");
        // With "=SUM(" being edited, picking Rate gives "=SUM(Rate"; with no edit under way it
        // gives "=Rate".
        text += names[i].name;
        app.begin_edit(std::move(text), false);
        return;
    }
}

void defined_names(SheetApp& app, gui::Surface ui) {
    if (badged(app, ui, widgets::big_button(ui, Icon::NameManager, "Name\nManager", "Name Manager", false),
               "Name Manager", "dialog:nameManager"))
        app.open_dialog("nameManager", json::object());
    ImGui::SameLine();
    // The group stacks the three small buttons in one column beside the big one.
    ImGui::BeginGroup();
    if (badged(app, ui, widgets::small_button(ui, Icon::NameManager, "Define Name", "Define Name", false),
               "Define Name", "dialog:defineName"))
        app.open_dialog("defineName", json::object());
    anchor_menu_button(app, ui, widgets::small_button(ui, Icon::InsertFunction, "Use in Formula", "Use in Formula", true),
                       "Use in Formula", USE_IN_FORMULA_MENU, USE_IN_FORMULA_TARGETS);
    // Called whether or not the button was clicked, since an open popup has to be drawn again in
    // each frame.
    in_popup(USE_IN_FORMULA_MENU, ui.ctx, [&](gui::Surface) { use_in_formula_menu(app); });
    if (badged(app, ui,
               widgets::small_button(ui, Icon::Table, "Create from Selection", "Create from Selection", false),
               "Create from Selection", "formulas.createFromSelection"))
        app.run_or_alert("formulas.createFromSelection", json::object());
    ImGui::EndGroup();
}

void formula_auditing(SheetApp& app, gui::Surface ui) {
    ImGui::BeginGroup();
    const struct {
        std::string_view label, command;
    } traces[] = {{"Trace Precedents", "formulas.tracePrecedents"}, {"Trace Dependents", "formulas.traceDependents"}};
    // The trace buttons pass an empty target, so they carry no badge. Their clicks go through
    // trace, which keeps the command's result instead of discarding it.
    for (const auto& t : traces)
        if (badged(app, ui, widgets::small_button(ui, Icon::Trace, t.label, t.label, false), t.label, {}))
            trace(app, t.command);
    // No command is run: the arrows are view state, and dropping the stored result is enough to
    // remove them.
    if (badged(app, ui, widgets::small_button(ui, Icon::Close, "Remove Arrows", "Remove Arrows", false),
               "Remove Arrows", {}))
        app.trace_arrows.reset();
    ImGui::EndGroup();
    ImGui::SameLine();
    ImGui::BeginGroup();
    if (badged(app, ui, widgets::small_button(ui, Icon::Fx, "Show Formulas", "Show Formulas (⌃`)", false),
               "Show Formulas", "formulas.showFormulas"))
        app.run_or_alert("formulas.showFormulas", json::object());
    if (badged(app, ui, widgets::small_button(ui, Icon::Validation, "Error Checking", "Error Checking", false),
               "Error Checking", "dialog:errorChecking"))
        app.open_dialog("errorChecking", json::object());
    if (badged(app, ui, widgets::small_button(ui, Icon::Calculator, "Evaluate Formula", "Evaluate Formula", false),
               "Evaluate Formula", "dialog:evaluateFormula"))
        app.open_dialog("evaluateFormula", json::object());
    ImGui::EndGroup();
    ImGui::SameLine();
    // Closing the pane is the pane's own business.
    if (badged(app, ui, widgets::big_button(ui, Icon::Search, "Watch\nWindow", "Watch Window", false),
               "Watch Window", {}))
        app.open_pane = "watch";
}

void calculation(SheetApp& app, gui::Surface ui) {
    // The badges and the popup's entries come from the same table, so a mode added there reaches
    // both.
    menu_button(app, ui,
                widgets::big_button(ui, Icon::Calculator, "Calculation\nOptions", "Calculation Options", true),
                "Calculation Options", CALCULATION_MENU, CALCULATION_ITEMS);
    in_popup(CALCULATION_MENU, ui.ctx, [&](gui::Surface menu) { menu_items(app, menu, CALCULATION_ITEMS); });
    ImGui::SameLine();
    ImGui::BeginGroup();
    if (badged(app, ui, widgets::small_button(ui, Icon::Calculator, "Calculate Now", "Calculate Now (F9)", false),
               "Calculate Now", "formulas.calculateNow"))
        app.run_or_alert("formulas.calculateNow", json::object());
    if (badged(app, ui, widgets::small_button(ui, Icon::Sheet, "Calculate Sheet", "Calculate Sheet (⇧F9)", false),
               "Calculate Sheet", "formulas.calculateSheet"))
        app.run_or_alert("formulas.calculateSheet", json::object());
    ImGui::EndGroup();
}

}  // namespace

// Arrows are replaced when the command yields a result; otherwise the ones already shown stay. A
// new trace takes the place of the earlier one rather than adding to it.
void trace(SheetApp& app, std::string_view command) {
    if (auto traced = app.run_command(command, json::object())) app.trace_arrows = std::move(*traced);
}

void formulas(SheetApp& app, gui::Surface ui) {
    // The callbacks capture app by reference and draw on the surface draw_groups hands them, not
    // on the outer one.
    const Group groups[] = {
        {"Function Library", Icon::InsertFunction, [&](gui::Surface u) { function_library(app, u); }},
        {"Defined Names", Icon::NameManager, [&](gui::Surface u) { defined_names(app, u); }},
        {"Formula Auditing", Icon::Trace, [&](gui::Surface u) { formula_auditing(app, u); }},
        {"Calculation", Icon::Calculator, [&](gui::Surface u) { calculation(app, u); }},
    };
    draw_groups(app, ui, groups);
}

}  // namespace orlith_ui::ribbon
