#include <gtest/gtest.h>

#include <array>

#include "grid_frame_fixture.h"
#include "orlith_ui/grid/click_targets.h"
#include "orlith_ui/grid/filter_menu_state.h"
#include "orlith_ui/grid/menus.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_ui::grid::FilterMenuRequest;
using orlith_ui::grid::HeaderKind;
using orlith_ui::grid::HeaderMenuRequest;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Vec2;
namespace event = orlith_ui::gui::event;

RangeRef menu_range(const char* a1) { return *RangeRef::parse(a1); }

orlith_model::features::Validation menu_list_rule(const char* where) {
    orlith_model::features::Validation v;
    v.ranges = {menu_range(where)};
    v.kind = orlith_model::features::ValidationKind::List;
    v.f1 = "\"a,b\"";
    v.in_cell_dropdown = true;
    return v;
}

class GridMenus : public GridFrame {
protected:
    GridMenus() { sheet().validations.push_back(menu_list_rule("C3:C9")); }

    void open_all() {
        app.grid.filter_menu = FilterMenuRequest{2, 0, {300, 100}};
        app.grid.list_picker = CellRef{2, 2};
        app.grid.header_menu = HeaderMenuRequest{HeaderKind::Columns, {200, 10}};
        app.grid.context_menu = Vec2{400, 300};
    }
    void press_at(Vec2 p) {
        pointer_at(p.x, p.y);
        button(p.x, p.y, true);
    }
    void escape() { ctx.input.events.emplace_back(event::KeyEvent{orlith_ui::gui::Key::Escape, true, false, {}, {}}); }
    // Which of filter, list, header and context are open.
    std::array<bool, 4> open() const {
        const auto& g = app.grid;
        return {g.filter_menu.has_value(), g.list_picker.has_value(), g.header_menu.has_value(),
                g.context_menu.has_value()};
    }
};

