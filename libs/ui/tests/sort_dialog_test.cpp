/*
 * Checks the sort dialog on two layers. The plain tests call the sort_levels functions on bare
 * JSON: reading levels with their defaults, adding and removing them, and turning column letters
 * into shown names and back. The window tests drive the whole dialog frame by frame: they click,
 * type or overwrite its values, then compare the values, the drawn labels and the data.sort
 * command that leaves through the routes. Values written straight into the dialog are tidied and
 * drawn by the next frame, so a frame runs between such a change and the check that reads it.
 */
#include <optional>
#include <string>
#include <vector>

#include "dialog_frames.h"
#include "orlith_ui/control/handle.h"
#include "orlith_ui/dialogs/sort.h"
#include "orlith_ui/i18n/language.h"

namespace {

using nlohmann::json;
namespace levels = orlith_ui::dialogs::sort_levels;

// The defaults spell out a level as it stands once a frame has filled in its "by"; levels::add
// writes no "by", so tests that look before a frame write their levels out by hand.
json level(const char* column, const char* order = "asc", const char* by = "values") {
    return {{"by", by}, {"column", column}, {"order", order}};
}

TEST(SortLevels, ReadTheirValuesWithDefaults) {
    const struct {
        json values;
        bool header;
        json levels;
    } cases[] = {
        {{{"header", false}, {"levels", json::array({{{"column", "C"}}})}}, false, json::array({{{"column", "C"}}})},
        {{{"header", "no"}, {"levels", "A"}}, true, json::array()},
        {json::object(), true, json::array()},
        {json::array(), true, json::array()},
        // An agent's stray elements become empty levels, which draw as the default one.
        {{{"levels", json::array({5, nullptr, "B", json::array({1}), {{"order", "desc"}}})}},
         true,
         json::array({json::object(), json::object(), json::object(), json::object(), {{"order", "desc"}}})},
    };
    for (const auto& c : cases) {
        // Only a real false turns the header off: the string "no", a missing key and values that
        // are not an object all read as true.
        EXPECT_EQ(levels::header(c.values), c.header) << c.values;
        EXPECT_EQ(levels::levels(c.values), c.levels) << c.values;
    }

    // Wrong types fall back to column A, by "values" and ascending. An unknown "by" such as "size"
    // is passed through as it is and only its face falls back to Cell Values. The order must match
    // exactly, so "DESC" is ascending.
    const struct {
        json level;
        const char* column;
        const char* by;
        std::string_view face;
        bool descending;
    } rows[] = {
        {json::object(), "A", "values", "Cell Values", false},
        {{{"column", "ab"}, {"by", "cellColor"}, {"order", "desc"}}, "ab", "cellColor", "Cell Color", true},
        {{{"column", 3}, {"by", "fontColor"}, {"order", "DESC"}}, "A", "fontColor", "Font Color", false},
        {{{"by", "size"}, {"order", true}}, "A", "size", "Cell Values", false},
        {{{"by", 2}}, "A", "values", "Cell Values", false},
    };
    for (const auto& r : rows) {
        // The reader leaves the case alone, "ab" stays "ab"; upper-casing happens when the dialog
        // draws a frame.
        EXPECT_EQ(levels::column(r.level), r.column) << r.level;
        EXPECT_EQ(levels::by(r.level), r.by) << r.level;
        EXPECT_EQ(levels::by_face(levels::by(r.level)), r.face) << r.level;
        EXPECT_EQ(levels::descending(r.level), r.descending) << r.level;
    }
}

TEST(SortLevels, TheLastLevelStaysAndNewOnesNameColumnB) {
    json list = json::array({level("A")});
    // Removing the only level is a no-op, so the list can't be emptied this way.
    levels::remove(list, 0);
    EXPECT_EQ(list, json::array({level("A")}));
    levels::add(list);
    levels::add(list);
    EXPECT_EQ(list, json::array({level("A"), {{"column", "B"}, {"order", "asc"}}, {{"column", "B"}, {"order", "asc"}}}));
    // An index past the end must leave the list as it is.
    levels::remove(list, 7);
    EXPECT_EQ(list.size(), 3u) << "no such level";
    // From A, B, B the first call leaves B, B and the second takes index 1 of that shorter list,
    // which leaves a single B.
    levels::remove(list, 0);
    levels::remove(list, 1);
    EXPECT_EQ(list, json::array({{{"column", "B"}, {"order", "asc"}}}));
}

TEST(SortColumns, BoxesNameColumnsByHeaderAndTypedNamesPickThem) {
    // A list in B:D headed Region, an empty header and Qty.
    const levels::Columns columns{1, {"Region", "", "Qty"}};
    const struct {
        const char* letters;
        bool header;
        const char* name;
    } names[] = {
        {"B", true, "Region"}, {"C", true, "Column C"}, {"D", true, "Qty"},
        {"B", false, "Column B"}, {"Z", true, "Column Z"},
    };
    // A header text is used only when headers are on, the column lies in B:D and its header isn't
    // empty; otherwise the letters are shown, as for C with its empty header or Z outside the
    // list.
    for (const auto& n : names)
        EXPECT_EQ(levels::column_name(columns, n.letters, n.header), n.name) << n.letters << " " << n.header;

    const struct {
        const char* typed;
        bool header;
        std::optional<std::string> picks;
    } typed[] = {
        {"Region", true, "B"},      {"  qTY ", true, "D"},        {"Column C", true, "C"},
        {"column d", false, "D"},   {"c", true, "C"},             {"Region", false, std::nullopt},
        {"Prce", true, std::nullopt}, {"A", true, std::nullopt},  {"Column Z", true, std::nullopt},
        {"", true, std::nullopt},   {"C7", true, std::nullopt},
    };
    // Typed names are matched with blanks trimmed and case ignored, against headers, "Column X"
    // and bare letters. Letters outside B:D pick nothing, so "A" fails although it is a real
    // column, and "Region" fails once headers are off.
    for (const auto& t : typed)
        EXPECT_EQ(levels::column_from_name(columns, t.typed, t.header), t.picks) << t.typed << " " << t.header;
    EXPECT_EQ(levels::column_from_name({}, "xfd", true), "XFD") << "without a known range any column goes";

    // In another language the list names the column in it, and either name is read back.
    orlith_ui::i18n::set_current(orlith_ui::i18n::Language::Japanese);
    EXPECT_EQ(levels::column_name(columns, "C", true), "列 C");
    EXPECT_EQ(levels::column_from_name(columns, "列 C", true), "C");
    EXPECT_EQ(levels::column_from_name(columns, "Column D", false), "D");
    // The expectations above don't stop the test when they fail, so this line is still reached;
    // later tests compare English labels and need the language put back.
    orlith_ui::i18n::set_current(orlith_ui::i18n::Language::English);
}

// Runs the sort dialog over a live session, so a confirmed sort really moves cells that value()
// can read back.
class SortWindow : public DialogWindow {
protected:
    // The stray argument must leave no trace in the values, which the first window test compares
    // as a whole. Routes are cleared after settling, so sent() sees only what the test itself
    // caused.
    void open() {
        app.open_dialog("sort", {{"ignored", true}});
        settle();
        routes = json::array();
    }

