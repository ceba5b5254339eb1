/*
 * Checks the spelling dialog over canned answers, so the results don't depend on the words a
 * system knows. A test feeds an answer in right after opening, then clicks through the issues and
 * compares the labels, the buttons and the commands sent through the routes. The session's journal
 * shows when the dialog selects an issue's cell, since each selection adds one entry. After a
 * click that moves to the next word, a frame has to run before the labels show it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_frames.h"
#include "orlith_ui/dialogs/spelling.h"

namespace {

using nlohmann::json;
using orlith_ui::gui::Key;

// A braced list such as {"the", "tea"} becomes a JSON array. No suggestions must be written
// json::array(), since {} would make null.
json issue(const std::string& cell, const std::string& word, const json& suggestions) {
    return {{"cell", cell}, {"word", word}, {"suggestions", suggestions}};
}

// The dialog over a fed answer instead of the system's word list.
class SpellingDialog : public DialogWindow {
protected:
    void open(const json& answer) {
        app.open_dialog("spelling", json::object());
        ASSERT_TRUE(app.dialog);
        // The answer has to be in place before settle() draws the first frames.
        app.dialog->data = answer;
        // Taken before settling, because those frames already select the first issue's cell; the
        // first issue therefore counts as journaled + 1.
        journaled = app.session.journal.size();
        settle();
        routes = json::array();
    }

    std::size_t journaled = 0;

    std::vector<std::string> buttons() const { return labels("button"); }

    // The labels of the lit buttons, which here show the picked suggestion.
    std::vector<std::string> highlighted() const {
        std::vector<std::string> found;
        for (const auto& item : app.dialog->items)
            if (item.role == "button" && item.on) found.push_back(item.label);
        return found;
    }
};

TEST_F(SpellingDialog, NoIssuesIsCompleteAndOkCloses) {
    // An empty list, a missing one and one that isn't an array all count as no issues.
    for (const json& answer : {json{{"issues", json::array()}}, json::object(), json{{"issues", "none"}}}) {
        open(answer);
        EXPECT_EQ(labels("label"), std::vector<std::string>{"The spelling check is complete for the entire sheet."});
        EXPECT_EQ(buttons(), std::vector<std::string>{"OK"});
        click("OK");
        EXPECT_FALSE(app.dialog) << answer;
    }
}

TEST_F(SpellingDialog, AFailedCheckShowsOnlyItsError) {
    const std::string error = "No dictionary is available on this system (Plenara Zarara uses the system word list).";
    open({{"error", error}});
    EXPECT_EQ(labels("label"), std::vector<std::string>{error});
    // With no button to click, Escape is the way out.
    EXPECT_TRUE(buttons().empty());
    dialog_frame({press(Key::Escape)});
    EXPECT_FALSE(app.dialog);
}

TEST_F(SpellingDialog, APickStaysFromWordToWordAndChangeSendsIt) {
    open({{"issues", json::array({issue("A1", "teh", {"the", "tea"}), issue("B2", "hte", {"the"}),
                                  issue("C3", "fo", json::array()), issue("D4", "xq", {"ax"})})}});
    EXPECT_EQ(labels("label"), (std::vector<std::string>{"Not in Dictionary (A1):", "teh", "Suggestions:"}));
    EXPECT_EQ(buttons(), (std::vector<std::string>{"the", "tea", "Ignore Once", "Add to Dictionary"}));

    // Change and Change All appear only once something is picked; before that the buttons end with
    // Add to Dictionary.
    click("the");
    dialog_frame();
    EXPECT_EQ(highlighted(), std::vector<std::string>{"the"});
    EXPECT_EQ(buttons(), (std::vector<std::string>{"the", "tea", "Ignore Once", "Add to Dictionary", "Change",
                                                   "Change All"}));
    // Change names the one cell to correct, while Change All further down sends "all" and no cell.
    click("Change");
    EXPECT_EQ(routes.back(), json::array({"run_command", "review.changeSpelling",
                                          {{"cell", "A1"}, {"to", "the"}, {"word", "teh"}}}));
    dialog_frame();
    EXPECT_EQ(labels("label")[0], "Not in Dictionary (B2):");
    // The pick made for A1 is still held, and it is lit because B2 suggests "the" as well.
    EXPECT_EQ(highlighted(), std::vector<std::string>{"the"});

    click("Change All");
    EXPECT_EQ(routes.back(),
              json::array({"run_command", "review.changeSpelling", {{"all", true}, {"to", "the"}, {"word", "hte"}}}));
    dialog_frame();
    // Not among the suggestions: nothing lit, yet Change still sends it.
    EXPECT_EQ(labels("label"), (std::vector<std::string>{"Not in Dictionary (C3):", "fo", "Suggestions:",
                                                         "(No suggestions)"}));
    EXPECT_TRUE(highlighted().empty());
    // C3 offers no suggestion to click, so the pick is written directly.
    app.dialog->set_value("pick", "of");
    dialog_frame();
    click("Change");
    EXPECT_EQ(routes.back(), json::array({"run_command", "review.changeSpelling",
                                          {{"cell", "C3"}, {"to", "of"}, {"word", "fo"}}}));
    dialog_frame();
    EXPECT_EQ(labels("label")[1], "xq");
    EXPECT_EQ(app.dialog->values["pick"], "of");
}

TEST_F(SpellingDialog, EveryIssueIsVisitedOnceInOrderAndSelectedOnce) {
    open({{"issues", json::array({issue("A1", "aa", json::array()), issue("B1", "bb", json::array()),
                                  issue("C1", "cc", json::array())})}});
    std::vector<std::string> words;
    words.push_back(labels("label")[1]);
    // Many idle frames on the same issue must not add further journal entries.
    for (int frame = 0; frame < 100; ++frame) dialog_frame();
    // Each issue's cell is selected once, however long it stays.
    EXPECT_EQ(app.session.journal.size(), journaled + 1);
    EXPECT_EQ(app.session.active_doc()->sel.active.col, 0u);
    click("Ignore Once");
    dialog_frame();
    words.push_back(labels("label")[1]);
    EXPECT_EQ(app.session.journal.size(), journaled + 2);
    EXPECT_EQ(app.session.active_doc()->sel.active.col, 1u);
    // Adding a word moves on to the next issue just as ignoring it does.
    click("Add to Dictionary");
    dialog_frame();
    words.push_back(labels("label")[1]);
    click("Ignore Once");
    dialog_frame();
    EXPECT_EQ(words, (std::vector<std::string>{"aa", "bb", "cc"}));
    EXPECT_EQ(labels("label"), std::vector<std::string>{"The spelling check is complete for the entire sheet."});
    // The index ends one past the last issue: three issues use 0 to 2, and 3 means complete.
    EXPECT_EQ(app.dialog->selected, 3u);
}

}  // namespace
