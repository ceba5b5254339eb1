// Real X input on the grades sample reaches only what the user sees and aims at: the
// rows a filter hides stay out of reach of Delete, Ctrl+Enter and Copy; an arrow
// leaves a selection being typed into; the letters of a key tip type nothing; the
// keyboard comes back to an entry after the Font box; a right-click on another cell
// commits the entry first; and the words of a ribbon button are part of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "launcher.h"
#include "orlith_test.h"
#include "shown.h"
#include "x_input.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Home's controls in a 1440-wide window at 100 %: the Font box, the Wrap Text toggle
// and the words beside it and beside Merge & Center.
constexpr int FONT_BOX_X = 192, FONT_BOX_Y = 77;
constexpr int WRAP_ICON_X = 522, WRAP_WORDS_X = 563, WRAP_Y = 77;
constexpr int MERGE_WORDS_X = 603, MERGE_Y = 102;

class OrlithAimedInput : public orlith_e2e::OrlithStartedByTest {
protected:
    void SetUp() override {
        OrlithStartedByTest::SetUp();
        if (IsSkipped()) return;
        ORLITH_E2E_NEEDS(orlith_e2e::has_xdotool(), "xdotool is not installed (scripts/setup)");
        ASSERT_NO_FATAL_FAILURE(start({"--sample", "grades"}));
        // Columns of a new sheet, so that a cell's place follows from its name.
        ASSERT_EQ(command("home.columnWidth", {{"cols", "A:G"}, {"width", 64}})["ok"], true);
        focus_grid();
        seen = agent->ask("ui.inspect")["result"];
        window = x.wait_window(orlith->process().pid(), 10s);
        ASSERT_TRUE(window);
    }

    json command(const char* id, json params = json::object()) {
        return agent->ask("command", {{"command", id}, {"params", std::move(params)}});
    }

    // The xdotool words that put the pointer where `shown_as` would be on an unfiltered sheet.
    std::string at(const std::string& shown_as) { return orlith_e2e::move_to_cell(window->id, seen, shown_as); }
    std::string point(int x, int y) {
        return "mousemove --window " + std::to_string(window->id) + " " + std::to_string(x) + " " + std::to_string(y);
    }
    bool give(const std::string& xdotool) { return orlith_e2e::xdotool(xdotool); }
    std::string drag(const std::string& from, const std::string& to) {
        return at(from) + " mousedown 1 sleep 0.1 " + at(to) + " sleep 0.1 mouseup 1";
    }

    json value_of(const std::string& cell) { return agent->ask("cell.get", {{"cell", cell}})["result"]["value"]; }
    json document() { return command("document.inspect")["result"]; }
    std::string selection_until(const std::string& awaited) {
        return agent->ask_until("command", {{"command", "document.inspect"}}, [&](const json& r) {
            return r["selection"] == awaited;
        })["selection"];
    }

    orlith_e2e::XSession x;
    std::optional<orlith_e2e::WindowInfo> window;
    json seen;
};

