#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_engine/io/base64.h"
#include "orlith_ui/panes/rows.h"
#include "pane_frames.h"

namespace {

using nlohmann::json;
using orlith_model::features::Comment;
using orlith_ui::panes::choose_pane;

TEST(TaskPaneRows, TheKeyedPaneWinsAndTurnsTheCommentsFlagOff) {
    struct Case {
        std::optional<std::string> key;
        bool comments;
        std::optional<std::string> pane;
        bool off;
    } const cases[] = {
        {std::nullopt, false, std::nullopt, false},
        {std::nullopt, true, "comments", false},
        {"watch", false, "watch", false},
        {"watch", true, "watch", true},
        {"selection", true, "selection", true},
    };
    for (const Case& c : cases) {
        const auto choice = choose_pane(c.key, c.comments);
        EXPECT_EQ(choice.pane, c.pane) << c.key.value_or("-") << c.comments;
        EXPECT_EQ(choice.comments_off, c.off) << c.key.value_or("-") << c.comments;
    }
}

TEST(TaskPaneRows, ObjectRowsFrontMostFirstWithDefaultsForOddRows) {
    const json listing = json::parse(R"([
        {"kind": "shape", "id": 3, "name": "Rectangle 3"},
        {"kind": "image", "name": "Picture"},
        {"kind": 7, "id": -2, "name": null},
        "junk",
        {"kind": "chart", "id": 9, "name": "Chart 9"}])");
    const auto rows = orlith_ui::panes::selection_rows(listing);
    ASSERT_EQ(rows.size(), 5u);
    const struct {
        const char* kind;
        std::uint32_t id;
        const char* name;
    } want[] = {{"chart", 9, "Chart 9"}, {"", 0, ""}, {"", 0, ""}, {"image", 0, "Picture"}, {"shape", 3, "Rectangle 3"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].kind, want[i].kind) << i;
        EXPECT_EQ(rows[i].id, want[i].id) << i;
        EXPECT_EQ(rows[i].name, want[i].name) << i;
    }
    EXPECT_TRUE(orlith_ui::panes::selection_rows(json::object()).empty());
}

TEST(TaskPaneRows, WatchReferencesQuoteSheetsThatNeedIt) {
    const struct {
        const char* sheet;
        orlith_core::addr::CellRef cell;
        const char* want;
    } cases[] = {{"Sheet1", {4, 1}, "Sheet1!B5"}, {"My Sheet", {4, 1}, "'My Sheet'!B5"}, {"O'Neil", {0, 0}, "'O''Neil'!A1"}};
    for (const auto& c : cases) EXPECT_EQ(orlith_ui::panes::watch_reference(c.sheet, c.cell), c.want) << c.sheet;
}

class TaskPane : public PaneFrames {
protected:
    void comment(const char* cell, const char* text, bool resolved = false) {
        Comment made;
        made.author = "Ana";
        made.text = text;
        made.threaded = true;
        made.resolved = resolved;
        sheet().comments.make_mut()[*orlith_core::addr::CellRef::parse(cell)] = made;
    }
    const Comment* comment_at(const char* cell) {
        const auto* shown = doc().wb->sheet(doc().wb->active_sheet);
        const auto found = shown->comments->find(*orlith_core::addr::CellRef::parse(cell));
        return found == shown->comments->end() ? nullptr : &found->second;
    }
    void show_comments() {
        ASSERT_TRUE(app.session.run("review.showComments", {{"on", true}}));
        frame();
    }
};

TEST_F(TaskPane, OpeningAnotherPaneReplacesCommentsAndBack) {
    show_comments();
    EXPECT_EQ(app.pane_name, "comments");
    app.open_dialog("watch", json::object());
    frame();
    EXPECT_EQ(app.pane_name, "watch");
    EXPECT_FALSE(app.session.show_comments);
    EXPECT_EQ(commands().back(), command("review.showComments", {{"on", false}}));
    app.open_dialog("comments", json::object());
    frame();
    EXPECT_EQ(app.open_pane, std::nullopt);
    EXPECT_EQ(app.pane_name, "comments");
}

