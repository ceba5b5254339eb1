#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/widgets/committed_text.h"
#include "widget_frames.h"

namespace {

namespace gui = orlith_ui::gui;
using orlith_ui::widgets::committed_text;
using Key = gui::Key;

// Two fields, one above the other, over values the test may change.
class CommittedText : public WidgetFrames {
protected:
    std::string values[2] = {"Sales", "Costs"};
    std::vector<std::string> commits[2];
    gui::Rect rects[2];

    void draw(gui::Surface ui) {
        const char* ids[] = {"orlith.table_name", "orlith.chart_title"};
        for (int f = 0; f < 2; ++f) {
            if (auto text = committed_text(ui, ids[f], values[f], 120.0f)) commits[f].push_back(*text);
            rects[f] = {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                        {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}};
        }
    }
    void next(const std::vector<Key>& presses = {}, const char* typed = nullptr) {
        frame([&](gui::Surface ui) { draw(ui); }, presses, typed);
    }
    // Clicks near the field's right end, so typing appends.
    void focus(int f) {
        next();
        click(rects[f].max.x - 4, (rects[f].min.y + rects[f].max.y) / 2, [&](gui::Surface ui) { draw(ui); });
    }
};

using Commits = std::vector<std::string>;

TEST_F(CommittedText, CommitsOnEnterOnlyAndOnce) {
    focus(0);
    next({}, "!");
    EXPECT_EQ(commits[0], Commits{}) << "typing runs nothing";
    next({Key::Enter});
    next();
    EXPECT_EQ(commits[0], Commits{"Sales!"});
    EXPECT_EQ(commits[1], Commits{});
    EXPECT_EQ(ctx.memory.size(), 0u) << "the draft ends with the edit";
}

TEST_F(CommittedText, AnUnchangedCommitStillReturnsTheText) {
    focus(0);
    next({Key::Enter});
    EXPECT_EQ(commits[0], Commits{"Sales"});
}

TEST_F(CommittedText, EscapeCancelsAndTheValueShowsAgain) {
    focus(0);
    next({}, "xyz");
    next({Key::Escape});
    EXPECT_EQ(commits[0], Commits{});
    focus(0);
    next({Key::Enter});
    EXPECT_EQ(commits[0], Commits{"Sales"});
}

TEST_F(CommittedText, TheDraftHidesAValueChangedWhileEditing) {
    focus(0);
    next({}, "!");
    values[0] = "Undone";
    next();
    next({Key::Enter});
    EXPECT_EQ(commits[0], Commits{"Sales!"});
}

TEST_F(CommittedText, TwoFieldsKeepSeparateDrafts) {
    focus(0);
    next({}, "1");
    // Clicking the second field commits the first.
    focus(1);
    EXPECT_EQ(commits[0], Commits{"Sales1"});
    next({}, "2");
    next({Key::Enter});
    EXPECT_EQ(commits[0], Commits{"Sales1"});
    EXPECT_EQ(commits[1], Commits{"Costs2"});
}

TEST_F(CommittedText, CharactersBeyondSixteenBitsSurviveEditing) {
    const char* cases[] = {"Sales \xF0\x9F\x93\x88", "\xEE\x80\x80\xF0\x9F\x93\x88\xF0\x9F\x98\x80\xF0\x9F\x93\x88"};
    for (const char* value : cases) {
        SCOPED_TRACE(value);
        values[0] = value;
        commits[0].clear();
        focus(0);
        next({}, "!");
        next({Key::Enter});
        EXPECT_EQ(commits[0], Commits{std::string(value) + "!"});
    }
}

TEST_F(CommittedText, OnlyAFocusedFieldKeepsADraft) {
    next();
    EXPECT_EQ(ctx.memory.size(), 0u) << "no draft without focus";
    focus(0);
    next({}, "!");
    EXPECT_EQ(ctx.memory.size(), 1u);
    ctx.input.focused = false;
    next();
    EXPECT_EQ(ctx.memory.size(), 0u) << "a frame without the window's focus drops the draft";
    EXPECT_EQ(commits[0], Commits{});
}

}  // namespace
