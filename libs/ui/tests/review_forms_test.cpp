/*
 * Follows the review and page layout forms from opening to the command they run. Dialog::open
 * builds fields and starting values from a kind, an argument and the active document; a test then
 * edits the values as a user would, and build_params turns them into the command's parameters.
 * Later tests send those through the engine and check what the sheet, the journal and the dialog
 * look like afterwards. The last test draws the dialogs to see how password fields appear.
 */
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "dialog_frames.h"
#include "orlith_ui/dialogs/dialog.h"

namespace {

using nlohmann::json;
using orlith_ui::dialogs::build_params;
using orlith_ui::dialogs::Dialog;
using orlith_ui::dialogs::Flags;
namespace field = orlith_ui::dialogs::field;

// "P:password" for a Password field, "N" for a note, one letter per kind, in order.
std::string field_keys(const Dialog& dialog) {
    std::string out;
    for (const auto& f : dialog.fields) {
        if (!out.empty()) out += ' ';
        std::visit(
            [&out](const auto& one) {
                using T = std::decay_t<decltype(one)>;
                if constexpr (std::is_same_v<T, field::Note>) {
                    out += "N";
                } else {
                    // A kind without a letter of its own falls through to X:, so a newly added
                    // field kind would show up here as X: too.
                    const char* letter = std::is_same_v<T, field::Text>       ? "T:"
                                         : std::is_same_v<T, field::Password> ? "P:"
                                         : std::is_same_v<T, field::Number>   ? "#:"
                                         : std::is_same_v<T, field::Choice>   ? "C:"
                                                                              : "X:";
                    out += letter + std::string(one.key);
                }
            },
            f);
    }
    return out;
}

// Gives the first note. The fallback matches no expected note, so a dialog without one fails the
// comparison and nothing empty is dereferenced.
std::string note_of(const Dialog& dialog) {
    for (const auto& f : dialog.fields)
        if (const auto* note = std::get_if<field::Note>(&f)) return note->text;
    return "no note";
}

// Considers Text fields alone: a field of another kind with the same key is passed over.
std::string label_of(const Dialog& dialog, std::string_view key) {
    for (const auto& f : dialog.fields)
        if (const auto* text = std::get_if<field::Text>(&f); text != nullptr && text->key == key)
            return std::string(text->label);
    return "no such text field";
}

class ReviewForms : public Controller {};

// The edit range cases show how values become parameters. A title of spaces, an empty new title
// and a range holding just a tab are left out, but " Budget " is sent with its spaces. A ticked
// removePassword is not sent itself: it turns the password "x" into an empty one, which is sent.
// For protectSheet, boxes left unticked and an empty password are left out as well.
TEST_F(ReviewForms, KindsBuildTheirFieldsAndSendTheirParameters) {
    const char* PROTECT_FIELDS =
        "P:password N X:formatCells X:formatColumns X:formatRows X:insertRows X:deleteRows X:sort X:autofilter";
    const struct {
        const char* kind;
        // What the opener passes along. Some cases give a null, an array, or a text where a flag
        // belongs, and the form must still open with its defaults.
        json argument;
        // Differs from the requested kind when the argument picks the form: comment with threaded
        // false builds a note, while threaded "no" is not a boolean and still builds a comment.
        const char* built;  // the kind of the built dialog
        const char* title;
        const char* command;
        const char* fields;
        json edits;  // merged into the values before OK
        // Compared whole, so an extra key fails as surely as a missing one. An empty openPassword,
        // comment text or header is sent, unlike the blanks that the edit range form leaves out.
        // Page setup sends six margins though one was edited, and unprotecting a workbook runs the
        // same command as protecting it, with on set to false even where the argument says true.
        json params;
    } cases[] = {
        {"protectSheet", json::object(), "protectSheet", "Protect Sheet", "review.protectSheet", PROTECT_FIELDS,
         json::object(), json::object()},
        {"protectSheet", json::object(), "protectSheet", "Protect Sheet", "review.protectSheet", PROTECT_FIELDS,
         {{"sort", true}}, {{"sort", true}}},
        {"unprotectSheet", json::object(), "unprotectSheet", "Unprotect Sheet", "review.unprotectSheet", "P:password",
         {{"password", "pw"}}, {{"password", "pw"}}},
        {"protectWorkbook", json::object(), "protectWorkbook", "Protect Structure and Windows",
         "review.protectWorkbook", "P:password N", {{"password", "pw"}}, {{"on", true}, {"password", "pw"}}},
        {"unprotectWorkbook", {{"on", true}}, "unprotectWorkbook", "Unprotect Workbook", "review.protectWorkbook",
         "P:password", {{"password", "pw"}}, {{"on", false}, {"password", "pw"}}},
        {"allowEditRanges", json::object(), "allowEditRanges", "Allow Edit Ranges", "review.allowEditRanges",
         "N C:action T:title T:range P:password T:newTitle X:removePassword", json::object(),
         {{"action", "add"}, {"range", "B2:C4"}}},
        {"allowEditRanges", json::object(), "allowEditRanges", "Allow Edit Ranges", "review.allowEditRanges",
         "N C:action T:title T:range P:password T:newTitle X:removePassword",
         {{"title", "   "}, {"newTitle", ""}, {"password", "x"}, {"removePassword", true}, {"action", "modify"}},
         {{"action", "modify"}, {"password", ""}, {"range", "B2:C4"}}},
        {"allowEditRanges", json::object(), "allowEditRanges", "Allow Edit Ranges", "review.allowEditRanges",
         "N C:action T:title T:range P:password T:newTitle X:removePassword",
         {{"title", " Budget "}, {"password", "x"}, {"removePassword", false}, {"range", "\t"}},
         {{"action", "add"}, {"password", "x"}, {"title", " Budget "}}},
        {"openPassword", {{"path", "reports/Budget.xlsx"}}, "openPassword", "Password", "file.open", "N P:password",
         {{"password", "clé🔑"}}, {{"password", "clé🔑"}, {"path", "reports/Budget.xlsx"}}},
        {"openPassword", {{"name", "a.xlsx"}, {"base64", "UEsD"}}, "openPassword", "Password", "file.open",
         "N P:password", json::object(), {{"base64", "UEsD"}, {"name", "a.xlsx"}, {"password", ""}}},
        {"openPassword", json::array({"x"}), "openPassword", "Password", "file.open", "N P:password", json::object(),
         {{"password", ""}}},
        {"pageSetup", json::object(), "pageSetup", "Page Setup", "pageLayout.margins",
         "#:left #:right #:top #:bottom #:header #:footer", {{"left", 1.5}},
         {{"bottom", 0.75}, {"footer", 0.3}, {"header", 0.3}, {"left", 1.5}, {"right", 0.7}, {"top", 0.75}}},
        {"headerFooter", json::object(), "headerFooter", "Header & Footer", "pageLayout.headerFooter",
         "T:header T:footer", json::object(), {{"footer", "&CPage &P of &N"}, {"header", ""}}},
        {"comment", json(), "comment", "New Comment", "review.newComment", "T:text", {{"text", "hi"}},
         {{"text", "hi"}}},
        {"comment", {{"threaded", true}}, "comment", "New Comment", "review.newComment", "T:text", json::object(),
         {{"text", ""}}},
        {"comment", {{"threaded", "no"}}, "comment", "New Comment", "review.newComment", "T:text", json::object(),
         {{"text", ""}}},
        {"comment", {{"threaded", false}}, "note", "New Note", "review.newNote", "T:text", json::object(),
         {{"text", ""}}},
    };
    doc().sel = orlith_engine::selection::Selection::at({1, 1});
    // Rows and columns count from 0 with the row first, so {1, 1} to {3, 2} is B2:C4, the range
    // the allowEditRanges cases expect as their starting value.
    doc().sel.ranges = {orlith_core::addr::RangeRef{{1, 1}, {3, 2}}};
    for (const auto& c : cases) {
        // Several cases share a kind, so the argument and the edits are added to tell which one
        // failed.
        const std::string name = std::string(c.kind) + " " + c.argument.dump() + " " + c.edits.dump();
        auto dialog = Dialog::open(app, c.kind, c.argument);
        // Must stop the test here, because the checks below dereference the dialog.
        ASSERT_TRUE(dialog) << name;
        EXPECT_EQ(dialog->kind, c.built) << name;
        EXPECT_EQ(dialog->title, c.title) << name;
        EXPECT_EQ(dialog->command, c.command) << name;
        EXPECT_EQ(field_keys(*dialog), c.fields) << name;
        // Replaces just the keys named in the edits. The other starting values stay and are sent
        // too, such as the action "add" and the range B2:C4.
        dialog->values.update(c.edits);
        EXPECT_EQ(build_params(*dialog), c.params) << name;
    }
    EXPECT_EQ(label_of(*Dialog::open(app, "comment", json::object()), "text"), "Start a conversation:");
    EXPECT_EQ(label_of(*Dialog::open(app, "comment", {{"threaded", false}}), "text"), "Note:");
}

TEST_F(ReviewForms, PasswordPromptNamesTheFile) {
    const struct {
        json argument;
        const char* note;
    } cases[] = {
        {{{"path", "reports/Budget.xlsx"}}, "'Budget.xlsx' is protected."},
        {{{"path", "/home/me/Q1 clé.xlsx"}}, "'Q1 clé.xlsx' is protected."},
        {{{"name", "a.xlsx"}, {"path", "b/c.xlsx"}}, "'a.xlsx' is protected."},
        {{{"name", 7}, {"path", "b/c.xlsx"}}, "'c.xlsx' is protected."},
        {{{"name", "in/box/d.xlsx"}}, "'d.xlsx' is protected."},
        {json::object(), "'This workbook' is protected."},
        {{{"path", "x/.."}}, "'This workbook' is protected."},
        {{{"path", "/"}}, "'This workbook' is protected."},
        {{{"path", ""}}, "'This workbook' is protected."},
        {"reports/Budget.xlsx", "'This workbook' is protected."},
    };
    for (const auto& c : cases) EXPECT_EQ(note_of(*Dialog::open(app, "openPassword", c.argument)), c.note) << c.argument;
}

TEST_F(ReviewForms, StartingValuesComeFromTheDocumentOnce) {
    // The order is left, right, top, bottom, header, footer. The sheet holds floats, and 0.7f
    // widened to a double is about 0.69999999, which does not equal the 0.7 expected below. The
    // form therefore has to round the margins and not just convert them.
    sheet().print.margins = {0.7f, 0.25f, 1.0f, 0.75f, 0.3f, 0.3f};
    sheet().print.header = "&LOwn header";
    sheet().print.footer = "&ROwn footer";
    // Set on A1, the cell the comment forms read below until the selection moves.
    sheet().comments.make_mut()[orlith_core::addr::CellRef{0, 0}].text = "check this";

    EXPECT_EQ(Dialog::open(app, "pageSetup", json::object())->values,
              json({{"bottom", 0.75}, {"footer", 0.3}, {"header", 0.3}, {"left", 0.7}, {"right", 0.25}, {"top", 1.0}}));
    EXPECT_EQ(Dialog::open(app, "headerFooter", json::object())->values,
              json({{"footer", "&CPage &P of &N"}, {"header", ""}}))
        << "fixed texts, whatever the sheet holds";
    EXPECT_EQ(Dialog::open(app, "comment", {{"threaded", false}})->values, json({{"text", "check this"}}));
    EXPECT_EQ(Dialog::open(app, "comment", json::object())->values, json({{"text", "check this"}}));
    // Moves to B1, which has no comment, so the text starts empty.
    doc().sel = orlith_engine::selection::Selection::at({0, 1});
    EXPECT_EQ(Dialog::open(app, "comment", json::object())->values, json({{"text", ""}}));

    const std::string heading = "Ranges that stay editable when the sheet is protected:\n";
    EXPECT_EQ(note_of(*Dialog::open(app, "allowEditRanges", json::object())), heading + "No ranges yet.");
    // Adds a range through the engine, so that the next form has one to list. Its note gives the
    // title and the range and says that there is a password, without showing it.
    ASSERT_TRUE(app.session.run("review.allowEditRanges",
                                {{"action", "add"}, {"title", "Budget"}, {"range", "A1:B2"}, {"password", "x"}})
                    .ok());
    // Stays open while the documents are cleared below, to show that the note's text was fixed
    // when the form was built.
    const auto ranges = *Dialog::open(app, "allowEditRanges", json::object());
    EXPECT_EQ(note_of(ranges), heading + "Budget: A1:B2 (password)");

    // The forms must open without a document too. Margins then take their default values, and the
    // comment text and the range start empty.
    app.session.docs.clear();
    EXPECT_EQ(Dialog::open(app, "pageSetup", json::object())->values,
              json({{"bottom", 0.75}, {"footer", 0.3}, {"header", 0.3}, {"left", 0.7}, {"right", 0.7}, {"top", 0.75}}));
    EXPECT_EQ(Dialog::open(app, "comment", json::object())->values, json({{"text", ""}}));
    EXPECT_EQ(Dialog::open(app, "allowEditRanges", json::object())->values, json({{"action", "add"}, {"range", ""}}));
    EXPECT_EQ(note_of(ranges), heading + "Budget: A1:B2 (password)") << "not refreshed while open";
}

// OK through the framework into the engine, and what each command leaves behind.
TEST_F(ReviewForms, OkRunsTheCommandOnTheActiveSheet) {
    // Does what pressing OK does: to_run turns the dialog into a command and its parameters,
    // app.run carries it out, and finish gets the dialog together with the outcome. On success the
    // dialog is gone; on failure finish puts it back into app.dialog with its values.
    const auto ok = [this](Dialog dialog) {
        Flags flags{true, true};
        const auto run = orlith_ui::dialogs::to_run(app, dialog, flags);
        EXPECT_TRUE(run) << dialog.kind;
        // EXPECT_TRUE does not leave the lambda, and an empty run must not be dereferenced.
        if (!run) return;
        const auto outcome = app.run(run->first, run->second);
        orlith_ui::dialogs::finish(app, std::move(dialog), flags, &outcome);
    };
    // Looks the sheet up again at each call, so a check reads the document as the last command
    // left it.
    const auto active = [this]() -> const orlith_model::sheet::Sheet& {
        return *doc().wb->sheet(*doc().wb->active_sheet_index());
    };

    auto protect = *Dialog::open(app, "protectSheet", json::object());
    // Replaces the whole set of values, so the other boxes are absent here and not merely false.
    protect.values = {{"password", "pw"}, {"sort", true}};
    ok(std::move(protect));
    EXPECT_FALSE(app.message) << (app.message ? app.message->second : "");
    EXPECT_TRUE(active().protection.has_value());

    auto wrong = *Dialog::open(app, "unprotectSheet", json::object());
    wrong.values["password"] = "nope";
    ok(std::move(wrong));
    ASSERT_TRUE(app.dialog) << "a failure keeps the dialog";
    EXPECT_EQ(app.dialog->values, json({{"password", "nope"}})) << "and what was typed";
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Unprotect Sheet");
    EXPECT_TRUE(active().protection.has_value());
    app.message.reset();
    app.dialog->values["password"] = "pw";
    // The exchange empties app.dialog before OK runs. A plain move would leave the optional
    // engaged, and the check below could not tell whether finish had put the dialog back.
    ok(std::move(*std::exchange(app.dialog, std::nullopt)));
    EXPECT_FALSE(app.dialog);
    EXPECT_FALSE(active().protection.has_value());
    // Searches the dumped parameters as plain text. The key "password" does not contain "pw", so a
    // match here means the value itself was written.
    for (const auto& [command, params] : app.session.journal)
        EXPECT_EQ(params->dump().find("pw"), std::string::npos) << command << " journaled a password";

    auto margins = *Dialog::open(app, "pageSetup", json::object());
    margins.values["left"] = 1.25;
    ok(std::move(margins));
    // Index 0 is the left margin, which was edited. Index 1 is the right one, which was sent along
    // with its starting value.
    EXPECT_FLOAT_EQ(active().print.margins[0], 1.25f);
    EXPECT_FLOAT_EQ(active().print.margins[1], 0.7f);

    auto header = *Dialog::open(app, "headerFooter", json::object());
    header.values["header"] = "&CBudget";
    ok(std::move(header));
    EXPECT_EQ(active().print.header, "&CBudget");
    // The footer was not edited, yet the form sends its fixed starting text along, and that lands
    // in the sheet.
    EXPECT_EQ(active().print.footer, "&CPage &P of &N");

    // Selects B3. The note must end up under this cell's key, since the form takes no address.
    doc().sel = orlith_engine::selection::Selection::at({2, 1});
    auto note = *Dialog::open(app, "comment", {{"threaded", false}});
    note.values["text"] = "remember";
    ok(std::move(note));
    const auto found = active().comments->find(orlith_core::addr::CellRef{2, 1});
    // Must stop the test if nothing was found, as the next line reads through the iterator.
    ASSERT_NE(found, active().comments->end());
    EXPECT_EQ(found->second.text, "remember");
    EXPECT_FALSE(app.dialog);
}

class ReviewFormWindow : public DialogWindow {};

// A field drawn as a password is found under that kind, so the list goes empty once the tick turns
// it into readable text.
TEST_F(ReviewFormWindow, PasswordsStayMaskedUntilShown) {
    app.open_dialog("protectSheet", json::object());
    settle();
    EXPECT_EQ(labels("password"), std::vector<std::string>{"Password (optional):"});
    click("Show password", "check");
    settle();
    EXPECT_TRUE(labels("password").empty());

    // The tick belongs to the dialog it was set in: one opened afterwards must start masked again.
    app.dialog.reset();
    app.open_dialog("allowEditRanges", json::object());
    settle();
    EXPECT_EQ(labels("password"), std::vector<std::string>{"Range password:"});
}

}  // namespace
