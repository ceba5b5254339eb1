#include <string>
#include <vector>

#include "controller_fixture.h"
#include "dialog_frames.h"
#include "orlith_ui/dialogs/command_search.h"

namespace {

using nlohmann::json;
namespace palette = orlith_ui::dialogs::command_search;
using orlith_engine::cmd::CommandInfo;

std::vector<std::string> ids(const std::vector<palette::Row>& rows) {
    std::vector<std::string> list;
    for (const auto& row : rows) list.push_back(row.id);
    return list;
}

class CommandSearchModel : public Controller {};

TEST_F(CommandSearchModel, EnabledCommandsByLabelOrIdentifierInTableOrder) {
    const std::vector<CommandInfo> infos = app.session.commands();
    std::vector<std::string> first_enabled;
    for (const auto& info : infos)
        // A window by its number is left to Switch Windows (OneSwitchWindowsEntry).
        if (info.enabled && info.id != "window.activate" && first_enabled.size() < palette::MAX_ROWS)
            first_enabled.emplace_back(info.id);
    EXPECT_EQ(ids(palette::results(infos, "")), first_enabled);

    EXPECT_EQ(ids(palette::results(infos, "ZOOM")), ids(palette::results(infos, "zoom")));
    EXPECT_FALSE(palette::results(infos, "zoom").empty());
    for (const auto& row : palette::results(infos, "zoom "))
        EXPECT_TRUE(row.label.find("oom ") != std::string::npos || row.id.find("oom ") != std::string::npos) << row.id;
    EXPECT_TRUE(palette::results(infos, " zoom ").empty()) << "nothing trimmed";

    const auto undo = ids(palette::results(infos, "undo"));
    EXPECT_EQ(std::ranges::count(undo, "edit.undo"), 0) << "unavailable on a fresh document";
    (void)app.run_command("cell.set", {{"cell", "A1"}, {"input", "1"}});
    EXPECT_EQ(std::ranges::count(ids(palette::results(app.session.commands(), "undo")), "edit.undo"), 1);
}

// Switching windows is one entry: the one that works without a window's number.
TEST_F(CommandSearchModel, OneSwitchWindowsEntry) {
    const auto rows = palette::results(app.session.commands(), "switch window");
    EXPECT_EQ(ids(rows), std::vector<std::string>{"view.switchWindows"});
}

TEST_F(CommandSearchModel, RowsCarryTheLabelTheJoinedPathAndTheShortcut) {
    static constexpr std::string_view MENU[] = {"View", "Zoom"};
    const std::vector<CommandInfo> infos = {
        {.id = "a.off", .label = "Hidden", .menu = {}, .shortcut = {}, .params = "", .enabled = false,
         .disabled_reason = {}},
        {.id = "view.zoom100", .label = "100%", .menu = MENU, .shortcut = {}, .params = "", .enabled = true,
         .disabled_reason = {}},
        {.id = "view.Hidden", .label = "Other", .menu = {}, .shortcut = {}, .params = "", .enabled = true,
         .disabled_reason = {}},
        {.id = "home.bold", .label = "Bold", .menu = {}, .shortcut = "Cmd+B", .params = "", .enabled = true,
         .disabled_reason = {}},
    };
    EXPECT_EQ(palette::results(infos, ""), (std::vector<palette::Row>{{"view.zoom100", "100%", "View \u203A Zoom", ""},
                                                                      {"view.Hidden", "Other", "", ""},
                                                                      {"home.bold", "Bold", "", "Ctrl+B"}}))
        << "shortcuts in this platform's notation";
    EXPECT_EQ(ids(palette::results(infos, "hidden")), std::vector<std::string>{"view.Hidden"})
        << "a disabled label never matches; an identifier does";
}

// A user of a translated interface finds a command by the name the window shows it under.
TEST_F(CommandSearchModel, TheShownNameAndPathAreInTheLanguage) {
    using orlith_ui::i18n::Language;
    const std::vector<CommandInfo> infos = app.session.commands();
    EXPECT_TRUE(ids(palette::results(infos, "speichern")).empty());
    const auto german = ids(palette::results(infos, "speichern", Language::German));
    EXPECT_NE(std::ranges::find(german, "file.save"), german.end());
    EXPECT_EQ(ids(palette::results(infos, "save", Language::German)), ids(palette::results(infos, "save")))
        << "the English name still finds it";
    EXPECT_EQ(palette::shown_path("View \u203A Zoom", Language::German), "Ansicht \u203A Zoom");
    EXPECT_EQ(palette::shown_path("", Language::German), "");
}

TEST(CommandSearchKeys, DownStopsAtTheLastRowAndUpAtTheFirst) {
    const struct {
        std::uint32_t selected;
        std::size_t size;
        bool down, up;
        std::uint32_t after;
    } cases[] = {
        {0, 3, true, false, 1}, {2, 3, true, false, 2}, {0, 3, false, true, 0},  {5, 2, true, false, 1},
        {5, 2, false, true, 4}, {3, 0, true, false, 0}, {1, 3, true, true, 1},   {UINT32_MAX, 3, true, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(palette::keys(c.selected, c.size, c.down, c.up), c.after)
            << c.selected << " of " << c.size << (c.down ? " down" : "") << (c.up ? " up" : "");
    std::uint32_t selected = 0;
    for (int i = 0; i < 5; ++i) selected = palette::keys(selected, 3, true, false);
    EXPECT_EQ(selected, 2u);
}

class CommandSearchWindow : public DialogWindow {
protected:
    void open(const char* query) {
        app.open_dialog("commandSearch", json::object());
        app.dialog->search = query;
        settle();
        routes = json::array();
    }

    std::vector<std::string> highlighted() const {
        std::vector<std::string> on;
        for (const auto& item : app.dialog->items)
            if (item.role == "button" && item.on) on.push_back(item.label);
        return on;
    }
};

TEST_F(CommandSearchWindow, ArrowsMoveTheHighlightAndEnterRunsIt) {
    (void)app.run_command("view.zoom", {{"percent", 50}});
    open("");
    const auto rows = palette::results(app.session.commands(), "");
    ASSERT_GE(rows.size(), 3u);
    dialog_frame({press(Key::Down), press(Key::Down), press(Key::Up)});
    EXPECT_EQ(app.dialog->selected, 0u) << "a press of each in a frame: Down, then Up";
    dialog_frame({press(Key::Down)});
    dialog_frame({press(Key::Down)});
    EXPECT_EQ(highlighted(), std::vector<std::string>{rows[2].label + "    " + rows[2].path});

    app.dialog->search = "100%";
    dialog_frame();
    EXPECT_TRUE(highlighted().empty()) << "the highlight lies past the narrowed list";
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    EXPECT_TRUE(routes.empty()) << "Enter closed without running";

    open("100%");
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    EXPECT_EQ(routes, json::array({json::array({"run_command", "view.zoom100", json::object()})}));
    EXPECT_EQ(app.session.active_doc()->wb->sheet(0)->zoom, 100);
}

TEST_F(CommandSearchWindow, AClickRunsItsRowWhateverIsHighlighted) {
    open("zoom");
    const auto rows = palette::results(app.session.commands(), "zoom");
    ASSERT_GE(rows.size(), 2u);
    click(rows[1].label + "    " + rows[1].path);
    EXPECT_FALSE(app.dialog);
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes[0][1], rows[1].id);
}

TEST_F(CommandSearchWindow, ADialogTheCommandOpensShowsOnceThePaletteHasGone) {
    open("100%");
    // As a command asks the interface for a dialog while it runs.
    app.session.requests.push_back(orlith_engine::UiRequest::OpenDialog{"zoom", json::object()});
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "zoom");
    EXPECT_FALSE(app.dialog->parent) << "the palette does not come back";
}

TEST_F(CommandSearchWindow, AFailingCommandAlertsAfterThePaletteCloses) {
    open("edit.goTo");
    ASSERT_FALSE(highlighted().empty());
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Plenara Zarara");
}

}  // namespace