TEST_F(TaskPane, CloseTurnsCommentsOffAndClearsTheKey) {
    show_comments();
    app.open_pane.reset();
    click("Close");
    EXPECT_FALSE(app.session.show_comments);
    EXPECT_EQ(app.pane_name, "");
    EXPECT_EQ(commands().back(), command("review.showComments", {{"on", false}}));

    app.open_dialog("selectionPane", json::object());
    frame();
    click("Close");
    EXPECT_EQ(app.open_pane, std::nullopt);
    EXPECT_EQ(app.pane_name, "");
}

TEST_F(TaskPane, WithoutADocumentCommentsStillCloseAndGiveWay) {
    show_comments();
    app.session.close_document(0);
    click("Close");
    EXPECT_FALSE(app.session.show_comments);
    EXPECT_FALSE(app.message.has_value());

    app.session.show_comments = true;
    app.open_pane = "watch";
    frame();
    frame();
    EXPECT_FALSE(app.session.show_comments);
    EXPECT_FALSE(app.message.has_value());
    EXPECT_FALSE(app.toast.has_value());
    EXPECT_EQ(app.pane_name, "watch");
}

TEST_F(TaskPane, WidthStopsAtHalfTheRoomOrThreeHundred) {
    const struct {
        float room, want;
    } cases[] = {{1200, 600}, {500, 300}};
    for (const auto& c : cases) {
        ctx.memory.remove("task_pane");
        room = c.room;
        app.open_pane = "watch";
        frame();
        const float edge = app.pane_rect.min.x;
        press_move_release({edge, 300}, {edge - 800, 300});
        EXPECT_FLOAT_EQ(app.pane_rect.width(), c.want) << c.room;
    }
}

TEST_F(TaskPane, ThreadsInCellOrderWithAnEmptyNote) {
    show_comments();
    EXPECT_EQ(pane_labels("text"), std::vector<std::string>{
                                       "No comments on this sheet yet. Select a cell and choose New Comment."});
    comment("B2", "two");
    comment("A10", "ten");
    comment("C1", "one");
    frame();
    EXPECT_EQ(pane_labels("link"), (std::vector<std::string>{"C1", "B2", "A10"}));
}

TEST_F(TaskPane, ResolvedThreadReopensAndDeleteRemoves) {
    comment("B2", "open");
    comment("C3", "done", true);
    show_comments();
    EXPECT_EQ(pane_labels("text"), std::vector<std::string>{"Resolved"});
    EXPECT_EQ(pane_labels("button"), (std::vector<std::string>{"Close", "Send", "Resolve", "Delete", "Send", "Reopen",
                                                               "Delete"}));
    click("Reopen");
    EXPECT_EQ(commands().back(), command("review.resolveComment", {{"cell", "C3"}, {"resolved", false}}));
    ASSERT_NE(comment_at("C3"), nullptr);
    EXPECT_FALSE(comment_at("C3")->resolved);
    click_nth("Delete", 0);
    EXPECT_EQ(commands().back(), command("review.deleteComment", {{"cell", "B2"}}));
    EXPECT_EQ(comment_at("B2"), nullptr);
}

// Enter breaks the reply's line; Ctrl+Enter sends it.
TEST_F(TaskPane, CtrlEnterSendsATypedReplyOnlyAndEmptiesTheDraft) {
    const orlith_ui::gui::Modifiers ctrl{.ctrl = true, .command = true};
    comment("B2", "question");
    show_comments();
    click("Reply\u2026");
    key(orlith_ui::gui::Key::Enter, ctrl);
    EXPECT_TRUE(commands().empty());

    click("Reply\u2026");
    type("Thanks");
    key(orlith_ui::gui::Key::Enter);
    type("again");
    EXPECT_TRUE(commands().empty()) << "Enter sent the reply";
    click("B2");  // elsewhere: the draft stays
    EXPECT_EQ(ctx.memory.kept<std::string>("replyB2"), "Thanks\nagain");
    click("Reply\u2026");
    key(orlith_ui::gui::Key::Enter, ctrl);
    frame();
    EXPECT_EQ(commands().back(), command("review.replyComment", {{"cell", "B2"}, {"text", "Thanks\nagain"}}));
    ASSERT_NE(comment_at("B2"), nullptr);
    ASSERT_EQ(comment_at("B2")->replies.size(), 1u);
    EXPECT_EQ(comment_at("B2")->replies[0].second, "Thanks\nagain");
    EXPECT_EQ(ctx.memory.kept<std::string>("replyB2"), "");
}

