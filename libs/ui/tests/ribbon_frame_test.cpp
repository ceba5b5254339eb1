/*
 * Tests the ribbon's frame around its tab bodies: collapsing, tab clicks, contextual tabs, the
 * File button, key tip badges and menu entries. Most tests change the application state or click
 * in a whole controller frame, then read the state, the grid's position or the log of drawn
 * controls. Parts that can be drawn alone, such as the File button, a badge or a list of menu
 * entries, are called directly with a window or painter of their own.
 */
#include <string>
#include <vector>

#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

namespace ribbon = orlith_ui::ribbon;
using nlohmann::json;

using RibbonFrame = RibbonFrames;

TEST_F(RibbonFrame, CollapsingGivesTheGridTheBodysHeight) {
    ASSERT_TRUE(app.grid_rect);
    const float expanded = app.grid_rect->min.y;
    ASSERT_TRUE(app.run_command("view.collapseRibbon", json::object()));
    frame();
    // The grid's top moves up by exactly the height the ribbon gives back. Running the same
    // command again has to bring it back to where it was.
    EXPECT_FLOAT_EQ(expanded - app.grid_rect->min.y, ribbon::PANEL_HEIGHT - ribbon::COLLAPSED_HEIGHT);
    EXPECT_TRUE(drawn("Home")) << "the strip stays";
    ASSERT_TRUE(app.run_command("view.collapseRibbon", json::object()));
    frame();
    EXPECT_FLOAT_EQ(app.grid_rect->min.y, expanded);
}

TEST_F(RibbonFrame, TabClicksSelectCollapseAndExpand) {
    struct Case {
        const char* what;
        bool collapsed;
        const char* tab;
        bool twice;
        const char* ends_on;
        bool ends_collapsed;
    };
    const Case cases[] = {
        {"the active tab of an expanded ribbon", false, "Home", false, "Home", true},
        {"another tab of an expanded ribbon", false, "Data", false, "Data", false},
        {"the active tab of a collapsed ribbon", true, "Home", false, "Home", false},
        {"another tab of a collapsed ribbon", true, "Review", false, "Review", false},
        {"a double click on an inactive tab", false, "Insert", true, "Insert", true},
        {"a double click on the active tab", false, "Home", true, "Home", false},
    };
    for (const Case& c : cases) {
        // The state is set directly and not by clicks, so a case does not depend on where the last
        // one ended.
        app.state.ribbon_tab = "Home";
        app.state.ribbon_collapsed = c.collapsed;
        frame();
        frame();  // a later click must not pair with the last case's
        // A double click ends where two single clicks would. On Insert the first selects and the
        // second collapses; on Home the first collapses and the second expands again.
        if (c.twice)
            double_click(c.tab);
        else
            click(c.tab);
        EXPECT_EQ(app.state.ribbon_tab, c.ends_on) << c.what;
        EXPECT_EQ(app.state.ribbon_collapsed, c.ends_collapsed) << c.what;
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time
    }
}

TEST_F(RibbonFrame, ContextualTabsFollowTheActiveCellAndTheSelectedObject) {
    EXPECT_TRUE(ribbon::contextual_tabs(app).empty());
    auto& s = sheet();
    orlith_model::features::Table table;
    table.range = *orlith_core::addr::RangeRef::parse("B2:D5");
    s.tables.push_back(table);
    orlith_model::features::Chart chart;
    chart.id = 7;
    s.charts.push_back(chart);
    // Addresses count from zero as row, then column, so {4, 3} is D5, the last cell of B2:D5. The
    // range includes its corners.
    doc().sel = orlith_engine::selection::Selection::at({4, 3});  // D5, a corner
    app.selected_object = 7;
    EXPECT_EQ(ribbon::contextual_tabs(app), (std::vector<std::string_view>{"Table Design", "Chart Design"}));
    frame();
    EXPECT_TRUE(drawn("Chart Design"));
    // Contextual tabs stand to the right of the last regular one.
    EXPECT_GT(log.find("Chart Design")->rect.min.x, log.find("Automate")->rect.min.x);

    // No chart has the id 8, so the selection brings no chart tab, and {5, 3} is D6, one row below
    // the table.
    app.selected_object = 8;  // a shape
    doc().sel = orlith_engine::selection::Selection::at({5, 3});
    EXPECT_TRUE(ribbon::contextual_tabs(app).empty());

    app.selected_object = 7;
    // The sheet index lies past the end, so the tabs must come out empty even though the chart's
    // id is selected again.
    doc().wb.make_mut().active_sheet = 9;
    EXPECT_TRUE(ribbon::contextual_tabs(app).empty()) << "no valid sheet";
    app.session.docs.clear();
    EXPECT_TRUE(ribbon::contextual_tabs(app).empty()) << "no document";
}

