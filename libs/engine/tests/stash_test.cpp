/*
 * Tests how JSON values are kept in a workbook as hidden defined names, whose formula is a quoted
 * string literal holding the JSON text. Writing and reading are first checked directly on name
 * lists, then through the script commands that rely on them. The last test takes an entry through
 * a row insertion, which prints the formulas of names anew, and expects the same bytes back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/automate.h"
#include "orlith_formula/parser.h"
#include "structure_fixture.h"

namespace {

namespace automate = orlith_engine::cmd::automate;
using nlohmann::json;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// Builds an entry of the same shape as `stash_set` writes: workbook scope, no comment, hidden.
DefinedName named(std::string name, std::string formula) {
    return DefinedName{
        .name = std::move(name), .scope = std::nullopt, .formula = std::move(formula), .comment = {}, .hidden = true};
}

// Gives `depth` arrays one inside the other, so a depth of 2 is "[[]]".
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Stash, WritesOneHiddenWorkbookNameHoldingAQuotedLiteral) {
    // Inside the literal each quote of the JSON is doubled. Object keys come out sorted, and 1.0
    // keeps its decimal part.
    const struct {
        json value;
        const char* formula;
    } cases[] = {
        {json::array({1, 2}), R"("[1,2]")"},
        {{{"a", "x"}}, R"("{""a"":""x""}")"},
        {{{"b", 1.0}, {"a", json::array()}}, R"("{""a"":[],""b"":1.0}")"},
        {"", R"("""""")"},
    };
    for (const auto& c : cases) {
        Workbook book = book_of({"Sheet1"});
        book.names.push_back(named("_vq_scripts", "1"));
        book.names.push_back(named("Other", "2"));
        book.names.push_back(DefinedName{.name = "_vq_scripts", .scope = 0, .formula = "3", .comment = {}, .hidden = false});
        // Two entries of this name exist beforehand, one for the workbook and one for a sheet.
        // Both are replaced by a single new one at the end, and "Other" moves up to first place.
        automate::stash_set(book, "_vq_scripts", c.value);
        ASSERT_EQ(book.names.size(), 2u) << c.value;
        EXPECT_EQ(book.names[0].name, "Other");
        EXPECT_EQ(book.names[1], (DefinedName{.name = "_vq_scripts", .scope = std::nullopt, .formula = c.formula,
                                              .comment = "", .hidden = true}));
        EXPECT_EQ(automate::stash_get(book.names, "_vq_scripts"), c.value);
    }
    Workbook book = book_of({"Sheet1"});
    // A byte that is not UTF-8 is written as the replacement character, so the value still gets
    // stored.
    automate::stash_set(book, "_vq_watch", json::array({"B\xff"}));
    EXPECT_EQ(book.names.back().formula, "\"[\"\"B\uFFFD\"\"]\"");
}

TEST(Stash, ReadsTheFirstExactNameAndAnythingUnreadableAsEmpty) {
    const json empty = json::object();
    // The first exact match decides: if it cannot be read, a good second entry is not tried. Names
    // are case-sensitive, and a bare array constant is not a quoted literal. 1e999 is too large
    // for a double. Nesting of 500 is read and 600 refused. Undoubling the quotes must leave valid
    // JSON: one case gives "a\"b", which parses, the next "a""b", which does not.
    const struct {
        std::vector<DefinedName> names;
        json read;
    } cases[] = {
        {{}, empty},
        {{named("_vq_scripts", R"("[1]")"), named("_vq_scripts", R"("[2]")")}, json::array({1})},
        {{named("_vq_scripts", "[1,2]"), named("_vq_scripts", R"("[2]")")}, empty},
        {{named("_VQ_SCRIPTS", R"("[1]")")}, empty},
        {{named("_vq_scripts", "[1,2]")}, empty},
        {{named("_vq_scripts", "\"")}, empty},
        {{named("_vq_scripts", "\"\"")}, empty},
        {{named("_vq_scripts", R"("abc")")}, empty},
        {{named("_vq_scripts", R"("1e999")")}, empty},
        {{named("_vq_scripts", "\"\"\"\xff\"\"\"")}, empty},
        {{named("_vq_scripts", '"' + nested_arrays(600) + '"')}, empty},
        {{named("_vq_scripts", '"' + nested_arrays(500) + '"')}, json::parse(nested_arrays(500))},
        {{named("_vq_scripts", R"("""a\""b""")")}, "a\"b"},
        {{named("_vq_scripts", R"("""a""""b""")")}, empty},
        {{named("_vq_scripts", R"("7")")}, 7},
    };
    for (const auto& c : cases) {
        // Shows only the start of the formula, since the nested cases run to over a thousand
        // characters, and allows for the row without names.
        EXPECT_EQ(automate::stash_get(c.names, "_vq_scripts"), c.read)
            << (c.names.empty() ? "" : c.names.front().formula.substr(0, 40));
    }
}

TEST(Stash, UnreadableScriptsListNothingAndTheNextScriptReplacesThem) {
    // The last formula differs from the rest: it is a readable literal, but holds an array where
    // scripts are kept as an object by name. It too lists as nothing.
    for (const std::string& formula :
         std::vector<std::string>{"[1,2]", "\"", R"("abc")", '"' + nested_arrays(600) + '"', R"("[1,2]")"}) {
        Workbook book = book_of({"Sheet1"});
        book.names.push_back(named("_vq_scripts", formula));
        auto session = session_with(std::move(book));
        EXPECT_EQ(exec(session, "automate.allScripts"), "[]") << formula.substr(0, 10);
        EXPECT_EQ(exec(session, "automate.newScript", {{"name", "A"}}), R"({"name":"A"})");
        const auto& names = session.active_doc()->wb->names;
        // A single name shows that the unreadable entry was replaced, not left beside the new one.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].formula, R"("{""A"":[]}")");
    }
}

// Inserting rows re-prints every defined name; the literal must come back byte for byte.
TEST(Stash, EntrySurvivesRowInsertionUnchanged) {
    // The first value mixes quotes, backslashes and characters of several byte lengths; the second
    // is a very long string ending in quote characters.
    const json values[] = {
        {{"k", "say \"hi\" \\ back\\\\slash \u00e9\u65e5\u672c \U0001F600"},
         {"steps", json::array({json::object(), 1.5})}},
        json::array({std::string(100'000, 'q') + "\"'&"}),
    };
    for (const json& value : values) {
        Workbook book = book_of({"Sheet1"});
        automate::stash_set(book, "_vq_scripts", value);
        // Copied, because the workbook is moved into the session below.
        const std::string formula = book.names.back().formula;
        ASSERT_TRUE(orlith_formula::parser::parse_syntax(formula)) << "the row insertion would skip it";
        auto session = session_with(std::move(book));
        ASSERT_EQ(exec(session, "home.insertRows", {{"rows", "1:2"}}), "null");
        const auto& names = session.active_doc()->wb->names;
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].formula, formula);
        EXPECT_EQ(automate::stash_get(names, "_vq_scripts"), value);
    }
}

}  // namespace
