#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake_menu_service.h"
#include "native_menu/native_menu.h"
#include "native_menu/tables.h"
#include "orlith_ui/text_box/show.h"
// The headless toolkit frames of the interface library's widget tests.
#include "../../../libs/ui/tests/widget_frames.h"

namespace gui = orlith_ui::gui;
namespace nm = orlith::native_menu;
using nlohmann::json;

namespace {

const FakeService::Item* find_item(const FakeService::Menu& menu, std::string_view label) {
    for (const auto& row : menu.rows)
        if (const auto* item = std::get_if<FakeService::Item>(&row); item && item->label == label) return item;
    return nullptr;
}

struct Installed {
    FakeService* service;
    nm::NativeMenu menu;
};

Installed install(const gui::Context& ctx) {
    auto owned = std::make_unique<FakeService>();
    FakeService* service = owned.get();
    auto menu = nm::NativeMenu::install(std::move(owned), ctx);
    EXPECT_TRUE(menu);
    return {service, std::move(*menu)};
}

orlith_ui::SheetApp controller() {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    return app;
}

}  // namespace

TEST(NativeMenu, WithoutAServiceNothingIsInstalled) {
    EXPECT_FALSE(nm::native_service()) << "Linux has no native menu bar";
    EXPECT_FALSE(nm::NativeMenu::install(nullptr, gui::Context{}));
}

TEST(NativeMenu, TheBarHoldsTheApplicationMenuThenTheNineTables) {
    gui::Context ctx;
    auto [service, menu] = install(ctx);
    const auto bar = service->bar();
    ASSERT_EQ(bar.size(), 10u);

    const auto& app_menu = *bar[0];
    EXPECT_EQ(app_menu.title, "Plenara Zarara");
    ASSERT_EQ(app_menu.rows.size(), 9u);
    const auto& about = std::get<FakeService::Item>(app_menu.rows[0]);
    EXPECT_EQ(about.label, "About Plenara Zarara");
    EXPECT_EQ(about.id, "dialog:about");
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < app_menu.rows.size(); ++i) rest.push_back(std::get<std::string>(app_menu.rows[i]));
    EXPECT_EQ(rest, (std::vector<std::string>{"-", "<services>", "-", "<hide>", "<hide others>", "<show all>", "-",
                                              "<quit>"}));

    struct Shape {
        const char* title;
        std::size_t rows, separators;
    };
    const Shape shapes[] = {{"File", 15, 3},   {"Edit", 23, 5},  {"View", 16, 3},   {"Insert", 18, 2}, {"Format", 17, 3},
                            {"Tools", 13, 3},  {"Data", 17, 3},  {"Window", 3, 0},  {"Help", 4, 0}};
    for (std::size_t i = 0; i < std::size(shapes); ++i) {
        SCOPED_TRACE(shapes[i].title);
        const auto& m = *bar[i + 1];
        EXPECT_EQ(m.title, shapes[i].title);
        EXPECT_EQ(m.rows.size(), shapes[i].rows);
        std::size_t separators = 0;
        for (const auto& row : m.rows) separators += std::holds_alternative<std::string>(row);
        EXPECT_EQ(separators, shapes[i].separators);
    }
    ASSERT_TRUE(service->window_menu);
    EXPECT_EQ(service->menus.at(*service->window_menu).title, "Window");
    EXPECT_TRUE(service->handler);

    struct Row {
        std::size_t menu;
        const char *label, *id, *accelerator;
    };
    const Row rows[] = {
        {1, "Save As\u2026", "file.saveAs", "CMD+SHIFT+S"},
        {2, "Replace\u2026", "dialog:find:replace", "CTRL+H"},
        {2, "Paste Special\u2026", "dialog:pasteSpecial", "CTRL+CMD+V"},
        {4, "Sheet", "home.insertSheet", "SHIFT+F11"},
        {6, "Command Palette\u2026", "dialog:commandSearch", "CMD+SHIFT+P"},
        {8, "Next Sheet", "sheet.next", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const auto* item = find_item(*bar[r.menu], r.label);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->id, r.id);
        EXPECT_EQ(item->accelerator, r.accelerator);
        EXPECT_TRUE(item->enabled);
    }

    // "Display Theme" is a submenu of three unchecked marks.
    const auto& view = *bar[3];
    const auto& themes = service->menus.at(std::get<std::size_t>(view.rows[14]));
    EXPECT_EQ(themes.title, "Display Theme");
    ASSERT_EQ(service->checks.size(), 3u);
    const char* const labels[] = {"System", "Light", "Dark"};
    const char* const ids[] = {"theme:system", "theme:light", "theme:dark"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(service->checks[i].label, labels[i]);
        EXPECT_EQ(service->checks[i].id, ids[i]);
    }
    EXPECT_EQ(service->marks(), (std::vector<bool>{false, false, false}));

    // With no product addresses yet both links are listed but cannot be chosen.
    const auto& help = *bar[9];
    const auto* web = find_item(help, "Plenara Zarara on the web");
    const auto* support = find_item(help, "Get Plenara support\u2026");
    ASSERT_TRUE(web && support);
    EXPECT_EQ(web->id, "url:");
    EXPECT_FALSE(web->enabled);
    EXPECT_FALSE(support->enabled);
}