    // The n-th item of that label, counted from 0, clicked.
    void click_nth(std::string_view label, std::size_t n) {
        ASSERT_TRUE(app.dialog);
        // Items are copied so that the rect taken from them stays valid through the frames below,
        // even when the click closes the dialog.
        std::vector<orlith_ui::dialogs::Item> found;
        for (const auto& item : app.dialog->items)
            if (item.label == label) found.push_back(item);
        ASSERT_LT(n, found.size()) << label;
        const auto& rect = found[n].rect;
        const float x = (rect.min.x + rect.max.x) / 2, y = (rect.min.y + rect.max.y) / 2;
        namespace event = orlith_ui::gui::event;
        // Press and release get a frame each, at the same point in the middle of the item, to make
        // one full click.
        pointer(x, y, true);
        dialog_frame({event::Button{x, y, orlith_ui::gui::PointerButton::Primary, true, {}}});
        pointer(x, y, false);
        dialog_frame({event::Button{x, y, orlith_ui::gui::PointerButton::Primary, false, {}}});
        // The window changes height with its rows: let it stand before the next click.
        for (int i = 0; i < 4 && app.dialog; ++i) dialog_frame();
    }

    // A route holds the command name at index 1 and its arguments at index 2. The first data.sort
    // wins; null means none was sent, which no expected object equals.
    json sent() const {
        for (const auto& route : routes)
            if (route[1] == "data.sort") return route[2];
        return nullptr;
    }
    // Null stands for a closed dialog, so a check on it fails instead of reading through an empty
    // optional.
    json values() const { return app.dialog ? app.dialog->values : json(nullptr); }
    void set_cells(const std::vector<std::pair<const char*, json>>& cells) {
        // A failed assertion here leaves only this helper, not the test that called it.
        for (const auto& [cell, input] : cells) ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}}).ok());
    }
    json value(const char* cell) { return app.session.run("cell.get", {{"cell", cell}}).value()["value"]; }
};

