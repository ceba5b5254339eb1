#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/grid/click_targets.h"
#include "orlith_ui/grid/filter_menu_state.h"
#include "orlith_ui/grid/menu_bodies.h"
#include "orlith_ui/grid/menus.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "ribbon_frames.h"

namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_ui::grid::HeaderKind;
using orlith_ui::grid::MenuEntry;

std::optional<orlith_engine::Clipboard> clip(const char* first, bool cut, std::uint64_t uid) {
    orlith_engine::Clipboard c;
    c.first = *RangeRef::parse(first);
    c.cut = cut;
    c.uid = uid;
    return c;
}

std::vector<std::string_view> labels(const std::vector<MenuEntry>& entries) {
    std::vector<std::string_view> out;
    for (const auto& e : entries) out.push_back(e.label);
    return out;
}

// The entry behind "Insert" / "Insert…", or none when "Delete" follows directly.
std::optional<MenuEntry> after_insert(const std::vector<MenuEntry>& entries) {
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].label.starts_with("Insert") && !entries[i + 1].label.starts_with("Delete")) return entries[i + 1];
    return std::nullopt;
}

TEST(GridMenuEntries, ColumnHeaderWithAWholeColumnCopy) {
    const auto entries = orlith_ui::grid::header_menu_entries(HeaderKind::Columns, clip("C:D", false, 1), 1);
    EXPECT_EQ(labels(entries),
              (std::vector<std::string_view>{"Cut", "Copy", "Paste", "-", "Insert", "Insert Copied Cells", "Delete",
                                             "Clear Contents", "-", "Column Width…", "AutoFit Column Width", "Hide",
                                             "Unhide", "Sort A to Z", "Group"}));
    const auto rows = orlith_ui::grid::header_menu_entries(HeaderKind::Rows, std::nullopt, 1);
    EXPECT_EQ(rows.size(), 13u);
    EXPECT_EQ(std::ranges::count(labels(rows), "Sort A to Z"), 0);
}

TEST(GridMenuEntries, TheInsertCopiedEntryFollowsTheClipboard) {
    constexpr std::uint64_t here = 7, elsewhere = 9;
    struct Case {
        const char* what;
        std::optional<orlith_engine::Clipboard> clipboard;
        std::optional<MenuEntry> header, context;
    };
    const MenuEntry paste_dialog{"Insert Copied Cells…", "ui:insertPaste"};
    const MenuEntry copied_lines{"Insert Copied Cells", "home.insertCopiedCells"};
    const MenuEntry cut_lines{"Insert Cut Cells", "home.insertCopiedCells"};
    const Case cases[] = {
        {"copy of cells", clip("B2:C3", false, here), paste_dialog, paste_dialog},
        {"cut of cells here", clip("B2:C3", true, here), std::nullopt, std::nullopt},
        {"cut of rows here", clip("4:5", true, here), cut_lines, cut_lines},
        {"cut of rows elsewhere", clip("4:5", true, elsewhere), copied_lines, copied_lines},
        {"copy of the whole sheet", clip("A1:XFD1048576", false, here), paste_dialog, paste_dialog},
        {"nothing copied", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(after_insert(orlith_ui::grid::header_menu_entries(HeaderKind::Rows, c.clipboard, here)), c.header)
            << c.what;
        EXPECT_EQ(after_insert(orlith_ui::grid::context_menu_entries(c.clipboard, here)), c.context) << c.what;
    }
    EXPECT_EQ(orlith_ui::grid::context_menu_entries(std::nullopt, here).size(), 20u);
}

// Menus drawn in whole controller frames, the routes they take recorded.
class GridMenuFrames : public RibbonFrames {
protected:
    GridMenuFrames() { watch_routes(); }

    std::vector<Route> commands() const {
        std::vector<Route> out;
        for (const auto& r : routes)
            if (r.id != "ui.cell.click") out.push_back(r);
        return out;
    }
    // A column's cells from row 1 down, as typed; the routes forgotten.
    void type_column(const char* column, std::initializer_list<const char*> texts) {
        int row = 1;
        for (const char* t : texts)
            app.run_or_alert("cell.set", {{"cell", fmt::format("{}{}", column, row++)}, {"input", t}});
        routes.clear();
    }
};

TEST_F(GridMenuFrames, ActionsOpenTheirDialogsAndRunTheirCommands) {
    const struct {
        const char* action;
        Route route;
    } cases[] = {
        {"ui:newNote", {"open_dialog", "comment", {{"threaded", false}}}},
        {"ui:newComment", {"open_dialog", "comment", {{"threaded", true}}}},
        {"ui:rowHeight", {"open_dialog", "rowHeight", json::object()}},
        {"ui:insertPaste", {"open_dialog", "insertPaste", json::object()}},
        {"data.group", {"run_command", "data.group", json::object()}},
    };
    for (const auto& c : cases) {
        routes.clear();
        orlith_ui::grid::run_menu_action(app, ctx, c.action);
        ASSERT_FALSE(routes.empty()) << c.action;
        EXPECT_EQ(routes.front(), c.route) << c.action;
    }
    routes.clear();
    orlith_ui::grid::run_menu_action(app, ctx, "edit.copy");
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes.front().id, "edit.copy");
    EXPECT_TRUE(app.session.clipboard) << "the copy reached the engine's clipboard";
}

