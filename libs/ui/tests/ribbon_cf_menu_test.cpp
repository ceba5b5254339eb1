/*
 * Drives the Conditional Formatting menu in a pop-up of its own with synthetic pointer events, and
 * checks the route that an entry sends and the Spanish labels. A pick is a run of frames: open the
 * pop-up, look up the entry's rectangle in the control log, move, press and release over its
 * centre, then idle. The recorded routes are shared by the picks of a test, so they are cleared
 * before a new one.
 */
#include <string>
#include <vector>

#include <imgui_internal.h>

#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

namespace ribbon = orlith_ui::ribbon;
namespace gui = orlith_ui::gui;
using nlohmann::json;

// The menu drawn on its own in a popup, as the Conditional Formatting button will open it.
class CfMenu : public RibbonFrames {
protected:
    CfMenu() { watch_routes(); }

    // OpenPopup has to run in the same window and ID scope as BeginPopup, so the request comes in
    // through open_ and is used up here. Repeating it on later frames would reopen a menu that an
    // entry has just closed.
    void draw(gui::Surface ui) {
        if (open_) ImGui::OpenPopup("cf");
        open_ = false;
        if (ImGui::BeginPopup("cf")) {
            ribbon::cf_menu(app, ui);
            ImGui::EndPopup();
        }
    }
    void show() { window_frame([&](gui::Surface ui) { draw(ui); }); }
    // Draws once so that the log holds the entry's current rectangle, then aims at its centre: an
    // entry from x 10 to 110 is hit at 60. Move, press and release get a frame each, because the
    // toolkit recognises a click by the change of button state between frames.
    void click_entry(std::string_view name) {
        show();
        const auto* control = log.find(name);
        // A failed assertion leaves only this helper, so pick still runs its remaining steps.
        ASSERT_NE(control, nullptr) << name;
        const float x = (control->rect.min.x + control->rect.max.x) / 2;
        const float y = (control->rect.min.y + control->rect.max.y) / 2;
        using gui::event::Button;
        using gui::event::PointerMoved;
        window_frame([&](gui::Surface ui) { draw(ui); }, {PointerMoved{x, y}});
        window_frame([&](gui::Surface ui) { draw(ui); }, {Button{x, y, PointerButton::Primary, true, {}}});
        window_frame([&](gui::Surface ui) { draw(ui); }, {Button{x, y, PointerButton::Primary, false, {}}});
    }
    // Opens the menu, then the submenu if any, then clicks the entry.
    void pick(const char* submenu, std::string_view entry) {
        open_ = true;
        show();
        if (submenu != nullptr) click_entry(submenu);
        click_entry(entry);
        for (int i = 0; i < 30; ++i) show();  // closed and past the double-click time
    }

    // The texts drawn in one frame with the menu open and `submenu` opened, up to the
    // submenu's end: the toolkit hands its log to the clipboard when a window ends.
    std::string drawn_texts(const char* submenu) {
        open_ = true;
        show();
        click_entry(submenu);
        std::string texts;
        ImGuiIO& io = ImGui::GetIO();
        const auto saved_fn = io.SetClipboardTextFn;
        void* const saved_data = io.ClipboardUserData;
        // The handler is a plain function pointer, so the lambda can capture nothing and gets the
        // string through the user data.
        io.SetClipboardTextFn = [](void* sink, const char* text) { static_cast<std::string*>(sink)->append(text); };
        io.ClipboardUserData = &texts;
        window_frame([&](gui::Surface ui) {
            ImGui::LogToClipboard();
            draw(ui);
            if (GImGui->LogEnabled) ImGui::LogFinish();
        });
        // Restored before the string is returned, since the handler points at a local that ends
        // with this call.
        io.SetClipboardTextFn = saved_fn;
        io.ClipboardUserData = saved_data;
        for (int i = 0; i < 30; ++i) show();
        return texts;
    }

private:
    // A request for the next draw, not a record of whether the pop-up is open.
    bool open_ = false;
};

