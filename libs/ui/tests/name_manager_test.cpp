/*
 * Checks the name manager in two layers: functions that turn one JSON element of the listing into
 * row texts and into the arguments for edit and delete, then the dialog itself, run frame by frame
 * against a session. The dialog tests define names through the session, open the dialog, click
 * buttons and compare the recorded routes with the expected ones. After a change they run another
 * dialog_frame() before reading the items again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_frames.h"
#include "orlith_ui/dialogs/name_manager.h"

namespace {

using nlohmann::json;
using orlith_ui::gui::Key;
namespace name_manager = orlith_ui::dialogs::name_manager;

TEST(NameManagerRows, ValueColumnWritesConstantsAsAFormulaDoesCutAfterThirtyCharacters) {
    json twenty = json::array();
    for (int i = 1; i <= 20; ++i) twenty.push_back(i);
    // An accented letter takes two bytes in UTF-8. The opening quote and 28 letters fill 29 bytes,
    // so a cut after thirty bytes, not characters, would split the first one.
    const std::string accents = std::string(28, 'a') + "\u00e9\u00e9";
    struct Case {
        json element;
        std::string shown;
    };
    // In a nested array commas part the columns and semicolons the rows, and all rows must be
    // equally long. In the case of twenty numbers, the bracket and 1 to 9 with their commas take
    // 19 characters, 10 to 12 with theirs 9 more, and 13 ends at the thirtieth. A null value is
    // written out, while a missing value or an element that is no object gives an empty text.
    const std::vector<Case> cases = {
        {{{"value", "abc"}}, "\"abc\""},
        {{{"value", "say \"hi\""}}, "\"say \"\"hi\"\"\""},
        {{{"value", 2.5}}, "2.5"},
        {{{"value", 7.0}}, "7"},
        {{{"value", 1e20}}, "1E+20"},
        {{{"value", true}}, "TRUE"},
        {{{"value", {{"error", "#REF!"}}}}, "#REF!"},
        {{{"value", json::array({json::array({120.0}), json::array({90.0})})}}, "{120;90}"},
        {{{"value", json::parse(R"([[1, "a"], [true, {"error": "#N/A"}]])")}}, "{1,\"a\";TRUE,#N/A}"},
        // Not the listing's value form: its JSON text.
        {{{"value", json::parse(R"([[1], [2, 3]])")}}, "[[1],[2,3]]"},
        {{{"value", {{"error", "#OOPS"}}}}, "{\"error\":\"#OOPS\"}"},
        {{{"value", nullptr}}, "null"},
        {{{"value", twenty}}, "[1,2,3,4,5,6,7,8,9,10,11,12,13"},
        // The opening quote is the first character: the first "é" is the thirtieth and stays whole.
        {{{"value", accents}}, "\"" + std::string(28, 'a') + "\u00e9"},
        {{{"value", std::string("x\xff")}}, "\"x\xef\xbf\xbd\""},
        {{{"name", "Rate"}}, ""},
        {json("not an element"), ""},
    };
    // By default dump() throws on bytes that are not UTF-8, and one case holds such a byte; the
    // replace handler lets a failure still be reported.
    for (const Case& c : cases)
        EXPECT_EQ(name_manager::value_text(c.element), c.shown)
            << c.element.dump(-1, ' ', true, json::error_handler_t::replace);
}

TEST(NameManagerRows, MembersThatAreNotTextAreEmpty) {
    // A number is written out in the value column, but as a name it counts as missing, just like
    // the absent scope.
    const auto row = name_manager::row_of({{"name", 7}, {"value", 1}, {"refersTo", "=1"}});
    EXPECT_EQ(row.name, "");
    EXPECT_EQ(row.value, "1");
    EXPECT_EQ(row.refers_to, "=1");
    EXPECT_EQ(row.scope, "");
}

TEST(NameManagerRows, EditAndDeleteTakeTheElementsTexts) {
    struct Case {
        json element, edit, remove;
    };
    // The edit argument repeats name and scope as oldName and oldScope, so the entry can still be
    // identified after its fields are changed. The value is left out. Members that are missing or
    // not text become empty strings, so the full set of keys is there even for an element that is
    // an array.
    const std::vector<Case> cases = {
        {{{"name", "Rate"}, {"scope", "Sales"}, {"comment", "yearly"}, {"refersTo", "=Sales!$A$1"}, {"value", 3}},
         {{"name", "Rate"}, {"scope", "Sales"}, {"comment", "yearly"}, {"refersTo", "=Sales!$A$1"},
          {"oldName", "Rate"}, {"oldScope", "Sales"}},
         {{"name", "Rate"}, {"scope", "Sales"}}},
        {{{"name", "Rate"}, {"scope", "Workbook"}, {"refersTo", "=1"}},
         {{"name", "Rate"}, {"scope", "Workbook"}, {"comment", ""}, {"refersTo", "=1"}, {"oldName", "Rate"},
          {"oldScope", "Workbook"}},
         {{"name", "Rate"}, {"scope", "Workbook"}}},
        {{{"name", 1}, {"scope", nullptr}, {"comment", json::array()}},
         {{"name", ""}, {"scope", ""}, {"comment", ""}, {"refersTo", ""}, {"oldName", ""}, {"oldScope", ""}},
         {{"name", ""}, {"scope", ""}}},
        {json::array(),
         {{"name", ""}, {"scope", ""}, {"comment", ""}, {"refersTo", ""}, {"oldName", ""}, {"oldScope", ""}},
         {{"name", ""}, {"scope", ""}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(name_manager::edit_argument(c.element), c.edit) << c.element;
        EXPECT_EQ(name_manager::delete_params(c.element), c.remove) << c.element;
    }
}

class NameManager : public DialogWindow {
protected:
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void define(const json& params) { ASSERT_TRUE(app.session.run("formulas.defineName", params)) << params; }

    // Routes are cleared last, so that tests can compare the whole list without what opening the
    // dialog sent.
    void open() {
        app.open_dialog("nameManager", json::object());
        settle();
        routes = json::array();
    }

    // Returns the first item with the label. A missing label is reported as a failure and the
    // first item stands in, so the dialog must be open and have at least one item.
    const orlith_ui::dialogs::Item& item(std::string_view label) const {
        const auto& items = app.dialog->items;
        const auto found = std::ranges::find(items, label, &orlith_ui::dialogs::Item::label);
        EXPECT_NE(found, items.end()) << label;
        return found != items.end() ? *found : items.front();
    }

    // The names' buttons: every button but the toolbar's and " Close ".
    std::vector<std::string> names(bool only_selected = false) const {
        // Names are found by exclusion, so a test must not define one spelled like a fixed button.
        // They keep the order of the dialog's items.
        std::vector<std::string> found;
        for (const auto& i : app.dialog->items)
            if (i.role == "button" && (!only_selected || i.on) && i.label != "New\u2026" && i.label != "Edit\u2026" &&
                i.label != "Delete" && i.label != " Close ")
                found.push_back(i.label);
        return found;
    }
};

TEST_F(NameManager, WithoutNamesOrWithoutADocumentOnlyNewIsOffered) {
    open();
    // The first pass has a document without names, the second none at all, since the first closes
    // it at its end; both expect the same items.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(labels("label"),
                  (std::vector<std::string>{"Name", "Value", "Refers To", "Scope", "No names defined"}));
        EXPECT_TRUE(item("New\u2026").enabled);
        EXPECT_FALSE(item("Edit\u2026").enabled);
        EXPECT_FALSE(item("Delete").enabled);
        click("Delete");
        EXPECT_EQ(routes, json::array());
        // The listing fails without a document.
        app.session.close_document(0);
        dialog_frame();
    }
}

TEST_F(NameManager, DeleteRemovesTheSelectedNameAndLeavesTheRowIndex) {
    for (const char* name : {"Alpha", "Beta", "Gamma"}) define({{"name", name}, {"refersTo", "=\"abc\""}});
    open();
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(names(true), std::vector<std::string>{"Alpha"});
    EXPECT_TRUE(std::ranges::count(labels("label"), "\"abc\"") == 3);
    // The dialog picks up names made elsewhere on the next frame, yet keeping it open must add
    // nothing to the journal.
    const std::size_t journaled = app.session.journal.size();
    for (int frame = 0; frame < 100; ++frame) dialog_frame();
    EXPECT_EQ(app.session.journal.size(), journaled);

    click("Gamma");
    dialog_frame();
    EXPECT_EQ(names(true), std::vector<std::string>{"Gamma"});
    click("Delete");
    EXPECT_EQ(routes, json::array({json::array({"run_command", "formulas.deleteName",
                                                {{"name", "Gamma"}, {"scope", "Workbook"}}})}));
    // Gamma stood at index 2. The index stays there with two rows left, so nothing is selected and
    // Delete is off; Delta, the new third row, is then selected without a click.
    dialog_frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_TRUE(names(true).empty());
    EXPECT_FALSE(item("Delete").enabled);

    // A name made elsewhere shows on the next frame.
    define({{"name", "Delta"}, {"refersTo", "=2"}});
    dialog_frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Beta", "Delta"}));
    EXPECT_EQ(names(true), std::vector<std::string>{"Delta"});
}

TEST_F(NameManager, EditOpensDefineNameWhichGivesBackTheManager) {
    // The sheet gets this name first because the defined name uses it both as its scope and in its
    // reference.
    ASSERT_TRUE(app.session.run("sheet.rename", {{"name", "Sales"}}));
    define({{"name", "Rate"}, {"refersTo", "=Sales!$A$1"}, {"scope", "Sales"}});
    open();
    click("Edit\u2026");
    const json argument = {{"name", "Rate"},   {"scope", "Sales"},   {"comment", ""}, {"refersTo", "=Sales!$A$1"},
                           {"oldName", "Rate"}, {"oldScope", "Sales"}};
    EXPECT_EQ(routes, json::array({json::array({"open_dialog", "defineName", argument})}));
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "defineName");
    // The manager is kept as the parent of the dialog that covers it, and Escape brings it back.
    ASSERT_TRUE(app.dialog->parent);
    EXPECT_EQ(app.dialog->parent->kind, "nameManager");

    dialog_frame({press(Key::Escape)});
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->kind, "nameManager");
    settle();
    // The route of the edit is still in the list, so only the last entry is compared below.
    click("New\u2026");
    EXPECT_EQ(routes.back(), json::array({"open_dialog", "defineName", json::object()}));
    EXPECT_EQ(app.dialog->kind, "defineName");
}

TEST_F(NameManager, CloseClosesIt) {
    open();
    click(" Close ");
    EXPECT_FALSE(app.dialog);
}

}  // namespace
