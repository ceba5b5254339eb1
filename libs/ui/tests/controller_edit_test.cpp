/*
 * Follows a cell edit from begin_edit, which opens app.editor and sets the session mode, to
 * commit_edit, which turns the editor's text into a cell.set command and then moves the selection.
 * A refused commit leaves the editor open with a message, and cancel_edit drops it. What was
 * really committed is read back from the session journal, since the typed, displayed and stored
 * forms of an entry can differ by language. The last tests cover the name box and the messages for
 * validation rules.
 */
#include <string>

#include "controller_fixture.h"
#include "orlith_ui/refusal_message.h"
#include "orlith_model/store/cell.h"

using nlohmann::json;
using orlith_engine::Mode;
using orlith_ui::i18n::Language;

namespace {

class ControllerEdit : public Controller {
protected:
    // Types `text` into the active cell and commits it with Enter.
    bool type(const std::string& text, Language language = Language::English) {
        // Set before the editor opens, because begin_edit fixes the editor's locale from it.
        app.state.language = language;
        app.begin_edit(text, false);
        // One row down and no columns across, as in C3 to C4. The result is false when the entry
        // is refused.
        return app.commit_edit(1, 0, false, false);
    }
    // The "input" of the last "cell.set" run.
    std::string last_input() {
        for (auto it = app.session.journal.rbegin(); it != app.session.journal.rend(); ++it)
            if (it->first == "cell.set") return it->second->value("input", "");
        // Tells "no cell was set" apart from an entry committed as empty text.
        return "none";
    }
    void select(const std::string& range) {
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(app.session.run("selection.set", {{"range", range}})) << range;
    }
    void put(const std::string& cell, const std::string& input) {
        ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}})) << cell;
    }
};

}  // namespace

TEST_F(ControllerEdit, CommitsTheCanonicalTextOfAnEntry) {
    struct Case {
        std::string typed;
        Language language;
        std::string committed;
    };
    // In Spanish "1,5" is a number and becomes "1.5", while "1,5 kg" is text and stays.
    // "=SUMA(A1;B2" gets the English name, a comma and its missing parenthesis. "-A1" gains an
    // equals sign but "-5" is already a number. In English neither the comma nor SUMA is
    // translated.
    const Case cases[] = {
        {"1,5", Language::Spanish, "1.5"},
        {"12,5%", Language::Spanish, "12.5%"},
        {" 2,5 ", Language::Spanish, "2.5"},
        {"1,5 kg", Language::Spanish, "1,5 kg"},
        {"=SUMA(A1;B2", Language::Spanish, "=SUM(A1,B2)"},
        {"-A1", Language::Spanish, "=-A1"},
        {"+(1;2)", Language::Spanish, "=+(1,2)"},
        {"-5", Language::Spanish, "-5"},
        {"=si(verdadero;1", Language::Spanish, "=IF(TRUE,1)"},
        {"1,5", Language::English, "1,5"},
        {"=SUMA(1)", Language::English, "=SUMA(1)"},
    };
    for (const Case& c : cases) {
        // Each commit moves the active cell down, so every case has to return to C3.
        select("C3");
        type(c.typed, c.language);
        EXPECT_EQ(last_input(), c.committed) << c.typed;
    }
}

TEST_F(ControllerEdit, AFormulaThatStillFailsKeepsTheEditOpen) {
    app.state.language = Language::Spanish;
    app.begin_edit("=SUMA(((((((((1", false);
    // Moved away from the end so the check below can tell a kept caret from one that was reset.
    app.editor->caret = 3;
    EXPECT_FALSE(app.commit_edit(1, 0, false, false));
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(app.editor->text, "=SUMA(((((((((1");
    EXPECT_EQ(app.editor->caret, 3u);
    EXPECT_EQ(app.message, (orlith_ui::Message{"Plenara Zarara", "expected `)`, found end of formula"}));
    EXPECT_EQ(app.session.mode, Mode::Edit);
    EXPECT_EQ(last_input(), "none");
}

