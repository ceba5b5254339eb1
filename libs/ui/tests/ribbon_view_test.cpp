#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

using nlohmann::json;
using orlith_model::sheet::SheetViewMode;
using orlith_ui::i18n::Language;

class ViewTab : public RibbonFrames {
protected:
    ViewTab() {
        headless_io(ImVec2(1600, 800));  // the whole tab, unscrolled
        watch_routes();
        show();
    }
    void show() { window_frame(draw); }
    void click_control(std::string_view name) { click_in(name, draw); }
    // Opens a combo box and chooses an entry.
    void choose(std::string_view box, std::string_view entry) {
        click_control(box);
        show();
        click_control(entry);
        for (int i = 0; i < 30; ++i) show();  // past the double-click time, lists closed
    }
    const orlith_ui::ribbon::LoggedControl& control(std::string_view name) {
        const auto* found = log.find(name);
        EXPECT_NE(found, nullptr) << name;
        static const orlith_ui::ribbon::LoggedControl missing{};
        return found != nullptr ? *found : missing;
    }

    std::function<void(orlith_ui::gui::Surface)> draw = [this](orlith_ui::gui::Surface ui) {
        orlith_ui::ribbon::view(app, ui);
    };
};

TEST_F(ViewTab, ControlsRunTheirCommands) {
    app.cells_rect = orlith_ui::gui::Rect{{10, 20}, {1010, 620}};
    const struct {
        const char* control;
        const char* entry;  // empty: the control acts itself
        std::vector<Route> routes;
    } cases[] = {
        {"Normal", "", {{"run_command", "view.normal", json::object()}}},
        {"Page Break Preview", "", {{"run_command", "view.pageBreakPreview", json::object()}}},
        {"Gridlines", "", {{"run_command", "view.gridlines", {{"on", false}}}}},
        {"Formula Bar", "", {{"run_command", "view.formulaBar", {{"on", false}}}}},
        {"Headings", "", {{"run_command", "view.headings", {{"on", false}}}}},
        {"Zoom", "", {{"open_dialog", "zoom", json::object()}}},
        {"100%", "", {{"run_command", "view.zoom", {{"percent", 100}}}}},
        {"Zoom to Selection", "",
         {{"run_command", "view.zoomToSelection", {{"viewWidth", 1000}, {"viewHeight", 600}}}}},
        {"Freeze Panes", "Unfreeze Panes", {{"run_command", "view.unfreezePanes", json::object()}}},
        {"Freeze Panes", "Freeze Top Row", {{"run_command", "view.freezeTopRow", json::object()}}},
        {"New Window", "", {{"run_command", "view.newWindow", json::object()}}},
        {"Arrange All", "", {{"run_command", "view.arrangeAll", json::object()}}},
        {"Animations", "", {{"run_command", "view.animations", {{"on", false}}}}},
        {"display_theme", "Dark", {{"run_command", "view.theme", {{"mode", "dark"}}}}},
        {"ui_interface_size", "150%", {{"run_command", "view.interfaceScale", {{"percent", 150}}}}},
        {"ui_interface_size", "100%", {{"run_command", "view.interfaceScale", {{"percent", 100}}}}},
        {"ui_language", "Español", {{"run_command", "app.language.set", {{"language", "es"}}}}},
        {"ui_language", "English", {{"run_command", "app.language.set", {{"language", "en"}}}}},
    };
    for (const auto& c : cases) {
        routes.clear();
        if (*c.entry == '\0') {
            click_control(c.control);
        } else {
            choose(c.control, c.entry);
        }
        EXPECT_EQ(routes, c.routes) << c.control << " / " << c.entry;
        app.message.reset();
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) show();
    }
}

TEST_F(ViewTab, ZoomToSelectionBeforeAnyGridAndWithAnUnmeasurableOne) {
    const struct {
        std::optional<orlith_ui::gui::Rect> cells;
        json params;
    } cases[] = {
        {std::nullopt, {{"viewWidth", 1200}, {"viewHeight", 700}}},
        {orlith_ui::gui::Rect{{0, 0}, {100.1f, INFINITY}}, {{"viewWidth", 100.1}, {"viewHeight", nullptr}}},
    };
    for (const auto& c : cases) {
        app.cells_rect = c.cells;
        routes.clear();
        click_control("Zoom to Selection");
        EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "view.zoomToSelection", c.params}}));
        for (int i = 0; i < 30; ++i) show();
    }
}

