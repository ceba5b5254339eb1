/*
 * Tests Flash Fill from its parts up to the command. Learning turns pairs of source and target
 * text into a program of literals, words and initials; applying runs that program on another
 * source; case mapping serves the words and initials in it. The command tests then fill a column
 * from the one beside it and check the cells, the count, the style and the undo step. Programs are
 * compared through a readable text, in which no program and an empty program look different.
 */
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fill_fixture.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/fill/flash.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "edit_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::fill::Case;
using orlith_engine::fill::Example;
using orlith_engine::fill::Piece;
using orlith_engine::fill::Program;
using orlith_engine::selection::Selection;
using orlith_engine::testing::cell;
using orlith_engine::testing::format_style;
using orlith_engine::testing::put;
using orlith_engine::testing::shown;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;
namespace fill = orlith_engine::fill;

constexpr std::string_view NO_PATTERN =
    "We looked at all the data next to your selection and didn't see a pattern for filling in values for you.";

// The name is looked up by the enumerator's number, so the array must keep the order of Case and
// grow with it; a value past the end would read outside the array.
std::string case_name(Case c) {
    constexpr const char* NAMES[] = {"Keep", "Upper", "Lower", "Title"};
    return NAMES[static_cast<int>(c)];
}

// "Token 1 Upper, Literal ', ', Initial -1 Keep"; "none" without a program.
std::string describe(const std::optional<Program>& program) {
    // "none" means that no program was found. An empty program, learned from an empty target,
    // gives an empty text instead.
    if (!program) return "none";
    std::string out;
    for (const Piece& piece : program->pieces) {
        if (!out.empty()) out += ", ";
        if (const auto* literal = std::get_if<Piece::Literal>(&piece)) {
            out += "Literal '" + literal->text + "'";
        } else if (const auto* token = std::get_if<Piece::Token>(&piece)) {
            out += "Token " + std::to_string(token->index) + " " + case_name(token->case_);
        } else {
            // The last kind is taken without a test, so a new kind of piece needs its own branch
            // above or std::get throws here.
            const auto& initial = std::get<Piece::Initial>(piece);
            out += "Initial " + std::to_string(initial.index) + " " + case_name(initial.case_);
        }
    }
    return out;
}

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Words count from 0 at the start and from -1 at the end. "Red Apple" to "Apple" fits both word 1
// and word -1, and word 1 wins; adding "Dark Blue Plum" to "Plum" rules out word 1, which is Blue,
// and leaves -1.
TEST(FlashFillLearn, BuildsTheProgramOfTheFirstExampleThatFitsThemAll) {
    const struct {
        std::vector<Example> examples;
        std::string expected;
    } cases[] = {
        {{{"Red Apple", "Apple"}}, "Token 1 Keep"},
        {{{"Red Apple", "APPLE, RED"}}, "Token 1 Upper, Literal ', ', Token 0 Upper"},
        {{{"Ada Lovelace", "A.L."}}, "Initial 0 Keep, Literal '.', Initial 1 Keep, Literal '.'"},
        // The from-start candidate gives Blue for the second example.
        {{{"Red Apple", "Apple"}, {"Dark Blue Plum", "Plum"}}, "Token -1 Keep"},
        // Ties keep the earlier word and the earlier form.
        {{{"Apple apple", "apple"}}, "Token 0 Lower"},
        {{{"aPPLE", "Apple"}}, "Token 0 Title"},
        {{{"straße", "STRASSE"}}, "Token 0 Upper"},
        {{{"élan vital", "É-V"}}, "Initial 0 Upper, Literal '-', Initial 1 Upper"},
        {{{"Red Apple", ""}}, ""},
        {{{"Red Apple", "Apple"}, {"Green", "Pear"}}, "none"},
        {{{"", "fruit"}, {"Green Pear", "fruit"}}, "Literal 'fruit'"},
        // 64 steps, counted in characters: 64 two-byte literals fit, 65 do not.
        {{{"x", repeat("é", 64)}}, "Literal '" + repeat("é", 64) + "'"},
        {{{"x", repeat("é", 65)}}, "none"},
    };
    for (const auto& c : cases) {
        // Neighbouring literal characters are joined into one piece, which is why 64 steps read as
        // a single literal.
        EXPECT_EQ(describe(fill::learn(c.examples)), c.expected) << c.examples.front().target;
    }
    // This case stands outside the table because the message in the loop reads the first example.
    EXPECT_EQ(describe(fill::learn({})), "none");
}