TEST_F(GridMenus, EscapeClosesAllAndFocusLossAllButTheContextMenu) {
    open_all();
    frame();
    EXPECT_EQ(open(), (std::array<bool, 4>{true, true, true, true})) << "nothing closes them by itself";
    ctx.input.focused = false;
    frame();
    EXPECT_EQ(open(), (std::array<bool, 4>{false, false, false, true}));
    ctx.input.focused = true;
    open_all();
    frame();
    escape();
    frame();
    EXPECT_EQ(open(), (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(GridMenus, APressOutsideClosesEveryMenuButOneOnItsOwnAreaDoesNot) {
    open_all();
    frame();
    press_at({400, 300});  // the context menu's own area, outside the others
    frame();
    EXPECT_EQ(open(), (std::array<bool, 4>{false, false, false, true}));
    press_at({700, 500});
    frame();
    EXPECT_FALSE(app.grid.context_menu);
}

TEST_F(GridMenus, APressOnAMenuIsNotAPressOnTheCellsBeneath) {
    app.grid.context_menu = Vec2{400, 300};
    frame();
    // The toolkit's window as last shown covers the cells from its anchor.
    ctx.memory.temp<Rect>("menu_rect:cell_context") = Rect{{400, 300}, {520, 420}};
    const auto before = doc().sel.active;
    press_at({450, 350});
    button(450, 350, false);
    frame();
    EXPECT_EQ(doc().sel.active, before);
    EXPECT_TRUE(app.grid.context_menu);
}

TEST_F(GridMenus, OpeningClicksKeepTheFilterMenuAndTheListPicker) {
    sheet().validations.clear();
    sheet().autofilter = orlith_model::features::AutoFilter{menu_range("B3:D9"), {}};
    frame();
    const Rect filter_button = orlith_ui::grid::filter_button_rect(*app.last_geo, *doc().wb->sheet(0), 2, 2);
    const Vec2 at{(filter_button.min.x + filter_button.max.x) / 2, (filter_button.min.y + filter_button.max.y) / 2};
    // A quick click: press and release in one frame, the press outside the menu that opens.
    press_at(at);
    button(at.x, at.y, false);
    frame();
    ASSERT_TRUE(app.grid.filter_menu);
    const Vec2 anchor = app.grid.filter_menu->anchor;
    const Rect* area = ctx.memory.find<Rect>("menu_rect:filter_menu");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->min, (Vec2{anchor.x - 180, anchor.y + 10}));
    frame();
    EXPECT_TRUE(app.grid.filter_menu) << "stays open after the click";
}

TEST_F(GridMenus, ListPickerWhoseValidationVanishedCloses) {
    app.grid.list_picker = CellRef{2, 2};
    frame();
    EXPECT_TRUE(app.grid.list_picker);
    sheet().validations.clear();
    frame();
    EXPECT_FALSE(app.grid.list_picker);
}

TEST_F(GridMenus, ListPickerHangsBelowItsCellAndOpensLeftOnRightToLeft) {
    for (const bool rtl : {false, true}) {
        sheet().right_to_left = rtl;
        app.grid.list_picker = CellRef{2, 2};
        frame();
        const auto& g = *app.last_geo;
        const Rect r = g.cell_rect(*doc().wb->sheet(0), 2, 2);
        const Rect* area = ctx.memory.find<Rect>("menu_rect:dv_list");
        ASSERT_TRUE(area);
        const float x = rtl ? g.rect.min.x + g.rect.max.x - r.min.x : r.min.x;
        EXPECT_EQ(area->min, (Vec2{x, r.max.y})) << rtl;
    }
}

// Looking at a table column's values changes nothing: the sheet gets its filter when one is applied.
TEST_F(GridMenus, TableColumnsFilterMenuListsTheTableAndChangesNothing) {
    for (const auto& [cell, input] : {std::pair{"C3", "x"}, {"C4", "y"}, {"C7", "below"}})
        ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}}));
    orlith_model::features::Table table;
    table.id = 1;
    table.name = "T";
    table.range = menu_range("B2:D6");
    table.header_row = true;
    sheet().tables.push_back(table);
    const std::size_t journal = app.session.journal.size(), undo = doc().undo.size();
    const void* before = &doc().wb.get();
    app.grid.filter_menu = FilterMenuRequest{2, 1, {300, 40}};
    frame();
    using Items = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(orlith_ui::grid::load_filter_state(ctx.memory, 2, {}).items,
              (Items{{"x", true}, {"y", true}, {"(Blanks)", true}}))
        << "the table's rows only";
    EXPECT_FALSE(doc().wb->sheet(0)->autofilter);
    EXPECT_EQ(&doc().wb.get(), before) << "the document is as it was";
    EXPECT_EQ(doc().undo.size(), undo);
    EXPECT_EQ(app.session.journal.size(), journal);
    // A header cell outside any table's header row writes nothing either.
    app.grid.filter_menu = FilterMenuRequest{2, 2, {300, 40}};
    frame();
    EXPECT_FALSE(doc().wb->sheet(0)->autofilter);
}

// The table's drop-down lists its column without the total row, and the filter then
// applied leaves the total row shown, summing the rows the filter keeps.
TEST_F(GridMenus, ATablesTotalRowIsNoValueAndStaysShown) {
    for (const auto& [cell, input] : {std::pair{"B2", "Region"}, {"C2", "Sales"}, {"B3", "North"}, {"C3", "5"},
                                      {"B4", "South"}, {"C4", "7"}, {"B5", "North"}, {"C5", "11"}})
        ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}}));
    ASSERT_TRUE(app.session.run("insert.table", {{"range", "B2:C5"}, {"header", true}}));
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "B3"}}));
    ASSERT_TRUE(app.session.run("table.totalRow", {{"on", true}}));
    app.grid.filter_menu = FilterMenuRequest{1, 1, {300, 40}};
    frame();
    ASSERT_FALSE(doc().wb->sheet(0)->autofilter) << "looking changes nothing";
    using Items = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(orlith_ui::grid::load_filter_state(ctx.memory, 1, {}).items, (Items{{"North", true}, {"South", true}}));

    ASSERT_TRUE(app.session.run("data.filterBy", {{"column", "B"}, {"values", {"North"}}}));
    const auto& filtered = *doc().wb->sheet(0);
    EXPECT_TRUE(filtered.is_row_hidden(3));
    EXPECT_FALSE(filtered.is_row_hidden(5)) << "the total row";
    EXPECT_EQ(filtered.value(5, 2), orlith_core::value::Value::number(16));
}