TEST_F(TaskPane, TheCellLinkSelectsAndRevealsTheCell) {
    comment("D7", "here");
    show_comments();
    app.grid.reveal_active = false;
    click("D7");
    EXPECT_EQ(commands().back(), command("selection.set", {{"cell", "D7"}}));
    EXPECT_EQ(doc().sel.active.a1(), "D7");
    EXPECT_TRUE(app.grid.reveal_active);
}

TEST_F(TaskPane, ObjectsFrontMostFirstWithStackingAndDelete) {
    app.open_pane = "selection";
    frame();
    EXPECT_EQ(pane_labels("text"), std::vector<std::string>{"There are no shapes, pictures or charts on this sheet."});
    ASSERT_TRUE(app.session.run("insert.shape", {{"kind", "rectangle"}}));
    const std::string png = "\x89PNG\r\n\x1A\nrest";
    const std::vector<std::uint8_t> bytes(png.begin(), png.end());
    ASSERT_TRUE(app.session.run("insert.picture", {{"base64", orlith_engine::io::base64_encode(bytes)}}));
    ASSERT_TRUE(app.session.run("insert.chart", {{"range", "A1:A2"}}));
    frame();
    const auto rows = pane_labels("row");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].starts_with("Chart")) << rows[0];
    EXPECT_TRUE(rows[1].starts_with("Picture")) << rows[1];
    EXPECT_EQ(rows[2].find("Chart"), std::string::npos) << rows[2];

    const json listed = *app.session.run("arrange.selectionPane", json::object());
    const std::uint32_t chart = listed[2]["id"];
    click(rows[0]);
    EXPECT_EQ(app.selected_object, chart);
    click_nth("Delete", 0);
    EXPECT_EQ(commands().back(), command("object.delete", {{"kind", "chart"}, {"id", chart}}));
    EXPECT_EQ(pane_labels("row").size(), 2u);
}

TEST_F(TaskPane, BringForwardChangesTheStackingOrder) {
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(app.session.run("insert.shape", {{"kind", "rectangle"}}));
    app.open_pane = "selection";
    frame();
    const json before = *app.session.run("arrange.selectionPane", json::object());
    click_nth("Bring Forward", 1);  // the back one, shown last
    EXPECT_EQ(commands().back(),
              command("arrange.bringForward", {{"kind", "shape"}, {"id", before[0]["id"]}}));
    const json after = *app.session.run("arrange.selectionPane", json::object());
    EXPECT_EQ(after[1]["id"], before[0]["id"]);
    EXPECT_EQ(pane_labels("row").front(), before[0]["name"]);
}

class WatchPane : public TaskPane {
protected:
    void SetUp() override {
        sheet().name = "My Sheet";
        app.open_pane = "watch";
        frame();
    }
    std::vector<std::string> cells() const { return pane_labels("cell"); }
};

TEST_F(WatchPane, AddingTheActiveCellOnceAndRemovingIt) {
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "B5"}}));
    click("Add Watch (active cell)");
    click("Add Watch (active cell)");
    EXPECT_EQ(cells(), std::vector<std::string>{"'My Sheet'!B5"});
    EXPECT_EQ(app.session.run("formulas.watchWindow", json::object())->size(), 1u);
    EXPECT_EQ(pane_labels("formula"), std::vector<std::string>{""});
    click("\u2715");
    EXPECT_TRUE(cells().empty());
    EXPECT_TRUE(app.session.run("formulas.watchWindow", json::object())->empty());
}

TEST_F(WatchPane, ValuesAndFormulasFollowEdits) {
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "A1"}}));
    click("Add Watch (active cell)");
    ASSERT_TRUE(app.session.run("cell.set", {{"cell", "A1"}, {"input", "=2+3"}}));
    frame();
    EXPECT_EQ(pane_labels("value"), std::vector<std::string>{"5"});
    EXPECT_EQ(pane_labels("formula"), std::vector<std::string>{"=2+3"});
}

TEST_F(WatchPane, WithoutADocumentTheButtonDoesNothing) {
    app.session.close_document(0);
    frame();
    click("Add Watch (active cell)");
    EXPECT_TRUE(cells().empty());
    EXPECT_TRUE(commands().empty());
}

}  // namespace
