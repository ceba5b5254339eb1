/*
 * Drives the dialogs for macros, inserting a function and managing rules frame by frame, and
 * checks their labels, buttons and effects on the cell editor and the session. The helpers read
 * app.dialog->items, so after a change to the dialog or workbook a frame has to be drawn before
 * the labels tell anything new. Some tests set the dialog's data or selected position directly
 * instead of going through input.
 */
#include <string>
#include <vector>

#include "dialog_frames.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_ui/dialogs/lists.h"

namespace {

using nlohmann::json;
using orlith_ui::gui::Key;
namespace lists = orlith_ui::dialogs::lists;

class ListDialogs : public DialogWindow {
protected:
    // The routes are emptied once the dialog has settled, so a test sees only those its own clicks
    // cause.
    void open(std::string_view kind) {
        app.open_dialog(kind, json::object());
        settle();
        routes = json::array();
    }

    bool shows(std::string_view text) const {
        const auto shown = labels("label");
        return std::ranges::find(shown, text) != shown.end();
    }

    // The buttons of the match list: every button but OK and Cancel.
    std::vector<std::string> matches() const {
        // The dialog must be open, as it is read without a check; the order is that of the buttons
        // on screen.
        std::vector<std::string> found;
        for (const auto& item : app.dialog->items)
            if (item.role == "button" && item.label != "OK" && item.label != "Cancel") found.push_back(item.label);
        return found;
    }

    // Returns a list rather than one label, so that no highlight and more than one can be told
    // apart.
    std::vector<std::string> highlighted() const {
        std::vector<std::string> found;
        for (const auto& item : app.dialog->items)
            if (item.role == "button" && item.on) found.push_back(item.label);
        return found;
    }

    // The first frame delivers the text and the second lets the list be drawn for it.
    void search(std::string_view text) {
        dialog_frame({orlith_ui::gui::event::Text{std::string(text)}});
        dialog_frame();
    }

    // "(closed)" keeps a missing editor apart from one whose text is empty.
    std::string editor_text() const { return app.editor ? app.editor->text : std::string("(closed)"); }
};

TEST_F(ListDialogs, NoneHasAnOkCommand) {
    for (std::string_view kind : {"macros", "insertFunction", "manageRules"}) {
        open(kind);
        ASSERT_TRUE(app.dialog) << kind;
        EXPECT_FALSE(app.dialog->command) << kind;
        // Escape closes the dialog, so the next kind opens with none before it.
        dialog_frame({press(Key::Escape)});
        EXPECT_FALSE(app.dialog) << kind;
    }
}

TEST_F(ListDialogs, MacrosWithoutAListingSayNone) {
    open("macros");
    EXPECT_TRUE(shows("This workbook has no scripts or macros."));
    // An empty listing has to read the same as none at all.
    app.dialog->data = json::array();
    dialog_frame();
    EXPECT_TRUE(shows("This workbook has no scripts or macros."));
}

TEST_F(ListDialogs, MacrosListTheirEntries) {
    open("macros");
    // The second entry lacks a name and its steps are no number: it shows as "(unnamed)" with 0
    // steps. For the third, its kind replaces the step count.
    app.dialog->data = json::array({{{"name", "Tidy"}, {"steps", 1}}, {{"steps", "x"}},
                                    {{"name", "VBAProject"}, {"kind", "vba"}}});
    dialog_frame();
    const std::vector<std::string> shown = labels("label");
    // The first two labels stand before the entries and are skipped; each entry then gives two,
    // its name and its note.
    const std::vector<std::string> rows(shown.begin() + 2, shown.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Tidy", "\u2014 1 step", "(unnamed)", "\u2014 0 steps", "VBAProject",
                                              "\u2014 VBA project (preserved, not run)"}));
    EXPECT_FALSE(shows("This workbook has no scripts or macros."));
}