TEST_F(ViewTab, TheRulerIsEnabledInPageLayoutOnly) {
    EXPECT_FALSE(control("Ruler").enabled);
    routes.clear();
    click_control("Ruler");
    EXPECT_TRUE(routes.empty()) << "a disabled box does not act";
    sheet().view = SheetViewMode::PageLayout;
    show();
    EXPECT_TRUE(control("Ruler").enabled);
    click_control("Ruler");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "view.ruler", {{"on", false}}}}));
}

TEST_F(ViewTab, WithNoDocumentTheSheetBoxesShowTheDefaults) {
    app.session.docs.clear();
    show();
    EXPECT_FALSE(control("Ruler").enabled);
    for (const char* box : {"Gridlines", "Headings"}) {
        routes.clear();
        click_control(box);
        ASSERT_EQ(routes.size(), 1u) << box;
        EXPECT_EQ(routes[0].params, (json{{"on", false}})) << box << " was shown ticked";
        app.message.reset();
        for (int i = 0; i < 30; ++i) show();
    }
}

TEST_F(ViewTab, BoxesShowTheCurrentSettings) {
    const struct {
        bool system, dark;
        std::uint16_t scale;
        Language interface, chosen;
        const char *theme, *size, *language;
    } cases[] = {
        {true, true, 100, Language::English, Language::English, "System", "Auto", "English"},
        {false, true, 125, Language::English, Language::German, "Dark", "125%", "Deutsch"},
        {false, false, 75, Language::Japanese, Language::German, nullptr, "75%", "Deutsch"},
    };
    for (const auto& c : cases) {
        app.state.system_theme = c.system;
        app.state.dark = c.dark;
        app.state.interface_scale = c.scale;
        app.state.language = c.chosen;
        orlith_ui::i18n::set_current(c.interface);
        show();
        if (c.theme != nullptr) {
            EXPECT_TRUE(drawn(std::string("display_theme shows ") + c.theme)) << c.theme;
        }
        EXPECT_TRUE(drawn(std::string("ui_interface_size shows ") + c.size)) << c.size;
        EXPECT_TRUE(drawn(std::string("ui_language shows ") + c.language)) << c.language;
        orlith_ui::i18n::set_current(Language::English);
    }
}

TEST_F(ViewTab, FocusRequestsActWithoutAClick) {
    const struct {
        const char* request;
        bool formula_bar;
        Route route;
    } cases[] = {
        {"view.zoom", true, {"run_command", "view.zoom", {{"percent", 100}}}},
        {"view.formulaBar", true, {"run_command", "view.formulaBar", {{"on", false}}}},
        {"view.formulaBar", false, {"run_command", "view.formulaBar", {{"on", true}}}},
    };
    for (const auto& c : cases) {
        app.session.prefs.formula_bar = c.formula_bar;
        routes.clear();
        window_frame([&](orlith_ui::gui::Surface ui) {
            app.state.keytip_focus = c.request;  // as the key-tip actions leave it for the drawing
            draw(ui);
        });
        EXPECT_FALSE(app.state.keytip_focus) << c.request;
        EXPECT_EQ(routes, (std::vector<Route>{c.route})) << c.request;
        app.message.reset();
    }
}

TEST_F(ViewTab, BadgesAfterW) {
    app.keytips.active = true;
    app.keytips.typed = "W";
    sheet().view = SheetViewMode::PageLayout;
    show();
    const struct {
        const char* control;
        std::vector<std::string> badges;
    } cases[] = {
        {"Normal", {"L"}},      {"Page Break Preview", {"I"}}, {"Page Layout", {"P"}},
        {"Gridlines", {"VG"}},  {"Formula Bar", {"VF"}},       {"Headings", {"VH"}},
        {"Zoom", {"Q"}},        {"100%", {"J"}},               {"Zoom to Selection", {"G"}},
        {"Freeze Panes", {"F"}}, {"Ruler", {}},         {"New Window", {"N"}},
        {"Arrange All", {"A"}},  {"Switch Windows", {"W"}},
    };
    for (const auto& c : cases) EXPECT_EQ(badges_under(c.control), c.badges) << c.control;
}