TEST_F(ControllerEdit, TextCellsAndUnchangedPrefixedFormulasCommitAsTheyStand) {
    orlith_model::style::Style text_style;
    // "@" is the number format for text. The style must be interned in this workbook first, as the
    // cell refers to it by the returned id.
    text_style.num_fmt = orlith_model::style::NumFmt("@");
    auto& book = doc().wb.make_mut();
    const auto text_id = book.styles.intern(text_style);
    sheet().set_style(0, 0, text_id);
    select("A1");
    type("=SUMA(A1)", Language::Spanish);
    EXPECT_EQ(last_input(), "=SUMA(A1)");

    // The editor hides the _xludf. prefix and shows the decimal comma. Committing the text
    // unchanged must bring back the stored formula, prefix included, rather than the displayed
    // one.
    put("B1", "=_xludf.MYFN(1.5)");
    select("B1");
    app.state.language = Language::Spanish;
    app.begin_edit(std::nullopt, false);
    EXPECT_EQ(app.editor->text, "=MYFN(1,5)");
    EXPECT_TRUE(app.commit_edit(0, 0, false, false));
    EXPECT_EQ(last_input(), "=_xludf.MYFN(1.5)");
}

TEST_F(ControllerEdit, ACompletionCommitsOnlyWhenItExtendsTheTyping) {
    // "Apples" begins with the typed "ap" when case is ignored, so it is committed whole; "Pears"
    // does not, so the typed text stands.
    for (const auto& [completion, committed] : {std::pair{"Apples", "Apples"}, std::pair{"Pears", "ap"}}) {
        select("C3");
        app.begin_edit("ap", false);
        app.editor->completion = completion;
        EXPECT_TRUE(app.commit_edit(1, 0, false, false));
        EXPECT_EQ(last_input(), committed);
    }
}

TEST_F(ControllerEdit, EnterMovesInsideASelectionOrByTheStep) {
    // With several cells selected, Enter steps within them by selection.next, down the column from
    // A1 to A2. A single cell instead uses the step passed to commit_edit.
    select("A1:B2");
    EXPECT_TRUE(type("1"));
    EXPECT_EQ(app.session.journal.back().first, "selection.next");
    EXPECT_EQ(*app.session.journal.back().second, (json{{"forward", true}, {"byRow", false}}));
    EXPECT_EQ(doc().sel.active.a1(), "A2");

    select("C3");
    // Cleared first so that the check below shows the commit asking for the active cell to be
    // revealed.
    app.grid.reveal_active = false;
    EXPECT_TRUE(type("2"));
    EXPECT_EQ(app.session.journal.back().first, "selection.move");
    EXPECT_EQ(doc().sel.active.a1(), "C4");
    EXPECT_TRUE(app.grid.reveal_active);
    EXPECT_EQ(app.session.mode, Mode::Ready);
    EXPECT_FALSE(app.editor);
}

TEST_F(ControllerEdit, AFailingEntryShowsTheCleanedErrorAndStaysOpen) {
    // Protecting the sheet makes the engine refuse the entry, unlike the formula failure above,
    // which is a matter of syntax.
    sheet().protection.emplace();
    select("A1");
    app.begin_edit("5", false);
    EXPECT_FALSE(app.commit_edit(1, 0, false, false));
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(app.editor->text, "5");
    EXPECT_EQ(app.editor->caret, 1u);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Plenara Zarara");
    // Only its presence is checked, because the wording comes from the engine.
    EXPECT_FALSE(app.message->second.empty());
    EXPECT_EQ(app.session.mode, Mode::Edit);
    EXPECT_EQ(doc().sel.active.a1(), "A1");
}

TEST_F(ControllerEdit, CommittingWithNothingOpenRunsNothing) {
    const auto journal = app.session.journal.size();
    // Having no editor counts as success, and neither a cell.set nor a selection move is
    // journaled.
    EXPECT_TRUE(app.commit_edit(1, 0, false, false));
    EXPECT_EQ(app.session.journal.size(), journal);
}

