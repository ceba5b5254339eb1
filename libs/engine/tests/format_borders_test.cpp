/*
 * Checks the border command by drawing presets on a sheet and reading back the edges of the cells
 * in and around the range. Cell edges are flattened to short strings such as "L T", so a table can
 * state a whole picture and treat unlisted cells as bare. Further tests cover line colour, the
 * size limit on whole columns and sheet protection. A line is a style plus a colour stored on the
 * cell, and the edge between two neighbours is held by both of them, which is why many
 * expectations name both sides.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "format_fixture.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::features::LineInfo;
using orlith_model::features::SheetProtection;
using orlith_model::sheet::Sheet;
using orlith_model::style::BorderLine;
using orlith_model::style::Borders;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;

// The drawn edges of a cell in order: L, R, T, B, D (diagonal down), U (up);
// a style other than thin follows after a colon.
std::string edges(const Session& session, std::string_view a1) {
    const Borders& b = style_at(session, a1).borders;
    // The order of this table is the order of letters in the result, so the expected strings must
    // list edges as L, R, T, B, D, U.
    const std::pair<const char*, const BorderLine*> all[] = {{"L", &b.left},      {"R", &b.right},
                                                             {"T", &b.top},       {"B", &b.bottom},
                                                             {"D", &b.diag_down}, {"U", &b.diag_up}};
    std::string out;
    for (const auto& [name, line] : all) {
        if (line->style == BorderStyle::None) continue;
        if (!out.empty()) out += ' ';
        out += name;
        // Only thick and dashed are spelled out; another drawn style gives the bare letter.
        if (line->style == BorderStyle::Thick) out += ":thick";
        if (line->style == BorderStyle::Dashed) out += ":dashed";
    }
    return out;
}

// Thin automatic lines all round every cell of a range, and `diagonal` ones too.
FormatSetup boxed(std::string_view a1, bool diagonal = false) {
    // The range text is captured as a view and read when the setup runs, so callers must pass text
    // that is still alive then, such as a literal.
    return [a1, diagonal](Workbook& book, Sheet& sheet) {
        const BorderLine thin{.style = BorderStyle::Thin, .color = Color::Auto()};
        Style style;
        style.borders.left = style.borders.right = style.borders.top = style.borders.bottom = thin;
        if (diagonal) style.borders.diag_down = thin;
        const auto id = book.styles.intern(style);
        // Both cells beside an inner edge carry it: A1 holds it as its right line and B1 as its
        // left. A command that clears such an edge has to change both.
        for (const auto at : range(a1).iter()) sheet.set_style(at.row, at.col, id);
    };
}

// A null setup starts from a bare sheet. An empty drawn map therefore claims that the command
// leaves no edge at all in A1:E5.
struct BorderCase {
    const char* name;
    FormatSetup setup;
    json params;
    std::map<std::string, std::string> drawn;  // every other cell of A1:E5 has no edge
};

TEST(Borders, PresetsDrawTheEdgesOfEachPlaceInTheRange) {
    const std::string all = "L R T B";
    // A preset picks edges by the place of a cell in its range. For "inside" on A1:C3, A1 lies on
    // the left and top border and keeps only R B, while B2 in the middle gets all four; a single
    // cell has no inner edge and gets none. Preset "none" on B2 also takes the facing edge from
    // four neighbours, so B1 loses B, A2 loses R, C2 loses L and B3 loses T, while the corner
    // cells stay whole.
    const BorderCase cases[] = {
        {"no parameters draw a thin bottom", nullptr, {{"range", "A1:C3"}}, {{"A3", "B"}, {"B3", "B"}, {"C3", "B"}}},
        {"outside",
         nullptr,
         {{"range", "A1:C3"}, {"preset", "outside"}},
         {{"A1", "L T"}, {"B1", "T"}, {"C1", "R T"}, {"A2", "L"}, {"C2", "R"}, {"A3", "L B"}, {"B3", "B"},
          {"C3", "R B"}}},
        {"outside on one cell", nullptr, {{"range", "B2"}, {"preset", "outside"}}, {{"B2", all}}},
        {"inside on one cell", nullptr, {{"range", "B2"}, {"preset", "inside"}}, {}},
        {"inside horizontal on one row", nullptr, {{"range", "B1:D1"}, {"preset", "insideHorizontal"}}, {}},
        {"inside",
         nullptr,
         {{"range", "A1:C3"}, {"preset", "inside"}},
         {{"A1", "R B"}, {"B1", "L R B"}, {"C1", "L B"}, {"A2", "R T B"}, {"B2", all}, {"C2", "L T B"},
          {"A3", "R T"}, {"B3", "L R T"}, {"C3", "L T"}}},
        {"thick bottom ignores the style", nullptr, {{"range", "B2"}, {"preset", "thickBottom"}, {"style", "dotted"}},
         {{"B2", "B:thick"}}},
        {"top thick bottom takes the style for the top",
         nullptr,
         {{"range", "B2:B3"}, {"preset", "topThickBottom"}, {"style", "dashed"}},
         {{"B2", "T:dashed"}, {"B3", "B:thick"}}},
        {"outside in style none removes the outline and keeps inner edges",
         boxed("A1:C3"),
         {{"range", "A1:C3"}, {"preset", "outside"}, {"style", "none"}},
         {{"A1", "R B"}, {"B1", "L R B"}, {"C1", "L B"}, {"A2", "R T B"}, {"B2", all}, {"C2", "L T B"},
          {"A3", "R T"}, {"B3", "L R T"}, {"C3", "L T"}}},
        {"none resets a cell and the facing edges of its neighbours",
         boxed("A1:C3", true),
         {{"range", "B2"}, {"preset", "none"}, {"style", "thick"}},
         {{"A1", "L R T B D"}, {"B1", "L R T D"}, {"C1", "L R T B D"}, {"A2", "L T B D"}, {"C2", "R T B D"},
          {"A3", "L R T B D"}, {"B3", "L R B D"}, {"C3", "L R T B D"}}},
        {"none at the sheet's corner reaches only inside the sheet", boxed("A1:B2"),
         {{"range", "A1"}, {"preset", "none"}}, {{"B1", "R T B"}, {"A2", "L R B"}, {"B2", all}}},
        {"diagonal down on every position", nullptr, {{"range", "A1:B2"}, {"preset", "diagonalDown"}},
         {{"A1", "D"}, {"B1", "D"}, {"A2", "D"}, {"B2", "D"}}},
        {"diagonal up on every position", nullptr, {{"range", "A1:B2"}, {"preset", "diagonalUp"}},
         {{"A1", "U"}, {"B1", "U"}, {"A2", "U"}, {"B2", "U"}}},
        {"presets match exactly", nullptr, {{"range", "A1:B2"}, {"preset", "Bottom"}}, {}},
        {"an unknown style word draws thin", nullptr, {{"range", "A1"}, {"style", "mediumDashDotDot"}}, {{"A1", "B"}}},
        {"each range gets its own outline",
         nullptr,
         {{"range", "A1,C3:D4"}, {"preset", "outside"}},
         {{"A1", all}, {"C3", "L T"}, {"D3", "R T"}, {"C4", "L B"}, {"D4", "R B"}}},
    };
    for (const BorderCase& c : cases) {
        Session session = format_session(c.setup);
        // The reply is null even when nothing is drawn, as with the unknown preset "Bottom", so
        // only the edges tell the cases apart.
        EXPECT_EQ(run_format(session, "home.borders", c.params), "null") << c.name;
        // The 25 cells reach beyond the ranges used above, so a line spilling onto an outside
        // neighbour is noticed too.
        for (const auto at : range("A1:E5").iter()) {
            const std::string a1 = at.a1();
            const auto want = c.drawn.find(a1);
            EXPECT_EQ(edges(session, a1), want == c.drawn.end() ? "" : want->second) << c.name << ", " << a1;
        }
    }
}

// A colour word such as "red" is not read and falls back to automatic. With style "none" the line
// is not drawn but still stores the given colour, so the last case expects green on an invisible
// bottom edge.
TEST(Borders, LinesTakeTheGivenColourElseAutomatic) {
    const struct {
        json params;
        Color color;
    } cases[] = {
        {{{"range", "A1"}, {"color", "#FF0000"}}, Color::Rgb(0xFF0000)},
        {{{"range", "A1"}, {"color", "red"}}, Color::Auto()},
        {{{"range", "A1"}, {"preset", "outside"}, {"style", "none"}, {"color", "#00FF00"}}, Color::Rgb(0x00FF00)},
    };
    for (const auto& c : cases) {
        Session session = format_session();
        EXPECT_EQ(run_format(session, "home.borders", c.params), "null") << c.params;
        EXPECT_EQ(style_at(session, "A1").borders.bottom.color, c.color) << c.params;
    }
}

// One column is 1,048,576 positions and is accepted; A:B is 2,097,152 and is refused. The valid A1
// in front of A:B must then stay untouched as well.
TEST(Borders, WritesEveryPositionOfAWholeColumnAndRefusesTwo) {
    Session session = format_session([](Workbook& book, Sheet& sheet) {
        Style shaded;
        shaded.font.italic = true;
        // Key 1 is column B. Its italic has to survive in the cells written over it, which B7
        // shows further down.
        sheet.cols.make_mut()[1].style = book.styles.intern(shaded);
    });
    EXPECT_EQ(run_format(session, "home.borders", {{"range", "B:B"}, {"preset", "bottom"}}), "null");
    // Unchanged positions still store the column's format.
    EXPECT_EQ(formatted_sheet(session).cells.len(), 1'048'576u);
    EXPECT_TRUE(style_at(session, "B7").font.italic);
    // "bottom" draws only along the last row of the range, which for a whole column is row
    // 1,048,576.
    EXPECT_EQ(edges(session, "B1048576"), "B");

    const auto before = session.active_doc()->wb;
    EXPECT_EQ(run_format(session, "home.borders", {{"range", "A1,A:B"}, {"preset", "all"}}),
              "error: invalid parameters for `home.borders`: selection too large");
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    EXPECT_EQ(edges(session, "A1"), "");
}

TEST(Borders, AProtectedSheetRefusesUnlessItAllowsFormatting) {
    Session session = format_session([](Workbook&, Sheet& sheet) { sheet.protection = SheetProtection{}; });
    EXPECT_EQ(run_format(session, "home.borders", {{"range", "A1"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    // The flag is switched on in the live session, so the same command goes from refused to
    // accepted with nothing else changed. With no preset it draws the default thin bottom.
    session.active_doc()->wb.make_mut().sheet_mut(0)->protection->format_cells = true;
    EXPECT_EQ(run_format(session, "home.borders", {{"range", "A1"}}), "null");
    EXPECT_EQ(edges(session, "A1"), "B");
}

}  // namespace
