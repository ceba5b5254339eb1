/*
 * Tests `review.allowEditRanges`, one command whose `action` lists, adds, modifies, deletes or
 * unlocks the ranges that stay editable on a protected sheet. A successful run answers with the
 * sheet's whole list, which `summary` shortens to one line so that cases can be compared as text.
 * The later tests cover what surrounds the list: which actions protection blocks, how long an
 * unlock lasts, undo and journal, and whether a cell change gets through.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "review_fixture.h"
#include "sheet_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::selection::Selection;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::range;
using orlith_engine::testing::session_with;

constexpr const char* ID = "review.allowEditRanges";
constexpr const char* INVALID = "error: invalid parameters for `review.allowEditRanges`: ";
constexpr const char* WRONG = "error: The password you supplied is not correct.";
constexpr const char* PROTECTED = "error: Unprotect the sheet to change its edit ranges.";

// Sheet1 and Sheet2, with B2:C4 selected on Sheet1.
Session two_sheets() {
    Session session = session_with(book_of({"Sheet1", "Sheet2"}));
    Selection sel = Selection::at(range("B2:C4").start);
    // An `add` without `range` takes the selection, so B2:C4 appears in the expected answers
    // wherever a case gives no range.
    sel.ranges = {range("B2:C4")};
    session.active_doc()->sel = sel;
    return session;
}

// An answer list as "Title=ranges", "+pw" for a password, "!" while locked; or the error.
std::string summary(const std::string& answer) {
    // Errors pass through unchanged, so one comparison serves for both lists and refusals.
    if (answer.starts_with("error: ")) return answer;
    std::string out;
    for (const json& entry : json::parse(answer)) {
        out += (out.empty() ? "" : " ") + entry["title"].get<std::string>() + "=" + entry["range"].get<std::string>();
        if (entry["password"].get<bool>()) out += "+pw";
        if (!entry["unlocked"].get<bool>()) out += "!";
    }
    return out.empty() ? "[]" : out;
}

// Works on its own copy of the parameters and writes `action` last, so the result is an `add`
// whatever was passed in.
json add(json params = json::object()) {
    params["action"] = "add";
    return params;
}

TEST(AllowEditRanges, AddAnswersTheWholeEntry) {
    Session session = two_sheets();
    EXPECT_EQ(exec(session, ID, {{"action", "add"}}),
              R"([{"password":false,"range":"B2:C4","title":"Range1","unlocked":true}])");
}

// Titles are compared without regard to case and after trimming. With range1 and Range3 taken, the
// default title is Range2, and it goes at the end of the list because new entries are appended. A
// range does not clash with itself, so RANGE1 may become Range1, while taking another range's
// title is refused. In `modify`, an empty password removes the old one, a blank new title keeps
// the title, and a new password locks the range at once.
TEST(AllowEditRanges, ActionsAnswerTheSheetsListAfterwards) {
    const json pw = add({{"title", "Budget"}, {"password", "pw"}});
    const struct {
        const char* what;
        std::vector<json> steps;  // all but the last succeed
        std::string last;         // the last step's answer, summarised
    } cases[] = {
        {"an empty list", {json::object()}, "[]"},
        {"a number as the action lists", {{{"action", 5}}}, "[]"},
        {"actions are exact", {{{"action", "List"}}}, std::string(INVALID) + "unknown action `List`"},
        {"default titles count up", {add(), add()}, "Range1=B2:C4 Range2=B2:C4"},
        {"the smallest free default title, case ignored",
         {add({{"title", "range1"}}), add({{"title", "Range3"}}), add()},
         "range1=B2:C4 Range3=B2:C4 Range2=B2:C4"},
        {"titles are trimmed and unique ignoring case", {add({{"title", " Budget "}}), add({{"title", "budget"}})},
         std::string(INVALID) + "a range titled `budget` already exists"},
        {"several ranges", {add({{"range", "A1:B5,D2"}})}, "Range1=A1:B5,D2"},
        {"a range that does not parse", {add({{"range", "A1:"}})},
         "error: invalid parameters for `range`: not a range: `A1:`"},
        {"a password locks", {pw}, "Budget=B2:C4+pw!"},
        {"the right password unlocks", {pw, {{"action", "unlock"}, {"title", "budget"}, {"password", "pw"}}},
         "Budget=B2:C4+pw"},
        {"a wrong password", {pw, {{"action", "unlock"}, {"title", "Budget"}, {"password", "px"}}}, WRONG},
        {"no password", {pw, {{"action", "unlock"}, {"title", "Budget"}}}, WRONG},
        {"unlocking a range without password", {add(), {{"action", "unlock"}, {"title", "Range1"}}}, "Range1=B2:C4"},
        {"unlock needs a title", {add(), {{"action", "unlock"}}}, std::string(INVALID) + "missing `title`"},
        {"modify needs a title", {add(), {{"action", "modify"}, {"title", "  "}}}, std::string(INVALID) + "missing `title`"},
        {"an unknown title", {add(), {{"action", "modify"}, {"title", "Nope"}}},
         std::string(INVALID) + "no range titled `Nope`"},
        {"a change of case only",
         {add({{"title", "range1"}}), {{"action", "modify"}, {"title", "RANGE1"}, {"newTitle", "Range1"}}},
         "Range1=B2:C4"},
        {"a new title taken by another range",
         {add(), add(), {{"action", "modify"}, {"title", "Range1"}, {"newTitle", "range2"}}},
         std::string(INVALID) + "a range titled `range2` already exists"},
        {"an empty password removes it", {pw, {{"action", "modify"}, {"title", "Budget"}, {"password", ""}}},
         "Budget=B2:C4"},
        {"new ranges and a password, title kept",
         {add(), {{"action", "modify"}, {"title", "Range1"}, {"range", "E5"}, {"password", "pw"}, {"newTitle", " "}}},
         "Range1=E5+pw!"},
        {"only retitled", {pw, {{"action", "modify"}, {"title", "Budget"}, {"newTitle", "Costs"}}}, "Costs=B2:C4+pw!"},
        {"delete keeps the others in order",
         {add(), add(), add(), {{"action", "delete"}, {"title", "range1"}}}, "Range2=B2:C4 Range3=B2:C4"},
        {"another sheet", {add({{"sheet", "Sheet2"}}), {{"sheet", 1}}}, "Range1=B2:C4"},
        {"an unknown sheet", {{{"sheet", "Nope"}}}, "error: invalid parameters for `sheet`: no sheet named `Nope`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session session = two_sheets();
        // Steps before the last must succeed, which shows as an answer starting with "[", since
        // errors start with "error: ". A failed setup step therefore stops the test instead of
        // blurring the last answer.
        for (std::size_t i = 0; i + 1 < c.steps.size(); ++i)
            ASSERT_EQ(exec(session, ID, c.steps[i]).substr(0, 1), "[") << i;
        EXPECT_EQ(summary(exec(session, ID, c.steps.back())), c.last);
    }
}

// Protection is checked before the parameters: adding "budget", a title already taken, gets the
// protection message and not the one about duplicates. Listing still works and shows the refused
// steps changed nothing, and unlocking works because that is how a user gets at the range while
// the sheet is protected.
TEST(AllowEditRanges, OnAProtectedSheetOnlyListAndUnlockRun) {
    Session session = two_sheets();
    ASSERT_EQ(summary(exec(session, ID, add({{"title", "Budget"}, {"password", "pw"}}))), "Budget=B2:C4+pw!");
    ASSERT_EQ(exec(session, "review.protectSheet", json::object()), "null");
    for (const json& step : {add(), json{{"action", "modify"}, {"title", "Budget"}, {"newTitle", "X"}},
                             json{{"action", "delete"}, {"title", "Budget"}}, add({{"title", "budget"}})})
        EXPECT_EQ(exec(session, ID, step), PROTECTED) << step;
    EXPECT_EQ(summary(exec(session, ID, json::object())), "Budget=B2:C4+pw!");
    EXPECT_EQ(summary(exec(session, ID, {{"action", "unlock"}, {"title", "Budget"}, {"password", "pw"}})),
              "Budget=B2:C4+pw");
}

// Unlocks last as long as the names they were given under.
TEST(AllowEditRanges, UnlocksAreKeptOnceAndLostWithARename) {
    Session session = two_sheets();
    ASSERT_EQ(summary(exec(session, ID, add({{"title", "Budget"}, {"password", "pw"}}))), "Budget=B2:C4+pw!");
    const json unlock = {{"action", "unlock"}, {"title", "Budget"}, {"password", "pw"}};
    ASSERT_EQ(summary(exec(session, ID, unlock)), "Budget=B2:C4+pw");
    ASSERT_EQ(summary(exec(session, ID, unlock)), "Budget=B2:C4+pw");
    // An unlock is recorded as a pair of sheet name and range title. The second unlock adds no
    // second pair, and once the sheet is called Plan the pair for Sheet1 no longer matches, so the
    // range is locked again.
    EXPECT_EQ(session.active_doc()->unlocked_ranges,
              (std::vector<std::pair<std::string, std::string>>{{"Sheet1", "Budget"}}));
    ASSERT_EQ(exec(session, "sheet.rename", {{"sheet", 0}, {"name", "Plan"}}), "null");
    EXPECT_EQ(summary(exec(session, ID, json::object())), "Budget=B2:C4+pw!");
}

// Adding makes one undo step and listing makes none, so the count stays at 1 after both runs. The
// journal stays empty even for the run that changed the list.
TEST(AllowEditRanges, ChangesAreUndoneButNoRunIsJournaled) {
    Session session = two_sheets();
    ASSERT_EQ(summary(exec(session, ID, add())), "Range1=B2:C4");
    ASSERT_EQ(summary(exec(session, ID, json::object())), "Range1=B2:C4");
    EXPECT_TRUE(session.journal.empty());
    EXPECT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Allow Edit Ranges"})");
    EXPECT_EQ(summary(exec(session, ID, json::object())), "[]");
}

// The protection check lets a locked cell change only through an open range.
TEST(AllowEditRanges, AProtectedSheetTakesChangesOnlyInsideOpenRanges) {
    Session session = two_sheets();
    ASSERT_EQ(summary(exec(session, ID, add({{"title", "Budget"}, {"password", "pw"}}))), "Budget=B2:C4+pw!");
    // Both ranges have to be in place before the sheet is protected, because `add` is refused
    // afterwards. Free has no password, so it is open from the start.
    ASSERT_EQ(summary(exec(session, ID, add({{"title", "Free"}, {"range", "E1"}}))), "Budget=B2:C4+pw! Free=E1");
    ASSERT_EQ(exec(session, "review.protectSheet", json::object()), "null");
    // Calls `execute` directly and reduces success to "ok", as only the permission matters here
    // and not what `cell.set` answers.
    const auto set = [&](const char* cell) {
        auto result = session.execute("cell.set", {{"cell", cell}, {"input", "1"}});
        return result ? std::string("ok") : "error: " + result.error().message();
    };
    // Three outcomes are told apart: a cell in a locked range names the range to unlock, a cell in
    // no range gets the general protection message, and a cell in an open range is changed.
    EXPECT_EQ(set("B2"),
              "error: The range \"Budget\" needs its password before it can be changed (Review \u203a Allow Edit "
              "Ranges).");
    EXPECT_EQ(set("A1"), "error: The cell or chart you're trying to change is on a protected sheet.");
    EXPECT_EQ(set("E1"), "ok");
    ASSERT_EQ(summary(exec(session, ID, {{"action", "unlock"}, {"title", "Budget"}, {"password", "pw"}})),
              "Budget=B2:C4+pw Free=E1");
    // C4 is the far corner of B2:C4, so the unlock covers the whole range and not just its first
    // cell.
    EXPECT_EQ(set("C4"), "ok");
}

}  // namespace
