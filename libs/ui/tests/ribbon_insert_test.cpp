/*
 * Checks the Insert tab: which command or dialog each button and menu entry leads to, how the
 * gallery menus are laid out, and which key tip badges appear. Most tests click through whole
 * frames and compare the watched routes, while some also look at the results in the workbook, such
 * as inserted charts or a dialog's first choice. The layout test reads the open popup from ImGui's
 * own state, next to the rectangles logged for the controls. Cases in a test share one workbook,
 * so what a command inserts stays there for the later ones.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/ribbon/insert.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

using nlohmann::json;

class InsertTab : public RibbonFrames {
protected:
    // The tab is chosen before the first frame, so that frame already logs the Insert controls
    // that the tests click.
    InsertTab() {
        app.state.ribbon_tab = "Insert";
        watch_routes();
        frame();
    }

    void settle() {
        // A message or dialog left by the last command goes first, before the idle frames are
        // drawn.
        app.message.reset();
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
    // The open popup's window, or null.
    static const ImGuiWindow* open_popup() {
        // The last entry of the stack is the innermost popup. ImGui fills in its window when the
        // popup is first begun, so the pointer can also be null just after opening; the tests draw
        // a frame before asking.
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        return g.OpenPopupStack.empty() ? nullptr : g.OpenPopupStack.back().Window;
    }
};

TEST_F(InsertTab, ButtonsAndMenuEntriesRunTheirCommandsAndDialogs) {
    const struct {
        const char* button;
        const char* entry;  // empty: the button acts itself
        Route route;
    } cases[] = {
        {"PivotTable", "", {"run_command", "insert.pivotTable", json::object()}},
        {"Table", "", {"run_command", "insert.table", json::object()}},
        {"Scatter or Bubble", "Scatter with Lines", {"run_command", "insert.chart", {{"type", "scatter"}, {"subtype", "lines"}}}},
        {"Column or Bar", "Clustered Column", {"run_command", "insert.chart", {{"type", "column"}, {"subtype", ""}}}},
        {"Hierarchy & more", "Combo", {"run_command", "insert.chart", {{"type", "combo"}, {"subtype", ""}}}},
        {"Column or Bar", "More Column Charts\u2026",
         {"open_dialog", "recommendedCharts", {{"tab", "All Charts"}, {"type", "column"}}}},
        {"Line or Area", "More Line Charts\u2026",
         {"open_dialog", "recommendedCharts", {{"tab", "All Charts"}, {"type", "line"}}}},
        {"Pie or Doughnut", "More Pie Charts\u2026",
         {"open_dialog", "recommendedCharts", {{"tab", "All Charts"}, {"type", "pie"}}}},
        {"Scatter or Bubble", "More Scatter Charts\u2026",
         {"open_dialog", "recommendedCharts", {{"tab", "All Charts"}, {"type", "scatter"}}}},
        {"Statistic", "More Statistical Charts\u2026",
         {"open_dialog", "recommendedCharts", {{"tab", "All Charts"}, {"type", "histogram"}}}},
        {"Hierarchy & more", "More Hierarchy Charts\u2026",
         {"open_dialog", "recommendedCharts", {{"tab", "All Charts"}, {"type", "waterfall"}}}},
        {"Pictures", "Place in Cell", {"open_dialog", "insertPicture", {{"placement", "cell"}}}},
        {"Pictures", "Place over Cells", {"open_dialog", "insertPicture", {{"placement", "overCells"}}}},
        {"Shapes", "Oval", {"run_command", "insert.shape", {{"kind", "ellipse"}}}},
        {"Sparklines", "Win/Loss", {"open_dialog", "sparkline", {{"type", "winLoss"}}}},
        {"Comment", "", {"open_dialog", "comment", {{"threaded", true}}}},
        {"Link", "", {"open_dialog", "insertLink", json::object()}},
        {"Icons", "line chart", {"run_command", "insert.icons", {{"name", "line chart"}}}},
        {"Symbol", "✓", {"run_command", "insert.symbol", {{"char", "✓"}}}},
        {"Slicer", "", {"run_command", "insert.slicer", json::object()}},
        {"Checkbox", "", {"run_command", "insert.checkbox", json::object()}},
        {"Text Box", "", {"run_command", "insert.textBox", json::object()}},
    };
    for (const auto& c : cases) {
        routes.clear();
        click(c.button);
        if (*c.entry != '\0') {
            frame();
            click(c.entry);
        }
        EXPECT_EQ(routes, std::vector<Route>{c.route}) << c.button << " / " << c.entry;
        // One more frame is drawn because the log must come from a frame after the pick to show
        // that the menu is gone.
        frame();
        if (*c.entry != '\0') {
            EXPECT_FALSE(drawn(c.entry)) << c.button << " / " << c.entry << ": the menu closes";
        }
        settle();
    }
    // The three chart entries inserted charts of their kinds.
    using orlith_model::features::ChartKind;
    std::vector<ChartKind> kinds;
    // The sheet kept its charts through the loop, so they stand in the order of the table. The
    // "More" entries just opened the dialog and added none.
    for (const auto& chart : doc().wb->sheet(0)->charts) kinds.push_back(chart.kind);
    EXPECT_EQ(kinds, (std::vector{ChartKind::ScatterLines, ChartKind::ColumnClustered, ChartKind::Combo}));
}

TEST_F(InsertTab, RecommendedChartsOpensTheInsertChartDialog) {
    // No numbers around the active cell: the message box tells, and the selection stays.
    app.selected_object = 5;
    click("Recommended Charts");
    EXPECT_EQ(routes, (std::vector<Route>{{"open_dialog", "recommendedCharts", json::object()}}));
    ASSERT_TRUE(app.message);
    EXPECT_EQ(*app.message, orlith_ui::Message("Insert Chart", "Select data for the chart first."));
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(app.selected_object, 5u);

    // Two numeric columns under headings: the dialog opens on its recommendations, the best one
    // chosen, and nothing is inserted until OK.
    settle();
    using orlith_core::value::Value;
    sheet().set_value(0, 0, Value::from("x"));
    sheet().set_value(0, 1, Value::from("y"));
    // Fills rows 1 to 4 with a number and its square, (1, 1) to (4, 16). Two numeric columns like
    // these are expected to give a scatter chart as the first recommendation.
    for (std::uint32_t row = 1; row < 5; ++row) {
        sheet().set_value(row, 0, Value::number(row));
        sheet().set_value(row, 1, Value::number(row * row));
    }
    click("Recommended Charts");
    EXPECT_FALSE(app.message);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "recommendedCharts");
    EXPECT_EQ(app.dialog->tab, "Recommended Charts");
    EXPECT_EQ(app.dialog->values["type"], "scatter");
    // The dialog has only made a suggestion so far, so the sheet must still be without charts.
    EXPECT_TRUE(doc().wb->sheet(0)->charts.empty());
}

TEST_F(InsertTab, AFocusRequestOpensAChartMenuAndIsTaken) {
    // The second pass asks while the menu is already open: the request must leave it open, and not
    // toggle it shut as a click on the button would.
    for (const bool open_before : {false, true}) {
        if (open_before) {
            click("Column or Bar");
            frame();
            ASSERT_TRUE(drawn("Stacked Bar"));
        }
        // As a completed key tip asks, within the frame's drawing.
        frame_drawing({}, [&] {
            app.state.keytip_focus = "insert.chart.column";
            app.ui(ctx);
        });
        // The request is used up in the frame that made it.
        EXPECT_FALSE(app.state.keytip_focus) << open_before;
        EXPECT_TRUE(drawn("Stacked Bar")) << open_before << ": open in the same frame";
        frame();
        EXPECT_TRUE(drawn("Stacked Bar")) << open_before;
        click_at(1300, 700);
        settle();
    }
    // Opening the menu by request or by click must not insert anything.
    EXPECT_TRUE(routes.empty());
}

TEST_F(InsertTab, HeaderAndFooterAsksForHeaderEditingInThePageLayoutView) {
    using orlith_model::sheet::SheetViewMode;
    const struct {
        const char* name;
        bool document;
        SheetViewMode view;
        std::vector<Route> routes;
    } cases[] = {
        {"normal view", true, SheetViewMode::Normal, {{"run_command", "view.pageLayout", json::object()}}},
        {"page break preview", true, SheetViewMode::PageBreakPreview,
         {{"run_command", "view.pageLayout", json::object()}}},
        {"page layout view", true, SheetViewMode::PageLayout, {}},
        {"no document", false, SheetViewMode::Normal, {}},
    };
    for (const auto& c : cases) {
        routes.clear();
        // Cleared for each case, or the flag set by the case before would make the check pass by
        // itself.
        app.hf_begin_request = false;
        // This comes before the click because the last case closes the workbook while drawing,
        // after which there is no sheet to set.
        sheet().view = c.view;
        // Frames begin by opening a workbook when none is open, so the body is drawn after closing it.
        click_in("Header & Footer", [&](orlith_ui::gui::Surface ui) {
            if (!c.document) app.session.docs.clear();
            orlith_ui::ribbon::insert(app, ui);
        });
        EXPECT_EQ(routes, c.routes) << c.name;
        EXPECT_TRUE(app.hf_begin_request) << c.name;
        EXPECT_FALSE(app.dialog) << c.name << ": its key tip names a dialog, but none opens";
        app.message.reset();
        // Opens a workbook again, so that whatever runs next finds a sheet.
        if (!c.document) app.session.new_workbook();
    }
}

TEST_F(InsertTab, IconsAndSymbolMenusHaveTheirFixedWidthAndLayout) {
    click("Icons");
    frame();
    const ImGuiWindow* popup = open_popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Size.x, orlith_ui::ribbon::INSERT_MENU_WIDTH);
    const auto named = orlith_ui::icons::named();
    // Thirty icons at six to a row make five full rows; the column check below relies on this
    // order.
    ASSERT_EQ(named.size(), 30u);
    const orlith_ui::gui::Rect first = log.find("check")->rect;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const auto* tile = log.find(named[i].name);
        ASSERT_NE(tile, nullptr) << named[i].name;
        EXPECT_EQ(tile->rect.width(), 36) << named[i].name;
        EXPECT_EQ(tile->rect.height(), 36) << named[i].name;
        // Six to a row: a row's first tile is under the first one.
        EXPECT_EQ(tile->rect.min.x == first.min.x, i % 6 == 0) << named[i].name;
        EXPECT_LE(tile->rect.max.x, popup->Pos.x + popup->Size.x) << named[i].name;
    }
    // In gallery order "line chart" is the sixth tile, the last of the first row.
    EXPECT_EQ(log.find("line chart")->rect.min.y, first.min.y);
    EXPECT_GT(log.find("pie chart")->rect.min.y, first.max.y) << "the seventh tile starts the second row";
    click_at(1300, 700);
    settle();

    click("Symbol");
    frame();
    popup = open_popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Size.x, orlith_ui::ribbon::INSERT_MENU_WIDTH);
    // Counts a new row whenever a symbol's top differs from the one before: tops of 200, 200 and
    // 230 would give two rows. The start value of 0 makes the first symbol count as a row.
    float last_row = 0;
    int rows = 0;
    for (std::string_view symbol : orlith_ui::ribbon::SYMBOLS) {
        const auto* button = log.find(symbol);
        ASSERT_NE(button, nullptr) << symbol;
        EXPECT_LE(button->rect.max.x, popup->Pos.x + popup->Size.x) << symbol;
        if (button->rect.min.y != last_row) ++rows;
        last_row = button->rect.min.y;
    }
    EXPECT_GT(rows, 1) << "the symbols wrap";
}

TEST_F(InsertTab, BadgesAfterN) {
    // Set directly, as if N had been typed, so the frame draws the badges of the tab's second
    // level.
    app.keytips.active = true;
    app.keytips.typed = "N";
    frame();
    const struct {
        const char* control;
        std::vector<std::string> badges;
    } cases[] = {
        {"PivotTable", {"V"}},     {"Table", {"T"}},         {"Pictures", {"P"}},
        {"Shapes", {"S"}},         {"Icons", {"N"}},         {"Recommended Charts", {"R"}},
        {"Column or Bar", {"C1"}}, {"Line or Area", {"N1"}}, {"Sparklines", {"Z"}},
        {"Link", {"I2"}},          {"Comment", {"CM"}},      {"Header & Footer", {"H1"}},
        {"Slicer", {}},            {"Checkbox", {}},         {"Text Box", {}},
        {"Symbol", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(badges_under(c.control), c.badges) << c.control;
}
