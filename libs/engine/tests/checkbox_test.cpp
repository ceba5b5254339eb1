/*
 * Runs insert.checkbox and cell.toggleCheckbox by name through exec and reads the workbook back
 * afterwards. Each test starts from a Workbook with its cells already in place, hands it to
 * session_with, runs commands and compares look(), which puts content and effective style into one
 * string, so a single comparison also shows a change that should not have happened. Cells have to
 * be set up before session_with, since the book is moved away there. The size of the undo list
 * tells whether a command left a step behind. The last test takes the result through xlsx bytes
 * and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/io/open.h"
#include "orlith_engine/io/save.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::sheet::Sheet;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;

constexpr const char* TOO_LARGE = "error: invalid parameters for `insert.checkbox`: range too large";
constexpr const char* PROTECTED = "error: The cell or chart you're trying to change is on a protected sheet.";

// What a position shows: "=formula " when it has one, the value, then the
// number-format code, "centred" and "bold" as its effective style has them.
std::string look(const Session& session, std::string_view a1) {
    // The style is asked of the sheet by position and not of the cell, so a position without a
    // cell still shows a format. D2 in a column styled as checkboxes gives "none checkbox", for
    // example.
    const Workbook& book = *session.active_doc()->wb;
    const Sheet& sheet = *book.sheet(0);
    const auto at = cell(a1);
    const Cell* stored = sheet.cells.get(at.row, at.col);
    std::string out = stored && stored->formula ? "=" + stored->formula.text() + " " : "";
    out += stored ? stored->value.display() : "none";
    const Style& style = book.styles.get(sheet.style_id(at.row, at.col));
    out += " " + std::string(style.num_fmt.code());
    if (style.align.h == HAlign::Center) out += " centred";
    if (style.font.bold) out += " bold";
    return out;
}

// Has no centring, unlike the style insert.checkbox applies, so look() tells the two apart. In a
// fresh book the id is 1, which the toggle cases rely on.
StyleId checkbox_style(Workbook& book) {
    Style style;
    style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("checkbox"));
    return book.styles.intern(std::move(style));
}

void put(Sheet& sheet, std::string_view a1, Cell c) {
    const auto at = cell(a1);
    sheet.set_cell(at.row, at.col, std::move(c));
}

// Only the empty position gets a value: A2 becomes FALSE, while TRUE, 5 and the formula stay as
// they were and gain just the format and the centring.
TEST(InsertCheckbox, KeepsValuesAndFormulasAndTicksNothing) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    put(sheet, "A1", Cell{Value::boolean(true), {}, 0});
    put(sheet, "A3", Cell{Value::number(5), {}, 0});
    put(sheet, "B1", Cell{Value::boolean(false), FormulaRef(Formula::make("=C1>0")), 0});
    Session session = session_with(std::move(book));

    ASSERT_EQ(exec(session, "insert.checkbox", {{"range", "A1:A3"}}), "null");
    ASSERT_EQ(exec(session, "insert.checkbox", {{"cell", "B1"}}), "null");
    EXPECT_EQ(look(session, "A1"), "TRUE checkbox centred");
    EXPECT_EQ(look(session, "A2"), "FALSE checkbox centred");
    EXPECT_EQ(look(session, "A3"), "5 checkbox centred");
    EXPECT_EQ(look(session, "B1"), "=C1>0 FALSE checkbox centred");
    // Repeating the command changes nothing more.
    const std::size_t styles = session.active_doc()->wb->styles.size();
    // The styles it needs are interned by now, so the table keeps its size. The repeat is still an
    // undo step of its own, which makes three with the two commands before it.
    ASSERT_EQ(exec(session, "insert.checkbox", {{"range", "A1:A3"}}), "null");
    EXPECT_EQ(look(session, "A2"), "FALSE checkbox centred");
    EXPECT_EQ(session.active_doc()->wb->styles.size(), styles);
    EXPECT_EQ(session.active_doc()->undo.size(), 3u);
}

// A picture gives its cell the value #VALUE!, so the position does not count as empty. If the
// command filled it like a blank cell, look() would give FALSE here.
TEST(InsertCheckbox, KeepsAPictureInTheCell) {
    Workbook book = Workbook::make();
    orlith_model::cell::CellPicture picture{{1, 2, 3}, "image/png", "logo"};
    book.sheet_mut(0)->set_picture(0, 0, orlith_core::Shared<orlith_model::cell::CellPicture>(std::move(picture)));
    Session session = session_with(std::move(book));
    ASSERT_EQ(exec(session, "insert.checkbox", {{"range", "A1"}}), "null");
    EXPECT_EQ(look(session, "A1"), "#VALUE! checkbox centred");
    EXPECT_EQ(sheet_at(session).cell_pictures->size(), 1u);
}

// A2 has no cell, so the checkbox format and centring are added to the bold it takes from row 2.
// Starting from the default style instead would lose the bold.
TEST(InsertCheckbox, BuildsOnTheStyleThePositionShows) {
    Workbook book = Workbook::make();
    Style bold;
    bold.font.bold = true;
    const StyleId bold_id = book.styles.intern(bold);
    Sheet& sheet = *book.sheet_mut(0);
    sheet.rows.make_mut()[1].style = bold_id;
    put(sheet, "B2", Cell{Value::number(1), {}, 0});  // its own default style wins over the row's
    Session session = session_with(std::move(book));

    ASSERT_EQ(exec(session, "insert.checkbox", {{"range", "A2:B2"}}), "null");
    EXPECT_EQ(look(session, "A2"), "FALSE checkbox centred bold");
    EXPECT_EQ(look(session, "B2"), "1 checkbox centred");
}

// The limit is 100,000 positions. IP is column 250, so 400 rows make exactly 100,000 and pass,
// while one more column makes 100,400. The last range has 1,048,576 rows by 16,384 columns, which
// is 2^34: a 32-bit product would wrap to 0 and slip under the limit.
TEST(InsertCheckbox, RefusesARangeOverTheLimitAndKeepsNothing) {
    const struct {
        const char* range;
        const char* want;
    } cases[] = {
        {"A1:IP400", "null"},  // 400 rows by 250 columns
        {"A1:IQ400", TOO_LARGE},
        {"A1:A2,C1:C100001", TOO_LARGE},
        {"A1:XFD1048576", TOO_LARGE},
    };
    for (const auto& c : cases) {
        Session session = session_with(Workbook::make());
        EXPECT_EQ(exec(session, "insert.checkbox", {{"range", c.range}}), c.want) << c.range;
        // A2 lies in each of the four ranges, so it shows whether anything was written. After a
        // refusal it must have no cell, and the undo list must be empty.
        const bool kept = std::string_view(c.want) == "null";
        EXPECT_EQ(look(session, "A2"), kept ? "FALSE checkbox centred" : "none General") << c.range;
        EXPECT_EQ(session.active_doc()->undo.size(), kept ? 1u : 0u) << c.range;
    }
}

// A flip needs a stored cell with the checkbox format, no formula, and a value that is a boolean
// or empty. Style id 1 in the cases is written ahead of the book it belongs to; the first
// assertion in the loop makes sure that checkbox_style really gets that id.
TEST(ToggleCheckbox, FlipsStoredCheckboxesWithoutFormulas) {
    const struct {
        const char* name;
        Cell before;
        const char* after_one;
        const char* after_two;
    } cases[] = {
        {"unticked", Cell{Value::boolean(false), {}, 1}, "TRUE checkbox", "FALSE checkbox"},
        {"empty", Cell{{}, {}, 1}, "TRUE checkbox", "FALSE checkbox"},
        {"a number stays", Cell{Value::number(5), {}, 1}, "5 checkbox", "5 checkbox"},
        {"a formula stays", Cell{Value::boolean(false), FormulaRef(Formula::make("=C1>0")), 1},
         "=C1>0 FALSE checkbox", "=C1>0 FALSE checkbox"},
        {"no checkbox format", Cell{Value::boolean(true), {}, 0}, "TRUE General", "TRUE General"},
    };
    for (const auto& c : cases) {
        Workbook book = Workbook::make();
        ASSERT_EQ(checkbox_style(book), 1u);
        put(*book.sheet_mut(0), "B1", c.before);
        Session session = session_with(std::move(book));
        // Cells that must stay as they are still give "null", so having nothing to flip is no
        // error. The second run shows that an empty cell does not become empty again: it goes to
        // TRUE and then to FALSE.
        ASSERT_EQ(exec(session, "cell.toggleCheckbox", {{"cell", "B1"}}), "null") << c.name;
        EXPECT_EQ(look(session, "B1"), c.after_one) << c.name;
        ASSERT_EQ(exec(session, "cell.toggleCheckbox", {{"cell", "B1"}}), "null") << c.name;
        EXPECT_EQ(look(session, "B1"), c.after_two) << c.name;
    }
}

// The ranges are walked one after the other and overlaps are not merged. A1 is in the first two,
// so it goes from FALSE to TRUE and back, while A2, B1 and B2 flip once.
TEST(ToggleCheckbox, WalksTheSelectionAndTogglesOverlapsTwice) {
    Workbook book = Workbook::make();
    const StyleId box = checkbox_style(book);
    Sheet& sheet = *book.sheet_mut(0);
    for (std::string_view a1 : {"A1", "A2", "B1", "B2"}) put(sheet, a1, Cell{Value::boolean(false), {}, box});
    sheet.cols.make_mut()[3].style = box;  // D: checkboxes by column, with no cells of their own
    Session session = session_with(std::move(book));
    // The selection belongs to the document state, not to the workbook, so it is set once the
    // session exists. The command below gets no cell parameter and works on these ranges instead.
    session.active_doc()->sel.ranges = {range("A1:B2"), range("A1"), range("D1:D3")};

    ASSERT_EQ(exec(session, "cell.toggleCheckbox"), "null");
    EXPECT_EQ(look(session, "A1"), "FALSE checkbox");
    for (std::string_view a1 : {"A2", "B1", "B2"}) EXPECT_EQ(look(session, a1), "TRUE checkbox") << a1;
    // D2 is a checkbox by its column's format, as the next check (row 1, column 3) confirms, yet
    // the toggle creates no cell there.
    EXPECT_EQ(look(session, "D2"), "none checkbox");
    EXPECT_TRUE(orlith_engine::cmd::format::is_checkbox_cell(*session.active_doc()->wb, 0, 1, 3));
}

// Where insert.checkbox refuses a range that is too large, the toggle works on the first 100,000
// positions, leaves the rest alone and still answers "null". The two cells lie on either side of
// that border.
TEST(ToggleCheckbox, StopsAfterTheFirstCellsOfARange) {
    Workbook book = Workbook::make();
    const StyleId box = checkbox_style(book);
    Sheet& sheet = *book.sheet_mut(0);
    // A1:A100001 row by row: the 100,000th cell is A100000.
    put(sheet, "A100000", Cell{Value::boolean(false), {}, box});
    put(sheet, "A100001", Cell{Value::boolean(false), {}, box});
    Session session = session_with(std::move(book));
    session.active_doc()->sel.ranges = {range("A1:A100001")};

    ASSERT_EQ(exec(session, "cell.toggleCheckbox"), "null");
    EXPECT_EQ(look(session, "A100000"), "TRUE checkbox");
    EXPECT_EQ(look(session, "A100001"), "FALSE checkbox");
}

// A1 starts as an unticked checkbox and A2 without a cell, so a command that went through in spite
// of its error would show in one of them or in the undo list.
TEST(Checkbox, ParameterAndProtectionFailuresChangeNothing) {
    const struct {
        const char* id;
        json params;
        bool protect;
        // Null means that the wording is not fixed here; then just the "error: " prefix is
        // checked.
        const char* want;
    } cases[] = {
        {"insert.checkbox", {{"range", "A1:A2"}}, true, PROTECTED},
        {"cell.toggleCheckbox", {{"cell", "A1"}}, true, PROTECTED},
        {"cell.toggleCheckbox", {{"cell", "Sheet2!A1"}, {"sheet", "Sheet1"}}, false,
         "error: invalid parameters for `cell`: `Sheet2!A1` for `cell` names a sheet other than the one this command "
         "works on"},
        {"cell.toggleCheckbox", {{"cell", "1A"}}, false,
         "error: invalid parameters for `cell`: invalid cell reference `1A` for `cell`"},
        {"insert.checkbox", {{"range", "A1:"}}, false, "error: invalid parameters for `range`: not a range: `A1:`"},
        {"insert.checkbox", {{"range", "A1"}, {"sheet", "Nope"}}, false, nullptr},
    };
    for (const auto& c : cases) {
        Workbook book = book_of({"Sheet1", "Sheet2"});
        const StyleId box = checkbox_style(book);
        put(*book.sheet_mut(0), "A1", Cell{Value::boolean(false), {}, box});
        Session session = session_with(std::move(book));
        if (c.protect) {
            ASSERT_EQ(exec(session, "review.protectSheet"), "null");
        }
        // Counted after the sheet is protected, so that a step left by review.protectSheet is not
        // put down to the command under test.
        const std::size_t undo = session.active_doc()->undo.size();
        const std::string got = exec(session, c.id, c.params);
        if (c.want) {
            EXPECT_EQ(got, c.want) << c.id << c.params;
        } else {
            EXPECT_TRUE(got.starts_with("error: ")) << c.id << c.params << got;
        }
        EXPECT_EQ(look(session, "A1"), "FALSE checkbox") << c.id << c.params;
        EXPECT_EQ(look(session, "A2"), "none General") << c.id << c.params;
        EXPECT_EQ(session.active_doc()->undo.size(), undo) << c.id << c.params;
    }
}

// A2 is ticked before saving so that the two rows hold different values. Losing the format, the
// boolean type or the order of the rows would each fail a check below.
TEST(Checkbox, SurvivesAnXlsxRoundTrip) {
    Session session = session_with(Workbook::make());
    ASSERT_EQ(exec(session, "insert.checkbox", {{"range", "A1:A2"}}), "null");
    ASSERT_EQ(exec(session, "cell.toggleCheckbox", {{"cell", "A2"}}), "null");
    const auto bytes = orlith_engine::io::save_bytes(*session.active_doc()->wb, "boxes.xlsx");
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    const auto opened = orlith_engine::io::open_plain("boxes.xlsx", *bytes);
    ASSERT_TRUE(opened.ok()) << opened.error();
    const Workbook& back = opened->workbook;
    for (std::uint32_t row : {0u, 1u}) EXPECT_TRUE(orlith_engine::cmd::format::is_checkbox_cell(back, 0, row, 0)) << row;
    EXPECT_EQ(back.sheet(0)->value(0, 0), Value::boolean(false));
    EXPECT_EQ(back.sheet(0)->value(1, 0), Value::boolean(true));
}

}  // namespace