TEST_F(RibbonFrame, AnActiveTabThatNamesNoTabShowsTheHomeBody) {
    ASSERT_TRUE(app.run_command("ui.ribbonTab", {{"tab", "Nope"}}));
    frame();
    // The unknown name stays in the state; the Home body is only a fallback when drawing.
    EXPECT_EQ(app.state.ribbon_tab, "Nope");
    EXPECT_TRUE(drawn("Paste"));
    ASSERT_TRUE(app.run_command("ui.ribbonTab", {{"tab", "Table Design"}}));
    frame();
    EXPECT_FALSE(drawn("Paste")) << "its own body, though no table is under the active cell";
    // The name picks the body alone. The strip offers the tab only when the active cell is in a
    // table.
    EXPECT_FALSE(drawn("Table Design"));
}

TEST_F(RibbonFrame, TheFileButtonOpensTheFileViewOnHome) {
    click("File");
    ASSERT_TRUE(app.backstage);
    EXPECT_EQ(app.backstage->page, orlith_ui::backstage::Page::Home);

    // Drawn by the File view itself, the button goes back to Home.
    app.backstage->page = orlith_ui::backstage::Page::Print;
    click_in("File", [&](orlith_ui::gui::Surface ui) { ribbon::file_menu(app, ui); });
    EXPECT_EQ(app.backstage->page, orlith_ui::backstage::Page::Home);

    app.backstage.reset();
    frame();
    // With protection on the sheet, the pending entry "5" is refused. The File button must commit
    // the entry before it opens the view, so a refusal keeps the view shut and the editor open.
    sheet().protection.emplace();
    app.begin_edit("5", false);
    click("File");
    EXPECT_FALSE(app.backstage) << "the refused entry keeps it closed";
    EXPECT_TRUE(app.editor);
}

TEST_F(RibbonFrame, OutsideKeyTipModeNoBadge) {
    // The text is what remains of the key tip after the typed letters: "H" typed against "HBA"
    // leaves "BA". A tip typed in full, another prefix or an inactive mode gives none.
    EXPECT_EQ(ribbon::keytip_text(true, "H", "HBA"), "BA");
    EXPECT_EQ(ribbon::keytip_text(true, "", "H"), "H");
    EXPECT_EQ(ribbon::keytip_text(true, "HB", "HB"), std::nullopt);
    EXPECT_EQ(ribbon::keytip_text(true, "M", "HB"), std::nullopt);
    EXPECT_EQ(ribbon::keytip_text(false, "", "HB"), std::nullopt);
}

TEST_F(RibbonFrame, ABadgeIsItsTextWithRoomAround) {
    orlith_ui::gui::Painter badge({{0, 0}, {100, 100}});
    ribbon::paint_keytip(badge, ctx, "BA", {50, 40});
    const auto shapes = badge.shapes();
    // Shapes are read by paint order: the filled ground comes first and the text last, on top of
    // it.
    ASSERT_EQ(shapes.size(), 3u);
    const auto& fill = std::get<orlith_ui::gui::shape::Rectangle>(shapes[0].kind);
    const auto& text = std::get<orlith_ui::gui::shape::Text>(shapes[2].kind);
    const auto size = orlith_ui::gui::TextLayout(text.font).size("BA", 0);
    EXPECT_EQ(text.text, "BA");
    EXPECT_EQ(text.font.family, "ui-bold");
    EXPECT_FLOAT_EQ(text.font.size, 10.5f);
    EXPECT_FLOAT_EQ(fill.rect.width(), size.x + 7);
    EXPECT_FLOAT_EQ(fill.rect.height(), size.y + 3);
    // The two edges add up to twice the centre, so 100 means the badge is centred on the x of 50
    // it was given.
    EXPECT_FLOAT_EQ(fill.rect.min.x + fill.rect.max.x, 100) << "centred";
}

TEST_F(RibbonFrame, MenuEntriesRunOpenPasteOrSeparate) {
    const std::vector<ribbon::MenuItem> items = {
        {"Paste", "edit.paste", {{"what", "values"}}},
        {"-", "edit.cut", json::object()},
        {"Replace…", "dialog:find", {{"replace", true}}},
        {"Nothing", "no.such", json::object()},
    };
    // The first entry carries parameters, the second is a separator in spite of its command, the
    // third opens the dialog named after "dialog:", and the last names a command that does not
    // exist.
    const auto draw = [&](orlith_ui::gui::Surface ui) { ribbon::menu_items(app, ui, items); };
    watch_routes();
    window_frame(draw);
    EXPECT_FALSE(drawn("-"));
    EXPECT_TRUE(routes.empty()) << "drawing runs nothing";

    click_in("Paste", draw);
    // The entry's "values" parameter is not sent along; edit.paste runs with an empty object.
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "edit.paste", json::object()}})) << "no parameters";

    routes.clear();
    click_in("Replace…", draw);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "find");
    EXPECT_EQ(routes, (std::vector<Route>{{"open_dialog", "find", {{"replace", true}}}}));
    app.dialog.reset();

    click_in("Nothing", draw);
    // An unknown command ends in a message to the user.
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Plenara Zarara");
    EXPECT_EQ(app.message->second, "unknown command `no.such`");
}
