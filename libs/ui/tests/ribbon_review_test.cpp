/*
 * Checks the ribbon's review body: which command or dialog each control passes on, how the
 * protection and comment buttons follow the document, and the key tip badges. Tests set state on
 * the app or sheet, press a control by name, then compare `routes` with the expected list and read
 * the drawn result from `log` and `painter`. press() and settle() draw the review body alone
 * through draw(), while frame() relies on the tab chosen in the constructor.
 */
#include <imgui.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orlith_engine/cmd/table.h"
#include "orlith_ui/gui/shapes.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/theme/tokens.h"
#include "ribbon_frames.h"

using nlohmann::json;

class ReviewTab : public RibbonFrames {
protected:
    ReviewTab() {
        app.state.ribbon_tab = "Review";
        watch_routes();
        frame();
    }

    // The documents are dropped inside the drawing itself, so while `document` is false each pass
    // sees an empty session, even if a workbook was added in between.
    void draw(orlith_ui::gui::Surface ui) {
        if (!document) app.session.docs.clear();
        orlith_ui::ribbon::review(app, ui);
    }
    // A click on the named control, or on an entry of the menu it opens.
    void press(std::string_view button, std::string_view entry = {}) {
        const auto body = [&](orlith_ui::gui::Surface ui) { draw(ui); };
        // Earlier routes are dropped here, so after a press the list holds what this button and
        // its entry caused and nothing older.
        routes.clear();
        click_in(button, body);
        if (!entry.empty()) click_in(entry, body);
    }
    void settle() {
        app.message.reset();
        app.dialog.reset();
        for (int i = 0; i < 30; ++i) window_frame([&](orlith_ui::gui::Surface ui) { draw(ui); });
    }
    // The accent outlines painted in the last window frame.
    std::vector<orlith_ui::gui::Rect> accent_outlines() const {
        // An accent outline is an unfilled rectangle with a stroke exactly 2 wide. Filled shapes
        // and thinner lines in the same color are left out.
        const auto accent = orlith_ui::theme::Tokens::get(ctx).accent;
        std::vector<orlith_ui::gui::Rect> found;
        for (const auto& s : painter.shapes())
            if (const auto* r = std::get_if<orlith_ui::gui::shape::Rectangle>(&s.kind))
                if (!r->fill && r->outline == accent && r->width == 2) found.push_back(r->rect);
        return found;
    }
    // Asks the engine's command table whether the command exists. Tests branch on it where the
    // outcome differs: a known command changes the document, an unknown one is refused, yet the
    // route is recorded either way.
    static bool registered(std::string_view command) { return orlith_engine::cmd::find_command(command) != nullptr; }

    bool document = true;
};

TEST_F(ReviewTab, EveryControlPassesItsCommandOrDialogOn) {
    const struct {
        const char* button;
        const char* entry;  // empty: the button acts itself
        // New Comment and the New Note entry open the same dialog, and the `threaded` parameter
        // alone tells them apart.
        Route route;
    } cases[] = {
        {"Spelling", "", {"open_dialog", "spelling", json::object()}},
        {"Workbook Statistics", "", {"open_dialog", "statistics", json::object()}},
        {"Check Accessibility", "", {"open_dialog", "accessibility", json::object()}},
        {"New Comment", "", {"open_dialog", "comment", {{"threaded", true}}}},
        {"Delete", "", {"run_command", "review.deleteComment", json::object()}},
        {"Previous", "", {"run_command", "review.previousComment", json::object()}},
        {"Next", "", {"run_command", "review.nextComment", json::object()}},
        {"Notes", "New Note", {"open_dialog", "comment", {{"threaded", false}}}},
        {"Notes", "Show/Hide Note", {"run_command", "review.showNote", json::object()}},
        {"Notes", "Show All Notes", {"run_command", "review.showAllNotes", json::object()}},
        {"Notes", "Convert to Comments", {"run_command", "review.convertToComments", json::object()}},
        {"Protect Sheet", "", {"open_dialog", "protectSheet", json::object()}},
        {"Protect Workbook", "", {"open_dialog", "protectWorkbook", json::object()}},
        {"Allow Edit Ranges", "", {"open_dialog", "allowEditRanges", json::object()}},
    };
    for (const auto& c : cases) {
        press(c.button, c.entry);
        ASSERT_FALSE(routes.empty()) << c.button << " / " << c.entry;
        // Compares the first route only, so anything routed after it does not affect the case.
        EXPECT_EQ(routes.front(), c.route) << c.button << " / " << c.entry;
        settle();
        if (*c.entry != '\0') {
            EXPECT_FALSE(drawn(c.entry)) << c.entry << ": the menu closes";
        }
    }
}

