/*
 * Runs the table design tab on a small table and checks the commands its controls send, the flags
 * that change in the model, and the tab's name field, labels and badges. The constructor builds
 * the table before recording starts, so its own insert command stays out of `routes`. What the tab
 * shows and acts on depends on the active cell lying inside a table, so tests that click about
 * must bring the selection back.
 */
#include <imgui.h>

#include <string>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

using nlohmann::json;

class TableDesignTab : public RibbonFrames {
protected:
    TableDesignTab() {
        using orlith_core::value::Value;
        // Row 0 holds the headers and rows 1 to 3 the numbers, with Qty twice Item: the last row
        // reads 3 and 6. Together they fill A1:B4, the range of the table inserted below.
        for (std::uint32_t row = 0; row < 4; ++row) {
            sheet().set_value(row, 0, row == 0 ? Value::from("Item") : Value::number(row));
            sheet().set_value(row, 1, row == 0 ? Value::from("Qty") : Value::number(row * 2));
        }
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(app.run_command("insert.table", {{"range", "A1:B4"}, {"name", "Table1"}}));
        app.state.ribbon_tab = "Table Design";
        watch_routes();
        frame();
    }
    // Null when no table lies under the active cell. Look it up again after a command instead of
    // keeping the pointer, since commands can change or remove the table.
    const orlith_model::features::Table* table() { return orlith_ui::ribbon::active_table(app); }
    void settle() {
        app.message.reset();
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
    // Matches text as painted, one whole text shape at a time, where drawn() goes by the logged
    // names. A translated label shows up here.
    bool drawn_text(std::string_view text) const {
        for (const auto& shape : painter.shapes())
            if (const auto* t = std::get_if<orlith_ui::gui::shape::Text>(&shape.kind); t && t->text == text)
                return true;
        return false;
    }
    // Types after the name field's text and presses Enter, as the host hands text and keys to the toolkit.
    void append_to_name(const char* text) {
        using orlith_ui::gui::Key;
        ImGuiIO& io = ImGui::GetIO();
        // ImGui finds Enter through this map, so the entry has to match the number under which the
        // key event below arrives.
        io.KeyMap[ImGuiKey_Enter] = static_cast<int>(Key::Enter);
            settle();  // apart from the last click, which would make a double click
        // The steps need their own frames: the click gives the field focus, the next frame takes
        // the queued characters, the one after that the Enter key, and the last lets the result
        // settle.
        click("Table Name");
        frame();
        io.AddInputCharactersUTF8(text);
        frame();
        frame({orlith_ui::gui::event::KeyEvent{
            .key = Key::Enter, .pressed = true, .repeat = false, .modifiers = {}, .physical = {}}});
        frame();
    }
};

TEST_F(TableDesignTab, ControlsRunTheirCommandsOnTheTableUnderTheActiveCell) {
    // The header row keeps its place while its filter buttons go.
    ASSERT_TRUE(app.run_command("table.headerRow", {{"table", "Table1"}, {"on", false}}));
    // Turning the command off leaves `header_row` true and clears `filter_button`. The Header Row
    // box follows the latter, which is why its case below expects `on` true.
    ASSERT_TRUE(table()->header_row);
    const json table1 = {{"table", "Table1"}};
    const struct {
        const char* control;
        const char* entry;  // empty: the control acts itself
        Route route;
    } cases[] = {
        {"Header Row", "", {"run_command", "table.headerRow", {{"table", "Table1"}, {"on", true}}}},
        {"Total Row", "", {"run_command", "table.totalRow", {{"table", "Table1"}, {"on", true}}}},
        {"Banded Columns", "", {"run_command", "table.bandedColumns", {{"table", "Table1"}, {"on", true}}}},
        {"Banded Rows", "", {"run_command", "table.bandedRows", {{"table", "Table1"}, {"on", false}}}},
        {"Remove Duplicates", "", {"run_command", "data.removeDuplicates", json::object()}},
        {"Insert Slicer", "", {"run_command", "table.insertSlicer", table1}},
        {"Table Styles", "TableStyleMedium9", {"run_command", "table.style", {{"style", "TableStyleMedium9"}}}},
    };
    for (const auto& c : cases) {
        routes.clear();
        click(c.control);
        if (*c.entry != '\0') {
            // The style gallery has to be drawn open before its entry can be clicked by name.
            frame();
            click(c.entry);
        }
        EXPECT_EQ(routes, std::vector<Route>{c.route}) << c.control;
        // Without this the active cell could end up outside the table, and the next control would
        // no longer be drawn.
        doc().sel = {};  // a click that closes a menu reaches the grid too
        settle();
    }
    // The cases ran on one table, so their effects add up and are checked together here. Removing
    // duplicates changes nothing in the table's flags, as the data rows differ.
    ASSERT_NE(table(), nullptr);
    EXPECT_TRUE(table()->filter_button);
    EXPECT_TRUE(table()->totals_row);
    EXPECT_TRUE(table()->banded_cols);
    EXPECT_FALSE(table()->banded_rows);
    EXPECT_EQ(table()->style, "TableStyleMedium9");

    routes.clear();
    click("Convert to Range");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "table.convertToRange", table1}}));
    EXPECT_TRUE(sheet().tables.empty());
    // The list of tables is already empty, but the tab still shows its last drawing until another
    // frame runs.
    frame();
    EXPECT_FALSE(drawn("Table Name")) << "no table under the active cell: an empty body";
    EXPECT_FALSE(drawn("Remove Duplicates"));
}

