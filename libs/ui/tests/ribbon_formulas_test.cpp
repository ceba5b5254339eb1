/*
 * Exercises the Formulas tab by clicking its buttons and menu entries in headless frames and
 * comparing the recorded routes, the text drawn and the application state. A menu takes two steps:
 * the click opens it, and a further frame logs its entries so that they can be clicked by name.
 * Between cases the fixture drops messages and dialogs and lets time pass, so that no click pairs
 * with an earlier one. The function lists are checked against the engine's own catalogue and
 * follow the interface language.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "orlith_engine/cmd/formulas.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

using nlohmann::json;
using orlith_model::workbook::DefinedName;

class FormulasTab : public RibbonFrames {
protected:
    FormulasTab() {
        // The base fixture has already set a narrower display and drawn with it; the frame below
        // lays the tab out again at 1600.
        headless_io(ImVec2(1600, 800));  // the whole tab, unscrolled
        app.state.ribbon_tab = "Formulas";
        watch_routes();
        frame();
    }
    // Controls move with the language's label widths.
    void set_language(orlith_ui::i18n::Language language) {
        app.state.language = language;
        // The ribbon measures its groups in the new language before it settles their forms.
        for (int i = 0; i < 4; ++i) frame();
    }

    // Thirty frames at 1/60 s make half a second. Messages and dialogs are dropped first, so those
    // frames run without them.
    void settle() {
        app.message.reset();
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
    // The saved workbook is set to the changed one, so the added name does not make the document
    // differ from its saved state.
    void add_name(DefinedName name) {
        doc().wb.make_mut().names.push_back(std::move(name));
        doc().saved = doc().wb;
    }
    // The canonical names of one catalogue category.
    static std::vector<std::string> category(std::string_view name) {
        // Takes the catalogue's own key, such as "MathTrig", and not the menu's label "Math &
        // Trig".
        std::vector<std::string> names;
        for (const json& entry : orlith_engine::cmd::formulas::function_list())
            if (entry["category"] == name) names.push_back(entry["name"]);
        return names;
    }
};

TEST_F(FormulasTab, ButtonsAndMenuEntriesRunTheirCommandsAndDialogs) {
    const struct {
        const char* button;
        const char* entry;  // empty: the button acts itself
        std::vector<Route> routes;
    } cases[] = {
        {"Insert Function", "", {{"open_dialog", "insertFunction", json::object()}}},
        {"AutoSum", "", {{"run_command", "formulas.autoSum", json::object()}}},
        {"Name Manager", "", {{"open_dialog", "nameManager", json::object()}}},
        {"Define Name", "", {{"open_dialog", "defineName", json::object()}}},
        {"Create from Selection", "", {{"run_command", "formulas.createFromSelection", json::object()}}},
        {"Show Formulas", "", {{"run_command", "formulas.showFormulas", json::object()}}},
        {"Error Checking", "", {{"open_dialog", "errorChecking", json::object()}}},
        {"Evaluate Formula", "", {{"open_dialog", "evaluateFormula", json::object()}}},
        {"Calculation Options", "Manual",
         {{"run_command", "formulas.calculationOptions", {{"mode", "manual"}}}}},
        {"Calculation Options", "Automatic Except for Data Tables",
         {{"run_command", "formulas.calculationOptions", {{"mode", "automaticExceptTables"}}}}},
        {"Calculate Now", "", {{"run_command", "formulas.calculateNow", json::object()}}},
        {"Calculate Sheet", "", {{"run_command", "formulas.calculateSheet", json::object()}}},
        {"Logical", "IFS", {{"run_command", "formulas.insertFunction", {{"name", "IFS"}}}}},
        {"Remove Arrows", "", {}},
        {"Watch Window", "", {}},
    };
    // An empty route list is an expectation too: Remove Arrows and Watch Window act without
    // running a command or opening a dialog through a route.
    for (const auto& c : cases) {
        routes.clear();
        click(c.button);
        // Draws the menu the click opened, so that its entries are in the log for the next click.
        frame();
        if (*c.entry != '\0') {
            click(c.entry);
            frame();
        }
        EXPECT_EQ(routes, c.routes) << c.button << " / " << c.entry;
        // An open popup fails the case only while no message is set, so a popup that comes with a
        // message is not taken for a menu left open.
        EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) && !app.message)
            << c.button << " / " << c.entry << ": no menu stays open";
        settle();
    }
}

TEST_F(FormulasTab, TraceKeepsTheEngineAnswer) {
    // A1 refers to B2 without a sheet and to C3 with one; the expected answer names Sheet1 for
    // both.
    ASSERT_TRUE(app.run_command("cell.set", {{"cell", "A1"}, {"input", "=B2+Sheet1!C3"}}));
    const struct {
        const char* button;
        json answer;
    } cases[] = {
        {"Trace Precedents", json::parse(R"([{"range":"B2","sheet":"Sheet1"},{"range":"C3","sheet":"Sheet1"}])")},
        {"Trace Dependents", json::array()},
    };
    for (const auto& c : cases) {
        routes.clear();
        click(c.button);
        ASSERT_EQ(routes.size(), 1u) << c.button;
        EXPECT_FALSE(app.message) << c.button;
        EXPECT_FALSE(app.toast) << c.button;
        // An empty array is still an answer: after Trace Dependents the arrows hold [], whereas
        // Remove Arrows leaves them without a value.
        EXPECT_EQ(app.trace_arrows, c.answer) << c.button;
        settle();
    }
    routes.clear();
    click("Remove Arrows");
    EXPECT_FALSE(app.trace_arrows);
    EXPECT_TRUE(routes.empty());

    // The second click must leave the pane open, so the button shows the pane and does not toggle
    // it.
    for (int i = 0; i < 2; ++i) {
        click("Watch Window");
        EXPECT_EQ(app.open_pane, "watch") << "click " << i + 1;
        settle();
    }
}

TEST_F(FormulasTab, CategoryMenusListTheirFunctionsInTheInterfaceSpelling) {
    set_language(orlith_ui::i18n::Language::Spanish);
    click("Math & Trig");
    frame();
    EXPECT_TRUE(drawn("SUMA"));
    EXPECT_FALSE(drawn("SUM"));
    EXPECT_TRUE(drawn("ABS"));
    // The last popup on the toolkit's stack is the menu just opened. Its height is capped at 420,
    // so a long category has to scroll.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_FALSE(g.OpenPopupStack.empty());
    EXPECT_LE(g.OpenPopupStack.back().Window->Size.y, 420) << "the list scrolls";
    // A click far from the menu closes it, so the next category starts with no menu open.
    click_at(1300, 700);
    settle();
    // A Spanish entry sends the canonical name; SUMA lies below the menu's fold, SI does not.
    click("Logical");
    frame();
    routes.clear();
    click("SI");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "formulas.insertFunction", {{"name", "IF"}}}}));
    settle();

    // A workbook name spelled like the Spanish word keeps the canonical name.
    add_name({"suma", std::nullopt, "Sheet1!$A$1", "", false});
    click("Math & Trig");
    frame();
    EXPECT_TRUE(drawn("SUM"));
    EXPECT_FALSE(drawn("SUMA"));
    click_at(1300, 700);
    settle();
    set_language(orlith_ui::i18n::Language::English);

    // More Functions holds the statistical functions only.
    click("More Functions");
    frame();
    const std::vector<std::string> statistical = category("Statistical");
    ASSERT_FALSE(statistical.empty());
    // Entries are looked up by canonical name, which is why the language went back to English
    // first.
    for (const std::string& name : statistical) EXPECT_TRUE(drawn(name)) << name;
    for (const char* other : {"Engineering", "Information", "Financial", "MathTrig"})
        for (const std::string& name : category(other)) EXPECT_FALSE(drawn(name)) << other << " " << name;
}

TEST_F(FormulasTab, AFocusRequestOpensACategoryMenuAndNeverClosesIt) {
    for (int i = 0; i < 2; ++i) {
        frame_drawing({}, [&] {
            // The request is set after the frame's logic and just before the views are drawn, so
            // this very frame has to take it up and clear it.
            app.state.keytip_focus = "formulas.financial";
            app.ui(ctx);
        });
        EXPECT_FALSE(app.state.keytip_focus) << "request " << i + 1;
        EXPECT_TRUE(drawn("PMT")) << "request " << i + 1;
    }
    // The second request met a menu that was already open and had to leave it so. This frame,
    // without a request, shows that it stays open by itself.
    frame();
    EXPECT_TRUE(drawn("PMT"));
    EXPECT_TRUE(routes.empty());
}

TEST_F(FormulasTab, UseInFormulaStartsOrExtendsTheEntry) {
    // The two names spelled Rate differ in scope, one for the workbook and one for the sheet at
    // index 0, and Secret is marked hidden.
    add_name({"Rate", std::nullopt, "Sheet1!$A$1", "", false});
    add_name({"Secret", std::nullopt, "Sheet1!$B$1", "", true});
    add_name({"Rate", 0, "Sheet1!$C$1", "", false});
    const auto draw = [&](orlith_ui::gui::Surface ui) { orlith_ui::ribbon::formulas(app, ui); };
    const struct {
        std::optional<std::string> entry;
        std::string text;
    } cases[] = {{std::nullopt, "=Rate"}, {"=A1+", "=A1+Rate"}};
    for (const auto& c : cases) {
        // Ends the entry the previous case left behind, so the first case really starts without an
        // editor and the second with just "=A1+".
        app.cancel_edit();
        if (c.entry) app.begin_edit(*c.entry, false);
        click_in("Use in Formula", draw);
        // The click opened the menu; this frame draws it and logs its entries for the checks
        // below.
        window_frame(draw);
        EXPECT_TRUE(drawn("Secret")) << "hidden names are listed";
        const auto rates = std::count_if(log.controls.begin(), log.controls.end(),
                                         [](const auto& control) { return control.name == "Rate"; });
        EXPECT_EQ(rates, 2) << "one entry per scope";
        click_in("Rate", draw);
        ASSERT_TRUE(app.editor) << c.text;
        EXPECT_EQ(app.editor->text, c.text);
        window_frame(draw);
        EXPECT_FALSE(drawn("Secret")) << "the menu closes";
    }
}

TEST_F(FormulasTab, BadgesAfterM) {
    app.keytips.active = true;
    app.keytips.typed = "M";
    frame();
    const struct {
        const char* control;
        std::vector<std::string> badges;
    } cases[] = {
        {"Insert Function", {"F"}}, {"AutoSum", {"U"}},          {"Financial", {"I1"}},
        {"Math & Trig", {"G"}},     {"Use in Formula", {"S"}},  {"Calculation Options", {"X"}},
        {"Error Checking", {"KK"}}, {"More Functions", {}},     {"Trace Precedents", {}},
        {"Trace Dependents", {}},   {"Remove Arrows", {}},      {"Watch Window", {}},
    };
    // With M typed, a badge shows the letters still to come: one for AutoSum, two for Error
    // Checking. The controls with an empty list must be drawn but carry no badge.
    for (const auto& c : cases) EXPECT_EQ(badges_under(c.control), c.badges) << c.control;
}
