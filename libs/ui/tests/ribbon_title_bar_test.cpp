/*
 * Tests the title bar above the ribbon: its buttons and menus, the undo history list, the unsaved
 * mark, the theme menu, the AutoSave switch, and dragging or double-clicking the empty part of the
 * bar. Clicks are aimed at rectangles in `log`, commands and dialogs are read from `routes`, and
 * window actions from `ctx.viewport_commands`. Tests often write the undo stacks, flags or
 * workbook directly, so they need a frame() before the bar shows the change. Menus likewise need a
 * frame after the click that opens them.
 */
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orlith_ui/gui/viewport_command.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/theme/tokens.h"
#include "ribbon_frames.h"

using nlohmann::json;
namespace gui = orlith_ui::gui;

namespace {

// A height inside the bar. Together with x 700 the tests use it as a spot with no control on it.
constexpr float BAR_Y = 14;

class TitleBar : public RibbonFrames {
protected:
    TitleBar() {
        watch_routes();
        frame();
    }
    // Undo entries under these labels, oldest first, with the document left edited.
    void history(std::initializer_list<const char*> labels) {
        // The entries carry a label and the current workbook, which is enough for the history
        // list. The make_mut() afterwards sets the document's workbook apart from the saved one,
        // which counts as an edit.
        for (const char* label : labels) doc().undo.push_back({label, {}, doc().wb, {}, {}});
        doc().wb.make_mut();
        frame();
    }
    // The bar's control of that name: the ribbon below reuses names such as "Home".
    void click_bar(std::string_view name, PointerButton button = PointerButton::Primary) {
        const auto found = std::ranges::find_if(log.controls, [&](const auto& c) {
            // Told apart by position: the control's bottom edge must lie within the bar's height.
            return c.name == name && c.rect.max.y <= orlith_ui::ribbon::TITLE_BAR_HEIGHT;
        });
        // Fatal, because the end iterator must not be dereferenced in the next line.
        ASSERT_NE(found, log.controls.end()) << name;
        click_at((found->rect.min.x + found->rect.max.x) / 2, (found->rect.min.y + found->rect.max.y) / 2, button);
    }
    // Clicks `control`, after opening the menu `menu` of the bar when one is named.
    void click_through(const char* menu, const char* control) {
        // Callers change the document just before, so the bar is drawn again first. Otherwise a
        // button could still be logged as disabled from the older state.
        frame();
        if (menu != nullptr) {
            click_bar(menu);
            frame();
        }
        // Cleared after the menu is open, so the list starts with what the control itself causes.
        routes.clear();
        if (menu == nullptr) click_bar(control);
        else click(control);
    }
    // The names logged after the named control's, in drawing order.
    std::vector<std::string> logged_after(std::string_view control) const {
        std::vector<std::string> names;
        bool after = false;
        for (const auto& c : log.controls) {
            // The name is added before the flag is updated, so the control itself is left out and
            // the list begins with the one drawn next. For an opened menu that is its first entry.
            if (after) names.push_back(c.name);
            after = after || c.name == control;
        }
        return names;
    }
    template <typename Command>
    std::size_t sent() const {
        // Counts the commands of one kind gathered in the context. Tests clear that list first
        // where they need a count from a known start.
        return static_cast<std::size_t>(std::ranges::count_if(
            ctx.viewport_commands, [](const gui::ViewportCommand& c) { return std::holds_alternative<Command>(c); }));
    }
};

TEST_F(TitleBar, ControlsRunTheirCommands) {
    history({"Typing", "Bold"});
    doc().redo.push_back({"Fill Color", {}, doc().wb, {}, {}});
    // The order of the rows matters. "New Workbook" really runs, so the rows after it act on a
    // second workbook, and the PDF export suggests Book2.pdf although the fixture starts with
    // Book1.
    const struct {
        const char* menu;
        const char* control;
        Route route;
    } cases[] = {
        {nullptr, "Home", {"open_dialog", "start", json::object()}},
        {nullptr, "Undo (⌘Z)", {"run_command", "edit.undo", json::object()}},
        {nullptr, "Redo (⌘Y)", {"run_command", "edit.redo", json::object()}},
        {nullptr, "Search commands (⌘⇧Space)", {"open_dialog", "commandSearch", json::object()}},
        {nullptr, "Comments", {"open_dialog", "comments", json::object()}},
        {nullptr, "Dark Mode", {"run_command", "view.darkMode", json::object()}},
        {"More commands", "New Workbook", {"run_command", "file.new", json::object()}},
        {"More commands", "Sort A to Z", {"run_command", "data.sortAscending", json::object()}},
        {"More commands", "Calculate Now", {"run_command", "formulas.calculateNow", json::object()}},
        // No save dialog or download on this host: the window's own chooser asks where.
        {"Share",
         "Export as PDF…",
         {"open_dialog",
          "fileChooser",
          {{"extension", "pdf"},
           {"mode", "save"},
           {"params", json::object()},
           {"suggested", "Book2.pdf"},
           {"then", "file.exportPdf"}}}},
        {"Share", "Export as CSV…", {"open_dialog", "saveCopy", {{"format", "csv"}}}},
        {"Share", "Save a Copy as Excel Workbook (.xlsx)…", {"open_dialog", "saveCopy", {{"format", "xlsx"}}}},
    };
    for (const auto& c : cases) {
        // Each command may change the document: the stacks are put back for the next case.
        doc().undo = {{"Typing", {}, doc().wb, {}, {}}, {"Bold", {}, doc().wb, {}, {}}};
        doc().redo = {{"Fill Color", {}, doc().wb, {}, {}}};
        app.message.reset();
        app.dialog.reset();
        click_through(c.menu, c.control);
        ASSERT_FALSE(routes.empty()) << c.control;
        EXPECT_EQ(routes.front(), c.route) << c.control;
    }
}

TEST_F(TitleBar, AFreshDocumentHasNothingToUndoOrRedo) {
    for (const char* name : {"Undo (⌘Z)", "Redo (⌘Y)"}) {
        ASSERT_TRUE(drawn(name));
        // The arrows are drawn but disabled while their stacks are empty, and a click on them must
        // route nothing. The list next to Undo still opens and says so.
        EXPECT_FALSE(log.find(name)->enabled) << name;
        click_bar(name);
        EXPECT_TRUE(routes.empty()) << name;
    }
    EXPECT_TRUE(log.find("Home")->enabled);
    click_bar("Undo list");
    frame();
    EXPECT_EQ(logged_after("Undo list").front(), "Can't Undo");
    EXPECT_FALSE(drawn("Typing"));
}

TEST_F(TitleBar, TheHistoryListsTheNewestFirstAndUndoesThatManySteps) {
    history({"Typing", "Bold", "Fill Color"});
    click_bar("Undo list");
    frame();
    const auto entries = logged_after("Undo list");
    // Guards the range of three taken from the start of the list below.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(std::vector(entries.begin(), entries.begin() + 3),
              (std::vector<std::string>{"Fill Color", "Bold", "Typing"}));
    EXPECT_FALSE(drawn("Can't Undo"));
    // The oldest of three entries sits in third place, so choosing it undoes three steps: Fill
    // Color, Bold and Typing.
    click("Typing");
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes.front(), (Route{"run_command", "edit.undo", {{"steps", 3}}}));
    // Checked separately because a JSON comparison treats 3 and 3.0 as equal, so the line above
    // would accept a floating-point count.
    EXPECT_TRUE(routes.front().params["steps"].is_number_integer());
}

