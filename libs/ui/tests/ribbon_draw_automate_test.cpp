/*
 * Drives the Draw and Automate bodies of the ribbon through headless frames, finding buttons by
 * their logged names and clicking at their centres. The cases set the session's ink state or the
 * active tab, then compare the painted shapes, the recorded routes or the key tip badges with a
 * table. One fixture serves a whole table, so each loop that clicks also clears the routes, drops
 * what the click left open and waits before the next case.
 */
#include <imgui.h>

#include <string>
#include <vector>

#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/theme/tokens.h"
#include "ribbon_frames.h"

using nlohmann::json;
namespace gui = orlith_ui::gui;

class DrawTab : public RibbonFrames {
protected:
    DrawTab() {
        watch_routes();
        frame();
    }
    // The tools outlined in one frame of the body with the given ink state.
    std::vector<std::string> outlined(const char* tool, const char* color) {
        app.session.ink_tool = tool;
        app.session.ink_color = color;
        // Both the log and the painter start afresh in this frame, so the shapes searched below
        // come from this ink state alone.
        window_frame([&](gui::Surface ui) { orlith_ui::ribbon::draw(app, ui); });
        const gui::Rgba accent = orlith_ui::theme::Tokens::get(ctx).accent;
        std::vector<std::string> names;
        for (const char* name : {"Select Objects", "Pen Blue", "Pen Black", "Pen Red", "Highlighter", "Eraser",
                                 "Ink to Shape"}) {
            const auto* control = log.find(name);
            // A missing button is reported and skipped, so the remaining names are still checked.
            if (control == nullptr) {
                ADD_FAILURE() << name << " not drawn";
                continue;
            }
            for (const gui::Shape& s : painter.shapes()) {
                const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind);
                // A shape counts as the button's outline only if everything agrees: the logged
                // rectangle, no fill, the accent colour, width 2 and corners of 5.
                if (r != nullptr && r->rect == control->rect && !r->fill && r->outline == accent && r->width == 2 &&
                    r->radii == gui::Corners{5, 5, 5, 5}) {
                    names.emplace_back(name);
                    break;
                }
            }
        }
        return names;
    }
    void click_draw(std::string_view name) {
        // The tab must be drawn before the click, because the click takes the button's position
        // from the log of the last frame.
        app.state.ribbon_tab = "Draw";
        frame();
        click(name);
    }
};

using Names = std::vector<std::string>;

TEST_F(DrawTab, TheChosenToolIsOutlined) {
    const struct {
        const char* tool;
        const char* color;
        Names outlined;
    } cases[] = {
        {"pen", "#1f5fc9", {"Pen Blue"}},
        {"pen", "#F2E33A", {"Highlighter"}},
        {"pen", "#123456", {}},
        {"pen", "#1F5FC9 ", {}},
        {"", "#1F5FC9", {}},
        {"eraser", "#1F5FC9", {"Eraser"}},
    };
    // The colour is matched without regard to case, so "#1f5fc9" outlines Pen Blue, but "#1F5FC9 "
    // with its trailing space matches nothing. The highlighter is the pen tool with its own
    // colour.
    for (const auto& c : cases) EXPECT_EQ(outlined(c.tool, c.color), c.outlined) << c.tool << " " << c.color;
}

TEST_F(DrawTab, ButtonsRunTheInkCommands) {
    const struct {
        const char* tool;
        const char* color;
        const char* button;
        Route route;
    } cases[] = {
        {"pen", "#1f5fc9", "Pen Blue", {"run_command", "draw.pen", {{"on", false}, {"color", "#1F5FC9"}, {"width", 2.0}}}},
        {"pen", "#1f5fc9", "Highlighter", {"run_command", "draw.pen", {{"on", true}, {"color", "#F2E33A"}, {"width", 12.0}}}},
        {"", "", "Pen Red", {"run_command", "draw.pen", {{"on", true}, {"color", "#D13B2F"}, {"width", 2.0}}}},
        {"eraser", "", "Eraser", {"run_command", "draw.eraser", json::object()}},
        {"pen", "#000000", "Select Objects", {"run_command", "draw.lasso", json::object()}},
        {"", "", "Ink to Shape", {"run_command", "draw.inkToShape", json::object()}},
    };
    // A pen button toggles: with "#1f5fc9" in hand, Pen Blue sends on = false, while Highlighter
    // sends on = true with its own colour and width 12.
    for (const auto& c : cases) {
        app.session.ink_tool = c.tool;
        app.session.ink_color = c.color;
        routes.clear();
        click_draw(c.button);
        EXPECT_EQ(routes, std::vector<Route>{c.route}) << c.button;
        // JSON equality holds between 2 and 2.0, so the comparison above would accept an integer
        // width; the number's type needs its own check.
        if (!routes.empty() && routes[0].params.contains("width")) {
            EXPECT_TRUE(routes[0].params["width"].is_number_float()) << c.button;
        }
        app.message.reset();
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time
    }
}

TEST_F(DrawTab, AutomateButtonsOpenTheirDialogs) {
    const struct {
        const char* button;
        const char* dialog;
    } cases[] = {{"Macros", "macros"},
                 {"Command Palette", "commandSearch"},
                 {"Agent Control", "agents"},
                 {"Action Journal", "journal"},
                 {"About Plenara Zarara", "about"}};
    for (const auto& c : cases) {
        routes.clear();
        click_in(c.button, [&](gui::Surface ui) { orlith_ui::ribbon::automate(app, ui); });
        EXPECT_EQ(routes, (std::vector<Route>{{"open_dialog", c.dialog, json::object()}})) << c.button;
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) frame();
    }
}

TEST_F(DrawTab, NoBodyButtonCarriesABadge) {
    const struct {
        const char* tab;
        const char* typed;
        std::vector<const char*> buttons;
    } cases[] = {
        {"Draw", "JI", {"Select Objects", "Pen Blue", "Highlighter", "Eraser", "Ink to Shape"}},
        {"Automate", "", {"Macros", "Command Palette", "Agent Control", "Action Journal", "About Plenara Zarara"}},
    };
    for (const auto& c : cases) {
        app.state.ribbon_tab = c.tab;
        app.keytips.active = true;
        app.keytips.typed = c.typed;
        frame();
        // A button that was not drawn would yield "(not drawn)", so an empty list shows both that
        // the button is there and that it has no badge.
        for (const char* button : c.buttons) EXPECT_EQ(badges_under(button), std::vector<std::string>{}) << button;
    }
}