TEST_F(ListDialogs, EmptySearchListsTheCatalogueAndOkStartsTheFirst) {
    const auto& catalogue = orlith_engine::cmd::formulas::function_list();
    open("insertFunction");
    const std::vector<std::string> buttons = matches();
    // The whole catalogue matches an empty search, but no more than MAX_MATCHES buttons are
    // listed.
    ASSERT_EQ(buttons.size(), std::min(catalogue.size(), lists::MAX_MATCHES));
    const std::string first = catalogue.front()["name"];
    EXPECT_EQ(buttons.front(),
              lists::match_caption(first, lists::category_label(catalogue.front()["category"].get<std::string>())));
    EXPECT_EQ(highlighted(), std::vector<std::string>{buttons.front()});
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    // The bracket is left open for the arguments.
    EXPECT_EQ(editor_text(), "=" + first + "(");
}

TEST_F(ListDialogs, NothingMatchedInsertsNothing) {
    open("insertFunction");
    search("qqzzxx");
    EXPECT_TRUE(matches().empty());
    EXPECT_TRUE(labels("label").empty());
    // OK with no match still closes the dialog, but must not start the editor.
    click("OK");
    EXPECT_FALSE(app.dialog);
    EXPECT_FALSE(app.editor);
}

TEST_F(ListDialogs, ANarrowerSearchKeepsThePositionAndMayLoseTheHighlight) {
    open("insertFunction");
    // The position counts matches from 0. "sumif" leaves at most five, so 5 lies past the end; it
    // is neither moved nor reset, and Enter then closes the dialog without inserting.
    app.dialog->selected = 5;
    search("sumif");
    ASSERT_LE(matches().size(), 5u);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(app.dialog->selected, 5u);
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    EXPECT_FALSE(app.editor);
}

TEST_F(ListDialogs, TheFunctionJoinsAFormulaOrReplacesOtherText) {
    // "=A1+" is a formula and the function is added to its end; "12" is not, so it is replaced.
    for (const auto& [typed, expected] : {std::pair<std::string, std::string>{"=A1+", "=A1+SUM("},
                                          std::pair<std::string, std::string>{"12", "=SUM("}}) {
        app.begin_edit(typed, false);
        open("insertFunction");
        search("sum");
        const std::vector<std::string> all = matches();
        // The space after the name keeps SUMIF and other longer names out.
        const auto found = std::ranges::find_if(all, [](const std::string& c) { return c.starts_with("SUM "); });
        ASSERT_NE(found, all.end());
        app.dialog->selected = static_cast<std::uint32_t>(found - all.begin());
        dialog_frame({press(Key::Enter)});
        EXPECT_EQ(editor_text(), expected) << typed;
        app.editor.reset();
    }
}

TEST_F(ListDialogs, SpanishNamesUnlessTheWorkbookUsesThem) {
    app.state.language = orlith_ui::i18n::Language::Spanish;
    open("insertFunction");
    search("suma");
    const std::vector<std::string> all = matches();
    const auto found = std::ranges::find_if(all, [](const std::string& c) { return c.starts_with("SUMA "); });
    ASSERT_NE(found, all.end());
    const auto at = static_cast<std::uint32_t>(found - all.begin());
    app.dialog->selected = at;
    dialog_frame({press(Key::Enter)});
    EXPECT_EQ(editor_text(), "=SUMA(");

    app.editor.reset();
    // The name is put straight into the workbook. Once it exists, SUMA in a formula would clash
    // with it, so the dialog inserts the English SUM.
    auto& names = app.session.active_doc()->wb.make_mut().names;
    names.push_back({.name = "SUMA", .scope = {}, .formula = "Sheet1!$A$1", .comment = "", .hidden = false});
    open("insertFunction");
    search("suma");
    // The earlier position still fits, because the same search lists the same functions; only the
    // inserted name changes.
    app.dialog->selected = at;
    dialog_frame({press(Key::Enter)});
    EXPECT_EQ(editor_text(), "=SUM(");
}