TEST_F(TitleBar, TheHistoryStopsAtTwentyEntries) {
    // Of 25 entries the newest 20 are listed, Edit 25 down to Edit 6, so Edit 5 is the first one
    // left out.
    for (int i = 1; i <= 25; ++i) doc().undo.push_back({"Edit " + std::to_string(i), {}, doc().wb, {}, {}});
    frame();
    click_bar("Undo list");
    frame();
    EXPECT_TRUE(drawn("Edit 25"));
    EXPECT_TRUE(drawn("Edit 6"));
    EXPECT_FALSE(drawn("Edit 5"));
}

TEST_F(TitleBar, TheTitleMarksUnsavedChanges) {
    EXPECT_TRUE(drawn("Book1"));
    // Asking for a mutable workbook is enough to set it apart from the saved one, with no cell
    // changed. Making `saved` equal to the current workbook takes the mark away again.
    doc().wb.make_mut();
    frame();
    EXPECT_TRUE(drawn("Book1 \u2022"));
    EXPECT_FALSE(drawn("Book1"));
    doc().saved = doc().wb;
    frame();
    EXPECT_TRUE(drawn("Book1"));
}

TEST_F(TitleBar, SaveLeavesARefusedEntryOpenAndSavesNothing) {
    // This formula cannot be parsed, so the entry is refused when Save tries to commit it. No
    // file.save may follow, and the editor stays open with the text still there to correct.
    app.begin_edit("=1+*2", false);
    frame();
    click_bar("Save (⌘S)");
    EXPECT_TRUE(std::ranges::none_of(routes, [](const Route& r) { return r.id == "file.save"; }));
    EXPECT_TRUE(app.editor.has_value());
    EXPECT_TRUE(app.message.has_value()) << "the refusal is told";
}

