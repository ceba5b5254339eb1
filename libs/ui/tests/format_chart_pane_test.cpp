/*
 * Tests the chart formatting pane at two levels. The first test calls its helper functions on
 * charts built by hand; the others drive the pane in frames over a session in which the fixture
 * has inserted and selected a chart. Clicks, keys and drags go in as input, the pane answers with
 * chart.set commands, and the tests compare both the recorded command and the chart it changed. A
 * section is opened before the controls inside it are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_ui/panes/format_chart.h"
#include "pane_frames.h"

namespace {

using nlohmann::json;
using orlith_model::features::Chart;
using orlith_model::features::LegendPos;

TEST(FormatChartRows, LegendSeriesAndSizeSteps) {
    Chart chart;
    chart.legend = LegendPos::Bottom;
    EXPECT_EQ(orlith_ui::panes::legend_selected(chart), "bottom");

    // Three series in the chart but two resolved: the chart decides the number of rows, and the
    // third falls back to "Series 3", its index plus one, and to grey.
    chart.series.resize(3);
    chart.series[2].values = "Sheet1!$C$1:$C$2";
    orlith_chart::ChartData resolved;
    resolved.series.resize(2);
    resolved.series[0].name = "North";
    resolved.series[0].color = {10, 20, 30, 255};
    const auto rows = orlith_ui::panes::series_rows(chart, resolved);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "North");
    EXPECT_EQ(rows[0].color, (orlith_ui::gui::Rgba{10, 20, 30, 255}));
    EXPECT_EQ(rows[2].name, "Series 3");
    EXPECT_EQ(rows[2].color, (orlith_ui::gui::Rgba{160, 160, 160, 255}));
    EXPECT_EQ(rows[2].values, "Sheet1!$C$1:$C$2");
    // The other way round, resolved series without a chart series add no rows.
    EXPECT_TRUE(orlith_ui::panes::series_rows(Chart{}, resolved).empty());

    using Size = std::pair<float, float>;
    // A finished edit sends the size, Escape turns that same finish into nothing, an edit under
    // way keeps the size as a draft, and an idle field gives neither.
    const struct {
        bool ended, active, escape;
        std::optional<Size> send, draft;
    } steps[] = {
        {true, false, false, Size{500, 300}, std::nullopt},
        {true, false, true, std::nullopt, std::nullopt},
        {false, true, false, std::nullopt, Size{500, 300}},
        {false, false, false, std::nullopt, std::nullopt},
    };
    for (const auto& s : steps) {
        const auto step = orlith_ui::panes::size_step({500, 300}, s.ended, s.active, s.escape);
        EXPECT_EQ(step.send, s.send) << s.ended << s.active << s.escape;
        EXPECT_EQ(step.draft, s.draft) << s.ended << s.active << s.escape;
    }
}

// The constructor fills A1:A2, inserts a chart over them, selects it with the pane open and draws
// one frame, so a test begins with items it can click.
class FormatChart : public PaneFrames {
protected:
    FormatChart() {
        EXPECT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "1"}}));
        EXPECT_TRUE(app.session.run("cell.set", {{"cell", "A2"}, {"input", "2"}}));
        EXPECT_TRUE(app.session.run("insert.chart", {{"range", "A1:A2"}}));
        id = chart().id;
        ctx.input.focused = true;
        app.open_pane = "formatChart";
        app.selected_object = id;
        frame();
    }
    // Looks the chart up again on each call, so a test sees the state after the latest command.
    // There must be a chart on the active sheet.
    const Chart& chart() const {
        const auto& wb = *app.session.active_doc()->wb;
        return wb.sheet(wb.active_sheet)->charts.front();
    }
    // The extra frame draws the controls of the section that the click opened.
    void open(const char* section) {
        click(section);
        frame();
    }
    // For labels that occur twice: "Chart Title" is both a section and a field, and the role tells
    // them apart.
    void click_role(std::string_view label, std::string_view role) {
        const auto* it = item(label, role);
        ASSERT_NE(it, nullptr) << label;
        press_move_release(centre(*it), centre(*it));
    }
    // A key the toolkit's own text fields see, pressed in one frame and released in the next.
    void field_key(ImGuiKey mapped, orlith_ui::gui::Key key) {
        // KeyMap tells ImGui which KeysDown entry belongs to a named key. ImGui sees a press as a
        // change from up to down between frames, so the key has to be released in a frame of its
        // own before it can count as pressed again.
        ImGui::GetIO().KeyMap[mapped] = static_cast<int>(key);
        ImGui::GetIO().KeysDown[static_cast<int>(key)] = true;
        frame({orlith_ui::gui::event::KeyEvent{key, true, false, {}, {}}});
        ImGui::GetIO().KeysDown[static_cast<int>(key)] = false;
        frame();
    }
    // Commands a test runs straight on the session are not among these: the title test runs a
    // chart.set first and still expects one entry after its first commit.
    std::vector<Route> sets() const {
        std::vector<Route> found;
        for (const auto& r : commands())
            if (std::get<1>(r) == "chart.set") found.push_back(r);
        return found;
    }
    std::uint32_t id = 0;
};

TEST_F(FormatChart, NothingOrNoChartSelectedShowsAMessage) {
    const struct {
        // No selection and an id that no chart has are different cases with different messages,
        // and neither shows a section.
        std::optional<std::uint32_t> selected;
        const char* text;
    } cases[] = {{std::nullopt, "Select a chart to format it."}, {999, "The chart no longer exists."}};
    for (const auto& c : cases) {
        app.selected_object = c.selected;
        frame();
        EXPECT_EQ(pane_labels("text"), std::vector<std::string>{c.text});
        EXPECT_TRUE(pane_labels("section").empty());
    }
}

TEST_F(FormatChart, TypeButtonsSendTypeAndSubtype) {
    open("Chart Type");
    click("Line");
    EXPECT_EQ(commands().back(), command("chart.set", {{"chart", id}, {"type", "line"}, {"subtype", "markers"}}));
    EXPECT_EQ(chart().kind, orlith_model::features::ChartKind::LineMarkers);
    click("Column");
    // The subtype goes along even when empty, and the chart turns from a line with markers into
    // clustered columns.
    EXPECT_EQ(commands().back(), command("chart.set", {{"chart", id}, {"type", "column"}, {"subtype", ""}}));
    EXPECT_EQ(chart().kind, orlith_model::features::ChartKind::ColumnClustered);
}

TEST_F(FormatChart, OnlyTheLegendPositionIsSelected) {
    ASSERT_TRUE(app.session.run("chart.set", {{"chart", id}, {"legend", "bottom"}}));
    open("Legend");
    // Collects the lit options instead of checking Bottom alone, so a second lit one would fail.
    std::vector<std::string> on;
    for (const auto& it : app.pane_items)
        if (it.role == "option" && it.on) on.push_back(it.label);
    EXPECT_EQ(on, std::vector<std::string>{"Bottom"});
    click("Top");
    EXPECT_EQ(chart().legend, LegendPos::Top);
}

TEST_F(FormatChart, TitlesCommitOnFocusLossEmptyAxisTitleAsNull) {
    ASSERT_TRUE(app.session.run("chart.set", {{"chart", id}, {"title", "Sales"}, {"xTitle", "X"}}));
    open("Chart Title");
    click_role("Chart Title", "field");
    click("Chart Type");  // away: the unchanged text is committed all the same
    ASSERT_EQ(sets().size(), 1u);
    EXPECT_EQ(std::get<2>(sets().back()), (json{{"chart", id}, {"title", "Sales"}}));

    open("Elements");
    click_role("Horizontal axis title:", "field");
    // Escape leaves the field without a commit, so the count stays at one.
    field_key(ImGuiKey_Escape, orlith_ui::gui::Key::Escape);
    EXPECT_EQ(sets().size(), 1u);
    click_role("Horizontal axis title:", "field");
    // End puts the caret behind the "X" wherever the click landed, so one Backspace empties the
    // field.
    field_key(ImGuiKey_End, orlith_ui::gui::Key::End);
    field_key(ImGuiKey_Backspace, orlith_ui::gui::Key::Backspace);
    field_key(ImGuiKey_Enter, orlith_ui::gui::Key::Enter);
    ASSERT_EQ(sets().size(), 2u);
    // An emptied axis title is sent as null and leaves the chart with no title, not with an empty
    // one.
    EXPECT_EQ(std::get<2>(sets().back()), (json{{"chart", id}, {"xTitle", nullptr}}));
    EXPECT_EQ(chart().x_title, std::nullopt);
}

TEST_F(FormatChart, AWidthDragSendsOnceAtRelease) {
    ASSERT_TRUE(app.session.run("chart.set", {{"chart", id}, {"width", 480}}));
    const float height = chart().anchor.height;
    open("Size");
    const auto* width = item("Width", "number");
    ASSERT_NE(width, nullptr);
    const auto from = centre(*width);
    // The position is set in ImGui's own state as well as sent as an event, here and at each step
    // of the drag.
    ImGui::GetIO().MousePos = ImVec2(from.x, from.y);
    frame({orlith_ui::gui::event::PointerMoved{from.x, from.y}});
    frame({button(from, true)});
    for (float dx = 5; dx <= 20; dx += 5) {
        ImGui::GetIO().MousePos = ImVec2(from.x + dx, from.y);
        frame({orlith_ui::gui::event::PointerMoved{from.x + dx, from.y}});
    }
    // Four moves of 5 points have been drawn by now, and none of them may send a command.
    EXPECT_TRUE(sets().empty());
    frame({button({from.x + 20, from.y}, false)});
    // One frame beyond the release, so that a second send would show up in the count.
    frame();
    ASSERT_EQ(sets().size(), 1u);
    const json sent = std::get<2>(sets().back());
    // The height goes along with the width and must be the one from before the drag. Dragging 20
    // points adds about 20 to the width: 480 becomes 500, give or take 1.
    EXPECT_EQ(sent["height"], height);
    EXPECT_NEAR(sent["width"].get<double>(), 500, 1);
}

}  // namespace