TEST_F(ControllerEdit, BeginningAnEdit) {
    put("A1", "=SUM(1.5,TRUE)");
    put("B1", "0.25");
    put("B2", "Apple");
    // Indexes start at zero: {2, 2} is C3, and the range takes in D4, so the edit begun on D4
    // below opens on C3. The picture's row 5, column 0 is A6.
    sheet().merges.push_back(orlith_core::addr::RangeRef{{2, 2}, {3, 4}});
    sheet().set_picture(5, 0, orlith_core::Shared<orlith_model::cell::CellPicture>::make());

    app.state.language = Language::Spanish;
    select("A1");
    app.begin_edit(std::nullopt, false);
    EXPECT_EQ(app.editor->text, "=SUMA(1,5;VERDADERO)");
    // The caret starts behind the last of the 20 characters of the translated formula, not of the
    // stored one.
    EXPECT_EQ(app.editor->caret, 20u);
    EXPECT_FALSE(app.editor->enter_mode);
    EXPECT_EQ(app.editor->locale, orlith_formula::input::FormulaLocale::Spanish);
    EXPECT_EQ(app.session.mode, Mode::Edit);

    app.state.language = Language::English;
    select("D4");
    app.begin_edit("x", true);
    EXPECT_EQ(app.editor->cell.a1(), "C3");
    EXPECT_TRUE(app.editor->enter_mode);
    EXPECT_TRUE(app.editor->in_formula_bar);
    EXPECT_EQ(app.session.mode, Mode::Enter);

    select("B3");
    app.begin_edit("ap", false);
    // Suggested from "Apple" in B2, the cell above, despite the lower-case typing.
    EXPECT_EQ(app.editor->completion, "Apple");

    app.cancel_edit();
    EXPECT_FALSE(app.editor);
    EXPECT_EQ(app.session.mode, Mode::Ready);
    select("A6");
    app.begin_edit(std::nullopt, false);
    EXPECT_FALSE(app.editor) << "a cell picture opens no editor";
}

TEST_F(ControllerEdit, NameBoxText) {
    auto& book = doc().wb.make_mut();
    // Covers the same range as Block and comes first, yet must be passed over. Block is found
    // although its reference quotes the sheet name and writes it in lower case.
    book.names.push_back({"solver_opt", 0, "Sheet1!$A$1:$B$3", "", true});
    book.names.push_back({"Block", std::nullopt, "'sheet1'!$A$1:$B$3", "", false});
    book.names.push_back({"Other", std::nullopt, "Sheet2!$C$1", "", false});
    // The names went straight into the workbook, so saved is pointed at it to keep the document
    // unedited.
    doc().saved = doc().wb;
    select("A1:B3");
    EXPECT_EQ(app.name_box_text(), "Block");
    select("A1:C3");
    EXPECT_EQ(app.name_box_text(), "A1");
    app.grid.selecting = true;
    // While a selection is being made its size replaces the address, but a single cell such as C1
    // still shows its address.
    EXPECT_EQ(app.name_box_text(), "3R x 3C");
    select("C1");
    EXPECT_EQ(app.name_box_text(), "C1");
}

TEST(ValidationRefusal, OnlyAStopRuleHoldsTheEntryBack) {
    using orlith_model::features::ErrorStyle;
    using orlith_ui::refusal_message;
    orlith_engine::cmd::data::Refusal refusal;
    refusal.message = "Whole numbers only.";
    // Without a title in the rule the message takes the default one.
    EXPECT_EQ(refusal_message(refusal), (orlith_ui::Message{"Plenara Zarara", "Whole numbers only."}));
    refusal.rule.error_title = "Quantity";
    EXPECT_EQ(refusal_message(refusal), (orlith_ui::Message{"Quantity", "Whole numbers only."}));
    for (const ErrorStyle style : {ErrorStyle::Warning, ErrorStyle::Information}) {
        refusal.rule.error_style = style;
        EXPECT_EQ(refusal_message(refusal), std::nullopt);
    }
}