TEST(NativeMenu, HelpLinksAreEnabledOnlyWithAnAddress) {
    const auto help = nm::help_menu("https://x.org/", "");
    ASSERT_EQ(help.size(), 4u);
    EXPECT_EQ(help[0].id, "dialog:agents");
    EXPECT_EQ(help[1].id, "dialog:about:Contributors");
    EXPECT_EQ(help[2].label, "Plenara Zarara on x.org");
    EXPECT_EQ(help[2].id, "url:https://x.org/");
    EXPECT_TRUE(help[2].enabled);
    EXPECT_EQ(help[3].id, "url:");
    EXPECT_FALSE(help[3].enabled);
    EXPECT_EQ(nm::help_menu("https://plenara.example:8080/a?b", "s")[2].label, "Plenara Zarara on plenara.example:8080");
}

// Each identifier against a controller whose routes are recorded.
TEST(NativeMenu, EachIdentifierReachesItsRoute) {
    struct Case {
        const char* id;
        const char* route;  // "open_dialog", "run_command" or "link"
        const char* target;
        json params;
    };
    const Case cases[] = {
        {"dialog:about", "open_dialog", "about", {{"tab", ""}}},
        {"dialog:about:Contributors", "open_dialog", "about", {{"tab", "Contributors"}}},
        {"dialog:find:replace", "open_dialog", "find", {{"replace", true}}},
        {"dialog:find", "open_dialog", "find", json::object()},
        {"dialog:note", "open_dialog", "comment", {{"threaded", false}}},
        {"dialog:comment", "open_dialog", "comment", {{"threaded", true}}},
        {"dialog:saveCopy:csv", "open_dialog", "saveCopy", {{"format", "csv"}}},
        {"dialog:backstage:info", "open_dialog", "backstage", {{"page", "info"}}},
        {"dialog:goTo:x", "open_dialog", "goTo", json::object()},
        {"theme:dark", "run_command", "view.theme", {{"mode", "dark"}}},
        {"url:https://x.org", "link", "https://x.org", nullptr},
        {"edit.copy", "run_command", "edit.copy", {{"html", false}}},
        {"edit.paste", "run_command", "edit.paste", {{"text", "pasted"}}},
        {"sheet.next", "run_command", "sheet.next", json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto app = controller();
        std::vector<std::tuple<std::string, std::string, json>> routed;
        app.on_route = [&](std::string_view route, std::string_view id, const json& params) {
            routed.emplace_back(std::string(route), std::string(id), params);
        };
        app.services.open_link = [&](const std::string& address) { routed.emplace_back("link", address, nullptr); };
        app.services.clipboard_text = [] { return std::optional<std::string>("pasted"); };
        gui::Context ctx;
        nm::dispatch(app, ctx, c.id);
        ASSERT_FALSE(routed.empty());
        EXPECT_EQ(routed.front(), std::make_tuple(std::string(c.route), std::string(c.target), c.params));
    }
}

TEST(NativeMenu, ALinkWithoutTheServiceDoesNothingAndPrintOpensThePrintPage) {
    auto app = controller();
    gui::Context ctx;
    nm::dispatch(app, ctx, "url:https://x.org");
    EXPECT_FALSE(app.message);

    app.services.print_submit = [](std::vector<std::uint8_t>, orlith_ui::printing::Settings) {
        return orlith_core::channel<orlith_ui::printing::JobResult>().second;
    };
    nm::dispatch(app, ctx, "file.print");
    ASSERT_TRUE(app.backstage);
    EXPECT_EQ(app.backstage->page, orlith_ui::backstage::Page::Print);
    EXPECT_FALSE(app.printing.job_pending()) << "nothing is printed yet";
}

TEST(NativeMenu, ChosenThemesAreRunAndTheMarksFollowTheSetting) {
    gui::Context ctx;
    auto [service, menu] = install(ctx);
    auto app = controller();
    app.state.system_theme = true;
    menu.poll(app, ctx);
    EXPECT_EQ(service->marks(), (std::vector<bool>{true, false, false}));
    const int changes = service->mark_changes;
    menu.poll(app, ctx);
    EXPECT_EQ(service->mark_changes, changes) << "marks already in line are left alone";

    // The system checks the clicked item itself; the frame runs the choice.
    service->checks[2].checked = true;
    service->handler("theme:dark");
    menu.poll(app, ctx);
    EXPECT_FALSE(app.state.system_theme);
    EXPECT_TRUE(app.state.dark);
    EXPECT_EQ(service->marks(), (std::vector<bool>{false, false, true}));

    // A choice the command refuses leaves the setting, and the marks go back to it.
    app.state.system_theme = true;
    menu.poll(app, ctx);
    service->checks[1].checked = true;
    service->handler("theme:sepia");
    menu.poll(app, ctx);
    EXPECT_TRUE(app.message) << "the refusal is shown";
    EXPECT_EQ(service->marks(), (std::vector<bool>{true, false, false}));
}

TEST(NativeMenu, ChoicesWaitForTheFrameAndWakeIt) {
    gui::Context ctx;
    auto [service, menu] = install(ctx);
    auto app = controller();
    service->handler("sheet.next");
    service->handler("home.insertSheet");
    EXPECT_TRUE(ctx.repaint->deadline()) << "a frame is asked for";
    EXPECT_EQ(app.session.active_doc()->wb->sheets.size(), 1u);
    menu.poll(app, ctx);
    EXPECT_EQ(app.session.active_doc()->wb->sheets.size(), 2u);
}

// The items reach a text box's field while it is edited, not the workbook.
class NativeMenuTextBox : public WidgetFrames {
protected:
    NativeMenuTextBox() : app(controller()) {
        orlith_model::features::Shape box;
        box.id = 5;
        box.kind = orlith_model::features::ShapeKind::TextBox;
        box.anchor.cell = {1, 1};
        box.anchor.width = 200;
        box.anchor.height = 100;
        app.session.active_doc()->wb.make_mut().sheet_mut(0)->shapes = {box};
    }
    // One frame: the events arrive, the chosen items are dispatched, the field is drawn.
    void show(std::vector<gui::Event> events, std::vector<std::string_view> chosen = {}) {
        frame([&](gui::Surface ui) {
            ctx.input.events = std::move(events);
            for (auto id : chosen) nm::dispatch(app, ctx, id);
            const auto& sheet = *app.session.active_doc()->wb->sheet(0);
            orlith_ui::text_box::show(app, ui, orlith_ui::grid::Geo::make(sheet, {{0, 0}, {800, 600}}, 0, 0), sheet);
        });
    }

    orlith_ui::SheetApp app;
};

TEST_F(NativeMenuTextBox, UndoAndCopyActOnTheField) {
    ASSERT_TRUE(app.begin_text_box_edit(5));
    show({});
    const auto journaled = app.session.journal.size();
    show({gui::event::Text{"typed"}});
    ASSERT_EQ(app.text_box_edit->text, "typed");

    show({}, {"edit.undo"});
    EXPECT_EQ(app.text_box_edit->text, "");
    show({}, {"edit.redo"});
    EXPECT_EQ(app.text_box_edit->text, "typed");

    ctx.viewport_commands.clear();
    const gui::Modifiers command{.alt = false, .ctrl = true, .shift = false, .mac_cmd = false, .command = true};
    show({gui::event::KeyEvent{.key = gui::Key::A, .pressed = true, .repeat = false, .modifiers = command, .physical = {}}}, {"edit.copy"});
    ASSERT_EQ(ctx.viewport_commands.size(), 1u);
    EXPECT_EQ(std::get<gui::viewport::CopyText>(ctx.viewport_commands[0]).text, "typed");

    EXPECT_EQ(app.session.journal.size(), journaled) << "the workbook is as it was";
    EXPECT_EQ(app.session.active_doc()->wb->sheet(0)->shapes[0].text, "");
}
