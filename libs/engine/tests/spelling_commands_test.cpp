/*
 * Runs the spelling, thesaurus, add-to-dictionary and change-spelling commands against small
 * workbooks and compares their JSON or error text. Most spelling checks go through `check`, which
 * calls the command function directly with a given word list, so the outcome does not hang on the
 * machine's list; other commands run by name through the session. That second route also reaches
 * the journal and the undo stack, which several tests count. Building a session by cell entry adds
 * to both, so those tests take their starting counts only after the cells are in place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/spelling.h"
#include "orlith_engine/cmd/spelling/dictionary.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "spelling_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_engine::cmd::spelling::Dictionary;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::word_list;

// The list is built by writing and reading a temporary file, so it is kept in a static and made
// once. The reference stays valid until the program ends, which lets `check` use it as a default
// argument.
const Dictionary& small_list() {
    static const Dictionary dict =
        word_list({"and", "cat", "party", "carrie", "the", "quoted", "don't", "to", "not"});
    return dict;
}

// Folds success and failure into one string, so a table row can expect either. The "error: "
// prefix is what tells them apart, and callers test for it.
std::string check(Session& session, const json& params = json::object(), const Dictionary& dict = small_list()) {
    auto result = orlith_engine::cmd::spelling::spelling(session, params, dict);
    return result ? orlith_engine::json_text(*result) : "error: " + result.error().message();
}

// A session whose one sheet holds these inputs in A1, A2, ...
Session session_of(const std::vector<std::string>& inputs) {
    Session session = session_with(book_of({"Sheet1", "Sheet2"}));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Inputs pass through cell entry rather than straight into the model, so text starting
        // with "=" becomes a formula before the check sees it.
        const auto set = session.execute("cell.set", {{"cell", "A" + std::to_string(i + 1)}, {"input", inputs[i]}});
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns a Session.
        EXPECT_TRUE(set) << inputs[i];
    }
    return session;
}

TEST(SpellingCheck, ReportsEachMisspelledWordOfTextCells) {
    // One letter past the 64-character limit on the suggestion search. The word must still be
    // reported, with an empty suggestion list.
    const std::string long_word(65, 'z');
    // An empty list means the cell passes. "cats parties carried" passes through word endings
    // (cat, party, carrie plus d). In "abc123" the digits end the word, so "abc" is what gets
    // reported. "teh, teh" gives two issues, one per occurrence. The CONCAT cell is skipped
    // because it is a formula, although its result would be unknown text.
    const struct {
        std::string input;
        std::string issues;
    } cases[] = {
        {"HTML, I and caf\u00e9", "[]"},
        {"'quoted'", "[]"},
        {"don't", "[]"},
        {"cats parties carried", "[]"},
        {"abc123", R"([{"cell":"A1","suggestions":[],"word":"abc"}])"},
        {"Teh cat", R"([{"cell":"A1","suggestions":["The"],"word":"Teh"}])"},
        {"teh, teh", R"([{"cell":"A1","suggestions":["the"],"word":"teh"},)"
                     R"({"cell":"A1","suggestions":["the"],"word":"teh"}])"},
        {long_word, R"([{"cell":"A1","suggestions":[],"word":")" + long_word + "\"}]"},
        {R"(=CONCAT("zz","qq"))", "[]"},
        {"42", "[]"},
    };
    for (const auto& c : cases) {
        Session session = session_of({c.input});
        // `done` is true exactly when no issue is listed, so it is derived here rather than
        // repeated in the table.
        const bool done = c.issues == "[]";
        EXPECT_EQ(check(session), std::string(R"({"done":)") + (done ? "true" : "false") + R"(,"issues":)" +
                                      c.issues + "}")
            << c.input;
    }
}

TEST(SpellingCheck, TheUserDictionaryCountsInAnyAsciiCase) {
    // The possessive is there to show how far a user word reaches. Adding "ZARARA" clears "Zarara"
    // whatever its case, but "zarara's" is still reported, because user words match whole and take
    // no endings.
    Session session = session_of({"Zarara and zarara's"});
    EXPECT_EQ(check(session), R"({"done":false,"issues":[{"cell":"A1","suggestions":[],"word":"Zarara"},)"
                              R"({"cell":"A1","suggestions":[],"word":"zarara's"}]})");
    EXPECT_EQ(exec(session, "review.addToDictionary", {{"word", "ZARARA"}}), "null");
    EXPECT_EQ(check(session), R"({"done":false,"issues":[{"cell":"A1","suggestions":[],"word":"zarara's"}]})");
}

TEST(SpellingCheck, StopsAfterTheCellThatReachesFiveHundredIssues) {
    std::string many;
    // 499 issues leave A1 one short of the limit, so the check goes on to A2. That cell is
    // finished even though its first word makes 500, giving 499 + 10 = 509, and A3 is not reached.
    for (int i = 0; i < 499; ++i) many += "qq ";
    Session session = session_of({many, "qq qq qq qq qq qq qq qq qq qq", "qq"});
    const json result = json::parse(check(session));
    EXPECT_EQ(result["issues"].size(), 509u);
    EXPECT_EQ(result["issues"].back()["cell"], "A2");
}

TEST(SpellingCheck, SheetAndRangeChooseTheCellsChecked) {
    auto book = book_of({"Sheet1", "Other"});
    // Puts a different word in each diagonal cell, A1=zzA to D4=zzD, so the words returned show
    // which rows and columns a range covered: B2:C3 must give zzB and zzC.
    for (std::uint32_t i = 0; i < 4; ++i)
        book.sheet_mut(0)->set_value(i, i, Value::from(std::string("zz") + char('A' + i)));
    book.sheet_mut(1)->set_value(1, 1, Value::from("yy"));
    Session session = session_with(std::move(book));
    // Flattens an answer to "cell=word " pairs, each with a trailing space, and passes an error
    // through as it is.
    const auto words = [&](const json& params) {
        const std::string answer = check(session, params);
        if (answer.starts_with("error")) return answer;
        std::string out;
        // Kept in a named variable because `["issues"]` refers into the parsed document. A
        // document parsed inside the loop header could be destroyed before the first pass.
        const json result = json::parse(answer);
        for (const json& issue : result["issues"])
            out += issue["cell"].get<std::string>() + "=" + issue["word"].get<std::string>() + " ";
        return out;
    };
    // A sheet can be chosen by a prefix on the range, by name in any case ("other" finds "Other"),
    // or by a number counted from zero, so 1 is the second sheet.
    const struct {
        json params;
        std::string words;
    } cases[] = {
        {json::object(), "A1=zzA B2=zzB C3=zzC D4=zzD "},
        {{{"range", "B2:C3"}}, "B2=zzB C3=zzC "},
        {{{"range", "Other!A1:C3"}}, "B2=yy "},
        {{{"sheet", "other"}}, "B2=yy "},
        {{{"sheet", 1}}, "B2=yy "},
        {{{"sheet", "Nope"}}, "error: invalid parameters for `sheet`: no sheet named `Nope`"},
        {{{"range", "B2:"}}, "error: invalid parameters for `range`: not a range: `B2:`"},
    };
    for (const auto& c : cases) EXPECT_EQ(words(c.params), c.words) << c.params.dump();
}

TEST(SpellingCheck, WithoutAWordListItFailsFirst) {
    Session no_document;
    const std::string no_dictionary =
        "error: No dictionary is available on this system (Plenara Zarara uses the system word list).";
    // The empty word list is reported before the missing workbook. Given a list, the same session
    // fails on the workbook instead.
    EXPECT_EQ(check(no_document, json::object(), Dictionary{}), no_dictionary);
    EXPECT_EQ(check(no_document), "error: no workbook open");
    Session session = session_of({"zz"});
    // The sheet name is wrong too, yet the dictionary error comes first, so parameters are looked
    // at only after the list.
    EXPECT_EQ(check(session, {{"sheet", "Nope"}}, Dictionary{}), no_dictionary);
}

TEST(SpellingCheck, NeverJournaledNorUndoable) {
    Session session = session_of({"zz"});
    // Both counts already include the cell entry that built the session.
    const auto journal = session.journal.size();
    const auto undo = session.active_doc()->undo.size();
    ASSERT_TRUE(session.execute("review.thesaurus", {{"word", "ab"}}));
    // Runs over the machine's list, if it has one.
    const auto checked = session.execute("review.spelling", json::object());
    // Either outcome is accepted, since the list depends on the machine, but a failure may only be
    // the missing-dictionary one.
    if (!checked) {
        EXPECT_EQ(checked.error().message(), orlith_engine::cmd::spelling::NO_DICTIONARY);
    }
    // A missing `word` is not an error for the thesaurus; it yields an empty list.
    EXPECT_EQ(exec(session, "review.thesaurus", json::object()), "[]");
    EXPECT_EQ(session.journal.size(), journal);
    EXPECT_EQ(session.active_doc()->undo.size(), undo);
}

TEST(AddToDictionary, KeepsTheFirstCaseOfAWordAndNoUndoEntry) {
    Session session = session_of({});
    const auto undo = session.active_doc()->undo.size();
    for (const char* word : {"Foo", "FOO", "foo", "Bar"})
        EXPECT_EQ(exec(session, "review.addToDictionary", {{"word", word}}), "null");
    // "FOO" and "foo" answer null like a real addition but add nothing, so "Foo" keeps the case it
    // was first given.
    EXPECT_EQ(session.prefs.user_dictionary, (std::vector<std::string>{"Foo", "Bar"}));
    // A value of the wrong type is treated as a missing one.
    EXPECT_EQ(exec(session, "review.addToDictionary", {{"word", 3}}),
              "error: invalid parameters for `review.addToDictionary`: missing `word`");
    // The words are held in the session's preferences, not in the workbook, so the undo count
    // stands still while the command is journaled.
    EXPECT_EQ(session.active_doc()->undo.size(), undo);
    EXPECT_EQ(session.journal.back().first, "review.addToDictionary");
}

TEST(ChangeSpelling, RefusesMissingParametersInOrder) {
    Session session = session_of({"not ot"});
    // Parameters are checked in the order word, to, cell, and the first one absent is named. `all`
    // given as the string "yes" does not count as true, so `cell` is still required.
    const struct {
        json params;
        std::string error;
    } cases[] = {
        {json::object(), "missing `word`"},
        {{{"to", "to"}, {"cell", "A1"}}, "missing `word`"},
        {{{"word", "ot"}, {"cell", "A1"}}, "missing `to`"},
        {{{"word", "ot"}, {"to", "to"}}, "missing `cell`"},
        {{{"word", "ot"}, {"to", "to"}, {"all", "yes"}}, "missing `cell`"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exec(session, "review.changeSpelling", c.params),
                  "error: invalid parameters for `review.changeSpelling`: " + c.error)
            << c.params.dump();
    }
    // Rows start at 1, so A0 is not a cell. Only the prefix is compared, leaving the wording of
    // the message open.
    EXPECT_EQ(exec(session, "review.changeSpelling", {{"word", "ot"}, {"to", "to"}, {"cell", "A0"}}).substr(0, 6),
              "error:");
    EXPECT_EQ(sheet_at(session).cells.get(0, 0)->input_text(), "not ot");
}

TEST(ChangeSpelling, OneCellChangesTheFirstWholeWordThroughCellEntry) {
    // In "not ot ot" the "ot" inside "not" is passed over, the first whole word changes and the
    // second stays. "rot" has no whole match and is entered again as it was.
    const struct {
        std::string input;
        std::string cell;
        std::string answer;
    } cases[] = {
        {"not ot ot", "A1", R"({"cell":"A1","value":"not to ot"})"},
        {"rot", "A1", R"({"cell":"A1","value":"rot"})"},
        {R"(="ot")", "A1", R"({"cell":"A1","value":"ot"})"},  // formulas are entered unchanged
    };
    for (const auto& c : cases) {
        Session session = session_of({c.input});
        const auto undo = session.active_doc()->undo.size();
        EXPECT_EQ(exec(session, "review.changeSpelling", {{"cell", c.cell}, {"word", "ot"}, {"to", "to"}}), c.answer)
            << c.input;
        // The nested entry keeps its own journal line and undo entry.
        ASSERT_GE(session.journal.size(), 2u);
        // The nested cell entry is journaled before the command that made it, so it sits second
        // from the end.
        EXPECT_EQ(session.journal[session.journal.size() - 2].first, "cell.set");
        EXPECT_EQ(session.journal.back().first, "review.changeSpelling");
        // Two entries are added even for "rot", where the text does not change.
        EXPECT_EQ(session.active_doc()->undo.size(), undo + 2) << c.input;
    }
}

TEST(ChangeSpelling, AllChangesWholeWordsOfTextCellsInOneStep) {
    // Rows 1 to 6 mix the cases: A1, A2 and A5 hold whole words, A3 only contains the letters, A4
    // is a formula and A6 differs in case. A7 is added below with a style of its own.
    Session session = session_of({"not ot", "ot", "rot", R"(=A1&"ot")", "ot ot", "Ot"});
    ASSERT_TRUE(session.execute("cell.set", {{"cell", "A7"}, {"input", "ot"}}));
    ASSERT_TRUE(session.execute("home.bold", {{"range", "A7"}, {"on", true}}));
    const auto style = sheet_at(session).cells.get(6, 0)->style;
    // Without a style other than the default, the later comparison would pass even if the style
    // were lost.
    ASSERT_NE(style, 0u);
    const auto undo = session.active_doc()->undo.size();

    // `all` overrides `cell`, so Z9 has no effect. The count is of cells, not words: A1, A2, A5
    // and A7 make 4, although A5 holds two matches.
    EXPECT_EQ(exec(session, "review.changeSpelling", {{"all", true}, {"word", "ot"}, {"to", "12"}, {"cell", "Z9"}}),
              R"({"replaced":4})");
    const struct {
        const char* cell;
        std::string input;
    } after[] = {{"A1", "not 12"}, {"A2", "12"},    {"A3", "rot"},
                 {"A4", R"(=A1&"ot")"}, {"A5", "12 12"}, {"A6", "Ot"}};
    const auto& sheet = sheet_at(session);
    for (std::uint32_t row = 0; row < 6; ++row) {
        const auto* cell = sheet.cells.get(row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->input_text(), after[row].input) << after[row].cell;
        // A2 now reads "12" and must still be text, not a number.
        EXPECT_TRUE(cell->value.is_text()) << after[row].cell;
    }
    EXPECT_EQ(sheet.cells.get(6, 0)->style, style);
    EXPECT_TRUE(sheet.cells.get(6, 0)->value.is_text());
    // A4 keeps its formula but is recalculated from the new A1: "not 12" followed by "ot".
    EXPECT_EQ(sheet.value(3, 0).as_text().view(), "not 12ot");
    // The four changed cells share one undo entry, unlike the single-cell form, which adds two.
    // One undo therefore brings back the old text.
    EXPECT_EQ(session.active_doc()->undo.size(), undo + 1);
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Change"})");
    EXPECT_EQ(sheet_at(session).cells.get(0, 0)->input_text(), "not ot");
}

}  // namespace
