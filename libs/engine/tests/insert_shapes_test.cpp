/*
 * Checks the commands that put shapes, text boxes, icons and symbols on a sheet, and the one that
 * edits a text box. Sessions start from sheet_with_c4, which selects C4 so that a command without
 * a cell has a known place to work on, and clears the journal and the undo list so that counts
 * cover the test's own steps. Inserted shapes are compared as a single line of text from
 * shape_text, symbols by the input text C4 holds afterwards.
 */
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/selection.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

namespace insert = orlith_engine::cmd::insert;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::selection::Selection;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;

std::string color_text(const Color& c) {
    switch (c.kind()) {
        case Color::Kind::Auto: return "auto";
        case Color::Kind::Rgb: {
            std::ostringstream out;
            // Hex digits come without leading zeros, so 00FF00 reads "FF00" in the expected text.
            out << std::hex << std::uppercase << c.rgb();
            return out.str();
        }
        case Color::Kind::Theme: return "theme" + std::to_string(c.theme_index()) + "/" + std::to_string(c.tint());
    }
    return "?";
}

// "Kind at dx,dy WxH mode fill line 'text'".
std::string shape_text(const Shape& s) {
    const auto num = [](float x) {
        std::ostringstream out;
        out << x;
        return out.str();
    };
    const char* modes[] = {"MoveAndSize", "MoveOnly", "Absolute"};
    return std::string(orlith_model::features::name(s.kind)) + " " + s.anchor.cell.a1() + " " + num(s.anchor.dx) +
           "," + num(s.anchor.dy) + " " + num(s.anchor.width) + "x" + num(s.anchor.height) + " " +
           modes[static_cast<int>(s.anchor.mode)] + " " + color_text(s.fill) + " " + color_text(s.line) + " '" +
           s.text + "'";
}

Session sheet_with_c4(std::string_view input) {
    Session session = session_with(book_of({"Sheet1", "Sheet2"}));
    session.active_doc()->sel = Selection::at(cell("C4"));
    if (!input.empty()) exec(session, "cell.set", {{"cell", "C4"}, {"input", input}});
    // Has to follow cell.set, whose own entries would otherwise be counted by the tests.
    session.journal.clear();
    session.active_doc()->undo.clear();
    return session;
}