// A word the source does not have gives no result at all, not a partial text: the literal "!" is
// not returned for an empty source.
TEST(FlashFillApply, ResolvesWordsFromEitherEndAndGivesNoneOutsideThem) {
    const Program last{{Piece::Token{-1, Case::Keep}, Piece::Literal{"!"}}};
    const Program second{{Piece::Initial{1, Case::Lower}}};
    const struct {
        const Program* program;
        std::string_view source;
        std::optional<std::string> expected;
    } cases[] = {
        {&last, "Dark Blue Plum", "Plum!"},
        {&last, "", std::nullopt},
        {&second, "O'Neil, Mary-Ann", "m"},
        {&second, "Cher", std::nullopt},
    };
    // The initial of word 1 in "O'Neil, Mary-Ann" is "m", so the apostrophe does not split a word,
    // while the comma and the blank do.
    for (const auto& c : cases) EXPECT_EQ(c.program->apply(c.source), c.expected) << c.source;
    EXPECT_EQ(Program{}.apply("anything"), "");
}

// Title raises the first character and lowers the rest one at a time. A character may grow in the
// process: "ßa" becomes "SSa".
TEST(FlashFillCase, MapsWholeTextsButTitleCharacterByCharacter) {
    const struct {
        std::string_view text;
        Case c;
        std::string_view expected;
    } cases[] = {
        {"mIxEd", Case::Keep, "mIxEd"},
        {"straße", Case::Upper, "STRASSE"},
        {"MIXED", Case::Lower, "mixed"},
        {"mCdONALD", Case::Title, "Mcdonald"},
        {"ßa", Case::Title, "SSa"},
        // A whole-text mapping sees the final sigma; one character alone does not.
        {"ΟΔΟΣ", Case::Lower, "οδος"},
        {"ΟΔΟΣ", Case::Title, "Οδοσ"},
    };
    for (const auto& c : cases) EXPECT_EQ(fill::apply_case(c.text, c.c), c.expected) << c.text;
}

using Cells = std::vector<std::pair<std::string, std::string>>;

// Puts the cells on the first sheet and selects `active`, which is where the command starts when
// it is given no range.
Session session_with(const Cells& cells, std::string_view active) {
    Workbook book = Workbook::make();
    for (const auto& [a1, text] : cells) put(*book.sheet_mut(0), a1, text);
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    session.active_doc()->sel = Selection::at(cell(active));
    return session;
}

// Runs Flash Fill through the shared helper; the qualified name is needed to reach that helper
// from a function of the same name.
std::string run(Session& session, json params = json::object()) {
    return orlith_engine::testing::run(session, "edit.flashFill", std::move(params));
}

const orlith_model::sheet::Sheet& sheet_of(const Session& session) { return *session.active_doc()->wb->sheet(0); }

const Cells FRUIT = {{"A1", "Red Apple"}, {"A2", "Green Pear"}, {"A3", "Blue Plum"}, {"B1", "Apple"}};

