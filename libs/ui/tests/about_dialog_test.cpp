/*
 * Tests the About window, the Agent Control dialog and the credits pages by drawing frames and
 * reading back the items they record, each with a role, a label and a rectangle. Clicks on
 * recorded items aim at the centre of the rectangle, so an item must be drawn before it can be
 * clicked. AboutWindow mostly goes through the app and its built-in data. The link test and
 * CreditsPages supply their own credits::Data, which lets them check addresses, sorting and shares
 * with known numbers.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "dialog_frames.h"
#include "orlith_engine/cmd/table.h"
#include "orlith_ui/credits/credits.h"
#include "orlith_ui/dialogs/about.h"

namespace {

using nlohmann::json;
namespace credits = orlith_ui::credits;
namespace dialogs = orlith_ui::dialogs;

bool has(const std::vector<std::string>& list, std::string_view text) {
    return std::ranges::find(list, text) != list.end();
}

class AboutWindow : public DialogWindow {
protected:
    void open(const json& argument) {
        app.open_dialog("about", argument);
        steady();
    }

    // Frames until the window stops fitting itself to a page that came or changed.
    void steady() {
        // Stops at the first frame that leaves the window's rectangle unchanged, or when the
        // dialog closes. The limit of eight keeps a window that goes on resizing from hanging the
        // test.
        for (int i = 0; i < 8 && app.dialog; ++i) {
            const auto before = app.dialog->window;
            dialog_frame();
            if (app.dialog && app.dialog->window == before) return;
        }
    }

    // Needs an open dialog. The pointer leads into the dialog's own item list, so it should be
    // used before another frame is drawn.
    const dialogs::Item* item(std::string_view label) const {
        const auto& items = app.dialog->items;
        const auto found = std::ranges::find(items, label, &dialogs::Item::label);
        return found == items.end() ? nullptr : &*found;
    }
};

TEST_F(AboutWindow, TheArgumentsTabNamesThePageExactly) {
    // Case matters: "models" opens About, as do a tab that is not a string and an argument with no
    // tab.
    const struct {
        json argument;
        const char* page;
    } cases[] = {{{{"tab", "Models"}}, "Models"},
                 {{{"tab", "Contributors"}}, "Contributors"},
                 {{{"tab", "models"}}, "About"},
                 {{{"tab", 1}}, "About"},
                 {json::object(), "About"}};
    for (const auto& c : cases) {
        // Closed first, so the tab checked below comes from this case's argument and not from the
        // dialog before.
        app.dialog.reset();
        app.open_dialog("about", c.argument);
        ASSERT_TRUE(app.dialog);
        EXPECT_EQ(app.dialog->tab, c.page) << c.argument;
        EXPECT_EQ(app.dialog->title, "About Plenara Zarara");
    }
}

TEST_F(AboutWindow, BuiltInDataLinksNothingAndSaysItHasNoContributors) {
    open(json::object());
    const std::vector<std::string> shown = labels("label");
    EXPECT_TRUE(has(shown, "Plenara Zarara") && has(shown, "Version 0.7.0") &&
                has(shown, dialogs::about::DESCRIPTION));
    EXPECT_TRUE(labels("link").empty()) << "no address to link to";
    EXPECT_EQ(labels("tab"), (std::vector<std::string>{"About", "Contributors", "Models"}));

    click("Contributors", "tab");
    steady();
    EXPECT_EQ(app.dialog->tab, "Contributors");
    // The commit total is held apart from the contributor list, so it can be 148 while the list is
    // empty.
    EXPECT_TRUE(has(labels("label"), "0 contributors \u00B7 148 commits"));
    EXPECT_TRUE(has(labels("label"), "No contributor data was built into this copy."));

    // The layout outlives the dialog.
    click("Table");
    steady();
    dialog_frame({press(Key::Escape)});
    EXPECT_FALSE(app.dialog);
    open({{"tab", "Contributors"}});
    ASSERT_NE(item("Table"), nullptr);
    EXPECT_TRUE(item("Table")->on);
    EXPECT_FALSE(item("Grab bag")->on);

    click("Models", "tab");
    // Just the six column headings, as the built-in data brings no model rows.
    EXPECT_EQ(labels("label"), (std::vector<std::string>{"Company", "Model", "Version", "Commits", "% of all commits",
                                                         "Lines +/\u2212"}));
}

TEST_F(AboutWindow, AgentControlCountsTheCommandTable) {
    app.open_dialog("agents", json::object());
    settle();
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->title, "Agent Control");
    const std::vector<std::string> shown = labels("label");
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1], "orlith --control 7979        # JSON-lines control channel");
    // The count is taken from the command table itself, so adding a command does not break this
    // test.
    EXPECT_EQ(shown[4], std::to_string(orlith_engine::cmd::command_specs().size()) +
                            " engine commands are available. See docs/mcp.md and docs/control-protocol.md.");
    dialog_frame({press(Key::Escape)});
    EXPECT_FALSE(app.dialog);
}

TEST_F(AboutWindow, ALinkOfTheAboutPageGoesToTheHost) {
    std::vector<std::string> opened;
    // Records the link instead of opening it.
    app.services.open_link = [&](const std::string& link) { opened.push_back(link); };
    credits::Data data;
    data.site = "https://x.test/";
    data.support = "https://x.test/issues";
    // A local dialog rather than the app's own, so that draw() can be handed data that has
    // addresses.
    dialogs::Dialog about = *dialogs::about::open(app, json::object());
    const auto draw = [&](orlith_ui::gui::Surface ui) {
        // Drawing appends items, so without this each frame would add the same links again.
        about.items.clear();
        dialogs::about::draw(ui, about, data);
    };
    frame(draw);
    std::vector<dialogs::Item> links;
    std::ranges::copy_if(about.items, std::back_inserter(links), [](const auto& i) { return i.role == "link"; });
    ASSERT_EQ(links.size(), 2u);
    // The label leaves out the scheme, while the link handed over at the end still has it.
    EXPECT_EQ(links[0].label, "x.test/");
    EXPECT_EQ(links[1].label, "Get Plenara support");
    const auto centre = links[0].rect;
    // Qualified because DialogWindow has a click() of its own that takes a label. The links are
    // copies, so the redraws during the click do not disturb them.
    WidgetFrames::click((centre.min.x + centre.max.x) / 2, (centre.min.y + centre.max.y) / 2, draw);
    // The click leaves its link waiting in the context. This call passes it to the service and
    // empties the list.
    dialogs::hand_over_links(app, ctx, 0);
    EXPECT_EQ(opened, std::vector<std::string>{"https://x.test/"});
    EXPECT_TRUE(ctx.link_requests.empty());
}

class CreditsPages : public WidgetFrames {
protected:
    void draw_contributors() {
        frame([&](orlith_ui::gui::Surface ui) {
            items.clear();
            credits::contributors_ui(ui, data, items);
        });
    }

    std::vector<std::string> of_role(std::string_view role) const {
        std::vector<std::string> found;
        for (const auto& i : items)
            if (i.role == role) found.push_back(i.label);
        return found;
    }

    // The label must match in full, so the heading of the sorted column has to be given with its
    // arrow.
    void click_item(std::string_view label) {
        const auto found = std::ranges::find(items, label, &dialogs::Item::label);
        ASSERT_NE(found, items.end()) << label;
        pointer((found->rect.min.x + found->rect.max.x) / 2, (found->rect.min.y + found->rect.max.y) / 2, true);
        draw_contributors();
        pointer((found->rect.min.x + found->rect.max.x) / 2, (found->rect.min.y + found->rect.max.y) / 2, false);
        draw_contributors();
        draw_contributors();  // sorted again by the new key
    }

    credits::Data data;
    std::vector<dialogs::Item> items;
};

TEST_F(CreditsPages, TableHeaderSortsAndFlips) {
    data.total_commits = 1500;
    // The two with 7 commits are entered as cy, then bo, so the order expected below cannot come
    // from insertion.
    for (const auto& [name, commits] : std::vector<std::pair<std::string, std::uint64_t>>{
             {"cy", 7}, {"ada", 1200}, {"bo", 7}}) {
        credits::Contributor c;
        c.username = name;
        c.commits = commits;
        data.contributors.push_back(c);
    }
    // Sets the view's kept state before the first frame, under the id the page reads, so the page
    // opens as a table.
    ctx.memory.kept<credits::View>(credits::VIEW_ID).table = true;
    draw_contributors();
    draw_contributors();  // the columns fit their contents
    EXPECT_TRUE(has(of_role("label"), "3 contributors \u00B7 1,500 commits"));
    // A fresh view sorts by the First column, ascending.
    EXPECT_TRUE(has(of_role("button"), "First \u25B2"));

    click_item("Commits");
    const credits::View* view = ctx.memory.find<credits::View>(credits::VIEW_ID);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sort, 2);
    // The first click on Commits puts the largest count on top, and a second click on the same
    // heading flips the order.
    EXPECT_FALSE(view->ascending);
    EXPECT_TRUE(has(of_role("button"), "Commits \u25BC"));
    std::vector<std::string> names;
    // Items are recorded in drawing order, so the labels starting with @ give the order of the
    // rows.
    for (const auto& i : items)
        if (i.label.starts_with("@")) names.push_back(i.label);
    EXPECT_EQ(names, (std::vector<std::string>{"@ada", "@bo", "@cy"})) << "ties by name ascending";
    EXPECT_TRUE(has(of_role("label"), "1,200"));

    click_item("Commits \u25BC");
    EXPECT_TRUE(ctx.memory.find<credits::View>(credits::VIEW_ID)->ascending);
    EXPECT_TRUE(has(of_role("button"), "Commits \u25B2"));
}

TEST_F(CreditsPages, ModelsShowTheirShareOfAllCommits) {
    // The share is taken of all commits: 37 / 148 = 25.0%. Dividing by the models' own total of 37
    // would give 100%.
    data.total_commits = 148;
    data.models_total_commits = 37;
    data.models.push_back({.company = "Maker", .model = "M", .version = "", .commits = 37, .lines_added = 1000,
                           .lines_deleted = 2});
    frame([&](orlith_ui::gui::Surface ui) {
        items.clear();
        credits::models_ui(ui, data, items);
    });
    // The empty version still records a label, so the row keeps six cells under its six headings.
    EXPECT_EQ(of_role("label"), (std::vector<std::string>{"Company", "Model", "Version", "Commits", "% of all commits",
                                                          "Lines +/\u2212", "Maker", "M", "", "37", "25.0%",
                                                          "+1,000 / \u22122"}));
}

}  // namespace