TEST_F(TableDesignTab, ABoxShowsTheTablesFlag) {
    frame();
    // The opposite start to the test above: the filter buttons are on, so the same box now sends
    // `on` false.
    ASSERT_TRUE(table()->header_row && table()->filter_button);
    routes.clear();
    click("Header Row");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "table.headerRow", {{"table", "Table1"}, {"on", false}}}}));
    EXPECT_FALSE(table()->filter_button);
}

TEST_F(TableDesignTab, TheNameFieldRenamesOnlyToADifferentName) {
    // Pressing Enter without typing submits "Table1" unchanged. Appending "_Q3" then submits
    // "Table1_Q3", which differs and so runs the rename.
    append_to_name("");
    EXPECT_TRUE(routes.empty()) << "the same name runs nothing";
    append_to_name("_Q3");
    EXPECT_EQ(routes,
              (std::vector<Route>{{"run_command", "table.rename", {{"table", "Table1"}, {"name", "Table1_Q3"}}}}));
    EXPECT_EQ(table()->name, "Table1_Q3");
    // A refused name leaves the table as it was.
    routes.clear();
    // Submits "Table1_Q3 x". The command is still routed once, and the refusal shows in the name
    // staying as it was.
    append_to_name(" x");
    EXPECT_EQ(routes.size(), 1u);
    EXPECT_EQ(table()->name, "Table1_Q3");
}

TEST_F(TableDesignTab, TheFirstStoredTableHoldingTheActiveCellIsActedOn) {
    auto& tables = sheet().tables;
    // A copy and not a reference, because it is changed and then inserted into the same vector.
    // Both tables cover A1:B4, so the order in the list alone decides, and "Inner" at the front
    // wins.
    auto second = tables.front();
    second.id = 99;
    second.name = "Inner";
    tables.insert(tables.begin(), second);
    frame();
    routes.clear();
    click("Insert Slicer");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "table.insertSlicer", {{"table", "Inner"}}}}));
}

TEST_F(TableDesignTab, OnlyTheBigButtonsAreTranslated) {
    app.state.language = orlith_ui::i18n::Language::Spanish;
    window_frame([&](orlith_ui::gui::Surface ui) {
        // The language is set inside the body, just before drawing, so that this frame already
        // uses it.
        orlith_ui::i18n::set_current(app.state.language);
        orlith_ui::ribbon::table_design(app, ui);
    });
    for (const char* english : {"Table Name:", "Header Row", "Total Row", "Banded Rows", "First Column", "Last Column",
                                "Banded Columns"})
        EXPECT_TRUE(drawn(english)) << english;
    // A label with a line break is painted as one text per line, so the first line can be matched
    // by itself.
    EXPECT_TRUE(drawn_text("Quitar")) << "the first line of \"Remove\\nDuplicates\"";
    EXPECT_FALSE(drawn_text("Remove"));
}

TEST_F(TableDesignTab, BadgesAfterJ) {
    app.keytips.active = true;
    app.keytips.typed = "J";
    frame();
    // After J only the style gallery among these three controls carries a badge.
    EXPECT_EQ(badges_under("Table Styles"), std::vector<std::string>{"T"});
    EXPECT_EQ(badges_under("Insert Slicer"), std::vector<std::string>{});
    EXPECT_EQ(badges_under("Header Row"), std::vector<std::string>{});
}