TEST_F(SortWindow, ConfirmedAtOnceSortsTheSelectionUnderItsHeader) {
    set_cells({{"A1", "h"}, {"A2", "3"}, {"A3", "1"}, {"A4", "2"}});
    ASSERT_TRUE(app.session.run("selection.set", {{"range", "A1:A4"}}).ok());
    open();
    EXPECT_EQ(values(), json({{"header", true}, {"levels", json::array({level("A")})}}))
        << "the first frame writes \"by\"";
    EXPECT_EQ(labels("label"), std::vector<std::string>{"Sort by"});
    dialog_frame({press(Key::Enter)});
    // The dialog's "levels" travel as "keys" in the command; the header flag keeps its name.
    EXPECT_EQ(sent(), json({{"header", true}, {"keys", json::array({level("A")})}}));
    EXPECT_FALSE(app.dialog);
    EXPECT_FALSE(app.message);
    EXPECT_EQ(value("A1"), "h");
    // The column was h, 3, 1, 2: the header stays in A1 and the rest becomes 1, 2, 3. The typed
    // texts read back as numbers.
    EXPECT_EQ(value("A2"), 1.0);
    EXPECT_EQ(value("A4"), 3.0);
}

TEST_F(SortWindow, LevelsAreAddedRemovedAndRelabelled) {
    open();
    click_nth("\u2715", 0);
    EXPECT_EQ(values()["levels"], json::array({level("A")})) << "the only level stays";
    click_nth("+ Add Level", 0);
    click_nth("+ Add Level", 0);
    EXPECT_EQ(values()["levels"], json::array({level("A"), level("B"), level("B")}));
    EXPECT_EQ(labels("label"), (std::vector<std::string>{"Sort by", "Then by", "Then by"}));
    // Two added rows make the content taller, so the window has to have grown with them for every
    // item to fit.
    const auto window = *app.dialog->window;
    for (const auto& item : app.dialog->items)
        EXPECT_TRUE(item.rect.max.x <= window.max.x && item.rect.max.y <= window.max.y) << item.label << " is cut off";

    // Each row has its own "Z to A", so index 1 is the second level. The list is then A, B
    // descending, B, and removing the first leaves the descending B in front.
    click_nth("Z to A", 1);
    click_nth("\u2715", 0);
    EXPECT_EQ(values()["levels"], json::array({level("B", "desc"), level("B")}));
    EXPECT_EQ(labels("label"), (std::vector<std::string>{"Sort by", "Then by"}));
    click_nth("\u2715", 1);
    click_nth("My list has headers", 0);
    click_nth("OK", 0);
    EXPECT_EQ(sent(), json({{"header", false}, {"keys", json::array({level("B", "desc")})}}));
    EXPECT_FALSE(app.dialog);
}

TEST_F(SortWindow, WhatToCompareIsPickedFromTheCombo) {
    open();
    // An unknown "by" is drawn as Cell Values but not rewritten; only picking an entry replaces
    // it.
    app.dialog->values["levels"][0]["by"] = "size";
    dialog_frame();
    EXPECT_EQ(labels("combo"), std::vector<std::string>{"Cell Values"});
    click_nth("Cell Values", 0);
    EXPECT_EQ(labels("option"), (std::vector<std::string>{"Cell Values", "Cell Color", "Font Color"}));
    EXPECT_EQ(values()["levels"][0]["by"], "size") << "kept until an entry is picked";
    click_nth("Font Color", 0);
    EXPECT_EQ(values()["levels"][0]["by"], "fontColor");
    EXPECT_EQ(labels("combo"), std::vector<std::string>{"Font Color"});
}

TEST_F(SortWindow, TypedColumnsAreUpperCasedAndNamesThatPickNoneAreKept) {
    set_cells({{"A1", "h"}, {"A2", "3"}, {"B1", "k"}, {"C1", "n"}});
    ASSERT_TRUE(app.session.run("selection.set", {{"range", "A1:C2"}}).ok());
    open();
    app.dialog->values["levels"][0]["column"] = "";
    dialog_frame();
    click("Sort by", "text");
    // Ctrl+A selects what the box already shows, so the typed "c" replaces it instead of being
    // added to it.
    orlith_ui::gui::event::KeyEvent select_all = std::get<orlith_ui::gui::event::KeyEvent>(press(Key::A));
    select_all.modifiers.ctrl = true;
    dialog_frame({select_all});
    dialog_frame({orlith_ui::gui::event::Text{"c"}});
    dialog_frame();
    EXPECT_EQ(values()["levels"][0]["column"], "C");
    dialog_frame({orlith_ui::gui::event::Text{"\u00e9"}});
    dialog_frame();
    EXPECT_EQ(values()["levels"][0]["column"], "C") << "c\u00e9 names no column: the last one it named stays";
}

