/*
 * Tests how cell notes and threaded comments come out of write_sheet as package parts. Each test
 * fills a workbook's comment maps, writes one or more sheets into a write::Out, then compares the
 * stored parts, and in places the returned sheet XML and relationships, with literal text. The Out
 * carries state from one write_sheet call to the next: part numbers, the person list and shape id
 * blocks all continue, so the order of the calls decides the expected numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"

using namespace orlith_xlsx;
using orlith_core::addr::CellRef;
using orlith_model::features::Comment;
using orlith_model::workbook::Workbook;

namespace {

const std::string DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Returns a copy of the first part with this name. A missing part yields a placeholder that names
// it, so a failed comparison shows which part was absent.
std::string part(const write::Out& out, std::string_view name) {
    for (const auto& p : out.parts) {
        if (p.name == name) return p.bytes;
    }
    return "(no " + std::string(name) + ")";
}

// Works by recognising the placeholder from part(), so both strings must stay identical.
bool has_part(const write::Out& out, std::string_view name) {
    return part(out, name) != "(no " + std::string(name) + ")";
}

Comment note(std::string author, std::string text, bool visible = false) {
    Comment c;
    c.author = std::move(author);
    c.text = std::move(text);
    c.visible = visible;
    return c;
}

// The loop adds n - 1 sheets and relies on Workbook::make to supply the first. With n = 3 it
// appends S2 and S3.
Workbook with_sheets(std::size_t n) {
    auto book = Workbook::make();
    for (std::size_t i = 1; i < n; ++i) {
        book.sheets.push_back(orlith_model::workbook::SheetHandle(
            orlith_model::sheet::Sheet::make("S" + std::to_string(i + 1))));
    }
    return book;
}

// The text between the first `open` and the `close` after it, both included.
std::string between(const std::string& text, std::string_view open, std::string_view close) {
    const auto from = text.find(open);
    if (from == std::string::npos) return "(no " + std::string(open) + ")";
    return text.substr(from, text.find(close, from) + close.size() - from);
}

}  // namespace

TEST(CommentsWrite, ALoneNote) {
    auto book = with_sheets(1);
    book.sheet_mut(0)->comments.make_mut()[CellRef{2, 1}] = note("Ann & Bo", "hi", true);
    write::Out out;
    const auto sheet = sheet_write::write_sheet(book, 0, false, out);
    // The zero-based CellRef{2, 1} becomes B3, and the ampersand in the author must be escaped.
    EXPECT_EQ(part(out, "xl/comments1.xml"),
              DECL + "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><authors><author>"
                     "Ann &amp; Bo</author></authors><commentList><comment ref=\"B3\" authorId=\"0\"><text><r><t>hi</t>"
                     "</r></text></comment></commentList></comments>");
    EXPECT_FALSE(has_part(out, "xl/threadedComments/threadedComment1.xml"));
    const std::string vml = part(out, "xl/drawings/vmlDrawing1.vml");
    EXPECT_TRUE(vml.starts_with("<xml xmlns:v="));
    EXPECT_NE(vml.find("<o:idmap v:ext=\"edit\" data=\"1\"/>"), std::string::npos);
    // Shape ids start one past the block number times 1024, so the first note in block 1 gets
    // 1025. Unlike the B3 reference, x:Row and x:Column stay zero-based.
    EXPECT_EQ(between(vml, "<v:shape ", "</v:shape>"),
              "<v:shape id=\"_x0000_s1025\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:59.25pt;"
              "margin-top:1.5pt;width:108pt;height:59.25pt;z-index:1;visibility:visible\" fillcolor=\"#ffffe1\" "
              "o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/><v:shadow on=\"t\" color=\"black\" obscured=\"t\"/>"
              "<v:path o:connecttype=\"none\"/><v:textbox style=\"mso-direction-alt:auto\"><div "
              "style=\"text-align:left\"></div></v:textbox><x:ClientData ObjectType=\"Note\"><x:MoveWithCells/>"
              "<x:SizeWithCells/><x:Anchor>2, 15, 2, 2, 4, 15, 6, 16</x:Anchor><x:AutoFill>False</x:AutoFill>"
              "<x:Row>2</x:Row><x:Column>1</x:Column><x:Visible/></x:ClientData></v:shape>");
    // The drawing is rId2 because the comments part takes the first relationship, an order the
    // next check also pins.
    EXPECT_NE(sheet.xml.find("<legacyDrawing r:id=\"rId2\"/></worksheet>"), std::string::npos);
    const std::string rels = sheet.rels.xml();
    EXPECT_LT(rels.find("Target=\"../comments1.xml\""), rels.find("Target=\"../drawings/vmlDrawing1.vml\""));
    EXPECT_NE(out.content_types().find("Extension=\"vml\""), std::string::npos);

    book.sheet_mut(0)->comments.make_mut()[CellRef{2, 1}].visible = false;
    // A fresh Out restarts the numbering, so the second write of the same book produces
    // vmlDrawing1 again.
    write::Out hidden;
    sheet_write::write_sheet(book, 0, false, hidden);
    const std::string shape = part(hidden, "xl/drawings/vmlDrawing1.vml");
    EXPECT_NE(shape.find("visibility:hidden"), std::string::npos);
    // A hidden note leaves the element out altogether instead of giving it a false value.
    EXPECT_EQ(shape.find("<x:Visible/>"), std::string::npos);
}

TEST(CommentsWrite, ThreadsOnTheThirdSheet) {
    auto book = with_sheets(3);
    Comment thread = note("Ann", "first");
    thread.threaded = true;
    thread.resolved = true;
    thread.replies = {{"Bo", "second"}, {"Ann", "third <"}};
    // The first date belongs to the opening message and the others to the replies in order. The
    // second has a space where the T belongs, and the expected XML carries no dT for that reply.
    thread.dates = {"2024-01-31T12:00:00Z", "2024-01-31 12:00:00", "2024-02-01T08:30:00+02:00"};
    auto& comments = book.sheet_mut(2)->comments.make_mut();
    comments[CellRef{0, 0}] = thread;
    comments[CellRef{1, 0}] = note("Cy", "plain");
    Comment other = note("Bo", "elsewhere");
    other.threaded = true;
    book.sheet_mut(0)->comments.make_mut()[CellRef{0, 0}] = other;
    write::Out out;
    // Writing this sheet first uses up part number 1 and registers Bo. The third sheet then gets
    // number 2, so numbers follow the comment parts written, not sheet positions.
    sheet_write::write_sheet(book, 0, false, out);
    const auto sheet = sheet_write::write_sheet(book, 2, false, out);
    const std::string id1 = "{00000002-0000-4000-8001-000000000001}";
    const std::string id2 = "{00000002-0000-4000-8001-000000000002}";
    const std::string id3 = "{00000002-0000-4000-8001-000000000003}";
    // The plain comments part flattens the thread into one text, with each reply on its own line
    // after its author's name. The thread's author is "tc=" plus the id of its first message,
    // while Cy's ordinary note keeps a real name.
    EXPECT_EQ(part(out, "xl/comments2.xml"),
              DECL + "<comments xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"xr\" "
                     "xmlns:xr=\"http://schemas.microsoft.com/office/spreadsheetml/2014/revision\"><authors><author>tc=" +
                  id1 + "</author><author>Cy</author></authors><commentList><comment ref=\"A1\" authorId=\"0\" "
                        "shapeId=\"0\" xr:uid=\"" + id1 +
                  "\"><text><r><t xml:space=\"preserve\">first\nBo: second\nAnn: third &lt;</t></r></text></comment>"
                  "<comment ref=\"A2\" authorId=\"1\"><text><r><t>plain</t></r></text></comment></commentList>"
                  "</comments>");
    // Bo is person 0 from the first sheet; Ann comes next.
    const std::string bo = "{00000000-0000-4000-8002-000000000000}";
    // The last group is the zero-based index into out.persons.
    const std::string ann = "{00000000-0000-4000-8002-000000000001}";
    // Both replies name the first message as parent, so the third points to id1 and not to id2.
    // Only the opening message carries done, and Ann's second message reuses her person id.
    EXPECT_EQ(part(out, "xl/threadedComments/threadedComment2.xml"),
              DECL + "<ThreadedComments xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2018/threadedcomments\" "
                     "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><threadedComment ref=\"A1\" "
                     "dT=\"2024-01-31T12:00:00Z\" personId=\"" + ann + "\" id=\"" + id1 +
                  "\" done=\"1\"><text>first</text></threadedComment><threadedComment ref=\"A1\" personId=\"" + bo +
                  "\" id=\"" + id2 + "\" parentId=\"" + id1 +
                  "\"><text>second</text></threadedComment><threadedComment ref=\"A1\" "
                  "dT=\"2024-02-01T08:30:00+02:00\" personId=\"" + ann + "\" id=\"" + id3 + "\" parentId=\"" + id1 +
                  "\"><text>third &lt;</text></threadedComment></ThreadedComments>");
    // Cy is absent because a plain note registers no person.
    EXPECT_EQ(out.persons, (std::vector<std::string>{"Bo", "Ann"}));
    const std::string rels = sheet.rels.xml();
    EXPECT_LT(rels.find("threadedComment2.xml"), rels.find("comments2.xml\""));
    EXPECT_NE(part(out, "xl/drawings/vmlDrawing2.vml").find("data=\"2\""), std::string::npos);
    // This sheet's shapes use block 2, so its second note is 2 * 1024 + 2 = 2050.
    EXPECT_NE(part(out, "xl/drawings/vmlDrawing2.vml").find("_x0000_s2050"), std::string::npos);
}

TEST(CommentsWrite, ManyNotesTakeTheirOwnIdBlocks) {
    auto book = with_sheets(2);
    auto& many = book.sheet_mut(0)->comments.make_mut();
    // 1024 is the smallest count that spills over: ids run from 1025 to 2048, and 2048 is already
    // the first number of block 2. With 1023 notes the last id would be 2047, still in block 1.
    for (std::uint32_t r = 0; r < 1024; ++r) many[CellRef{r, 0}] = note("A", "n");
    book.sheet_mut(1)->comments.make_mut()[CellRef{0, 0}] = note("A", "n");
    write::Out out;
    sheet_write::write_sheet(book, 0, false, out);
    sheet_write::write_sheet(book, 1, false, out);
    const std::string first = part(out, "xl/drawings/vmlDrawing1.vml");
    EXPECT_NE(first.find("data=\"1,2\""), std::string::npos);
    EXPECT_NE(first.find("_x0000_s2048\""), std::string::npos);  // the last of 1,024
    const std::string second = part(out, "xl/drawings/vmlDrawing2.vml");
    // Blocks 1 and 2 are both taken, though the second holds a single id, so this sheet starts at
    // block 3 with 3 * 1024 + 1 = 3073.
    EXPECT_NE(second.find("data=\"3\""), std::string::npos);
    EXPECT_NE(second.find("_x0000_s3073\""), std::string::npos);
}
