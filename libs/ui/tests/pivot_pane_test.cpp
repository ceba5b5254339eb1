/*
 * Covers the pane that edits a pivot table, from its data helpers to real clicks. area_entries,
 * field_menu and find_pivot are checked from plain values. The PivotPane fixture then builds a
 * small table with a report at H3, selects it so that the pane appears, and clicks items found by
 * label and role in app.pivot_items. A click is judged by the last command sent, and the pane's
 * own state is read after another frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orlith_ui/pivot_pane/pivot_pane.h"
#include "sheet_tabs_frames.h"

namespace {

using nlohmann::json;
using orlith_ui::pivot_pane::area_entries;
using orlith_ui::pivot_pane::field_menu;
using Entries = std::vector<std::string>;

// The values entry shows up once there are two or more values, on the columns unless valuesOnRows
// is true. valuesPosition says where it goes; without one it comes last, and 9 in a list of one is
// cut back to the end. An entry given as an object is named by name, else field, else sourceCol;
// anything else is skipped. An area that is no array has no entries.
TEST(PivotPaneRows, AreaEntriesWithTheValuesEntry) {
    const struct {
        const char* answer;
        const char* area;
        Entries want;
    } cases[] = {
        {R"({"columns": ["Year"], "values": ["Sum of A", "Sum of B"], "valuesOnRows": false})", "columns",
         {"Year", "\u03A3 Values"}},
        {R"({"columns": ["Year"], "values": ["Sum of A", "Sum of B"], "valuesPosition": 0})", "columns",
         {"\u03A3 Values", "Year"}},
        {R"({"rows": ["Year"], "values": ["Sum of A", "Sum of B"], "valuesOnRows": true, "valuesPosition": 9})",
         "rows", {"Year", "\u03A3 Values"}},
        {R"({"rows": ["Year"], "values": ["Sum of A", "Sum of B"]})", "rows", {"Year"}},
        {R"({"columns": ["Year"], "values": ["Sum of A"]})", "columns", {"Year"}},
        {R"({"rows": [{"name": "N", "field": "F"}, {"field": "F"}, {"sourceCol": "S"}, {"other": 1}, 5]})", "rows",
         {"N", "F", "S"}},
        {R"({"values": [{"name": "Sum of A", "field": "A"}, {"name": "Sum of B"}]})", "values",
         {"Sum of A", "Sum of B"}},
        {R"({"filters": "junk"})", "filters", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(area_entries(json::parse(c.answer), c.area), c.want) << c.answer;
}

// Items with an empty label are left out, so sizes and indexes in the tests count labelled items
// alone.
Entries labels(const std::vector<orlith_ui::pivot_pane::MenuItem>& items) {
    Entries out;
    for (const auto& item : items)
        if (!item.label.empty()) out.push_back(item.label);
    return out;
}

// The values entry can just be moved to the other axis. Ordinary fields on rows also get sorting
// and grouping, while a value field gets summary choices and no sorting.
TEST(PivotPaneRows, FieldMenusByAreaAndEntry) {
    EXPECT_EQ(labels(field_menu("columns", "\u03A3 Values")), Entries{"Move to Row Labels"});
    const auto in_rows = labels(field_menu("rows", "Region"));
    EXPECT_EQ(in_rows, (Entries{"Move to Column Labels", "Move to Report Filter", "Move to Values", "Sort A to Z",
                                "Sort Z to A", "Group by Years", "Group by Quarters", "Group by Months", "Ungroup",
                                "Remove Field"}));
    const auto in_values = labels(field_menu("values", "Sum of Sales"));
    EXPECT_EQ(in_values.size(), 13u);
    EXPECT_EQ(std::count(in_values.begin(), in_values.end(), "Sort A to Z"), 0);
    EXPECT_EQ(in_values[3], "Summarize by Sum");
    // A copy, not a reference: the vector returned by field_menu is gone at the end of this
    // statement.
    const auto remove = field_menu("values", "Sum of Sales").back();
    EXPECT_EQ(remove.params, (json{{"field", "Sum of Sales"}, {"area", "values"}}));
    EXPECT_EQ(field_menu("columns", "\u03A3 Values")[0].params,
              (json{{"field", "\u03A3 Values"}, {"from", "columns"}, {"to", "rows"}}));
}

// A report that was laid out is found anywhere in its last range, rows 2 to 6 and columns 7 to 9
// counted from zero, so row 7 is just outside. One without a range is found at its anchor alone:
// row 20 matches, row 21 does not.
TEST(PivotPaneRows, FindsTheReportByRangeOrAnAnchorNeverLaidOut) {
    auto sheet = orlith_model::sheet::Sheet::make("S");
    sheet.pivots.resize(2);
    sheet.pivots[0].name = "Laid";
    sheet.pivots[0].anchor = {2, 7};
    sheet.pivots[0].last_range = orlith_core::addr::RangeRef{{2, 7}, {6, 9}};
    sheet.pivots[1].name = "Fresh";
    sheet.pivots[1].anchor = {20, 0};
    const struct {
        orlith_core::addr::CellRef cell;
        std::optional<std::string> want;
    } cases[] = {{{4, 8}, "Laid"}, {{20, 0}, "Fresh"}, {{21, 0}, std::nullopt}, {{7, 8}, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(orlith_ui::pivot_pane::find_pivot(sheet, c.cell), c.want) << c.cell.a1();
}

class PivotPane : public TabFrames {
protected:
    void views(orlith_ui::gui::Rect& remaining) override { orlith_ui::pivot_pane::show(app, ctx, remaining); }

    // A failed assertion here keeps the test body from running, so tests can rely on the report
    // being there. Region holds text and Sales holds numbers, which later decides the area each
    // one is added to.
    void SetUp() override {
        const char* cells[][2] = {{"Region", "Sales"}, {"North", "10"}, {"South", "20"}, {"North", "5"}};
        // Builds addresses from zero-based indexes: r = 1, c = 1 gives "B2" with the input "10".
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                ASSERT_TRUE(app.session.run("cell.set", {{"cell", std::string(1, char('A' + c)) + std::to_string(r + 1)},
                                                         {"input", cells[r][c]}}));
        auto made = app.session.run("insert.pivotTable", {{"source", "Sheet1!$A$1:$B$4"}, {"destination", "Sheet1!H3"}});
        ASSERT_TRUE(made) << made.error();
        name = made.value()["name"];
        // The pane shows for the selected cell's report, so the selection goes to the report's
        // corner before the frame that fills pivot_items.
        ASSERT_TRUE(app.session.run("selection.set", {{"cell", "H3"}}));
        frame();
    }
    // The pointer leads into app.pivot_items, so look the item up again after a frame instead of
    // keeping it.
    const orlith_ui::dialogs::Item* pivot_item(std::string_view label, std::string_view role) const {
        for (const auto& it : app.pivot_items)
            if (it.label == label && it.role == role) return &it;
        return nullptr;
    }
    void click_item(std::string_view label, std::string_view role) {
        const auto* it = pivot_item(label, role);
        // Leaves just this helper on failure, before the null pointer is used; the calling test
        // goes on.
        ASSERT_NE(it, nullptr) << label;
        press_move_release(centre(*it), centre(*it));
    }
    std::string name;
};

// Checking a box sends no area of the user's choosing: the text field goes to rows and the numeric
// one to values. Unchecking names the field without an area.
TEST_F(PivotPane, CheckingFieldsAddsThemByKindAndUncheckingRemoves) {
    EXPECT_GT(app.pivot_rect.width(), 0);
    click_item("Region", "checkbox");
    EXPECT_EQ(commands().back(), command("pivot.addField", {{"area", "rows"}, {"field", "Region"}, {"pivot", name}}));
    click_item("Sales", "checkbox");
    EXPECT_EQ(commands().back(), command("pivot.addField", {{"area", "values"}, {"field", "Sales"}, {"pivot", name}}));
    // The boxes are filled from the report, so a new frame is needed before `on` shows the change.
    frame();
    ASSERT_NE(pivot_item("Region", "checkbox"), nullptr);
    EXPECT_TRUE(pivot_item("Region", "checkbox")->on);
    click_item("Region", "checkbox");
    EXPECT_EQ(commands().back(), command("pivot.removeField", {{"field", "Region"}, {"pivot", name}}));
    frame();
    EXPECT_FALSE(pivot_item("Region", "checkbox")->on);
}

// After choosing Outline the box must still be found as "Report Layout", not under the chosen
// layout's name.
TEST_F(PivotPane, LayoutFromTheDropDownKeepsItsFace) {
    click_item("Report Layout", "dropdown");
    click_item("Outline", "menuItem");
    EXPECT_EQ(commands().back(), command("pivot.layout", {{"layout", "outline"}, {"pivot", name}}));
    EXPECT_NE(pivot_item("Report Layout", "dropdown"), nullptr);
}

TEST_F(PivotPane, TheLayoutBoxShowsItsWholeCaptionInsideThePane) {
    const auto* box = pivot_item("Report Layout", "dropdown");
    ASSERT_NE(box, nullptr);
    const float caption = ImGui::CalcTextSize("Report Layout").x;
    // ImGui's drop-down arrow is a square as wide as a frame is high, so the box needs that much
    // beside the caption.
    EXPECT_GE(box->rect.width(), caption + ImGui::GetFrameHeight());
    EXPECT_LE(box->rect.max.x, app.pivot_rect.max.x);
}

// A1 belongs to the source data, not to the report. Both the rectangle and the items of the
// earlier frame have to be cleared.
TEST_F(PivotPane, OutsideTheReportThereIsNoPane) {
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "A1"}}));
    frame();
    EXPECT_EQ(app.pivot_rect.width(), 0);
    EXPECT_TRUE(app.pivot_items.empty());
}

}  // namespace