TEST_F(SortWindow, AgentsValuesShowOnTheNextFrameWellTyped) {
    open();
    const struct {
        json values;
        json after;
        std::vector<std::string> combos;
    } cases[] = {
        {{{"header", "yes"}, {"levels", json::array({5})}},
         {{"header", true}, {"levels", json::array({level("A")})}},
         {"Cell Values"}},
        {{{"header", false}, {"levels", json::array({{{"by", "fontColor"}, {"column", "c"}}, {{"by", "size"}}})}},
         {{"header", false}, {"levels", json::array({level("C", "asc", "fontColor"), level("A", "asc", "size")})}},
         {"Font Color", "Cell Values"}},
        {{{"levels", nullptr}}, {{"header", true}, {"levels", json::array()}}, {}},
    };
    for (const auto& c : cases) {
        // The whole object is replaced, as an agent might do; the next frame fills the gaps. The
        // stray 5 becomes a full default level, "c" becomes "C", and null levels become an empty
        // array rather than one default level.
        app.dialog->values = c.values;
        dialog_frame();
        EXPECT_EQ(values(), c.after) << c.values;
        EXPECT_EQ(labels("combo"), c.combos) << c.values;
    }

    orlith_ui::gui::Context control;
    // The generic confirm is refused for this dialog and must leave it open; Enter below is what
    // sends the sort.
    const auto refused = std::get<json>(orlith_ui::control::handle(app, control, "ui.dialog.confirm", json::object()));
    EXPECT_EQ(refused, json({{"ok", false}, {"error", "this dialog has no OK command; drive it with its own commands"}}));
    ASSERT_TRUE(app.dialog);

    // No levels: the command asks for the dialog again, which opens afresh.
    dialog_frame({press(Key::Enter)});
    EXPECT_EQ(sent(), json({{"header", true}, {"keys", json::array()}}));
    ASSERT_TRUE(app.dialog);
    // "by" is still absent because the reopened dialog hasn't been drawn yet.
    EXPECT_EQ(app.dialog->values["levels"], json::array({{{"column", "A"}, {"order", "asc"}}}));
}

TEST_F(SortWindow, AFailedSortIsShownAndTheDialogGoesAllTheSame) {
    open();
    app.dialog->values["levels"] = json::array();
    // One more than the limit of 64, so the command itself fails after the dialog has sent it.
    for (int i = 0; i < 65; ++i) app.dialog->values["levels"].push_back(level("A"));
    dialog_frame();
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->second, "too many sort levels (64 max)");
}

TEST_F(SortWindow, TheFirstLevelIsTheFirstColumnSorted) {
    const struct {
        const char* what;
        const char* active;
        bool table;
        const char* first;
    } cases[] = {
        {"a table", "D4", true, "C"},
        {"a block of cells", "D4", false, "C"},
        {"an empty area: the active cell alone", "H9", false, "H"},
    };
    for (const auto& c : cases) {
        // A fresh workbook for each case keeps the cells and the table of the one before from
        // changing which area is found.
        app.session.new_workbook();
        set_cells({{"C3", "Region"}, {"D3", "Sales"}, {"C4", "North"}, {"D4", "5"}, {"C5", "South"}, {"D5", "7"}});
        if (c.table) {
            ASSERT_TRUE(app.session.run("insert.table", {{"range", "C3:D5"}, {"header", true}}).ok());
        }
        // Only one cell is selected, so the area comes from its surroundings: D4 lies in C3:D5,
        // whose first column is C, while H9 has no filled neighbours and gives H.
        ASSERT_TRUE(app.session.run("selection.set", {{"cell", c.active}}).ok());
        open();
        EXPECT_EQ(values()["levels"][0]["column"], c.first) << c.what;
        // Closed without confirming, so that the next case opens a new dialog on its own workbook.
        app.dialog.reset();
    }
}

TEST_F(SortWindow, TheColumnListDropsUnderItsBox) {
    set_cells({{"A1", "Region"}, {"B1", "Sales"}, {"A2", "North"}, {"B2", "5"}});
    open();
    click("Column list");
    dialog_frame();
    // The role is needed beside the label: "Sort by" is both a caption and the name of the text
    // box.
    const auto item = [&](std::string_view label, std::string_view role) {
        const auto& items = app.dialog->items;
        return std::ranges::find_if(items, [&](const auto& i) { return i.label == label && i.role == role; });
    };
    const auto box = item("Sort by", "text");
    const auto option = item("Sales", "option");
    ASSERT_NE(box, app.dialog->items.end());
    ASSERT_NE(option, app.dialog->items.end()) << "the list is open";
    // The left edges may differ by up to 12, and the check below lets the list overlap the box's
    // bottom edge by 1.
    EXPECT_NEAR(option->rect.min.x, box->rect.min.x, 12) << "the list starts under the box, not beside it";
    EXPECT_GE(option->rect.min.y, box->rect.max.y - 1);
}

}  // namespace