TEST_F(ListDialogs, RulesManagerWithoutRules) {
    open("manageRules");
    EXPECT_EQ(labels("label"), std::vector<std::string>{"There are no conditional formatting rules on this sheet."});
    // The document goes away under the open dialog, which must still draw and say that there are
    // no rules.
    app.session.close_document(0);
    dialog_frame();
    EXPECT_EQ(labels("label"), std::vector<std::string>{"There are no conditional formatting rules on this sheet."});
}

TEST_F(ListDialogs, RulesManagerMovesAndDeletesAndListsWithoutJournaling) {
    const json cell_is = {{"type", "cellIs"}, {"operator", "greaterThan"}, {"value", 5}};
    // A new rule goes first.
    ASSERT_TRUE(app.session.run("home.conditionalFormat", {{"range", "C1"}, {"rule", {{"type", "blanks"}}}}));
    // Run second, this rule goes in front of the blanks rule, which gives the order checked below.
    ASSERT_TRUE(app.session.run("home.conditionalFormat", {{"range", "A1:A10"}, {"rule", cell_is}}));
    open("manageRules");
    EXPECT_EQ(labels("label"), (std::vector<std::string>{"1. CellIs  applies to A1:A10", "2. Blanks  applies to C1"}));

    const std::size_t journaled = app.session.journal.size();
    // The list is drawn anew on every frame; reading the rules must not add a journal entry each
    // time.
    for (int frame = 0; frame < 100; ++frame) dialog_frame();
    EXPECT_EQ(app.session.journal.size(), journaled);

    // The first row's buttons come first: ▲, ▼, Delete.
    click("\u25B2");
    // The first rule cannot go higher, yet the command is still sent with its index 0.
    EXPECT_EQ(routes, json::array({json::array({"run_command", "home.manageRules", {{"moveUp", 0}}})}));
    click("\u25BC");
    dialog_frame();
    EXPECT_EQ(labels("label"), (std::vector<std::string>{"1. Blanks  applies to C1", "2. CellIs  applies to A1:A10"}));
    // Both clicks are journaled, though only the ▼ changed the order.
    EXPECT_EQ(app.session.journal.size(), journaled + 2);
    click("Delete");
    dialog_frame();
    EXPECT_EQ(labels("label"), std::vector<std::string>{"1. CellIs  applies to A1:A10"});
    settle();  // the shorter window stands still again
    click("Delete");
    dialog_frame();
    EXPECT_EQ(labels("label"), std::vector<std::string>{"There are no conditional formatting rules on this sheet."});
    EXPECT_TRUE(app.dialog);
    EXPECT_FALSE(app.message);

    // A change made outside the dialog shows on its next frame.
    ASSERT_TRUE(app.session.run("edit.undo", json::object()));
    dialog_frame();
    EXPECT_EQ(labels("label"), std::vector<std::string>{"1. CellIs  applies to A1:A10"});
}

// Cancel goes back to the dialog that opened New Rule…, and to none when the menu did.
TEST_F(ListDialogs, NewRuleCancelReturnsOnlyWhereItCameFrom) {
    ImGui::GetIO().DisplaySize = ImVec2(1200, 1000);  // the whole form, Cancel included
    open("newFormattingRule");
    ASSERT_EQ(app.dialog->kind, "newFormattingRule");
    settle();  // the form builds its rows on its first frame
    click("Cancel");
    settle();
    // The text after << is evaluated only if the check fails, and then the dialog is there to be
    // read.
    EXPECT_FALSE(app.dialog) << app.dialog->kind;

    open("manageRules");
    // This time the form is opened from the rules manager, so Cancel has a dialog to go back to.
    click("New Rule\u2026");
    settle();
    ASSERT_TRUE(app.dialog);
    ASSERT_EQ(app.dialog->kind, "newFormattingRule");
    settle();
    click("Cancel");
    settle();
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "manageRules");
}

}  // namespace
