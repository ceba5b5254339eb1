/*
 * Exercises the Chart Design tab in whole application frames: the routes its controls send, their
 * effect on a real chart, the Spanish labels and the absence of badges. What the tab draws depends
 * on app.selected_object, so a test sets it, draws a frame and only then clicks. A menu needs
 * another frame between the click on its button and the click on its entry. Between cases,
 * settle() removes what the last click left behind.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

using nlohmann::json;

class ChartDesignTab : public RibbonFrames {
protected:
    ChartDesignTab() {
        using orlith_core::value::Value;
        // Fills A1:B4 with the headers x and y over the points (1, 3), (2, 6) and (3, 9).
        for (std::uint32_t row = 0; row < 4; ++row) {
            sheet().set_value(row, 0, row == 0 ? Value::from("x") : Value::number(row));
            sheet().set_value(row, 1, row == 0 ? Value::from("y") : Value::number(row * 3));
        }
        // Chosen before the first frame, so the control log already describes this tab when a test
        // starts.
        app.state.ribbon_tab = "Chart Design";
        watch_routes();
        frame();
    }
    // The alert and the dialog go first, so the idle frames are drawn without them.
    void settle() {
        app.message.reset();
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
    // The texts the toolkit draws in one frame, which it hands to the clipboard as its log.
    std::string drawn_texts() {
        std::string texts;
        ImGuiIO& io = ImGui::GetIO();
        const auto saved_fn = io.SetClipboardTextFn;
        void* const saved_data = io.ClipboardUserData;
        io.SetClipboardTextFn = [](void* sink, const char* text) { static_cast<std::string*>(sink)->append(text); };
        io.ClipboardUserData = &texts;
        frame_drawing({}, [&] {
            ImGui::LogToClipboard();
            // Runs after logging has begun, so the text covers the whole interface and not just
            // the ribbon.
            app.ui(ctx);
            if (GImGui->LogEnabled) ImGui::LogFinish();
        });
        io.SetClipboardTextFn = saved_fn;
        io.ClipboardUserData = saved_data;
        return texts;
    }
};

// The sheet holds no chart here, so this is about the routes alone; the next test covers what the
// commands do.
TEST_F(ChartDesignTab, EveryActionIsAddressedToTheSelectedObject) {
    EXPECT_FALSE(drawn("Switch Row/Column")) << "nothing selected: an empty body";
    app.selected_object = 4;  // whatever kind of object it is
    frame();
    const json four = {{"chart", 4}};
    const struct {
        const char* button;
        const char* entry;  // empty: the button acts itself
        // A menu entry adds its own keys beside the chart's id: Line sends the subtype `markers`,
        // Bar an empty one.
        Route route;
    } cases[] = {
        {"Switch Row/Column", "", {"run_command", "chart.switchRowColumn", four}},
        {"Change Chart Type", "Line", {"run_command", "chart.set", {{"chart", 4}, {"type", "line"}, {"subtype", "markers"}}}},
        {"Change Chart Type", "Bar", {"run_command", "chart.set", {{"chart", 4}, {"type", "bar"}, {"subtype", ""}}}},
        {"Add Chart Element", "Legend: None", {"run_command", "chart.set", {{"chart", 4}, {"legend", "none"}}}},
        {"Add Chart Element", "Data Labels: Show", {"run_command", "chart.set", {{"chart", 4}, {"dataLabels", true}}}},
        {"Add Chart Element", "Gridlines: None", {"run_command", "chart.set", {{"chart", 4}, {"gridlines", false}}}},
        {"Select Data", "", {"open_dialog", "selectData", four}},
        {"Chart Title", "", {"open_dialog", "chartTitle", four}},
        {"Delete Chart", "", {"run_command", "chart.delete", four}},
    };
    for (const auto& c : cases) {
        routes.clear();
        click(c.button);
        if (*c.entry != '\0') {
            // Draws the opened menu, so that the entry is in the log when it is looked up.
            frame();
            click(c.entry);
        }
        // The whole list is compared, so a menu button that sent a route of its own would fail
        // too.
        EXPECT_EQ(routes, std::vector<Route>{c.route}) << c.button << " / " << c.entry;
        // The JSON library holds 4 and 4.0 equal, so the comparison above would not notice an id
        // sent as a floating-point number.
        EXPECT_TRUE(routes.empty() || routes[0].params["chart"].is_number_integer()) << c.button;
        app.selected_object = 4;  // a click that closes a menu reaches the grid too
        settle();
    }
    routes.clear();
    click("Format Pane");
    EXPECT_EQ(app.open_pane, "formatChart");
    EXPECT_TRUE(routes.empty()) << "the pane is opened without naming the chart";
    app.selected_object.reset();
    frame();
    EXPECT_FALSE(drawn("Delete Chart"));
}

TEST_F(ChartDesignTab, TheCommandsChangeTheSelectedChart) {
    ASSERT_TRUE(app.run_command("insert.chart", {{"type", "column"}, {"subtype", ""}}));
    // The id is read from the sheet rather than assumed, and at() throws if no chart was inserted.
    const auto id = sheet().charts.at(0).id;
    app.selected_object = id;
    frame();
    click("Change Chart Type");
    frame();
    click("Line");
    EXPECT_TRUE(app.selected_object) << "a click on a menu entry over the grid is not the grid's";
    using orlith_model::features::ChartKind;
    // Type `line` with subtype `markers` ends up as this one kind.
    EXPECT_EQ(sheet().charts.at(0).kind, ChartKind::LineMarkers);
    settle();
    click("Delete Chart");
    EXPECT_TRUE(sheet().charts.empty());
}

TEST_F(ChartDesignTab, ElementsAndChartTypesAreTranslated) {
    app.selected_object = 4;
    app.state.language = orlith_ui::i18n::Language::Spanish;
    frame();
    click("Add Chart Element");
    frame();
    const std::string elements = drawn_texts();
    EXPECT_NE(elements.find("Leyenda: ninguna"), std::string::npos) << elements;
    EXPECT_EQ(elements.find("Legend: None"), std::string::npos);
    click_at(1300, 700);  // closes the menu
    // The closing click can reach the grid and change the selection, which would leave the tab
    // empty.
    app.selected_object = 4;
    settle();
    click("Change Chart Type");
    frame();
    const std::string types = drawn_texts();
    for (const char* spanish : {"Columna agrupada", "Rectángulos"})
        EXPECT_NE(types.find(spanish), std::string::npos) << spanish;
    EXPECT_EQ(types.find("Clustered Column"), std::string::npos);
}

TEST_F(ChartDesignTab, NoButtonCarriesABadge) {
    // With no object selected the buttons would not be drawn, and there would be nothing to look
    // under.
    app.selected_object = 4;
    app.keytips.active = true;
    app.keytips.typed = "J";
    frame();
    for (const char* button : {"Add Chart Element", "Switch Row/Column", "Select Data", "Change Chart Type",
                               "Format Pane", "Chart Title", "Delete Chart"})
        EXPECT_EQ(badges_under(button), std::vector<std::string>{}) << button;
}
