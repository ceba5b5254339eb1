/*
 * Drives a SheetApp over a real engine session whose system clipboard is an in-memory object
 * shared with the host service callbacks. Copies and cuts go out through set_clipboard or, when
 * that is absent or fails, as a CopyText viewport command. Pastes are judged by the parameters the
 * session journal holds for edit.paste: an empty object means the engine's internal clipboard was
 * used, text and html mean the system's content was handed over. Between the two, app.copied_text
 * and app.cut_text remember what an earlier copy or cut left behind.
 */
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include <gtest/gtest.h>

#include "orlith_ui/sheet_app.h"
#include "orlith_ui/clipboard_text.h"
#include "theme_log.h"

using nlohmann::json;

namespace {

// The system clipboard as the host services show it, with every write recorded.
struct FakeSystemClipboard {
    std::optional<std::string> html, text;
    std::optional<std::string> failure;  // set_clipboard fails with it
    // Holds failed calls too, so its size counts attempts rather than successes.
    std::vector<std::pair<std::string, std::string>> writes;
};

// A controller over a real engine with A1:B1 = 1, 2 selected and a fake system clipboard.
struct Exchange {
    Exchange() : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
        // The callbacks capture their own shared_ptr instead of this, so they and the test see one
        // clipboard object, and it lives as long as any callback does.
        auto clip = system;
        app.services.set_clipboard = [clip](const std::string& html, const std::string& text) -> orlith_ui::Outcome<void> {
            clip->writes.emplace_back(html, text);
            // The failure check stands between recording and storing: a refused write shows up in
            // writes while html and text keep their former values.
            if (clip->failure) return orlith_core::fail(*clip->failure);
            clip->html = html;
            clip->text = text;
            return {};
        };
        app.services.clipboard_html = [clip] { return clip->html; };
        app.services.clipboard_text = [clip] { return clip->text; };
        put("A1", "1");
        put("B1", "2");
        select("A1:B1");
    }

    void put(const std::string& cell, const std::string& input) {
        EXPECT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}})) << cell;
    }
    void select(const std::string& range) { EXPECT_TRUE(app.session.run("selection.set", {{"range", range}})); }
    // Another program puts its content on the system clipboard.
    void other_program_copies(std::optional<std::string> html, std::optional<std::string> text) {
        // Both slots are replaced together; a nullopt html removes what our own copy had stored
        // there.
        system->html = std::move(html);
        system->text = std::move(text);
    }
    // The parameters of the last "edit.paste" the engine ran.
    json last_paste() {
        // The newest entry comes first in this walk, so selections or edits journaled after the
        // paste are skipped. A null result means no paste was recorded, which differs from the
        // empty object of a paste run without parameters.
        for (auto it = app.session.journal.rbegin(); it != app.session.journal.rend(); ++it)
            if (it->first == "edit.paste") return *it->second;
        return nullptr;
    }

    orlith_ui::SheetApp app;
    std::shared_ptr<FakeSystemClipboard> system = std::make_shared<FakeSystemClipboard>();
    orlith_ui::gui::Context ctx;
    // The log is shared beyond this object, so a test must drain it before it checks for messages
    // of its own.
    ThemeLog& log = ThemeLog::installed();
};

// Inheriting Exchange lets tests use its members directly, while the table test below can still
// build a separate Exchange for each case.
class ControllerClipboard : public ::testing::Test, public Exchange {};

}  // namespace

TEST(SameClipboardText, IgnoresCarriageReturnsAndTrailingLineEnds) {
    struct Case {
        std::string a, b;
        bool same;
    };
    // A carriage return is dropped, not turned into a line end: "a\rb" equals "ab". Line ends
    // count only at the tail: "a\r\nb\r\n" reduces to "a\nb", but "a\n\nb" stays different from
    // "a\nb".
    const Case cases[] = {
        {"a\r\nb\r\n", "a\nb", true}, {"a\r", "a", true},    {"a b", "ab", false}, {"a\rb", "ab", true},
        {"", "\r\n\n", true},         {"a\nb", "ab", false}, {"ab", "a", false},   {"a\n\nb", "a\nb", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orlith_ui::same_clipboard_text(c.a, c.b), c.same) << json(c.a) << " " << json(c.b);
        EXPECT_EQ(orlith_ui::same_clipboard_text(c.b, c.a), c.same) << json(c.b) << " " << json(c.a);
    }
}

TEST_F(ControllerClipboard, CopyPutsTheHtmlAndTheTextOnTheSystemClipboard) {
    // Set beforehand so that the check below proves the copy clears it.
    app.copied_text = "earlier";
    app.copy_to_clipboard(ctx, "edit.copy");
    ASSERT_EQ(system->writes.size(), 1u);
    EXPECT_NE(system->writes[0].first.find("<table"), std::string::npos) << system->writes[0].first;
    // Cells are joined by a tab and the row ends with a line feed, so A1:B1 = 1, 2 gives "1\t2\n".
    EXPECT_EQ(system->writes[0].second, "1\t2\n");
    EXPECT_FALSE(app.copied_text);
    EXPECT_FALSE(app.cut_text);
    EXPECT_TRUE(ctx.viewport_commands.empty()) << "the host had it";

    // Only the cut leaves cut_text set; the copy above left it empty.
    app.copy_to_clipboard(ctx, "edit.cut");
    EXPECT_EQ(app.cut_text, "1\t2\n");
}