// Grade filtered to "A": rows 2 and 6 show, row 6 where row 3 would be, and row 25 where row 19 would be.
TEST_F(OrlithAimedInput, FilteredRowsAreOutOfReach) {
    ASSERT_EQ(command("data.filterBy", {{"column", "G"}, {"values", {"A"}}})["result"]["hiddenRows"], 6);

    ASSERT_TRUE(give(drag("A2", "B3")));
    ASSERT_EQ(selection_until("A2:B6"), "A2:B6");
    ASSERT_TRUE(give("key ctrl+c " + at("J19") + " click 1"));
    ASSERT_EQ(agent->active_cell_until("J25"), "J25");
    ASSERT_TRUE(give("key ctrl+v"));
    EXPECT_EQ(agent->value_until("J25", "Amara Okafor"), "Amara Okafor");
    EXPECT_EQ(value_of("J26"), "Elif Yılmaz");
    EXPECT_EQ(value_of("K26"), 98);
    EXPECT_TRUE(value_of("J27").is_null()) << "a hidden row was pasted";

    ASSERT_TRUE(give(drag("B2", "B3")));
    ASSERT_EQ(selection_until("B2:B6"), "B2:B6");
    ASSERT_TRUE(give("key Delete"));
    EXPECT_EQ(agent->value_until("B2", nullptr), nullptr);
    EXPECT_EQ(value_of("B6"), nullptr);
    EXPECT_EQ(value_of("B3"), 78);
    EXPECT_EQ(value_of("B4"), 85);
    EXPECT_EQ(value_of("B5"), 67);

    ASSERT_TRUE(give(drag("H2", "H3")));
    ASSERT_EQ(selection_until("H2:H6"), "H2:H6");
    ASSERT_TRUE(give("key --delay 40 shift+x ctrl+Return"));
    EXPECT_EQ(agent->value_until("H6", "X"), "X");
    EXPECT_EQ(value_of("H2"), "X");
    for (const char* hidden : {"H3", "H4", "H5"}) EXPECT_TRUE(value_of(hidden).is_null()) << hidden;
}

// B4:D7, x, Up: the entry goes to B4 and B3 is the active cell of no selection; Enter
// and Tab still go round inside a selection. A whole row, y, Up: the cell above.
TEST_F(OrlithAimedInput, AnArrowMovesOneCellFromTheActiveCell) {
    ASSERT_TRUE(give(drag("B4", "D7")));
    ASSERT_EQ(selection_until("B4:D7"), "B4:D7");
    ASSERT_TRUE(give("key --delay 40 x Up"));
    EXPECT_EQ(agent->active_cell_until("B3"), "B3");
    EXPECT_EQ(selection_until("B3"), "B3");
    EXPECT_EQ(value_of("B4"), "x");
    EXPECT_EQ(value_of("D7"), 71);

    ASSERT_TRUE(give(drag("B4", "D7")));
    ASSERT_EQ(selection_until("B4:D7"), "B4:D7");
    ASSERT_TRUE(give("key --delay 40 z Return"));
    EXPECT_EQ(agent->active_cell_until("B5"), "B5");
    EXPECT_EQ(document()["selection"], "B4:D7") << "Enter keeps the selection";

    const double row_header_x = seen["grid"][0].get<double>() - 10;
    const int row12_y = orlith_e2e::cell_point(seen, "A12").second;
    ASSERT_TRUE(give(point(static_cast<int>(row_header_x), row12_y) + " click 1"));
    ASSERT_EQ(selection_until("12:12"), "12:12");
    ASSERT_TRUE(give("key --delay 40 y Up"));
    EXPECT_EQ(agent->active_cell_until("A11"), "A11");
    EXPECT_EQ(value_of("A12"), "y");
}

// Alt H W W wraps A1 and types nothing; Alt A S S opens Sort, whose OK then sorts
// by the column of the active cell rather than by a column named "s".
TEST_F(OrlithAimedInput, AKeyTipTypesNoneOfItsLetters) {
    ASSERT_TRUE(give(at("A1") + " click 1"));
    ASSERT_EQ(agent->active_cell_until("A1"), "A1");
    ASSERT_TRUE(give("key --delay 80 alt h w w"));
    const json wrapped = agent->ask_until("cell.get", {{"cell", "A1"}}, [](const json& r) {
        return r["style"]["align"]["wrap"] == true;
    });
    EXPECT_EQ(wrapped["style"]["align"]["wrap"], true);
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["editor"].is_null()) << "a letter opened an entry";
    ASSERT_TRUE(give("key Return"));
    EXPECT_EQ(agent->active_cell_until("A2"), "A2");
    EXPECT_EQ(value_of("A1"), "Student");

    ASSERT_TRUE(give("key --delay 80 alt a s s"));
    const json sort = agent->inspect_until([](const json& now) { return now["dialog"].is_object(); })["dialog"];
    ASSERT_EQ(sort["name"], "sort");
    ASSERT_TRUE(give("key Return"));
    const json after = agent->inspect_until([](const json& now) { return now["dialog"].is_null(); });
    EXPECT_TRUE(after["dialog"].is_null()) << after["dialog"] << after["focus"];
    EXPECT_TRUE(after["message"].is_null()) << after["message"];
}