TEST_F(ReviewTab, TheSheetButtonFollowsTheActiveSheetsProtection) {
    const struct {
        const char* name;
        bool document, locked;
        const char* label;
        const char* dialog;
    } cases[] = {
        {"unprotected", true, false, "Protect Sheet", "protectSheet"},
        {"protected", true, true, "Unprotect Sheet", "unprotectSheet"},
        {"no document", false, false, "Protect Sheet", "protectSheet"},
    };
    for (const auto& c : cases) {
        // The sheet carries over from one case to the next, so protection left by the "protected"
        // case has to go first. This needs an open document, which the end of the previous pass
        // guarantees.
        sheet().protection.reset();
        // A default SheetProtection is enough: the button goes by whether the value is present,
        // not by what is in it.
        if (c.locked) sheet().protection = orlith_model::features::SheetProtection{};
        document = c.document;
        press(c.label);
        EXPECT_EQ(routes, (std::vector<Route>{{"open_dialog", c.dialog, json::object()}})) << c.name;
        // The two labels exclude each other, so the one that does not fit the state must not be
        // drawn at all.
        EXPECT_FALSE(drawn(c.locked ? "Protect Sheet" : "Unprotect Sheet")) << c.name;
        EXPECT_EQ(ctx.shown.tooltip, c.label) << c.name << ": the pointer rests on the button";
        // The key tip still leads to protecting.
        app.keytips.active = true;
        app.keytips.typed = "R";
        window_frame([&](orlith_ui::gui::Surface ui) { draw(ui); });
        EXPECT_EQ(badges_under(c.label), std::vector<std::string>{"PS"}) << c.name;
        app.keytips.active = false;
        app.keytips.typed.clear();
        // Order matters after the "no document" case. The flag goes back first, or the frames in
        // settle() would empty the session again, and the new workbook gives the next pass a sheet
        // to work on.
        document = true;
        if (app.session.docs.empty()) app.session.new_workbook();
        settle();
    }
}

TEST_F(ReviewTab, ProtectWorkbookUnlocksAStructureWithoutAPasswordAtOnce) {
    // With the structure protected and no password set, the button runs the command with `on`
    // false. On an unprotected workbook the same button opens the protectWorkbook dialog, as the
    // table of controls above expects.
    doc().wb.make_mut().protected_structure = true;
    press("Protect Workbook");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "review.protectWorkbook", {{"on", false}}}}));
    EXPECT_FALSE(app.dialog);
    if (registered("review.protectWorkbook")) {
        EXPECT_FALSE(doc().wb->protected_structure);
    }
}

TEST_F(ReviewTab, ShowCommentsTogglesTheFlagAndClosesAnotherPaneWhileItIsOn) {
    const auto body = [&](orlith_ui::gui::Surface ui) { draw(ui); };
    // Both starting states are tried. Flag and pane are set afresh in each pass, so the second
    // does not depend on what the first press left behind.
    for (const bool on : {false, true}) {
        app.session.show_comments = on;  // as the pane or an agent sets it
        app.open_pane = "watch";
        window_frame(body);
        const auto* button = log.find("Show Comments");
        ASSERT_NE(button, nullptr);
        const auto outlines = accent_outlines();
        // Fatal on purpose, since the first outline is read just below.
        ASSERT_EQ(outlines.size(), on ? 1u : 0u) << on;
        if (on) {
            const orlith_ui::gui::Rect r = button->rect;
            // The rectangle sits 1 inside the button on each side, so a button spanning x 10 to 60
            // has its outline from 11 to 59. A stroke 2 wide centered there reaches just to the
            // button's edge.
            EXPECT_EQ(outlines[0], (orlith_ui::gui::Rect{{r.min.x + 1, r.min.y + 1}, {r.max.x - 1, r.max.y - 1}}));
        }

        press("Show Comments");
        // The click sends the opposite of the current flag: false gives `on` true, and true gives
        // `on` false.
        EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "review.showComments", {{"on", !on}}}})) << on;
        if (!registered("review.showComments")) {
            EXPECT_EQ(app.session.show_comments, on) << "a refused command leaves the flag";
            ASSERT_TRUE(app.message);
            EXPECT_EQ(app.message->second, "unknown command `review.showComments`");
        }
        // The Comments pane takes the place of another only while its flag is on.
        EXPECT_EQ(app.open_pane, app.session.show_comments ? std::nullopt : std::optional<std::string>("watch"))
            << on;
        // The outline is drawn from the flag, so another frame is needed before it shows the state
        // after the press.
        window_frame(body);
        EXPECT_EQ(accent_outlines().size(), app.session.show_comments ? 1u : 0u) << on;
        settle();
    }
}

TEST_F(ReviewTab, BadgesAfterR) {
    app.keytips.active = true;
    app.keytips.typed = "R";
    frame();
    // Controls with an empty list must show no badge once R is typed, so giving one of them a key
    // tip means changing this table.
    const struct {
        const char* control;
        std::vector<std::string> badges;
    } cases[] = {
        {"Spelling", {"S"}},      {"Check Accessibility", {"A1"}}, {"New Comment", {"C"}},
        {"Delete", {"D"}},        {"Notes", {"N"}},                {"Protect Sheet", {"PS"}},
        {"Workbook Statistics", {}}, {"Protect Workbook", {}},     {"Previous", {}},
        {"Next", {}},             {"Show Comments", {}},           {"Allow Edit Ranges", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(badges_under(c.control), c.badges) << c.control;
}