TEST_F(CfMenu, EntriesRunTheirRuleOrOpenTheirDialog) {
    // Wraps a rule under the key `rule`, so Top 10% expects {"rule": {"type": "top10", "rank": 10,
    // "percent": true}}.
    const auto rule = [](json r) { return Route{"run_command", "home.conditionalFormat", {{"rule", std::move(r)}}}; };
    const struct {
        // Null for an entry of the top level, which is clicked without opening a submenu.
        const char* submenu;
        const char* entry;
        // Titles are compared literally: the cellIs cases keep the ellipsis of their label, the
        // containsText and timePeriod cases drop it.
        Route sent;
    } cases[] = {
        {"Highlight Cells Rules", "Greater Than…",
         {"open_dialog", "cfQuick", {{"type", "cellIs"}, {"operator", "greater"}, {"title", "Greater Than…"}}}},
        {"Highlight Cells Rules", "Between…",
         {"open_dialog", "cfQuick", {{"type", "cellIs"}, {"operator", "between"}, {"title", "Between…"}}}},
        {"Highlight Cells Rules", "Text that Contains…",
         {"open_dialog", "cfQuick", {{"type", "containsText"}, {"title", "Text that Contains"}}}},
        {"Highlight Cells Rules", "A Date Occurring…",
         {"open_dialog", "cfQuick", {{"type", "timePeriod"}, {"title", "A Date Occurring"}}}},
        {"Highlight Cells Rules", "Duplicate Values…", rule({{"type", "duplicate"}})},
        {"Top/Bottom Rules", "Top 10%", rule({{"type", "top10"}, {"rank", 10}, {"percent", true}})},
        {"Top/Bottom Rules", "Bottom 10 Items", rule({{"type", "top10"}, {"rank", 10}, {"bottom", true}})},
        {"Top/Bottom Rules", "Below Average", rule({{"type", "aboveAverage"}, {"below", true}})},
        {"Data Bars", "Blue", rule({{"type", "dataBar"}, {"color", "#638EC6"}})},
        {"Data Bars", "Purple", rule({{"type", "dataBar"}, {"color", "#D6007B"}})},
        {"Color Scales", "Green - White - Red",
         rule({{"type", "colorScale"}, {"colors", {"#63BE7B", "#FCFCFF", "#F8696B"}}})},
        {"Color Scales", "White - Red", rule({{"type", "colorScale"}, {"colors", {"#FCFCFF", "#F8696B"}}})},
        {"Icon Sets", "3 Traffic Lights", rule({{"type", "iconSet"}, {"set", "3TrafficLights1"}})},
        {"Icon Sets", "4 Ratings", rule({{"type", "iconSet"}, {"set", "4Rating"}})},
        {nullptr, "New Rule…", {"open_dialog", "newFormattingRule", json::object()}},
        {"Clear Rules", "Clear Rules from Selected Cells", {"run_command", "home.clearRules", json::object()}},
        {"Clear Rules", "Clear Rules from Entire Sheet", {"run_command", "home.clearRules", {{"sheet", true}}}},
        {nullptr, "Manage Rules…", {"open_dialog", "manageRules", json::object()}},
    };
    for (const auto& c : cases) {
        routes.clear();
        pick(c.submenu, c.entry);
        // Exactly one route: opening the submenu must send nothing, and the entry must not fire
        // twice.
        ASSERT_EQ(routes.size(), 1u) << c.entry;
        EXPECT_EQ(routes[0], c.sent) << c.entry;  // compared as parsed JSON: key order is free
        app.message.reset();  // commands not yet registered answer with an alert
    }
}

TEST_F(CfMenu, EveryEntryIsTranslated) {
    // The submenus below are still found by their English names, so the names in the control log
    // do not follow the language.
    orlith_ui::i18n::set_current(orlith_ui::i18n::Language::Spanish);
    const std::string top_bottom = drawn_texts("Top/Bottom Rules");
    const std::string clear = drawn_texts("Clear Rules");
    // The language is set outside the fixture, so it is put back before the checks.
    orlith_ui::i18n::set_current(orlith_ui::i18n::Language::English);
    EXPECT_NE(top_bottom.find("Por debajo del promedio"), std::string::npos) << top_bottom;
    EXPECT_EQ(top_bottom.find("Below Average"), std::string::npos);
    EXPECT_NE(clear.find("Borrar reglas de las celdas seleccionadas"), std::string::npos) << clear;
    // The log covers the top level as well as the open submenu, so one text serves for both.
    for (const char* spanish :
         {"Resaltar reglas de celdas", "Barras de datos", "Escalas de color", "Nueva regla…", "Borrar reglas"})
        EXPECT_NE(clear.find(spanish), std::string::npos) << spanish;
    // The search is for substrings, so the absence of `Clear Rules` also rules out the longer
    // entries that begin with it.
    for (const char* english : {"Highlight Cells Rules", "Data Bars", "Color Scales", "New Rule…", "Clear Rules"})
        EXPECT_EQ(clear.find(english), std::string::npos) << english;
}