TEST_F(ControllerClipboard, AFailedHtmlWriteFallsBackToTheToolkitsPlainText) {
    system->failure = "no display";
    // Empties the log so the next take returns just what this copy wrote.
    log.take("orlith_ui");
    app.copy_to_clipboard(ctx, "edit.copy");
    EXPECT_EQ(log.take("orlith_ui"), std::vector<std::string>{"HTML clipboard unavailable; copying plain text: no display"});
    ASSERT_EQ(ctx.viewport_commands.size(), 1u);
    EXPECT_EQ(std::get<orlith_ui::gui::viewport::CopyText>(ctx.viewport_commands[0]).text, "1\t2\n");
    EXPECT_FALSE(app.message);
}

TEST_F(ControllerClipboard, WithoutAHostClipboardTheTextGoesThroughTheToolkit) {
    app.services.set_clipboard = nullptr;
    app.copy_to_clipboard(ctx, "edit.copy");
    ASSERT_EQ(ctx.viewport_commands.size(), 1u);
    EXPECT_EQ(std::get<orlith_ui::gui::viewport::CopyText>(ctx.viewport_commands[0]).text, "1\t2\n");
    EXPECT_EQ(app.session.journal.back().first, "edit.copy");
    // With no host callback to receive HTML, the engine is told not to produce it.
    EXPECT_EQ(*app.session.journal.back().second, json({{"html", false}}));
}

TEST_F(ControllerClipboard, AFailedCopyIsShownAndChangesNothing) {
    app.copied_text = "kept";
    app.cut_text = "kept too";
    // With the only workbook closed the cut has nothing to work on and fails; the remembered texts
    // must survive that.
    app.session.close_document(0);
    app.copy_to_clipboard(ctx, "edit.cut");
    EXPECT_TRUE(app.message || app.toast);
    EXPECT_EQ(app.copied_text, "kept");
    EXPECT_EQ(app.cut_text, "kept too");
    EXPECT_TRUE(system->writes.empty());
    EXPECT_TRUE(ctx.viewport_commands.empty());
}

TEST_F(ControllerClipboard, PasteChoosesBetweenTheInternalAndTheSystemClipboard) {
    const std::string other_html = "<table><tr><td>x</td><td>y</td></tr></table>";
    struct Case {
        std::string name;
        std::function<void(Exchange&)> steps;
        json paste;  // the parameters of the last "edit.paste"
    };
    const Case cases[] = {
        {"a copy through run, the clipboard unchanged",
         [](Exchange& t) {
             t.other_program_copies(std::nullopt, "held before\r\n");
             ASSERT_TRUE(t.app.run("edit.copy", json::object()));
         },
         json::object()},
        {"a copy through the clipboard exchange",
         [](Exchange& t) { t.app.copy_to_clipboard(t.ctx, "edit.copy"); }, nullptr},
        {"another program copied after ours",
         [&](Exchange& t) {
             t.app.copy_to_clipboard(t.ctx, "edit.copy");
             t.other_program_copies(other_html, "x\ty");
         },
         {{"text", "x\ty"}, {"html", other_html}}},
        {"an empty system clipboard",
         [](Exchange& t) {
             ASSERT_TRUE(t.app.run("edit.copy", json::object()));
             t.other_program_copies(std::nullopt, "");
         },
         json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh controller per case keeps the journal, the clipboard and the remembered texts of
        // one case out of the next.
        Exchange t;
        c.steps(t);
        t.select("D5");
        t.app.paste_from_clipboard();
        EXPECT_FALSE(t.app.message) << t.app.message->second;
        // A null paste stands for whatever the copy itself put on the system clipboard, because
        // that HTML is generated while the case runs and can't be written in the table.
        const json expected = c.paste.is_null() ? json{{"text", *t.system->text}, {"html", *t.system->html}} : c.paste;
        EXPECT_EQ(t.last_paste(), expected);
    }
}

TEST_F(ControllerClipboard, ACutIsPastedOnceAndNotAgainAsText) {
    select("A1");
    app.copy_to_clipboard(ctx, "edit.cut");
    // The cut stored "1\n"; the added carriage return must not make it look like another program's
    // content.
    system->text = "1\r\n";  // line ends as another program rewrote them
    select("C1");
    app.paste_from_clipboard();
    EXPECT_EQ(last_paste(), (json{{"text", "1\r\n"}, {"html", *system->html}}));
    EXPECT_FALSE(app.session.clipboard) << "a cut is pasted once";
    // Taken before the selection, which adds one entry itself; a second paste that ran would make
    // it two.
    const auto journal = app.session.journal.size();
    select("D1");
    app.paste_from_clipboard();
    EXPECT_EQ(app.session.journal.size(), journal + 1) << "only the selection: the paste found nothing";
    EXPECT_TRUE(app.message || app.toast) << "the engine's empty paste is shown";
    EXPECT_EQ(app.cut_text, "1\n");

    // The html stays as the cut left it, so the changed text alone is enough to end the cut's
    // hold.
    system->text = "other";
    app.message.reset();
    app.toast.reset();
    app.paste_from_clipboard();
    EXPECT_FALSE(app.cut_text) << "the clipboard moved on";
    EXPECT_EQ(last_paste(), (json{{"text", "other"}, {"html", *system->html}}));
}
