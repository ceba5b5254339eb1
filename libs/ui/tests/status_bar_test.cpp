#include <gtest/gtest.h>

#include "sheet_tabs_frames.h"

namespace {

using nlohmann::json;

class StatusBar : public TabFrames {
protected:
    void select(const std::string& range) { ASSERT_TRUE(app.session.run("selection.set", {{"range", range}})); }
    void set(const std::string& cell, const std::string& input) {
        ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}}));
    }
    std::vector<std::string> statistics() {
        frame();
        return labels("text");
    }
    std::uint32_t zoom() { return doc().wb->sheet(doc().wb->active_sheet)->zoom; }
};

TEST_F(StatusBar, StatisticsOfMultiCellSelections) {
    set("B1", "7");
    select("B1");
    EXPECT_TRUE(statistics().empty());  // one cell: none
    select("A1:B1");
    EXPECT_EQ(statistics(), (std::vector<std::string>{"Sum: 7", "Count: 1", "Average: 7"}));
    set("C1", "x");
    set("D1", "y");
    select("C1:D1");
    EXPECT_EQ(statistics(), (std::vector<std::string>{"Count: 2"}));
    select("A1:B1,B1:B1");
    EXPECT_EQ(statistics(), (std::vector<std::string>{"Sum: 7", "Count: 1", "Average: 7"}));
}

TEST_F(StatusBar, StatisticsFollowEditsAndTheActiveCellsFormat) {
    set("A1", "1");
    set("A2", "0.5");
    select("A1:A2");
    EXPECT_EQ(statistics().front(), "Sum: 1.5");
    ASSERT_TRUE(app.session.run("home.numberFormat", {{"format", "0.00%"}}));
    EXPECT_EQ(statistics().front(), "Sum: 150.00%");
    set("A2", "2");
    EXPECT_EQ(statistics().front(), "Sum: 300.00%");
}

TEST_F(StatusBar, ZoomButtonsStepByTens) {
    ASSERT_TRUE(app.session.run("view.zoom", {{"percent", 105}}));
    frame();
    click("Zoom In");
    EXPECT_EQ(zoom(), 110u);
    click("Zoom Out");
    click("Zoom Out");
    EXPECT_EQ(zoom(), 90u);
    routes.clear();
    click("Zoom");
    EXPECT_EQ(of("open_dialog"), (std::vector<Route>{{"open_dialog", "zoom", json::object()}}));
}

TEST_F(StatusBar, SliderDragLeavesOneUndoEntry) {
    set("A1", "1");
    frame();
    const auto before = doc().undo.size();
    const auto* slider = item("Zoom", "slider");
    ASSERT_NE(slider, nullptr);
    const float y = centre(*slider).y;
    float x = slider->rect.min.x + 20;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    frame();
    io.MouseDown[0] = true;
    frame();
    for (int i = 0; i < 20; ++i) {
        x += 3;
        io.MousePos = ImVec2(x, y);
        frame();
    }
    io.MouseDown[0] = false;
    frame();
    const auto last = zoom();
    EXPECT_NE(last, 100u);
    ASSERT_EQ(doc().undo.size(), before + 1);
    EXPECT_EQ(doc().undo.back().label, "Zoom");
    // Undo returns to the zoom before the drag, and the typed value stays reachable.
    ASSERT_TRUE(app.session.run("edit.undo", json::object()));
    EXPECT_EQ(zoom(), 100u);
    ASSERT_TRUE(app.session.run("edit.undo", json::object()));
    EXPECT_TRUE(doc().undo.size() < before);
}

TEST_F(StatusBar, ViewButtonsAndNotes) {
    frame();
    EXPECT_NE(item("Normal", "current"), nullptr);
    click("Page Layout");
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(std::get<1>(routes.back()), "view.pageLayout");
}

TEST_F(StatusBar, WithoutADocumentOnlyTheControls) {
    ASSERT_TRUE(app.session.run("file.close", json::object()));
    ASSERT_EQ(app.session.active_doc(), nullptr);
    frame();
    EXPECT_NE(item("Normal", "current"), nullptr);
    EXPECT_TRUE(labels("tab").empty());
    EXPECT_EQ(item("New sheet"), nullptr);
    click("Zoom In");
    EXPECT_EQ(std::get<2>(commands().back()), json({{"percent", 110}}));
    click("Next sheet");
    EXPECT_EQ(std::get<1>(commands().back()), "sheet.next");
}

}  // namespace