TEST_F(GridMenuFrames, FilterBySelectedValueTurnsTheFilterOnOnce) {
    type_column("B", {"Region", "West", "East", "West", "East"});
    doc().sel.active = {4, 1};  // B5
    orlith_ui::grid::run_menu_action(app, ctx, "ui:filterValue");
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].id, "data.filter");
    EXPECT_EQ(routes[1].id, "data.filterBy");
    EXPECT_EQ(routes[1].params, (json{{"column", "B"}, {"values", {"East"}}}));
    ASSERT_TRUE(doc().wb->sheet(0)->autofilter) << "the filter is on";
    routes.clear();
    orlith_ui::grid::run_menu_action(app, ctx, "ui:filterValue");
    ASSERT_EQ(routes.size(), 1u) << "an AutoFilter already stands";
    EXPECT_EQ(routes[0].id, "data.filterBy");
}

TEST_F(GridMenuFrames, FilterByAnEmptyCellKeepsTheBlanks) {
    type_column("B", {"Region", "East", "West"});
    doc().sel.active = {4, 1};  // B5, empty
    orlith_ui::grid::run_menu_action(app, ctx, "ui:filterValue");
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes.back().params, (json{{"column", "B"}, {"values", json::array()}, {"blanks", true}}));
}

TEST_F(GridMenuFrames, ClickingTheSecondContextEntryCopiesAndCloses) {
    app.grid.context_menu = orlith_ui::gui::Vec2{300, 200};
    frame();
    frame();
    ASSERT_TRUE(drawn("Copy"));
    // Where a user finds it: the menu's margin, one 20-point entry and its spacing below the anchor.
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 margin = orlith_ui::widgets::menu_padding();
    const float y = 200 + margin.y + 20 + style.ItemSpacing.y + 10;
    const float x = 300 + margin.x + 95;
    EXPECT_NEAR(log.find("Copy")->rect.min.y, 200 + margin.y + 20 + style.ItemSpacing.y, 0.5f);
    click_at(x, y);
    const auto run = commands();
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run.front().id, "edit.copy");
    EXPECT_FALSE(app.grid.context_menu);
}

TEST_F(GridMenuFrames, HeaderLabelsAreTranslatedAndActTheSame) {
    app.state.language = orlith_ui::i18n::Language::Spanish;
    app.grid.header_menu = orlith_ui::grid::HeaderMenuRequest{HeaderKind::Rows, {300, 200}};
    frame();
    frame();
    ASSERT_TRUE(drawn("Row Height…"));
    routes.clear();
    click("Row Height…");
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands().front(), (Route{"open_dialog", "rowHeight", json::object()}));
}

TEST_F(GridMenuFrames, FilterMenuSearchesTicksAndApplies) {
    type_column("H", {"Region", "North", "East", "Norway", "West"});
    doc().sel.active = {0, 7};
    ASSERT_TRUE(app.run_command("data.filter", json::object()));
    routes.clear();
    frame();
    // Opened as a user opens it, from the column's button.
    const auto button = orlith_ui::grid::filter_button_rect(*app.last_geo, *doc().wb->sheet(0), 0, 7);
    click_at((button.min.x + button.max.x) / 2, (button.min.y + button.max.y) / 2);
    ASSERT_TRUE(app.grid.filter_menu);
    frame();
    ASSERT_TRUE(drawn("(Select All) [x]"));
    EXPECT_EQ(ctx.focus, "filter_menu_search") << "the search box asks for the keys first";
    ctx.input.events.clear();
    frame({orlith_ui::gui::event::Text{"no"}});
    frame();
    EXPECT_TRUE(drawn("(Select All Search Results) [x]"));
    EXPECT_FALSE(drawn("East")) << "hidden by the search";
    click("Norway");  // unticked
    click("Apply");
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands().front().params, (json{{"column", "H"}, {"values", {"North"}}, {"blanks", false}}));
    EXPECT_FALSE(app.grid.filter_menu) << "closed by Apply";
}

TEST_F(GridMenuFrames, ListPickerIsAtLeast100WideAndEntersTheValue) {
    EXPECT_EQ(orlith_ui::grid::list_picker_width({{0, 0}, {60, 20}}), 100);
    EXPECT_EQ(orlith_ui::grid::list_picker_width({{0, 0}, {160, 20}}), 160);
    std::vector<std::string> values;
    for (int i = 1; i <= 50; ++i) values.push_back(fmt::format("v{}", i));
    bool close = false;
    window_frame([&](orlith_ui::gui::Surface) {
        ImGui::BeginChild("picker");
        orlith_ui::grid::menu_body::list(app, ctx, {{0, 0}, {60, 20}}, values, {9, 26}, close);
        ImGui::EndChild();
    });
    ASSERT_TRUE(drawn("v1"));
    EXPECT_FALSE(drawn("v50")) << "50 values scroll within 200 points";
    EXPECT_FLOAT_EQ(log.find("v1")->rect.width(), 100);
    click_in("v2", [&](orlith_ui::gui::Surface) {
        ImGui::BeginChild("picker");
        orlith_ui::grid::menu_body::list(app, ctx, {{0, 0}, {60, 20}}, values, {9, 26}, close);
        ImGui::EndChild();
    });
    EXPECT_TRUE(close);
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes.front(), (Route{"run_command", "cell.set", {{"cell", "AA10"}, {"input", "v2"}}}));
}

}  // namespace