TEST_F(GridMenus, FilterSearchIsForgottenWhenTheMenuCloses) {
    sheet().autofilter = orlith_model::features::AutoFilter{menu_range("C3:C9"), {}};
    app.grid.filter_menu = FilterMenuRequest{2, 2, {300, 40}};
    frame();
    auto state = orlith_ui::grid::load_filter_state(ctx.memory, 2, {});
    state.search = "x";
    orlith_ui::grid::store_filter_state(ctx.memory, 2, state);
    frame();
    EXPECT_EQ(orlith_ui::grid::load_filter_state(ctx.memory, 2, {}).search, "x") << "kept while open";
    escape();
    frame();
    EXPECT_FALSE(ctx.memory.find<std::string>(orlith_ui::grid::filter_search_id(2)));
    app.grid.filter_menu = FilterMenuRequest{2, 2, {300, 40}};
    frame();
    EXPECT_EQ(orlith_ui::grid::load_filter_state(ctx.memory, 2, {}).search, "");
}

TEST(FilterMenuState, ValuesTheSearchHidesAreNeverApplied) {
    using Items = std::vector<std::pair<std::string, bool>>;
    struct Case {
        std::string search;
        Items applied;
    };
    const Items ticked{{"Apple", true}, {"Banana", true}, {"Cherry", true}, {"Date", false}};
    const Case cases[] = {
        {"", ticked},
        {"  BAN ", {{"Apple", false}, {"Banana", true}, {"Cherry", false}, {"Date", false}}},
        {"a", {{"Apple", true}, {"Banana", true}, {"Cherry", false}, {"Date", false}}},
        {"zz", {{"Apple", false}, {"Banana", false}, {"Cherry", false}, {"Date", false}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::applied(orlith_ui::grid::filter_state(ticked, c.search)), c.applied) << c.search;
}

TEST(FilterMenuState, ApplySendsAClearOrTheChosenValues) {
    using Items = std::vector<std::pair<std::string, bool>>;
    const Items all{{"East", true}, {"North", true}, {"Norway", true}, {"West", true}, {"(Blanks)", true}};
    Items no_blanks = all;
    no_blanks.back().second = false;
    struct Case {
        const char* what;
        Items items;
        std::string search;
        nlohmann::json params;
    };
    const Case cases[] = {
        {"all checked", all, "", {{"column", "B"}, {"clear", true}}},
        {"searched", all, "no", {{"column", "B"}, {"values", {"North", "Norway"}}, {"blanks", false}}},
        {"blanks unchecked", no_blanks, "",
         {{"column", "B"}, {"values", {"East", "North", "Norway", "West"}}, {"blanks", false}}},
        {"blanks searched", all, "BLANK", {{"column", "B"}, {"values", nlohmann::json::array()}, {"blanks", true}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::apply_params(orlith_ui::grid::filter_state(c.items, c.search), "B"), c.params)
            << c.what;
}

TEST(FilterMenuState, SelectAllTouchesOnlyTheVisibleValues) {
    using orlith_ui::grid::filter_state;
    auto state = filter_state({{"East", true}, {"North", true}, {"abcd", true}}, "no");
    EXPECT_TRUE(orlith_ui::grid::all_visible_checked(state));
    orlith_ui::grid::set_visible(state, false);
    EXPECT_FALSE(orlith_ui::grid::all_visible_checked(state));
    orlith_ui::grid::set_search(state, "");
    EXPECT_EQ(state.items, (std::vector<std::pair<std::string, bool>>{{"East", true}, {"North", false}, {"abcd", true}}))
        << "hidden values keep their checks";
    orlith_ui::grid::set_search(state, "  ABC  ");
    EXPECT_TRUE(orlith_ui::grid::visible(state, 2));
    EXPECT_FALSE(orlith_ui::grid::visible(state, 0));
    EXPECT_TRUE(orlith_ui::grid::all_visible_checked(filter_state({}, ""))) << "an empty list";
    EXPECT_TRUE(orlith_ui::grid::all_visible_checked(filter_state({{"x", false}}, "zz"))) << "nothing visible";
}

}  // namespace