// Unusable values fall back to defaults instead of failing: an unknown kind gives a rectangle, and
// since case matters, so does "Ellipse"; "oval" is accepted as an ellipse. A line is 0 high unless
// told otherwise, the other kinds 96. insert.textBox ignores kind. Icons sit 4,4 into the cell and
// their size is pulled into range, so 2 becomes 8 and 5000 becomes 1000. The 40,000 characters
// show that inserting does not apply the 32,767 limit of shape.setText.
TEST(InsertShape, KindsSizesColoursAndTextByCommand) {
    const std::string shape = "theme4/0 theme4/-250";
    const std::string box = "FFFFFF 808080";
    const struct {
        const char* id;
        json params;
        std::string expected;
    } cases[] = {
        {"insert.shape", json::object(), "Rectangle C4 0,0 144x96 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "rectangle"}}, "Rectangle C4 0,0 144x96 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "Ellipse"}}, "Rectangle C4 0,0 144x96 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "oval"}}, "Ellipse C4 0,0 144x96 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "roundedRectangle"}}, "RoundedRectangle C4 0,0 144x96 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "triangle"}}, "Triangle C4 0,0 144x96 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "arrow"}}, "Arrow C4 0,0 144x96 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "line"}}, "Line C4 0,0 144x0 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "line"}, {"height", 50}}, "Line C4 0,0 144x50 MoveAndSize " + shape + " ''"},
        {"insert.shape", {{"kind", "textBox"}, {"fill", "#FF0000"}}, "TextBox C4 0,0 144x96 MoveAndSize FF0000 808080 ''"},
        {"insert.shape",
         {{"at", "B2"}, {"width", 1e300}, {"height", "tall"}, {"fill", "nonsense"}, {"line", {{"theme", 9}}},
          {"mode", "absolute"}, {"text", std::string(40'000, 'x')}},
         "Rectangle B2 0,0 3.40282e+38x96 Absolute theme4/0 theme9/0 '" + std::string(40'000, 'x') + "'"},
        {"insert.textBox", {{"kind", "ellipse"}, {"text", "Hi"}}, "TextBox C4 0,0 144x96 MoveAndSize " + box + " 'Hi'"},
        {"insert.icons", json::object(), "Icon C4 4,4 48x48 MoveAndSize theme1/0 auto 'check'"},
        {"insert.icons", {{"size", 2}, {"name", "calc"}}, "Icon C4 4,4 8x8 MoveAndSize theme1/0 auto 'calc'"},
        {"insert.icons", {{"size", 5000}, {"color", "00FF00"}, {"at", "A1"}, {"mode", "moveOnly"}},
         "Icon A1 4,4 1000x1000 MoveOnly FF00 auto 'check'"},
    };
    for (const auto& c : cases) {
        Session session = sheet_with_c4("");
        EXPECT_EQ(exec(session, c.id, c.params), R"({"shape":1})") << c.id << " " << c.params.dump().substr(0, 80);
        // Stops here when there is no shape, because indexing an empty vector below would be
        // undefined.
        ASSERT_EQ(sheet_at(session).shapes.size(), 1u);
        EXPECT_EQ(shape_text(sheet_at(session).shapes[0]), c.expected) << c.id << " " << c.params.dump().substr(0, 80);
    }
}

TEST(InsertShape, IdsFollowEveryObjectAndABadCellIsRefused) {
    Session session = sheet_with_c4("");
    EXPECT_EQ(exec(session, "insert.shape"), R"({"shape":1})");
    EXPECT_EQ(exec(session, "insert.icons"), R"({"shape":2})");
    EXPECT_EQ(exec(session, "insert.textBox", {{"at", 7}}),
              "error: invalid parameters for `cell`: invalid cell reference `7` for `at`");
    // The refused text box adds no undo entry: two commands succeeded and two entries exist.
    EXPECT_EQ(session.active_doc()->undo.size(), 2u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Icons");
}

// add_shape keeps the id it is given and takes the sheet by index, so it works on the second sheet
// while the first is active; index 7 does not exist in a book of two and gives an error instead of
// a shape.
TEST(InsertShape, TheAddStepAppendsAPreparedShapeToTheNamedSheet) {
    Session session = sheet_with_c4("");
    Shape ink;
    ink.id = 9;
    ink.kind = ShapeKind::Ink;
    ink.text = "0,0;5,5";
    EXPECT_EQ(orlith_engine::json_text(*insert::add_shape(session, 1, ink)), R"({"shape":9})");
    EXPECT_EQ(sheet_at(session, 1).shapes.at(0), ink);
    EXPECT_EQ(insert::add_shape(session, 7, ink).error().message(), "no such sheet");
}

TEST(ShapeSetText, ReplacesATextBoxTextWithinItsLimits) {
    const std::string E_ACUTE = "\xC3\xA9";
    std::string many_e;
    // The limit counts characters, not bytes: 32,767 two-byte letters make 65,534 bytes and pass,
    // while 32,768 one-byte letters fail.
    for (int i = 0; i < 32'767; ++i) many_e += E_ACUTE;
    const std::string bad = "error: invalid parameters for `shape.setText`: ";
    // 4294967296 does not fit in 32 bits and is refused as an id, but 4294967295 does fit and is
    // looked up, which gives the other message; 3.0 is refused because it is not an integer.
    const struct {
        json params;
        std::string result;
        std::string text;  // the text box's text afterwards
    } cases[] = {
        {{{"id", 1}, {"text", "New"}}, "null", "New"},
        {{{"id", 1}, {"text", many_e}}, "null", many_e},
        {{{"id", 1}, {"text", std::string(32'768, 'a')}}, bad + "`text` is longer than 32,767 characters", "Old"},
        {{{"id", 3.0}, {"text", "x"}}, bad + "`id` must be a text box id", "Old"},
        {{{"id", -1}, {"text", "x"}}, bad + "`id` must be a text box id", "Old"},
        {{{"id", 4294967296}, {"text", "x"}}, bad + "`id` must be a text box id", "Old"},
        {{{"id", 1}}, bad + "`text` must be a string", "Old"},
        {{{"id", 2}, {"text", "x"}}, bad + "the shape is not a text box", "Old"},
        {{{"id", 4294967295}, {"text", "x"}}, bad + "no such text box", "Old"},
        {{{"id", 3}, {"text", "x"}}, bad + "no such text box", "Old"},  // on another sheet
    };
    for (const auto& c : cases) {
        Session session = sheet_with_c4("");
        // Ids run on over both sheets, so the order of these steps fixes them: text box 1 and
        // rectangle 2 on Sheet1, text box 3 on Sheet2.
        exec(session, "insert.textBox", {{"text", "Old"}});
        exec(session, "insert.shape");
        session.active_doc()->wb_switch_sheet(1);
        exec(session, "insert.textBox");
        // Back to the first sheet, since shape.setText looks only at the active one; id 3 is then
        // out of reach.
        session.active_doc()->wb_switch_sheet(0);
        EXPECT_EQ(exec(session, "shape.setText", c.params), c.result) << c.params.dump().substr(0, 60);
        EXPECT_EQ(sheet_at(session).shapes[0].text, c.text) << c.params.dump().substr(0, 60);
    }
}

TEST(ShapeSetText, TheSameTextLeavesNoUndoEntryAndAProtectedSheetRefusesEvenThat) {
    Session session = sheet_with_c4("");
    exec(session, "insert.textBox", {{"text", "Same"}});
    EXPECT_EQ(exec(session, "shape.setText", {{"id", 1}, {"text", "Same"}}), "null");
    // The one entry is from insert.textBox; setting equal text adds none.
    EXPECT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(exec(session, "shape.setText", {{"id", 1}, {"text", "Other"}}), "null");
    EXPECT_EQ(session.active_doc()->undo.back().label, "Edit Text Box");

    // Set in the model itself, with no command. The box already holds "Other", so the refusal of
    // that text shows that protection is tested before the check for equal text.
    session.active_doc()->wb.make_mut().sheet_mut(0)->protection = orlith_model::features::SheetProtection{};
    for (const char* text : {"Other", "New"})
        EXPECT_EQ(exec(session, "shape.setText", {{"id", 1}, {"text", text}}),
                  "error: The cell or chart you're trying to change is on a protected sheet.");
}

TEST(InsertSymbol, RunsCellSetWithTheSymbolAfterTheInput) {
    const struct {
        const char* input;  // of C4 before
        const char* symbol;
        bool refused;
        std::string after;  // C4's input text afterwards
    } cases[] = {
        {"Note", "\xC2\xA9", false, "Note\xC2\xA9"},
        {"", "\xE2\x82\xAC", false, "\xE2\x82\xAC"},
        {"12", "", false, "12"},
        {"=A1", "\xC2\xA9", true, "=A1"},
    };
    for (const auto& c : cases) {
        Session session = sheet_with_c4(c.input);
        const std::string result = exec(session, "insert.symbol", {{"char", c.symbol}});
        EXPECT_EQ(result.starts_with("error: "), c.refused) << c.input << " " << result;
        // Row 3 and column 2, counted from zero, are C4; the pointer is null when no cell is
        // stored there.
        const auto* stored = sheet_at(session).cells.get(3, 2);
        EXPECT_EQ(stored ? stored->input_text() : "", c.after) << c.input;
    }

    // The formula's parse error is "cell.set"'s own.
    Session formula = sheet_with_c4("=A1");
    // Both calls can share a session, because a refused command leaves C4 at =A1 and the other one
    // starts from the same state.
    EXPECT_EQ(exec(formula, "insert.symbol", {{"char", "\xC2\xA9"}}),
              exec(formula, "cell.set", {{"cell", "C4"}, {"input", "=A1\xC2\xA9"}}));

    Session session = sheet_with_c4("Note");
    exec(session, "insert.symbol", {{"char", "!"}});
    // The nested cell.set is recorded first, with the full new text rather than the symbol alone,
    // and insert.symbol after it. The assertion also guards the indexing below.
    ASSERT_EQ(session.journal.size(), 2u);
    EXPECT_EQ(session.journal[0].first, "cell.set");
    EXPECT_EQ(orlith_engine::json_text(*session.journal[0].second), R"({"cell":"C4","input":"Note!"})");
    EXPECT_EQ(session.journal[1].first, "insert.symbol");
}

}  // namespace