// Double-click H20, the Font box, "Arial", Enter, "xy": the keys land in H20's entry.
TEST_F(OrlithAimedInput, TheEntryHasTheKeyboardBackAfterTheFontBox) {
    ASSERT_TRUE(give(at("H20") + " click --repeat 2 --delay 80 1"));
    agent->inspect_until([](const json& now) { return now["editor"].is_object(); });
    ASSERT_TRUE(give(point(FONT_BOX_X, FONT_BOX_Y) + " click 1"));
    agent->inspect_until([](const json& now) { return now["focus"] != "orlith.cell_editor"; });
    ASSERT_TRUE(give("key --delay 40 shift+a r i a l Return"));
    agent->ask_until("cell.get", {{"cell", "H20"}}, [](const json& r) {
        return r["style"]["font"]["name"] == "Arial";
    });
    ASSERT_TRUE(give("key --delay 40 x y"));
    const json typed = agent->inspect_until([](const json& now) {
        return now["editor"].is_object() && now["editor"]["text"] == "xy";
    });
    EXPECT_EQ(typed["editor"]["cell"], "H20");
    EXPECT_EQ(typed["editor"]["text"], "xy");
    EXPECT_EQ(typed["focus"], "orlith.cell_editor");
}

// "third" typed in I23, a right-click on K25: I23 keeps it, and Clear Contents clears K25.
TEST_F(OrlithAimedInput, ARightClickCommitsTheEntryFirst) {
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "K25"}, {"input", "kept?"}})["ok"], true);
    ASSERT_TRUE(give(at("I23") + " click 1"));
    ASSERT_EQ(agent->active_cell_until("I23"), "I23");
    ASSERT_TRUE(give("key --delay 20 t h i r d " + at("K25") + " click 3"));
    const json menu = orlith_e2e::settled_menu(*agent, "cell_context");
    EXPECT_EQ(value_of("I23"), "third");
    EXPECT_EQ(document()["activeCell"], "K25");
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["editor"].is_null());
    const json clear = orlith_e2e::entry_of(menu, "Clear Contents");
    ASSERT_FALSE(clear.is_null()) << menu;
    const json centre = orlith_e2e::centre_of_rect(clear["rect"]);
    ASSERT_TRUE(give(point(centre["x"].get<int>(), centre["y"].get<int>()) + " click 1"));
    EXPECT_EQ(agent->value_until("K25", nullptr), nullptr);
    EXPECT_EQ(value_of("I23"), "third");
}

// A click on the words of Wrap Text and of Merge & Center acts as one on their icons.
TEST_F(OrlithAimedInput, AButtonsWordsArePartOfIt) {
    ASSERT_EQ(orlith_e2e::tooltip_at(*agent, WRAP_ICON_X, WRAP_Y), "Wrap Text") << "the ribbon moved";
    ASSERT_TRUE(give(at("J3") + " click 1"));
    ASSERT_EQ(agent->active_cell_until("J3"), "J3");
    ASSERT_TRUE(give(point(WRAP_WORDS_X, WRAP_Y) + " click 1"));
    const json wrapped = agent->ask_until("cell.get", {{"cell", "J3"}}, [](const json& r) {
        return r["style"]["align"]["wrap"] == true;
    });
    EXPECT_EQ(wrapped["style"]["align"]["wrap"], true);

    ASSERT_TRUE(give(drag("J5", "K5")));
    ASSERT_EQ(selection_until("J5:K5"), "J5:K5");
    ASSERT_TRUE(give(point(MERGE_WORDS_X, MERGE_Y) + " click 1"));
    const json merged = agent->ask_until("cell.get", {{"cell", "J5"}}, [](const json& r) {
        return !r["merge"].is_null();
    });
    EXPECT_EQ(merged["merge"], "J5:K5");
}

}  // namespace