// The filled count covers only cells that were written, so a column that already holds Plum in B3
// gives 1 instead of 2.
TEST(FlashFillCommand, FillsTheEmptyCellsBesideTheSourceRun) {
    const struct {
        Cells cells;
        std::string active;
        std::string result;
        std::string column;  // B1:B4 afterwards
    } cases[] = {
        {FRUIT, "B2", R"({"filled":2})", "Apple|Pear|Plum|"},
        // The run grows upwards from the start row.
        {FRUIT, "B3", R"({"filled":2})", "Apple|Pear|Plum|"},
        // A target holding a value is an example and stays.
        {{{"A1", "Red Apple"}, {"A2", "Green Pear"}, {"A3", "Blue Plum"}, {"B1", "Apple"}, {"B3", "Plum"}}, "B2",
         R"({"filled":1})", "Apple|Pear|Plum|"},
        // A year cut out of a code.
        {{{"A1", "AB-2024-X"}, {"A2", "CD-2025-Y"}, {"B1", "'2024"}}, "B2", R"({"filled":1})", "2024|2025||"},
        // A start row with an empty source: only a program of literals fills it.
        {{{"A1", "Red Apple"}, {"A2", "Green Pear"}, {"B1", "xyz"}}, "B3", R"({"filled":2})",
         "xyz|xyz|xyz|"},
        {{{"A1", "Red Apple"}, {"A2", "Green Pear"}, {"B1", "Apple"}}, "B3", R"({"filled":1})", "Apple|Pear||"},
        {FRUIT, "A2", "error: " + std::string(NO_PATTERN), "Apple|||"},
        {{{"A1", "Red Apple"}, {"A2", "Green Pear"}}, "B2", "error: " + std::string(NO_PATTERN), "|||"},
        // A header whose target cannot be built from its source.
        {{{"A1", "Name"}, {"B1", "First"}, {"A2", "Red Apple"}, {"B2", "Red"}, {"A3", "Blue Plum"}}, "B3",
         "error: " + std::string(NO_PATTERN), "First|Red||"},
    };
    for (const auto& c : cases) {
        Session session = session_with(c.cells, c.active);
        EXPECT_EQ(run(session), c.result) << c.cells.front().second << " at " << c.active;
        // The column is compared after a refusal too, which shows that a run without a pattern
        // writes nothing.
        EXPECT_EQ(shown(sheet_of(session), "B1:B4"), c.column) << c.cells.front().second << " at " << c.active;
    }
}

// The sources are numbers in a date format and the example is the bare number as text. It fits
// only if the source is read as 45356 and not as the date shown in the cell.
TEST(FlashFillCommand, StoresTextInTheFirstRowsStyleAsOneUndoStep) {
    Workbook book = Workbook::make();
    const auto bold = book.styles.derive(0, [](orlith_model::style::Style& s) { s.font.bold = true; });
    const auto date = format_style(book, "m/d/yyyy");
    auto& s = *book.sheet_mut(0);
    put(s, "A1", "45356", date);
    put(s, "A2", "45357", date);
    put(s, "B1", "'45356", bold);
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));

    EXPECT_EQ(run(session, {{"range", "B2"}}), R"({"filled":1})");
    const orlith_model::cell::Cell* b2 = sheet_of(session).cells.get(1, 1);
    ASSERT_NE(b2, nullptr);
    EXPECT_TRUE(b2->value.is_text());
    EXPECT_EQ(b2->value.as_text().view(), "45357");
    // B2 takes the bold style of the example in B1, not the date format of its source in A2.
    EXPECT_EQ(b2->style, bold);
    ASSERT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Flash Fill");

    // A failed run leaves no undo step.
    EXPECT_EQ(run(session, {{"range", "A3"}}), "error: " + std::string(NO_PATTERN));
    EXPECT_EQ(session.active_doc()->undo.size(), 1u);
}

// The errors are set as values, so the command has to turn them into text itself. From "#N/A" the
// example keeps "N/A", and the same pattern on "#DIV/0!" drops both the "#" and the "!".
TEST(FlashFillCommand, ReadsAnErrorSourceAsItsLiteral) {
    Workbook book = Workbook::make();
    auto& s = *book.sheet_mut(0);
    s.set_value(0, 0, orlith_core::value::Value::error(orlith_core::value::CellError::NA));
    s.set_value(1, 0, orlith_core::value::Value::error(orlith_core::value::CellError::Div0));
    put(s, "B1", "N/A");
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    EXPECT_EQ(run(session, {{"range", "B2"}}), R"({"filled":1})");
    EXPECT_EQ(shown(sheet_of(session), "B2"), "DIV/0");
}

}  // namespace
