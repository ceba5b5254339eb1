/*
 * Checks the Home tab: the style shown for the active cell, and what its buttons, menus, palettes
 * and key tips send. Clicks and keys go through whole frames, and the watched routes give the
 * commands in the order they ran. State the ribbon remembers, such as the last border or the last
 * fill colour, is checked by using the button again. Since frames, workbook and log are shared
 * within a test, most steps end by dropping the message and settling, so that the next click
 * starts afresh.
 */
#include <string>
#include <vector>

#include "orlith_model/style/color.h"
#include "orlith_ui/ribbon/home.h"
#include "ribbon_frames.h"

namespace ribbon = orlith_ui::ribbon;
namespace gui = orlith_ui::gui;
using nlohmann::json;
using orlith_model::style::Style;

class HomeTab : public RibbonFrames {
protected:
    HomeTab() { watch_routes(); }

    // Makes a style by changing a copy of entry 0 and returns its id in the book's table. What the
    // change leaves alone stays as in entry 0, so two styles made here do not build on each other.
    orlith_model::style::StyleId intern(void (*change)(Style&)) {
        auto& book = doc().wb.make_mut();
        Style style = book.styles.get(0);
        change(style);
        return book.styles.intern(style);
    }
    std::vector<Route> commands() const {
        std::vector<Route> ran;
        for (const Route& r : routes)
            if (r.route == "run_command") ran.push_back(r);
        return ran;
    }
    void settle() {
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
    // The control must have been drawn, because the result of the search is used without a check.
    gui::Rect rect(std::string_view name) const { return log.find(name)->rect; }
};

TEST_F(HomeTab, EffectiveStyleOrdersCellRowColumn) {
    const auto bold = intern([](Style& s) { s.font.bold = true; });
    const auto italic = intern([](Style& s) { s.font.italic = true; });
    const auto strike = intern([](Style& s) { s.font.strike = true; });
    auto& s = sheet();
    // Row 0 and column 0 both cover the active cell, so the test can tell which of the two is
    // asked first.
    s.rows.make_mut()[0].style = bold;
    s.cols.make_mut()[0].style = italic;
    Style got = ribbon::effective_style(app);
    EXPECT_TRUE(got.font.bold) << "the row wins over the column";
    EXPECT_FALSE(got.font.italic);

    s.set_style(0, 0, strike);  // a style without a value
    got = ribbon::effective_style(app);
    EXPECT_TRUE(got.font.strike);
    // The cell's style replaces the row's as a whole: it was made from entry 0, so the row's bold
    // does not show through.
    EXPECT_FALSE(got.font.bold);

    s.set_style(0, 0, 999);
    EXPECT_EQ(ribbon::effective_style(app), doc().wb->styles.get(0)) << "past the table: the first entry";

    // With no workbook open there is no style table to read, and built-in defaults are expected
    // instead.
    app.session.docs.clear();
    got = ribbon::effective_style(app);
    EXPECT_EQ(got.font.name.view(), "Calibri");
    EXPECT_EQ(got.font.size, 11);
    EXPECT_EQ(got.align.v, orlith_model::style::VAlign::Bottom);
}

TEST_F(HomeTab, CommandsNotYetRegisteredAnswerWithTheEnginesMessage) {
    click("Bold");
    EXPECT_EQ(commands(), (std::vector<Route>{{"run_command", "home.bold", json::object()}}));
    if (app.message) {  // until the command is registered
        EXPECT_EQ(app.message->second, "unknown command `home.bold`");
    }
}

TEST_F(HomeTab, KeyTipsOpenThePasteMenuAnchoredToTheButton) {
    // Taken while the menu is closed, since later the same name finds the menu's first entry.
    const gui::Rect paste = rect("Paste");
    app.keytips.active = true;
    app.keytips.typed = "H";
    frame();
    EXPECT_FALSE(drawn("Paste Values")) << "H alone leaves it closed";
    for (const char* typed : {"HV", "E"}) {
        app.keytips.active = true;
        app.keytips.typed = typed;
        frame();
        frame();
        ASSERT_TRUE(drawn("Paste Values")) << typed;
        EXPECT_NEAR(rect("Paste").min.x - paste.min.x, 0, 20) << typed;  // the menu's first entry
        // The entry's top should lie within 20 of the button's lower edge, which tells a menu hung
        // under the button from one opened at the pointer.
        EXPECT_NEAR(rect("Paste").min.y - paste.max.y, 0, 20) << typed;
        app.keytips = {};
        click_at(1300, 700);
        settle();
    }
    click("Paste", PointerButton::Secondary);
    frame();
    ASSERT_TRUE(drawn("Paste Values")) << "a secondary click opens it at the pointer";
    // The click lands in the middle of the button, so the menu starts near half the button's
    // height.
    EXPECT_NEAR(rect("Paste").min.y - (paste.min.y + paste.max.y) / 2, 0, 20) << "at the pointer, not under the button";
}

TEST_F(HomeTab, PasteMenuEntries) {
    const struct {
        const char* label;
        json params;
    } cases[] = {
        {"Transpose", {{"what", "all"}, {"transpose", true}}},
        {"Paste Link", {{"what", "all"}, {"link", true}}},
        {"Paste Values", {{"what", "values"}}},
    };
    for (const auto& c : cases) {
        routes.clear();
        click("Paste", PointerButton::Secondary);
        frame();
        click(c.label);
        EXPECT_EQ(commands(), (std::vector<Route>{{"run_command", "edit.pasteSpecial", c.params}})) << c.label;
        app.message.reset();
        settle();
    }
}

TEST_F(HomeTab, FormatPainterArmsDisarmsAndSticks) {
    click("Format Painter");
    EXPECT_EQ(commands(), (std::vector<Route>{{"run_command", "edit.formatPainter", json::object()}}));
    // The ribbon's state comes from the session: the command sets the painter, and the next click
    // finds it armed and clears it.
    ASSERT_TRUE(app.session.painter) << "armed by the engine";
    // Without the wait, the next click could count as the second half of a double click, which
    // makes the painter sticky.
    settle();
    routes.clear();
    click("Format Painter");
    EXPECT_TRUE(commands().empty()) << "disarming runs nothing";
    EXPECT_FALSE(app.session.painter);
    settle();
    routes.clear();
    double_click("Format Painter");
    // The first click of the pair arms the painter as usual; the second repeats the command with
    // sticky set and does not disarm it.
    EXPECT_EQ(commands(), (std::vector<Route>{{"run_command", "edit.formatPainter", json::object()},
                                              {"run_command", "edit.formatPainter", {{"sticky", true}}}}));
}

TEST_F(HomeTab, BordersRememberTheLastPreset) {
    click("Borders");
    // Before any choice the button applies the bottom border. The log still holds earlier commands
    // here, hence the look at the last one.
    EXPECT_EQ(commands().back(), (Route{"run_command", "home.borders", {{"preset", "bottom"}}}));
    app.message.reset();
    settle();
    click("Borders arrow");
    frame();
    click("Thick Bottom Border");
    EXPECT_EQ(commands().back(), (Route{"run_command", "home.borders", {{"preset", "thickBottom"}}}));
    app.message.reset();
    settle();
    click("Borders");
    // The button now repeats the entry last picked from its menu.
    EXPECT_EQ(commands().back(), (Route{"run_command", "home.borders", {{"preset", "thickBottom"}}}));
    app.message.reset();
    settle();
    routes.clear();
    click("Borders arrow");
    frame();
    click("More Borders…");
    EXPECT_EQ(routes, (std::vector<Route>{{"open_dialog", "formatCells", {{"tab", "Border"}}}}));
}

TEST_F(HomeTab, UnderlineMenu) {
    for (const auto& [label, style] : {std::pair{"Underline", "single"}, std::pair{"Double Underline", "double"}}) {
        click("Underline arrow");
        frame();
        const std::string_view name = label;  // clang 14 cannot capture a structured binding
        // Searches from the end, so the entry drawn last is taken and not an earlier control with
        // the same label.
        const auto entry = std::find_if(log.controls.rbegin(), log.controls.rend(),
                                        [&](const auto& c) { return c.name == name; });
        ASSERT_NE(entry, log.controls.rend());
        const gui::Rect r = entry->rect;
        click_at((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2);
        EXPECT_EQ(commands().back(), (Route{"run_command", "home.underline", {{"style", style}}})) << label;
        app.message.reset();
        settle();
    }
}

TEST_F(HomeTab, ColourPalettesSendAndRemember) {
    click("Fill Color arrow");
    frame();
    click("No Fill");
    EXPECT_EQ(commands().back(), (Route{"run_command", "home.fillColor", {{"color", "none"}}}));
    // "none" is sent but not remembered, so the button keeps offering its last real colour; "auto"
    // for the font is treated the same way.
    EXPECT_EQ(app.grid.fill_color, "#FFFF00") << "the swatch stays";
    app.message.reset();
    settle();

    click("Font Color arrow");
    frame();
    click("Automatic");
    EXPECT_EQ(commands().back(), (Route{"run_command", "home.fontColor", {{"color", "auto"}}}));
    EXPECT_EQ(app.grid.font_color, "#C00000");
    app.message.reset();
    settle();

    // The focus request of a key tip opens the palette; the keys pick the third theme colour, tinted.
    // As a completed key tip asks, within the frame's drawing.
    frame_drawing({}, [&] {
        app.state.keytip_focus = "home.fillColor";
        app.ui(ctx);
    });
    EXPECT_FALSE(app.state.keytip_focus);
    frame();
    ASSERT_TRUE(drawn("No Fill"));
    using gui::event::KeyEvent;
    // One key press per frame. From the first colour, two steps right reach index 2, and one down
    // reaches its tint of 0.8.
    for (gui::Key key : {gui::Key::Right, gui::Key::Right, gui::Key::Down, gui::Key::Enter})
        frame({KeyEvent{.key = key, .pressed = true, .repeat = false, .modifiers = {}, .physical = {}}});
    const std::uint32_t rgb = doc().wb->theme.colors[2];
    // The theme packs a colour as 0xRRGGBB: 0x123456 splits into 0x12, 0x34 and 0x56.
    const auto tinted = orlith_model::style::apply_tint(
        {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)},
        0.8);
    // Room for "#", six hex digits and the closing zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", tinted.r, tinted.g, tinted.b);
    EXPECT_EQ(commands().back(), (Route{"run_command", "home.fillColor", {{"color", hex}}}));
    EXPECT_EQ(app.grid.fill_color, hex);
    app.message.reset();
    settle();

    // Changing the theme colour behind the swatch shows whether the button stores the finished
    // text or works it out again.
    doc().wb.make_mut().theme.colors[2] = 0x123456;
    routes.clear();
    click("Fill Color");
    EXPECT_EQ(commands(), (std::vector<Route>{{"run_command", "home.fillColor", {{"color", hex}}}}))
        << "the remembered text, whatever the theme says now";
}

TEST_F(HomeTab, AClickOnAnOpenMenusArrowClosesIt) {
    click("Borders arrow");
    frame();
    ASSERT_TRUE(drawn("Thick Bottom Border"));
    // The click falls outside the open menu as well as on its arrow; it must not close the menu
    // and open it again at once.
    click("Borders arrow");
    frame();
    EXPECT_FALSE(drawn("Thick Bottom Border"));
    EXPECT_TRUE(commands().empty());
}

TEST_F(HomeTab, KeysTakenByAnOpenBoxNeverMoveTheCell) {
    const auto active = doc().sel.active;
    click("Font Size");
    frame();
    using gui::event::KeyEvent;
    // Arrow keys and Enter would also move the active cell, so the open list has to keep them. Two
    // steps down and Enter choose 14.
    for (gui::Key key : {gui::Key::Down, gui::Key::Down, gui::Key::Enter})
        frame({KeyEvent{.key = key, .pressed = true, .repeat = false, .modifiers = {}, .physical = {}}});
    EXPECT_EQ(commands(), (std::vector<Route>{{"run_command", "home.fontSize", {{"size", 14}}}}));
    EXPECT_EQ(doc().sel.active, active);
}
