/*
 * Checks what the sheet reader pulls in from other parts of the package: tables, notes, threaded
 * comments and the drawing that says which notes are shown. Sheets and their relationship parts
 * are assembled into a package and read in order through one shared context, so numbering that
 * runs across sheets can be observed. The tests also separate damage that costs a single part and
 * leaves a warning from an oversized part, which ends the read with an error. One test calls the
 * visibility step directly on a hand-built element tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/sheet_read/note_visibility.h"
#include "orlith_xlsx/sheet_read/read_sheet.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_core::addr::CellRef;
using orlith_model::features::TotalsFn;
using orlith_model::sheet::Sheet;

namespace {

// The outcome of a whole run. The error text is set when the package does not open or a sheet
// fails; sheets read before the failing one are still in the list.
struct Read {
    std::vector<Sheet> sheets;
    std::vector<std::string> warnings;
    std::string error;
};

// Sheets s1.xml, s2.xml, … (a body, or a whole part) with their relationships, read in order through one context.
Read read_sheets(const std::vector<std::pair<std::string, std::vector<std::string>>>& sheets,
                 const std::vector<Part>& extra, const package::Limits& limits = {}) {
    std::vector<Part> parts = extra;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string name = "s" + std::to_string(i + 1) + ".xml";
        const std::string& body = sheets[i].first;
        // A body that already starts with its own worksheet tag is stored as it is. This lets a
        // test supply a part that is cut off in the middle, which wrapping would close again.
        parts.emplace_back(name, body.starts_with("<worksheet") ? body : worksheet(body));
        // Relationships are found by name: the part for s1.xml must be _rels/s1.xml.rels.
        parts.emplace_back("_rels/" + name + ".rels", rels(sheets[i].second));
    }
    const auto bytes = package_of(parts);
    auto package = package::Package::open(bytes, limits);
    if (!package) return {{}, {}, package.error().display()};
    // One context serves the whole loop below. A new one per sheet would restart the table ids and
    // split the warnings.
    read::Ctx ctx(std::move(*package));
    // The people that personId refers to in threaded comments. An id outside these two, such as
    // p9, tests an unknown author.
    ctx.persons = {{"p1", "Ann"}, {"p2", "Bo"}};
    Read read;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        auto sheet = sheet_read::read_sheet(ctx, "s" + std::to_string(i + 1) + ".xml", "S");
        if (!sheet) {
            read.error = sheet.error().display();
            // Stops at the first failing sheet but still falls through to collect the warnings
            // gathered so far.
            break;
        }
        read.sheets.push_back(std::move(*sheet));
    }
    read.warnings = ctx.report.warnings();
    return read;
}

// For tests with a single sheet that is expected to be readable. Warnings are not passed on, so a
// test that cares about them calls read_sheets itself.
Sheet one_sheet(std::string_view body, const std::vector<std::string>& sheet_rels, const std::vector<Part>& extra) {
    Read read = read_sheets({{std::string(body), sheet_rels}}, extra);
    if (read.sheets.empty()) {
        ADD_FAILURE() << read.error;
        return Sheet::make("S");
    }
    return std::move(read.sheets.front());
}

// Refers to relationship rT, so a test using it has to supply a table relationship with that id.
const std::string TABLE_PART = R"(<tableParts><tablePart r:id="rT"/></tableParts>)";

}  // namespace

TEST(SheetTables, IdsRunOverThePackage) {
    // Both files claim id 7, yet the tables are numbered 1, 2, 3 in reading order over both
    // sheets. The second sheet names the same part twice and gets two tables with different ids.
    const Read read = read_sheets(
        {{TABLE_PART, {rel("rT", "table", "t1.xml")}}, {TABLE_PART + TABLE_PART, {rel("rT", "table", "t2.xml")}}},
        {{"t1.xml", R"(<table id="7" name="A" displayName="Sales" ref="A1:B5"/>)"},
         {"t2.xml", R"(<table id="7" name="Named" ref="C1:D5" headerRowCount="0" totalsRowCount="1"/>)"}});
    ASSERT_EQ(read.sheets.size(), 2u) << read.error;
    ASSERT_EQ(read.sheets[0].tables.size(), 1u);
    ASSERT_EQ(read.sheets[1].tables.size(), 2u);
    const auto& first = read.sheets[0].tables[0];
    EXPECT_EQ(first.id, 1u);
    // displayName is preferred over name; the second table has no displayName and shows its name.
    EXPECT_EQ(first.name, "Sales");
    EXPECT_TRUE(first.header_row);
    EXPECT_FALSE(first.totals_row);
    const auto& second = read.sheets[1].tables[0];
    EXPECT_EQ(second.id, 2u);
    EXPECT_EQ(read.sheets[1].tables[1].id, 3u);
    EXPECT_EQ(second.name, "Named");
    EXPECT_FALSE(second.header_row);
    EXPECT_TRUE(second.totals_row);
}

TEST(SheetTables, ColumnsStyleFilterAndType) {
    const Sheet sheet = one_sheet(
        TABLE_PART, {rel("rT", "table", "t.xml")},
        {{"t.xml",
          R"(<table ref="A1:C9" tableType="queryTable" connectionId="3"><autoFilter ref="A1:C8"/><tableColumns>)"
          R"(<tableColumn id="1" name="Q_x0031_" totalsRowFunction="custom" totalsRowLabel="L">)"
          R"(<totalsRowFormula> SUM(Table1[Q1]) </totalsRowFormula></tableColumn>)"
          R"(<tableColumn id="2" name="B" totalsRowLabel="Total" uniqueName="u"><calculatedColumnFormula>A2*2</calculatedColumnFormula>)"
          R"(<xmlColumnPr mapId="1" xpath="/r/b" denormalized="1"/></tableColumn>)"
          R"(<tableColumn id="3" totalsRowFunction="stdDev"><xmlColumnPr xpath="/r/c"/></tableColumn>)"
          R"(</tableColumns><tableStyleInfo name="TableStyleMedium2" showRowStripes="1" showLastColumn="x"/></table>)"}});
    ASSERT_EQ(sheet.tables.size(), 1u);
    const auto& table = sheet.tables[0];
    // A table with neither name nor displayName still needs one and is called "Table".
    EXPECT_EQ(table.name, "Table");
    // The presence of an autoFilter element turns the button on, even with no criteria in it; the
    // second table below has no such element and no button.
    EXPECT_TRUE(table.filter_button);
    EXPECT_TRUE(table.filter.empty());
    // A queryTable loses both its type and its connection id, while the xml table further down
    // keeps both.
    EXPECT_FALSE(table.table_type);
    EXPECT_FALSE(table.connection_id);
    EXPECT_EQ(table.style, "TableStyleMedium2");
    EXPECT_TRUE(table.banded_rows);
    EXPECT_FALSE(table.banded_cols || table.first_col || table.last_col);
    ASSERT_EQ(table.columns.size(), 3u);
    // _x0031_ is an escaped character: hex 31 is the digit 1, so Q_x0031_ reads as Q1.
    EXPECT_EQ(table.columns[0].name, "Q1");
    EXPECT_EQ(table.columns[0].totals, TotalsFn::Custom);
    // For a custom total, the formula takes the place of the label "L", trimmed of its spaces.
    EXPECT_EQ(table.columns[0].totals_label, "SUM(Table1[Q1])");
    EXPECT_EQ(table.columns[1].totals, TotalsFn::None);
    EXPECT_EQ(table.columns[1].totals_label, "Total");
    EXPECT_EQ(table.columns[1].formula, "A2*2");
    EXPECT_EQ(table.columns[1].unique_name, "u");
    ASSERT_TRUE(table.columns[1].xml);
    EXPECT_EQ(table.columns[1].xml->xpath, "/r/b");
    // The file gives no data type for this mapping, so the default applies.
    EXPECT_EQ(table.columns[1].xml->data_type, "string");
    EXPECT_TRUE(table.columns[1].xml->denormalized);
    EXPECT_EQ(table.columns[2].name, "");
    EXPECT_EQ(table.columns[2].totals, TotalsFn::StdDev);
    EXPECT_FALSE(table.columns[2].totals_label);
    // This column has an xpath but no mapId, and without it the mapping is dropped.
    EXPECT_FALSE(table.columns[2].xml);

    const Sheet xml_table = one_sheet(TABLE_PART, {rel("rT", "table", "t.xml")},
                                      {{"t.xml", R"(<table ref="A1:C9" tableType="xml" connectionId="3"/>)"}});
    ASSERT_EQ(xml_table.tables.size(), 1u);
    EXPECT_EQ(xml_table.tables[0].table_type, "xml");
    EXPECT_EQ(xml_table.tables[0].connection_id, 3u);
    EXPECT_FALSE(xml_table.tables[0].filter_button);
}

TEST(SheetTables, MissingDamagedAndOversizedParts) {
    const Read read = read_sheets(
        {{R"(<tableParts><tablePart r:id="r1"/><tablePart r:id="r2"/><tablePart r:id="r3"/><tablePart r:id="r4"/><tablePart/></tableParts>)",
          {rel("r1", "table", "gone.xml"), rel("r2", "table", "bad.xml"), rel("r3", "table", "noref.xml"),
           rel("r4", "table", "ok.xml")}}},
        {{"bad.xml", "<table"}, {"noref.xml", "<table/>"}, {"ok.xml", R"(<table ref="A1:A2"/>)"}});
    ASSERT_EQ(read.sheets.size(), 1u) << read.error;
    // Of five references one table survives, and it gets id 1, so the failed parts before it did
    // not use up numbers.
    ASSERT_EQ(read.sheets[0].tables.size(), 1u);
    EXPECT_EQ(read.sheets[0].tables[0].id, 1u);
    // The missing part and the damaged part each leave a warning. A table without a ref and a
    // tablePart without an id are passed over in silence.
    ASSERT_EQ(read.warnings.size(), 2u);
    EXPECT_EQ(read.warnings[0], "missing part gone.xml");
    EXPECT_TRUE(read.warnings[1].starts_with("skipped bad.xml: ")) << read.warnings[1];
}

TEST(SheetParts, AnOversizedPartEndsTheSheet) {
    // 607 bytes in total: 600 spaces and 7 characters of tags, which is over the limit of 500 set
    // below.
    const std::string big = "<x>" + std::string(600, ' ') + "</x>";
    const struct {
        std::string body;
        std::string kind;
    } cases[] = {
        {TABLE_PART, "table"},
        {"", "comments"},
        {"", "threadedComment"},
    };
    for (const auto& c : cases) {
        const Read read = read_sheets({{c.body, {rel("rT", c.kind, "big.xml")}}}, {{"big.xml", big}},
                                      package::Limits{.part = 500});
        // Exceeding the limit is not treated like a damaged part: the sheet is not returned, and
        // the error is set.
        EXPECT_TRUE(read.sheets.empty()) << c.kind;
        EXPECT_FALSE(read.error.empty()) << c.kind;
    }
}

TEST(SheetComments, NotesAndThreads) {
    const Sheet sheet = one_sheet(
        "", {rel("c", "comments", "c.xml"), rel("t", "threadedComment", "t.xml")},
        {{"c.xml",
          R"(<comments><authors><author>Ann</author><author>Cy</author></authors><commentList>)"
          R"(<comment ref="A1" authorId="0"><text><r><t>Ann:</t></r><r><t xml:space="preserve">)"
          "\n"
          R"(Hello</t></r></text></comment>)"
          R"(<comment ref="B2" authorId="1"><text><t>Cy: no line</t></text></comment>)"
          R"(<comment ref="C3" authorId="9"><text><t>Ann:x</t></text></comment><comment ref="bad"/>)"
          R"(<comment ref="D4" authorId="0"/></commentList></comments>)"},
         {"t.xml",
          R"(<ThreadedComments><threadedComment ref="B2" id="{R1}" parentId="{P}" personId="p2" dT="D1"><text>late</text></threadedComment>)"
          R"(<threadedComment ref="B2" id="{P}" personId="p1" dT="D0" done="1"><text>top</text></threadedComment>)"
          R"(<threadedComment ref="B2" parentId="{P}" personId="p9"><text>no date</text></threadedComment>)"
          R"(<threadedComment ref="B2" parentId="{P}" personId="p2" dT="D3"><text>dated</text></threadedComment>)"
          R"(<threadedComment ref="B2" parentId="{X}"><text>orphan</text></threadedComment>)"
          R"(<threadedComment ref="E5"><text>no id</text></threadedComment></ThreadedComments>)"}});
    const auto& comments = *sheet.comments;
    // The cells are A1, B2, C3, D4 and E5. The note with the ref "bad" is dropped, and so is the
    // orphan reply, whose parent {X} does not exist.
    ASSERT_EQ(comments.size(), 5u);
    const auto& ann = comments.at(CellRef{0, 0});
    EXPECT_EQ(ann.author, "Ann");
    // The first line "Ann:" repeats the author's name and is cut off together with the line break.
    EXPECT_EQ(ann.text, "Hello");
    EXPECT_FALSE(ann.threaded || ann.visible || ann.resolved);
    // authorId 9 is past the end of the author list and leaves the author empty. The text keeps
    // its "Ann:" because no line break follows it, and the name does not match an author here.
    EXPECT_EQ(comments.at(CellRef{2, 2}).author, "");
    EXPECT_EQ(comments.at(CellRef{2, 2}).text, "Ann:x");
    EXPECT_EQ(comments.at(CellRef{3, 3}).text, "");
    // B2 has both a note and a thread. The thread replaces the note's author and text, and
    // done="1" marks it as resolved.
    const auto& thread = comments.at(CellRef{1, 1});
    EXPECT_TRUE(thread.threaded);
    EXPECT_TRUE(thread.resolved);
    EXPECT_EQ(thread.author, "Ann");
    EXPECT_EQ(thread.text, "top");
    // Replies keep the order of the file. The first one stands before its parent there, so parents
    // have to be matched after the whole list is known. The unknown person p9 gives an empty name.
    const std::vector<std::pair<std::string, std::string>> replies = {{"Bo", "late"}, {"", "no date"}, {"Bo", "dated"}};
    EXPECT_EQ(thread.replies, replies);
    // The dates run in step with the thread: the opening comment first, then each reply, with an
    // empty text holding the place of the undated one.
    EXPECT_EQ(thread.dates, (std::vector<std::string>{"D0", "D1", "", "D3"}));
    // When nothing in a thread is dated, the list is empty rather than holding an empty text.
    EXPECT_TRUE(comments.at(CellRef{4, 4}).dates.empty());
}

TEST(SheetComments, ReadEvenWhenTheSheetIsDamaged) {
    // The part breaks off inside a cell tag after a complete pageSetup element.
    const Read read = read_sheets({{R"(<worksheet><pageSetup paperSize="9"/><sheetData><row r="1"/><row r="2"><c r="A2")",
                                    {rel("c", "comments", "c.xml")}}},
                                  {{"c.xml", R"(<comments><commentList><comment ref="A1"/></commentList></comments>)"}});
    ASSERT_EQ(read.sheets.size(), 1u) << read.error;
    EXPECT_EQ(read.sheets[0].comments->size(), 1u);
    // The page setup came before the break and asked for A4, yet the default paper stands: the
    // damaged sheet comes back without it, but with its comments.
    EXPECT_EQ(read.sheets[0].print.paper, "Letter");
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_TRUE(read.warnings[0].starts_with("sheet \"S\" is damaged")) << read.warnings[0];
}

TEST(SheetComments, NoteVisibilityFromTheDrawing) {
    // Rows and columns count from zero, so the shapes point at B1, B2 inside a group, C3 without a
    // Visible element, D4 as a button, and one with an unreadable row. B1 alone meets the
    // conditions: a note, marked visible, with a readable position.
    const std::string vml =
        R"(<xml><shape><ClientData ObjectType="Note"><Visible/><Row> 0 </Row><Column>1</Column></ClientData></shape>)"
        R"(<group><shape><ClientData ObjectType="Note"><Visible/><Row>1</Row><Column>1</Column></ClientData></shape></group>)"
        R"(<shape><ClientData ObjectType="Note"><Row>2</Row><Column>2</Column></ClientData></shape>)"
        R"(<shape><ClientData ObjectType="Button"><Visible/><Row>3</Row><Column>3</Column></ClientData></shape>)"
        R"(<shape><ClientData ObjectType="Note"><Visible/><Row>x</Row><Column>0</Column></ClientData></shape></xml>)";
    const Sheet sheet = one_sheet(
        "", {rel("c", "comments", "c.xml"), rel("t", "threadedComment", "t.xml"), rel("v", "vmlDrawing", "v.vml")},
        {{"c.xml",
          R"(<comments><commentList><comment ref="A1"/><comment ref="B1"/><comment ref="C3"/><comment ref="D4"/></commentList></comments>)"},
         {"t.xml", R"(<ThreadedComments><threadedComment ref="B2" id="x"/></ThreadedComments>)"},
         {"v.vml", vml}});
    std::string shown;
    for (const auto& [cell, comment] : *sheet.comments) shown += comment.visible ? "1" : "0";
    // B2 stays hidden although its grouped shape says Visible, because the comment there is
    // threaded. The digits follow the cell order of the map, row by row.
    EXPECT_EQ(shown, "01000");  // A1 B1 B2 C3 D4
}

TEST(SheetComments, DeepDrawingsAreNotVisited) {
    Sheet sheet = Sheet::make("S");
    sheet.comments.make_mut()[CellRef{0, 0}] = {};
    sheet.comments.make_mut()[CellRef{0, 1}] = {};
    // Builds the smallest shape that makes a note visible: object type Note, a Visible element,
    // row 0 and the given column.
    const auto note_at = [](std::string col) {
        xml::El data{.name = "ClientData", .attrs = {{"ObjectType", "Note"}}, .children = {}, .text = {}};
        data.children = {{"Visible", {}, {}, {}}, {"Row", {}, {}, "0"}, {"Column", {}, {}, col}};
        return xml::El{.name = "shape", .attrs = {}, .children = {data}, .text = {}};
    };
    // Wraps an element in the given number of groups, from the inside out.
    const auto nest = [](xml::El inner, int levels) {
        for (int i = 0; i < levels; ++i) inner = xml::El{.name = "g", .attrs = {}, .children = {inner}, .text = {}};
        return inner;
    };
    // The same kind of note is placed under 300 groups for A1 and under 255 for B1. The first lies
    // beyond the depth that is searched and the second within it, so the cut-off falls between the
    // two; it keeps the recursion bounded on deeply nested drawings.
    const xml::El root{.name = "xml", .attrs = {}, .children = {nest(note_at("0"), 300), nest(note_at("1"), 255)}, .text = {}};
    sheet_read::read_note_visibility(root, sheet, 0);
    EXPECT_FALSE(sheet.comments->at(CellRef{0, 0}).visible);
    EXPECT_TRUE(sheet.comments->at(CellRef{0, 1}).visible);
}
