/*
 * Checks the two formula commands through Session::execute, the listing of functions and the
 * insertion of one. Listing runs on a bare Session and its JSON reply is judged by names and
 * categories. Insertion is judged by the single UI request it leaves in session.requests, and by
 * the workbook staying the same object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "names_fixture.h"
#include "orlith_calc/eval/special_forms.h"
#include "orlith_engine/cmd/formulas.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::UiRequest;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

std::vector<std::string> names_of(const json& list) {
    std::vector<std::string> names;
    for (const json& e : list) names.push_back(e["name"].get<std::string>());
    return names;
}

// The match is exact and case-sensitive, so expected names must be spelled as the catalogue has
// them.
bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ListFunctions, FiltersByCategoryAndSearchWithoutADocument) {
    Session session;
    const json all = *session.execute("formulas.functions", json::object());
    EXPECT_EQ(all, json(orlith_engine::cmd::formulas::function_list()));
    // rfind with position 0 can match only at the start, so this is a prefix test on the
    // serialised entry.
    EXPECT_EQ(all[0].dump().rfind(R"({"category":)", 0), 0u);
    const auto every = names_of(all);
    for (const auto& form : orlith_calc::eval::special_forms()) EXPECT_TRUE(has(every, std::string(form.name)));

    // Both spellings must select the same category. The name checks also keep the loop over
    // entries from passing on an empty list.
    for (const char* category : {"logical", "LOGICAL"}) {
        const json logical = *session.execute("formulas.functions", json{{"category", category}});
        for (const json& e : logical) EXPECT_EQ(e["category"], "Logical");
        for (const char* name : {"IF", "LET", "LAMBDA", "MAP"}) EXPECT_TRUE(has(names_of(logical), name)) << name;
    }
    // A category that is not a string does not narrow the result, and the search ignores case.
    const json lookup = *session.execute("formulas.functions", json{{"search", "LooKup"}, {"category", 3}});
    for (const char* name : {"VLOOKUP", "HLOOKUP", "XLOOKUP", "LOOKUP"}) EXPECT_TRUE(has(names_of(lookup), name));
    EXPECT_LT(lookup.size(), all.size());
    EXPECT_EQ(session.execute("formulas.functions", json{{"search", ""}})->size(), all.size());
    for (const char* category : {"nope", ""})
        EXPECT_EQ(outcome(session, "formulas.functions", {{"category", category}}), "[]") << category;
}

TEST(InsertFunction, StartsTheFormulaOrOpensTheDialogWithoutChangingTheWorkbook) {
    struct Case {
        json params;
        std::string editor;  // empty: the dialog opens
    };
    // A name is upper-cased and followed by an open parenthesis without being looked up, so "nope"
    // still starts "=NOPE(". A missing or non-string name opens the dialog.
    const Case cases[] = {
        {{{"name", "sumifs"}}, "=SUMIFS("},
        {{{"name", "nope"}}, "=NOPE("},
        {json::object(), ""},
        {{{"name", 5}}, ""},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        const auto before = session.docs[0].wb;
        EXPECT_EQ(outcome(session, "formulas.insertFunction", c.params), "null");
        ASSERT_EQ(session.requests.size(), 1u);
        if (c.editor.empty()) {
            const auto* dialog = std::get_if<UiRequest::OpenDialog>(&session.requests[0]);
            ASSERT_NE(dialog, nullptr) << c.params.dump();
            EXPECT_EQ(dialog->kind, "insertFunction");
            EXPECT_EQ(dialog->params, json::object());
        } else {
            const auto* edit = std::get_if<UiRequest::BeginEdit>(&session.requests[0]);
            ASSERT_NE(edit, nullptr) << c.params.dump();
            EXPECT_EQ(edit->text, c.editor);
        }
        // Compares addresses, not contents, so replacing the workbook with an equal copy would
        // fail too.
        EXPECT_EQ(&*session.docs[0].wb, &*before);
    }
}

}  // namespace