TEST_F(TitleBar, DraggingOrDoubleClickingTheBarMovesOrMaximizesTheWindow) {
    using gui::event::Button;
    using gui::event::PointerMoved;
    ctx.viewport_commands.clear();
    // Press at x 700, then move 60 to the right with the button held: the drag has to start before
    // the release. The release that follows must not count towards a double click.
    frame({PointerMoved{700, BAR_Y}, Button{700, BAR_Y, PointerButton::Primary, true, {}}});
    frame({PointerMoved{760, BAR_Y + 4}});
    EXPECT_GE(sent<gui::viewport::StartDrag>(), 1u);
    frame({Button{760, BAR_Y + 4, PointerButton::Primary, false, {}}});
    EXPECT_EQ(sent<gui::viewport::ToggleMaximized>(), 0u) << "a drag is no double click";

    ctx.viewport_commands.clear();
    // Two clicks on one spot with no idle frames between them fall within the double-click time
    // and give exactly one toggle.
    click_at(700, BAR_Y);
    click_at(700, BAR_Y);
    EXPECT_EQ(sent<gui::viewport::ToggleMaximized>(), 1u);
    EXPECT_EQ(sent<gui::viewport::StartDrag>(), 0u);

    // The controls take the pointer before the bar does.
    ctx.viewport_commands.clear();
    // Redo is disabled in this fresh document, yet it still keeps the double click from reaching
    // the bar.
    click_bar("Redo (⌘Y)");
    click_bar("Redo (⌘Y)");
    EXPECT_EQ(sent<gui::viewport::ToggleMaximized>(), 0u);
}

TEST_F(TitleBar, PrintFailureIsShown) {
    click_through("More commands", "Print…");
    // Pins that the user is told something, not the wording.
    ASSERT_TRUE(app.message.has_value());
    EXPECT_FALSE(app.message->second.empty());
}

TEST_F(TitleBar, TheThemeMenuShowsTheCurrentModeAndSetsAnother) {
    const struct {
        bool system, dark;
        // The system setting wins over the dark flag: with both true, "System" is the selected
        // entry.
        const char* selected;
    } cases[] = {{true, true, "System"}, {false, true, "Dark"}, {false, false, "Light"}};
    for (const auto& c : cases) {
        app.state.system_theme = c.system;
        app.state.dark = c.dark;
        frame();
        click_bar("Dark Mode", PointerButton::Secondary);
        frame();
        for (const char* mode : {"System", "Light", "Dark"}) {
            ASSERT_TRUE(drawn(mode)) << mode;
            // For these entries the logged `enabled` value marks the current mode, so exactly one
            // of the three is expected to have it.
            EXPECT_EQ(log.find(mode)->enabled, std::string_view(mode) == c.selected) << mode;
        }
        // Closed here because the next pass clicks the same button again and needs to find the
        // menu shut.
        click_at(700, 500);  // outside, which closes the menu
    }
    routes.clear();
    app.state.system_theme = false;
    app.state.dark = false;
    frame();
    click_bar("Dark Mode", PointerButton::Secondary);
    frame();
    routes.clear();
    click("Dark");
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes.front(), (Route{"run_command", "view.theme", {{"mode", "dark"}}}));
    frame();
    EXPECT_FALSE(drawn("System")) << "a choice closes the menu";
}

TEST_F(TitleBar, TheAutoSaveSwitchTogglesAndShowsItsState) {
    // Draws the bar alone in a window and looks for a rectangle exactly on the switch's track with
    // both fill and outline in the accent color. A missing track counts as not filled.
    const auto filled_track = [&] {
        window_frame([&](gui::Surface ui) {
            orlith_ui::ribbon::title_bar_row(app, ui, {{0, 0}, {1400, orlith_ui::ribbon::TITLE_BAR_HEIGHT}});
        });
        const gui::Rgba accent = orlith_ui::theme::Tokens::get(ctx).accent;
        const auto* track = log.find("AutoSave switch");
        return track != nullptr && std::ranges::any_of(painter.shapes(), [&](const gui::Shape& s) {
                   const auto* r = std::get_if<gui::shape::Rectangle>(&s.kind);
                   return r != nullptr && r->rect == track->rect && r->fill == accent && r->outline == accent;
               });
    };
    EXPECT_FALSE(app.grid.autosave);
    EXPECT_FALSE(filled_track());
    frame();  // the single window above is gone before the click
    click_bar("AutoSave switch");
    EXPECT_TRUE(app.grid.autosave);
    EXPECT_TRUE(filled_track());
    // Brings back the full drawing, as above, so that the second click lands on the switch where
    // frame() places it.
    frame();
    click_bar("AutoSave switch");
    EXPECT_FALSE(app.grid.autosave);
}

}  // namespace
