/*
 * Checks drawing borders and storing named cell styles. `home.drawBorder` turns its `edge` into a
 * preset and hands the work to `home.borders`, which the journal makes visible, since the nested
 * command is recorded first. `home.newCellStyle` takes the style a cell shows, whether from the
 * cell or from its row, and stores it under a name that `home.cellStyle` can then apply. Named
 * styles live in the workbook, and their order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::sheet::Sheet;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;

// The style comes from style_id for the position, so it also answers where no cell is stored. The
// reference points into the workbook the document holds now; read it before running another
// command.
const Style& shown_style(const Session& session, std::string_view a1, std::size_t sheet = 0) {
    const Workbook& book = *session.active_doc()->wb;
    const auto at = cell(a1);
    return book.styles.get(book.sheet(sheet)->style_id(at.row, at.col));
}

// Only the exact lower-case names count, and `outline` becomes `outside`. Another spelling, a
// trailing space, an unknown name, a number or no edge at all falls back to `all` rather than
// failing.
TEST(DrawBorder, MapsTheEdgeExactlyOntoABordersPreset) {
    const struct {
        json edge;  // null: no "edge"
        const char* preset;
    } cases[] = {
        {"top", "top"},          {"bottom", "bottom"}, {"left", "left"}, {"right", "right"},
        {"outline", "outside"},  {"Top", "all"},       {"outline ", "all"}, {"grid", "all"},
        {"inside", "all"},       {5, "all"},           {nullptr, "all"},
    };
    for (const auto& c : cases) {
        Session session = session_with(Workbook::make());
        // The caller's own `preset` is there to be overwritten: whatever the edge, `none` must not
        // reach the nested command.
        json params = {{"range", "B2:C3"}, {"style", "thick"}, {"color", "#FF0000"}, {"preset", "none"}};
        if (!c.edge.is_null()) params["edge"] = c.edge;
        ASSERT_EQ(exec(session, "home.drawBorder", params), "null") << c.edge;
        ASSERT_EQ(session.journal.size(), 2u) << c.edge;
        // Apart from `preset` the parameters are passed on untouched, `edge` included.
        json passed = params;
        passed["preset"] = c.preset;
        EXPECT_EQ(session.journal[0].first, "home.borders") << c.edge;
        EXPECT_EQ(*session.journal[0].second, passed) << c.edge;
        EXPECT_EQ(session.journal[1].first, "home.drawBorder") << c.edge;
    }
}

TEST(DrawBorder, DrawsThroughTheBordersCommand) {
    Session session = session_with(Workbook::make());
    // The journal only shows what was asked for; this looks at the cell, where just the top edge
    // may be drawn.
    ASSERT_EQ(exec(session, "home.drawBorder", {{"range", "B2"}, {"edge", "top"}, {"style", "thick"}}), "null");
    const auto& borders = shown_style(session, "B2").borders;
    EXPECT_EQ(borders.top.style, BorderStyle::Thick);
    EXPECT_EQ(borders.bottom.style, BorderStyle::None);
    EXPECT_EQ(borders.left.style, BorderStyle::None);

    // The nested command's own failure comes back unchanged.
    const std::string refused = exec(session, "home.borders", {{"range", "A1:"}, {"preset", "all"}});
    EXPECT_TRUE(refused.starts_with("error: ")) << refused;
    // The comparison is with what `home.borders` said for the same malformed range, so the wording
    // may change without breaking the test.
    EXPECT_EQ(exec(session, "home.drawBorder", {{"range", "A1:"}}), refused);
}

// Sheet1: A1 bold red; row 3 bold by its row format, with C3 a stored cell of
// the default style; Sheet2 empty.
Session styled_session() {
    Workbook book = book_of({"Sheet1", "Sheet2"});
    Style bold_red;
    bold_red.font.bold = true;
    bold_red.font.color = Color::Rgb(0xFF0000);
    const StyleId red = book.styles.intern(bold_red);
    Style bold;
    bold.font.bold = true;
    const StyleId row_style = book.styles.intern(bold);
    Sheet& sheet = *book.sheet_mut(0);
    sheet.set_cell(0, 0, Cell{Value::number(1), {}, red});
    sheet.rows.make_mut()[2].style = row_style;
    // Style 0 is the default style. Because C3 is a stored cell, it shows that plain style and not
    // the bold of row 3, while B3, which is not stored, shows the row's bold.
    sheet.set_cell(2, 2, Cell{Value::number(2), {}, 0});
    return session_with(std::move(book));
}

// Lists the named styles in their stored order, for example "Heading bold;". Only bold and pure
// red are reported, the two properties styled_session uses.
std::string named_styles(const Session& session) {
    std::string out;
    for (const auto& [name, style] : session.active_doc()->wb->cell_styles)
        out += name + (style.font.bold ? " bold" : "") + (style.font.color == Color::Rgb(0xFF0000) ? " red" : "") + ";";
    return out;
}

TEST(NewCellStyle, StoresTheShownStyleThatCellStylesThenApplies) {
    Session session = styled_session();
    EXPECT_EQ(exec(session, "home.newCellStyle", {{"name", "Good Total"}, {"fromCell", "A1"}}),
              R"({"name":"Good Total"})");
    // B3 holds no cell, so its bold can come only from the format of row 3.
    EXPECT_EQ(exec(session, "home.newCellStyle", {{"name", "Heading"}, {"fromCell", "B3"}}), R"({"name":"Heading"})");
    EXPECT_EQ(named_styles(session), "Good Total bold red;Heading bold;");

    // The name is matched regardless of case: "good total" finds "Good Total".
    ASSERT_EQ(exec(session, "home.cellStyle", {{"name", "good total"}, {"range", "E5"}}), "null");
    EXPECT_TRUE(shown_style(session, "E5").font.bold);
    EXPECT_EQ(shown_style(session, "E5").font.color, Color::Rgb(0xFF0000));

    // Another spelling replaces the entry and moves it last.
    EXPECT_EQ(exec(session, "home.newCellStyle", {{"name", "GOOD TOTAL"}, {"fromCell", "C3"}}),
              R"({"name":"GOOD TOTAL"})");
    EXPECT_EQ(named_styles(session), "Heading bold;GOOD TOTAL;");
    // Three stored styles and one applied style, with one undo entry each; replacing an entry
    // counts like adding one.
    EXPECT_EQ(session.active_doc()->undo.size(), 4u);
}

// Without `fromCell` the style is read from the active cell. An empty name is stored like any
// other, so the list text starts with the space before "bold".
TEST(NewCellStyle, TakesTheActiveCellAndAcceptsAnEmptyName) {
    Session session = styled_session();
    session.active_doc()->sel.active = cell("A1");
    EXPECT_EQ(exec(session, "home.newCellStyle", {{"name", ""}}), R"({"name":""})");
    EXPECT_EQ(named_styles(session), " bold red;");
}

// A name that is not a string is reported as missing. `fromCell` must be a valid cell on the sheet
// the command works on, so another sheet's cell and row 0 are both refused. A refusal leaves
// neither a style nor an undo entry.
TEST(NewCellStyle, RefusesWithoutChangingTheList) {
    const struct {
        json params;
        const char* want;
    } cases[] = {
        {json::object(), "error: invalid parameters for `home.newCellStyle`: missing `name`"},
        {{{"name", 5}}, "error: invalid parameters for `home.newCellStyle`: missing `name`"},
        {{{"name", "Mine"}, {"fromCell", "Sheet2!A1"}},
         "error: invalid parameters for `cell`: `Sheet2!A1` for `fromCell` names a sheet other than the one this "
         "command works on"},
        {{{"name", "Mine"}, {"fromCell", "A0"}},
         "error: invalid parameters for `cell`: invalid cell reference `A0` for `fromCell`"},
    };
    for (const auto& c : cases) {
        Session session = styled_session();
        EXPECT_EQ(exec(session, "home.newCellStyle", c.params), c.want) << c.params;
        EXPECT_EQ(named_styles(session), "") << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.params;
    }
}

}  // namespace
