/*
 * Tests the what-if scenarios from their storage up to the summary report. A scenario list is JSON
 * text packed into the formula of a hidden workbook-level name, and the first tests cover that
 * packing, its reading and its replacement. The later ones run the add, show, delete, manager and
 * summary commands on a session and compare the result, the stored list and the cells as text.
 * Where a test needs a list that the add command would be slow or unable to make, it puts one
 * straight into the document and then runs the command under test.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/cmd/whatif/scenarios.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "whatif_fixture.h"

namespace {

namespace whatif = orlith_engine::cmd::whatif;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::WorkbookHandle;
using orlith_engine::json_text;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;
using whatif::Scenario;
using namespace whatif_fixture;

const std::string_view ADD = "data.scenarioAdd";

// The list as the commands report it, one JSON text.
std::string listed(const std::vector<Scenario>& list) {
    // Starts as an array so that an empty list reads "[]" and not "null".
    json out = json::array();
    for (const Scenario& s : list) out.push_back(whatif::scenario_json(s));
    // Keys come out in alphabetical order, so expectations here begin with "changing", while the
    // text stored in the name begins with "name".
    return json_text(out);
}

// Goes through the normal loader, so "[]" stands both for no stored name and for a name that
// cannot be read.
std::string stored_list(const Session& session) { return listed(whatif::load_scenarios(session.docs[0].wb->names)); }

// Replaces the document's stored list without a command.
void keep(Session& session, const std::vector<Scenario>& list) {
    // Works on a copy and then swaps the handle. No command is run, so neither the journal nor the
    // undo stack gains an entry that a test would have to count.
    Workbook wb = *session.docs[0].wb;
    whatif::store_scenarios(wb, list);
    session.docs[0].wb = WorkbookHandle(std::move(wb));
}

// No scope makes it a workbook-level name, and the last value marks it hidden. Tests that need a
// sheet's name or a visible one change the result.
DefinedName workbook_name(std::string name, std::string formula) {
    return DefinedName{std::move(name), std::nullopt, std::move(formula), "", true};
}

// Names as "name" for the workbook's, "name@sheet" for a sheet's.
std::string name_list(const std::vector<DefinedName>& names) {
    std::string out;
    for (const DefinedName& n : names)
        out += (out.empty() ? "" : " ") + n.name + (n.scope ? "@" + std::to_string(*n.scope) : "");
    // The scope is a sheet index counted from 0, so a name of the first sheet reads "name@0".
    return out;
}

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Adds only the outer quotes. Quotes inside `text` must already be doubled by the caller.
std::string literal(std::string_view text) { return "\"" + std::string(text) + "\""; }

// ---- The store ----

TEST(ScenarioStore, TheExampleIsOneLiteralInAHiddenWorkbookName) {
    Workbook wb = Workbook::make();
    wb.names.push_back(workbook_name("Rate", "0.05"));
    // 5.0 has to come back as 5.0 and not as 5, so the kind of number is part of what is stored.
    const std::vector<Scenario> list = {{"Scenario", "Sheet1", "B2,B4", {5.0, true}, ""}};
    whatif::store_scenarios(wb, list);
    ASSERT_EQ(name_list(wb.names), "Rate _vq_scenarios");
    // The text is short enough for one literal, and each quote of the JSON is doubled because the
    // whole is a string literal in a formula. The new name goes behind "Rate", and the comparison
    // includes its comment and its hidden flag.
    const DefinedName want{"_vq_scenarios", std::nullopt,
                           R"("[{""name"":""Scenario"",""sheet"":""Sheet1"",""changing"":""B2,B4"",)"
                           R"(""values"":[5.0,true],""comment"":""""}]")",
                           "Plenara Zarara Scenario Manager data", true};
    EXPECT_EQ(wb.names[1], want);
    EXPECT_EQ(listed(whatif::load_scenarios(wb.names)), listed(list));
}

TEST(ScenarioStore, PackingCutsEvery250CodePointsAndDoublesQuotes) {
    const std::string a249(249, 'a');
    const std::string a250(250, 'a');
    const std::string face = "\U0001F600";
    struct Case {
        const char* what;
        std::string text;
        std::string packed;
    };
    // The cut is made before quotes are doubled: the quote in 250th place counts as one, so its
    // pair stays together in the first literal and "b" opens the second. Exactly 500 characters
    // give two literals and no empty third. The face takes four bytes in UTF-8, yet 250 of them
    // fit in one literal, so neither bytes nor UTF-16 units are counted.
    const Case cases[] = {
        {"250 characters", a250, literal(a250)},
        {"251 characters", a250 + "b", literal(a250) + "&" + literal("b")},
        {"500 characters", a250 + a250, literal(a250) + "&" + literal(a250)},
        {"a quote as the 250th", a249 + "\"b", literal(a249 + "\"\"") + "&" + literal("b")},
        {"beyond U+FFFF at the cut", repeat(face, 251), literal(repeat(face, 250)) + "&" + literal(face)},
        {"quotes only", "\"\"", literal("\"\"\"\"")},
    };
    for (const Case& c : cases) {
        // Each case is run both ways, so a cut must also vanish again when the text is put
        // together.
        EXPECT_EQ(whatif::pack_text(c.text), c.packed) << c.what;
        EXPECT_EQ(whatif::unpack_text(c.packed), c.text) << c.what;
    }
}

TEST(ScenarioStore, UnpackingKeepsOnlyWhatIsInsideLiterals) {
    // Anything between literals is dropped, be it "=", "&", blanks or stray letters. A literal
    // without a closing quote runs to the end, and a doubled quote is text even there: "ab"" gives
    // ab followed by one quote.
    const std::pair<const char*, const char*> cases[] = {
        {R"(="ab" & "c")", "ab" "c"},
        {R"("a""b")", R"(a"b)"},
        {R"("ab)", "ab"},
        {R"("ab"")", R"(ab")"},
        {R"(x"ab"y&"c")", "abc"},
        {R"("")", ""},
        {"", ""},
    };
    for (const auto& [formula, want] : cases) EXPECT_EQ(whatif::unpack_text(formula), want) << formula;
}

TEST(ScenarioStore, OnlyWorkbookLevelNamesHoldTheListAndStoringReplacesThemAll) {
    const std::string a = whatif::pack_text(R"([{"name":"A","sheet":"S","changing":"B2","values":[1]}])");
    const std::string b = whatif::pack_text(R"([{"name":"B","sheet":"S","changing":"B2","values":[2]}])");
    DefinedName local = workbook_name("_vq_scenarios", a);
    // Index 0 is a real sheet, so this name belongs to the first sheet and must be neither read
    // nor removed.
    local.scope = 0;
    // Differs in case and is visible, and is still taken as the list's name.
    DefinedName shown_name = workbook_name("_VQ_Scenarios", a);
    shown_name.hidden = false;
    struct Case {
        const char* what;
        std::vector<DefinedName> names;
        const char* loaded;  // the names of the scenarios read
        const char* after;   // the names once a list is stored
    };
    // Only the first matching name is read. With two readable ones the result is "A", and with "x"
    // in front the list is empty although a readable one follows. Storing removes every
    // workbook-level match and puts one new name at the end, so "Rate" moves to the front and the
    // sheet's own name stays.
    const Case cases[] = {
        {"none", {workbook_name("Rate", "1")}, "", "Rate _vq_scenarios"},
        {"other case, not hidden", {shown_name, workbook_name("Rate", "1")}, "A", "Rate _vq_scenarios"},
        {"sheet-scoped", {local}, "", "_vq_scenarios@0 _vq_scenarios"},
        {"two", {workbook_name("_vq_scenarios", a), workbook_name("_vq_Scenarios", b)}, "A", "_vq_scenarios"},
        {"the second unreadable", {workbook_name("_vq_scenarios", "x"), workbook_name("_vq_scenarios", b)}, "",
         "_vq_scenarios"},
    };
    for (const Case& c : cases) {
        std::string loaded;
        for (const Scenario& s : whatif::load_scenarios(c.names)) loaded += s.name;
        EXPECT_EQ(loaded, c.loaded) << c.what;
        Workbook wb = Workbook::make();
        wb.names = c.names;
        whatif::store_scenarios(wb, {{"C", "S", "B2", {3}, ""}});
        EXPECT_EQ(name_list(wb.names), c.after) << c.what;
        // Reading again shows that no older name is left in front to hide the new list.
        EXPECT_EQ(listed(whatif::load_scenarios(wb.names)), listed({{"C", "S", "B2", {3}, ""}})) << c.what;
    }
}

TEST(ScenarioStore, StoringAnEmptyListLeavesNoScenarioName) {
    Workbook wb = Workbook::make();
    wb.names = {workbook_name("_vq_scenarios", "\"[]\""), workbook_name("Rate", "1")};
    // An empty list is stored as no name at all, not as "[]", so deleting the last scenario leaves
    // nothing behind in the workbook.
    whatif::store_scenarios(wb, {});
    EXPECT_EQ(name_list(wb.names), "Rate");
}

// Every readable list is written back compactly and reads again as the same list.
TEST(ScenarioStore, TheReaderTakesEveryFormOfTheSameContentAndNothingBroken) {
    // One complete scenario; the cases wrap it or add to it.
    const std::string one = R"({"name":"A","sheet":"S","changing":"B2","values":[1]})";
    struct Case {
        const char* what;
        std::string formula;
        const char* want;  // the list as reported
    };
    // Literals are joined before the JSON is parsed, so a key may be split between two of them.
    // Unknown keys are ignored and a missing comment becomes empty, but `values` must be there and
    // be a list. A single wrong entry, a repeated key or any text after the list makes the whole
    // list empty instead of dropping just that entry.
    const Case cases[] = {
        {"no comment", whatif::pack_text("[" + one + "]"),
         R"([{"changing":"B2","comment":"","name":"A","sheet":"S","values":[1]}])"},
        {"leading = and blanks around &", R"(= "[{""name"":""A"",""sheet"":""S"",""chan" & "ging"":""B2"",""valu)"
                                          R"(es"":[1]}]" )",
         R"([{"changing":"B2","comment":"","name":"A","sheet":"S","values":[1]}])"},
        {"keys in any order, an extra key, white space",
         whatif::pack_text(R"( [ {"id":7,"values":[-2, 5.0, 2.5e0, null, "x", [true], {"b":1,"a":{}}],)"
                           R"("comment":"c","changing":"B2:B3","sheet":"S","name":"A"} ] )"),
         R"([{"changing":"B2:B3","comment":"c","name":"A","sheet":"S","values":[-2,5.0,2.5,null,"x",[true],)"
         R"({"a":{},"b":1}]}])"},
        {"array form", whatif::pack_text(R"([["A","S","B2",[1]],["B","S","C3",[],"note"]])"),
         R"([{"changing":"B2","comment":"","name":"A","sheet":"S","values":[1]},)"
         R"({"changing":"C3","comment":"note","name":"B","sheet":"S","values":[]}])"},
        {"empty list", "\"[]\"", "[]"},
        {"no values", whatif::pack_text(R"([{"name":"A","sheet":"S","changing":"B2"}])"), "[]"},
        {"a key twice", whatif::pack_text(R"([{"name":"A","name":"B","sheet":"S","changing":"B2","values":[]}])"),
         "[]"},
        {"values not a list", whatif::pack_text(R"([{"name":"A","sheet":"S","changing":"B2","values":5}])"), "[]"},
        {"a name that is a number", whatif::pack_text(R"([{"name":1,"sheet":"S","changing":"B2","values":[]}])"),
         "[]"},
        {"array form too short", whatif::pack_text(R"([["A","S","B2"]])"), "[]"},
        {"text after the list", whatif::pack_text("[" + one + "] x"), "[]"},
        {"two lists", whatif::pack_text("[" + one + "][]"), "[]"},
        {"not JSON", "\"[{\"", "[]"},
        {"no text", "", "[]"},
    };
    for (const Case& c : cases) {
        const std::vector<Scenario> loaded = whatif::load_scenarios({workbook_name("_vq_scenarios", c.formula)});
        EXPECT_EQ(listed(loaded), c.want) << c.what;
        Workbook wb = Workbook::make();
        // For a broken form `loaded` is empty, so this stores no name and the second reading gives
        // "[]" again.
        whatif::store_scenarios(wb, loaded);
        EXPECT_EQ(listed(whatif::load_scenarios(wb.names)), c.want) << c.what;
    }
}

// ---- Adding ----

TEST(ScenarioAdd, RefusesWhatItCannotStoreAndChangesNothing) {
    // One empty array and 101 wrappings make 102 levels, which is over the limit of 100.
    json deep = json::array();
    for (int i = 0; i < 101; ++i) deep = json::array({deep});
    struct Case {
        json params;
        const char* want;
    };
    // "B2:B3,B3" mentions three cells but B3 counts once, so three values are one too many. The
    // long name has 256 characters in 512 bytes, one character over the limit, and A1:A33 is one
    // cell over its limit of 32. Blanks alone count as no name.
    const Case cases[] = {
        {{{"changing", "B2"}}, "missing `name`"},
        {{{"name", "   "}, {"changing", "B2"}}, "missing `name`"},
        {{{"name", 5}, {"changing", "B2"}}, "missing `name`"},
        {json::array({"Best", "B2"}), "missing `name`"},
        {{{"name", repeat("\u00e9", 256)}, {"changing", "B2"}}, "the name is too long (255 characters max)"},
        {{{"name", "Best"}}, "missing `changing`"},
        {{{"name", "Best"}, {"changing", 5}}, "missing `changing`"},
        {{{"name", "Best"}, {"changing", " , "}}, "no changing cells"},
        {{{"name", "Best"}, {"changing", "B2:B3,B3"}, {"values", {1, 2, 3}}}, "3 values for 2 changing cells"},
        {{{"name", "Best"}, {"changing", "B2,Sheet2!B3"}}, "all cells must be on one sheet"},
        {{{"name", "Best"}, {"changing", "A1:A33"}}, "too many cells (at most 32)"},
        {{{"name", "Best"}, {"changing", "Nope!B2"}}, "no sheet named `Nope`"},
        {{{"name", "Best"}, {"changing", "B2"}, {"values", json::array({deep})}},
         "`values` nest too deeply (at most 100 levels)"},
    };
    // All cases share this session, so a refusal that stored something would show in the check
    // after the loop.
    Session session = book({{"B2", "5"}});
    for (const Case& c : cases)
        EXPECT_EQ(refusal(session, ADD, c.params), "invalid parameters for `data.scenarioAdd`: " + std::string(c.want))
            << c.params.dump();
    EXPECT_EQ(stored_list(session), "[]");
    // One array and 99 wrappings make exactly 100 levels. The list of values around it is not
    // counted, so this one is accepted.
    json deepest = json::array();
    for (int i = 1; i < 100; ++i) deepest = json::array({deepest});
    ASSERT_TRUE(session.execute(ADD, {{"name", "Deep"}, {"changing", "B2"}, {"values", json::array({deepest})}}));
    // The stored JSON is deeper than the value itself, since the list, the scenario and `values`
    // surround it. Finding one scenario proves that the reader copes with that.
    EXPECT_EQ(whatif::load_scenarios(session.docs[0].wb->names).size(), 1u);
}

TEST(ScenarioAdd, StoresTheTrimmedNameTheCellsOnceAndTheirValues) {
    struct Case {
        json params;
        std::string want;
    };
    // The name is trimmed but the comment is not. Cells lose their "$" and keep the order in which
    // they were first mentioned. Without a usable list the values are read from the cells: 5 typed
    // into B2 is read as 5.0, an empty cell as null and an error as its text, while a given 5
    // stays 5. A comment that is not text becomes empty.
    const Case cases[] = {
        {{{"name", "  Best  "}, {"changing", "B2:B3,B3"}},
         R"({"changing":"B2,B3","comment":"","name":"Best","sheet":"Sheet1","values":[5.0,null]})"},
        {{{"name", "F"}, {"changing", "$b$4, B3"}, {"values", "not a list"}, {"comment", 5}, {"replace", "yes"}},
         R"({"changing":"B4,B3","comment":"","name":"F","sheet":"Sheet1","values":["#DIV/0!",null]})"},
        {{{"name", "Given"}, {"changing", "sheet2!B2:C2"}, {"values", {5, {{"k", 1}}}}, {"comment", " note "}},
         R"({"changing":"B2,C2","comment":" note ","name":"Given","sheet":"Sheet2","values":[5,{"k":1}]})"},
        {{{"name", repeat("\u00e9", 255)}, {"changing", "Sheet2!A1"}},
         R"({"changing":"A1","comment":"","name":")" + repeat("\u00e9", 255) +
             R"(","sheet":"Sheet2","values":["x"]})"},
    };
    for (const Case& c : cases) {
        // A new session for each case, so the stored list holds exactly the scenario just added.
        Session session = book({{"B2", "5"}, {"B4", "=1/0"}, {"Sheet2!A1", "x"}});
        EXPECT_EQ(outcome(session, ADD, c.params), c.want) << c.params.dump();
        EXPECT_EQ(stored_list(session), "[" + c.want + "]") << c.params.dump();
    }
}

TEST(ScenarioAdd, ANameIsUniqueOnItsSheetAndReplacingKeepsItsPlace) {
    Session session = book({{"B2", "5"}});
    // A result is a JSON object and so begins with "{"; a refusal's message does not.
    ASSERT_EQ(outcome(session, ADD, {{"name", "BEST"}, {"changing", "B2"}, {"values", {1}}}).substr(0, 1), "{");
    ASSERT_EQ(outcome(session, ADD, {{"name", "Other"}, {"changing", "B2"}}).substr(0, 1), "{");
    // The same name is allowed here because the cells lie on another sheet.
    ASSERT_EQ(outcome(session, ADD, {{"name", "Best"}, {"changing", "Sheet2!B2"}}).substr(0, 1), "{");
    // "Best" and "BEST" differ only in case, which is enough to clash on Sheet1.
    EXPECT_EQ(refusal(session, ADD, {{"name", "Best"}, {"changing", "B2"}}),
              "A scenario named 'Best' already exists on this sheet.");
    ASSERT_EQ(outcome(session, ADD, {{"name", "Best"}, {"changing", "B2"}, {"values", {2}}, {"replace", true}})
                  .substr(0, 1),
              "{");
    std::string order;
    for (const Scenario& s : whatif::load_scenarios(session.docs[0].wb->names))
        order += s.name + "@" + s.sheet + "=" + json_text(s.values) + " ";
    // The replacement takes the first place, where "BEST" was, and brings its own spelling and
    // values. The scenario of the same name on Sheet2 is untouched.
    EXPECT_EQ(order, "Best@Sheet1=[2] Other@Sheet1=[5.0] Best@Sheet2=[null] ");
}

TEST(ScenarioAdd, AFullListTakesReplacementsButNoNewScenario) {
    Session session = book();
    std::vector<Scenario> full;
    // Fills the list to its limit of 1000 directly, without running the add command a thousand
    // times.
    for (int i = 0; i < 1000; ++i) full.push_back({"S" + std::to_string(i), "Sheet1", "B2", {i}, ""});
    keep(session, full);
    EXPECT_EQ(refusal(session, ADD, {{"name", "New"}, {"changing", "B2"}}),
              "invalid parameters for `data.scenarioAdd`: too many scenarios");
    // "s999" matches "S999", so the count stays at 1000 and the limit does not apply. The last
    // entry then shows the new spelling and cell.
    EXPECT_TRUE(session.execute(ADD, {{"name", "s999"}, {"changing", "B3"}, {"replace", true}}));
    const auto list = whatif::load_scenarios(session.docs[0].wb->names);
    ASSERT_EQ(list.size(), 1000u);
    EXPECT_EQ(list.back().name + " " + list.back().changing, "s999 B3");
}

TEST(ScenarioAdd, UndoAndRedoBringBackTheListWithTheWorkbook) {
    Session session = book({{"B2", "5"}});
    ASSERT_TRUE(session.execute(ADD, {{"name", "A"}, {"changing", "B2"}}));
    ASSERT_TRUE(session.execute(ADD, {{"name", "B"}, {"changing", "B2"}}));
    const std::string both = stored_list(session);
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(stored_list(session),
              R"([{"changing":"B2","comment":"","name":"A","sheet":"Sheet1","values":[5.0]}])");
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    // The first add created the hidden name, so undoing it removes the name and does not leave an
    // empty list in it.
    EXPECT_EQ(name_list(session.docs[0].wb->names), "");
    ASSERT_TRUE(session.execute("edit.redo", json::object()));
    ASSERT_TRUE(session.execute("edit.redo", json::object()));
    EXPECT_EQ(stored_list(session), both);
}

// ---- Finding, showing, deleting, listing ----

TEST(ScenarioFind, TheActiveSheetsScenarioComesFirstThenListOrder) {
    Session session = book();
    keep(session,
         {{"Best", "Sheet2", "B2", {}, ""}, {"best", "sheet1", "B2", {}, ""}, {"Other", "It's", "B2", {}, ""}});
    struct Case {
        std::size_t active;
        json params;
        const char* want;  // the index found, or the message
    };
    // With the first sheet active, index 1 wins although index 0 has the same name, because its
    // sheet matches, again ignoring case. With the third sheet active neither match is on it, so
    // the first in the list is taken. The name is not trimmed here, so a leading blank finds
    // nothing.
    const Case cases[] = {
        {0, {{"name", "BEST"}}, "1"},
        {1, {{"name", "Best"}}, "0"},
        {2, {{"name", "Best"}}, "0"},
        {2, {{"name", "other"}}, "2"},
        {0, {{"name", " Best"}}, "invalid parameters for `data.scenarioShow`: no scenario named ` Best`"},
        {0, {{"name", "x"}}, "invalid parameters for `data.scenarioShow`: no scenario named `x`"},
        {0, {{"name", 1}}, "invalid parameters for `data.scenarioShow`: missing `name`"},
        {0, json::object(), "invalid parameters for `data.scenarioShow`: missing `name`"},
    };
    for (const Case& c : cases) {
        Workbook wb = *session.docs[0].wb;
        // The active sheet is set on a copy, so the session is the same for every case.
        wb.active_sheet = c.active;
        const auto found = whatif::find_scenario(wb, c.params, "data.scenarioShow");
        // Index and message share one text, so a case needs only one expectation.
        EXPECT_EQ(found ? std::to_string(found->index) : found.error().message(), c.want) << c.params.dump();
    }
}

TEST(ScenarioShow, TypesEachStoredValueIntoItsCell) {
    struct Case {
        const char* changing;
        std::vector<json> values;
        const char* want;  // B2 B3 B4 after the show
    };
    // Text is handled as if typed: "=1+1" becomes a formula and "12%" the number 0.12. Null clears
    // the cell. Cells without a value keep their content, and values beyond the last cell are
    // ignored, as the object in the B3 case is. Arrays and objects are entered as their JSON text.
    const Case cases[] = {
        {"B2", {"=1+1"}, "=1+1 \"old\" \"x\""},
        {"B2", {nullptr}, "null \"old\" \"x\""},
        {"B2", {5.0}, "5.0 \"old\" \"x\""},
        {"B2,B3", {true, "12%"}, "true 0.12 \"x\""},
        {"B2,B3,B4", {"a"}, "\"a\" \"old\" \"x\""},
        {"B3", {json::array({1, 2}), json::object()}, "5.0 \"[1,2]\" \"x\""},
        {"B4", {json::object({{"k", 1}})}, "5.0 \"old\" \"{\\\"k\\\":1}\""},
    };
    for (const Case& c : cases) {
        Session session = book({{"B2", "5"}, {"B3", "old"}, {"B4", "x"}});
        keep(session, {{"Best", "Sheet1", c.changing, c.values, ""}});
        // The result must be the scenario as stored, not the cell contents that its values turned
        // into.
        const std::string want_result = json_text(whatif::scenario_json({"Best", "Sheet1", c.changing, c.values, ""}));
        EXPECT_EQ(outcome(session, "data.scenarioShow", {{"name", "Best"}}), want_result) << c.changing;
        EXPECT_EQ(shown(session, {"B2", "B3", "B4"}), c.want) << c.changing;
        // A single undo has to restore every cell the show wrote, so they form one step.
        ASSERT_TRUE(session.execute("edit.undo", json::object()));
        EXPECT_EQ(shown(session, {"B2", "B3", "B4"}), "5.0 \"old\" \"x\"") << c.changing;
    }
}

TEST(ScenarioShow, WritesTheScenariosOwnSheetWhileItExists) {
    Session session = book({{"Sheet2!B2", "1"}});
    keep(session, {{"Best", "SHEET2", "B2", {7}, ""}});
    // Neither Sheet1 nor Sheet2 is active now, so a write to the active sheet would leave
    // Sheet2!B2 at 1.
    session.docs[0].wb_switch_sheet(2);
    ASSERT_TRUE(session.execute("data.scenarioShow", {{"name", "Best"}}));
    EXPECT_EQ(shown(session, {"Sheet2!B2", "B2"}), "7.0 null");
    // The scenario keeps the sheet's name as text, and renaming the sheet does not change that
    // text, so the scenario no longer finds its sheet.
    ASSERT_TRUE(session.execute("sheet.rename", {{"sheet", "Sheet2"}, {"name", "Data"}}));
    EXPECT_EQ(refusal(session, "data.scenarioShow", {{"name", "Best"}}),
              "invalid parameters for `data.scenarioShow`: the scenario's sheet `SHEET2` no longer exists");
}

TEST(ScenarioDelete, RemovesTheFoundScenarioAndTheNameWithTheLast) {
    Session session = book();
    // The scenario of the active sheet stands second, so deleting simply the first match would
    // leave the wrong one.
    keep(session, {{"Best", "Sheet2", "B2", {}, ""}, {"Best", "Sheet1", "B2", {}, ""}});
    EXPECT_EQ(refusal(session, "data.scenarioDelete", {{"name", "x"}}),
              "invalid parameters for `data.scenarioDelete`: no scenario named `x`");
    // The answer gives the stored spelling, not the one asked for.
    EXPECT_EQ(outcome(session, "data.scenarioDelete", {{"name", "BEST"}}), R"({"deleted":"Best"})");
    EXPECT_EQ(stored_list(session), R"([{"changing":"B2","comment":"","name":"Best","sheet":"Sheet2","values":[]}])");
    // No scenario of that name is left on the active sheet, so the search falls back to the one on
    // Sheet2.
    EXPECT_EQ(outcome(session, "data.scenarioDelete", {{"name", "Best"}}), R"({"deleted":"Best"})");
    EXPECT_EQ(name_list(session.docs[0].wb->names), "");
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(whatif::load_scenarios(session.docs[0].wb->names).size(), 1u);
}

TEST(ScenarioManager, ListsOneSheetsScenariosOrAllAndLeavesNoTrace) {
    Session session = book();
    keep(session, {{"A", "Sheet1", "B2", {1}, "c"}, {"B", "Sheet2", "B2", {}, ""}, {"C", "sheet1", "B2", {}, ""}});
    struct Case {
        json params;
        const char* want;  // the names listed
    };
    // Without a sheet, or with one that is not text, the active sheet is used. Only a single "*"
    // means all sheets; "**" is taken as a sheet name and matches nothing, which is an empty list
    // and not an error.
    const Case cases[] = {
        {json::object(), "A C"},
        {{{"sheet", "*"}}, "A B C"},
        {{{"sheet", "sheet2"}}, "B"},
        {{{"sheet", 2}}, "A C"},
        {{{"sheet", "It's"}}, ""},
        {{{"sheet", "**"}}, ""},
    };
    // Listing only reads, so the journal must have this same length after all the calls.
    const std::size_t journal = session.journal.size();
    for (const Case& c : cases) {
        const auto result = session.execute("data.scenarioManager", c.params);
        ASSERT_TRUE(result) << c.params.dump();
        std::string names;
        for (const json& s : (*result)["scenarios"]) names += (names.empty() ? "" : " ") + s["name"].get<std::string>();
        EXPECT_EQ(names, c.want) << c.params.dump();
    }
    // Both scenarios belong to the same sheet, but each is reported with the spelling it was
    // stored with.
    EXPECT_EQ(outcome(session, "data.scenarioManager", {{"sheet", "Sheet1"}}),
              R"({"scenarios":[{"changing":"B2","comment":"c","name":"A","sheet":"Sheet1","values":[1]},)"
              R"({"changing":"B2","comment":"","name":"C","sheet":"sheet1","values":[]}]})");
    EXPECT_EQ(session.journal.size(), journal);
    EXPECT_TRUE(session.docs[0].undo.empty());
}

// ---- The summary ----

// The sheet's cells row by row from row 1: "B:value C:value", values as JSON text.
std::vector<std::string> rows_of(const orlith_model::sheet::Sheet& sheet) {
    std::vector<std::string> rows;
    const auto used = sheet.used_range();
    // A sheet with nothing in it gives no rows at all.
    if (!used) return rows;
    // Counts from the top of the sheet and not from the first used row, so entry i is always sheet
    // row i + 1. Blank rows stay in the list as empty texts.
    for (std::uint32_t r = 0; r <= used->end.row; ++r) {
        std::string row;
        for (std::uint32_t c = 0; c <= used->end.col; ++c) {
            const auto value = sheet.value(r, c);
            // Blank cells are left out, so the letter in front of each value is needed to tell its
            // column.
            if (value.is_empty()) continue;
            row += (row.empty() ? "" : " ") + orlith_core::addr::col_to_letters(c) + ":" +
                   json_text(whatif::value_json(value));
        }
        rows.push_back(row);
    }
    return rows;
}

const char* const NOTE =
    "B:\"Notes: Current Values column represents values of changing cells at time Scenario Summary Report was "
    "created.\"";

// B2 5, B3 3, B4 1 and B10 =B2+B3; "Up" sets B2,B3 and "Down" B3,B4.
Session summary_book() {
    Session session = book({{"B2", "5"}, {"B3", "3"}, {"B4", "1"}, {"B10", "=B2+B3"}});
    // "SHEET1" tests that the sheet is matched without regard to case, and "Elsewhere" must stay
    // out of a report made for Sheet1.
    keep(session, {{"Up", "Sheet1", "B2,B3", {10, 20}, ""},
                   {"Elsewhere", "Sheet2", "A1", {1}, ""},
                   {"Down", "SHEET1", "B3,B4", {30, 40}, ""}});
    return session;
}

TEST(ScenarioSummary, LaysOutCurrentValuesAndEachScenarioWithItsResults) {
    Session session = summary_book();
    // "Up" and "Down" name four cells between them, but B3 is shared, so three are counted. The
    // blanks around B10 are ignored.
    EXPECT_EQ(outcome(session, "data.scenarioSummary", {{"resultCells", " B10 "}}),
              R"({"changingCells":3,"resultCells":1,"scenarios":2,"sheet":"Scenario Summary"})");
    const Workbook& wb = *session.docs[0].wb;
    ASSERT_EQ(wb.sheets.size(), 4u);
    EXPECT_EQ(wb.active_sheet, 3u);
    const auto& sheet = *wb.sheet(3);
    // Each scenario starts from the current values, not from the one before it. "Up" gives 10 + 20
    // = 30 and keeps B4 at 1; "Down" keeps B2 at 5 and gives 5 + 30 = 35. Had "Up" still been in
    // force, the last result would be 40.
    const std::vector<std::string> want = {
        "",
        "B:\"Scenario Summary\"",
        "C:\"Current Values:\" D:\"Up\" E:\"Down\"",
        "B:\"Changing Cells:\"",
        "B:\"$B$2\" C:5.0 D:10.0 E:5.0",
        "B:\"$B$3\" C:3.0 D:20.0 E:30.0",
        "B:\"$B$4\" C:1.0 D:1.0 E:40.0",
        "B:\"Result Cells:\"",
        "B:\"$B$10\" C:8.0 D:30.0 E:35.0",
        "",
        NOTE,
    };
    EXPECT_EQ(rows_of(sheet), want);
    const auto bold = [&](const char* a1) {
        const auto at = *orlith_core::addr::CellRef::parse(a1);
        return wb.styles.get(sheet.style_id(at.row, at.col)).font.bold;
    };
    // Titles, scenario names and section headings are bold; cell labels, values and the note are
    // not.
    for (const char* a1 : {"B2", "C3", "D3", "E3", "B4", "B8"}) EXPECT_TRUE(bold(a1)) << a1;
    for (const char* a1 : {"B5", "C5", "D9", "B11"}) EXPECT_FALSE(bold(a1)) << a1;
    EXPECT_EQ(sheet.col_width(1), 110.0f);
    EXPECT_EQ(sheet.col_width(2), 100.0f);
    EXPECT_EQ(sheet.col_width(3), 64.0f);
    // The report works out its results without leaving a scenario's values behind: the cells hold
    // what they did before, and B10 still has its formula.
    EXPECT_EQ(shown(session, {"B2", "B3", "B10"}), "5.0 3.0 =B2+B3");
}

TEST(ScenarioSummary, WithoutResultCellsTheNoteFollowsTheChangingCells) {
    Session session = book({{"B2", "5"}});
    // The second scenario has one value for two cells.
    keep(session, {{"Text", "Sheet1", "B2,B3", {"12", ""}, ""}, {"Short", "Sheet1", "B4,B5", {true}, ""}});
    ASSERT_TRUE(session.execute("data.scenarioSummary", {{"resultCells", "  "}}));
    // B5 has no stored value in any scenario and so gets no row. B3 does get one, because the
    // empty text is a value, but it is blank in all columns. The text "12" becomes the number
    // 12.0. Blank `resultCells` leave out the results section and its heading altogether.
    const std::vector<std::string> want = {
        "",
        "B:\"Scenario Summary\"",
        "C:\"Current Values:\" D:\"Text\" E:\"Short\"",
        "B:\"Changing Cells:\"",
        "B:\"$B$2\" C:5.0 D:12.0 E:5.0",
        "B:\"$B$3\"",
        "B:\"$B$4\" E:true",
        "",
        NOTE,
    };
    EXPECT_EQ(rows_of(*session.docs[0].wb->sheet(3)), want);
}

TEST(ScenarioSummary, StoredTextIsTriedAsTypedAndFormatsFollowTheDocument) {
    Session session = book({{"B2", "50%"}, {"B3", "=B2*2"}});
    keep(session, {{"Typed", "Sheet1", "B2", {"12"}, ""}, {"Quarter", "Sheet1", "B2", {0.25}, ""}});
    ASSERT_TRUE(session.execute("data.scenarioSummary", {{"resultCells", "B3"}}));
    const Workbook& wb = *session.docs[0].wb;
    const auto& sheet = *wb.sheet(3);
    // "12" is read as the number 12 even though B2 is formatted as a percentage, and B3 doubles it
    // to 24. The 0.25 is stored as a number and used as it is. Entries 4 and 6 are sheet rows 5
    // and 7.
    EXPECT_EQ(rows_of(sheet)[4], "B:\"$B$2\" C:0.5 D:12.0 E:0.25");
    EXPECT_EQ(rows_of(sheet)[6], "B:\"$B$3\" C:1.0 D:24.0 E:0.5");
    // Columns C to E take the format of B2, so the report shows percentages as the sheet does. The
    // label in column B keeps the general format.
    for (std::uint32_t col = 2; col <= 4; ++col)
        EXPECT_EQ(wb.styles.get(sheet.style_id(4, col)).num_fmt.code(), "0%") << col;
    EXPECT_EQ(wb.styles.get(sheet.style_id(4, 1)).num_fmt.code(), "General");
}

TEST(ScenarioSummary, RefusesAndChangesNothing) {
    struct Case {
        std::size_t active;
        json params;
        const char* want;
    };
    // The third sheet has no scenarios, so it is refused whatever the parameters. A1:A256 is one
    // cell over the limit of 255 for result cells, which is separate from the limit of 32 changing
    // cells.
    const Case cases[] = {
        {2, json::object(), "There are no scenarios on this sheet."},
        {0, {{"resultCells", "Sheet2!A1"}},
         "invalid parameters for `data.scenarioSummary`: result cells must be on the scenarios' sheet"},
        {0, {{"resultCells", "A1:A256"}},
         "invalid parameters for `data.scenarioSummary`: too many cells (at most 255)"},
        {0, {{"resultCells", "A1:"}}, "invalid parameters for `data.scenarioSummary`: not a range: `A1:`"},
    };
    for (const Case& c : cases) {
        // A new session for each case, since every case picks its own active sheet.
        Session session = summary_book();
        session.docs[0].wb_switch_sheet(c.active);
        EXPECT_EQ(refusal(session, "data.scenarioSummary", c.params), c.want) << c.params.dump();
    }
    Session broken = book();
    // Puts a malformed range straight into the store. It is found only when the report parses the
    // cells, and is refused with the same message as a malformed result range.
    keep(broken, {{"Bad", "Sheet1", "B2:", {1}, ""}});
    EXPECT_EQ(refusal(broken, "data.scenarioSummary", json::object()),
              "invalid parameters for `data.scenarioSummary`: not a range: `B2:`");
}

TEST(ScenarioSummary, AProtectedStructureGetsNoReportSheet) {
    Session session = summary_book();
    Workbook wb = *session.docs[0].wb;
    // Set on a copy and swapped in, so no protection command is involved.
    wb.protected_structure = true;
    session.docs[0].wb = WorkbookHandle(std::move(wb));
    EXPECT_EQ(refusal(session, "data.scenarioSummary", {{"resultCells", "B10"}}),
              "The workbook is protected and cannot be changed.");
    // The three sheets of the book are all there is, so the refusal came before a report sheet was
    // added.
    EXPECT_EQ(session.docs[0].wb->sheets.size(), 3u);
}

TEST(ScenarioSummary, ASecondReportTakesTheNextNameAndUndoRemovesEach) {
    Session session = summary_book();
    ASSERT_TRUE(session.execute("data.scenarioSummary", json::object()));
    // The first report became the active sheet and has no scenarios of its own, so without going
    // back the second call would be refused.
    session.docs[0].wb_switch_sheet(0);
    EXPECT_EQ(outcome(session, "data.scenarioSummary", json::object()),
              R"({"changingCells":3,"resultCells":0,"scenarios":2,"sheet":"Scenario Summary 2"})");
    const Workbook& wb = *session.docs[0].wb;
    ASSERT_EQ(wb.sheets.size(), 5u);
    EXPECT_EQ(wb.active_sheet, 4u);
    EXPECT_EQ(shown(session, "Scenario Summary 2!B2"), "\"Scenario Summary\"");
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(session.docs[0].wb->sheets.size(), 4u);
    // Undo also brings back the sheet that was active when the second report was made.
    EXPECT_EQ(session.docs[0].wb->active_sheet, 0u);
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(session.docs[0].wb->sheets.size(), 3u);
    EXPECT_EQ(session.docs[0].undo.size(), 4u);
}

}  // namespace
