/*
 * Reads a small package with rich strings, checks the runs attached to its cells, then writes the
 * workbook again and searches the saved shared strings as text. Edits made between saves show
 * which cells still hold runs. The searches compare exact XML, so they also fix the order in which
 * run properties are written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_xlsx/write/write_xlsx.h"

// Text runs of shared and inline strings stay with their cells' text through a save and
// go when the cell is edited; a plain cell with the same text stays plain.
using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_core::value::Value;

namespace {

const std::string BOLD = "<rPr><b/><sz val=\"11\"/><rFont val=\"Calibri\"/><family val=\"2\"/></rPr>";
const std::string ITALIC = "<rPr><i/><sz val=\"11\"/></rPr>";
const std::string RED = "<rPr><color rgb=\"FFFF0000\"/><sz val=\"14\"/><rFont val=\"Arial\"/></rPr>";
// The trailing spaces count as text, so the first run covers 5 characters and the whole reads
// "bold italic red", the same as the plain string in C1.
const std::string RUNS = "<r>" + BOLD + "<t xml:space=\"preserve\">bold </t></r><r>" + ITALIC +
                         "<t xml:space=\"preserve\">italic </t></r><r>" + RED + "<t>red</t></r>";
const std::string SAVED_RUNS = "<si><r>" + BOLD + "<t xml:space=\"preserve\">bold </t></r><r>" + ITALIC +
                               "<t xml:space=\"preserve\">italic </t></r><r>" + RED + "<t>red</t></r></si>";

// A1 and B1 the rich shared string, C1 the same text plain, D1 an inline rich string.
std::vector<std::uint8_t> rich_book() {
    return book(R"(<sheets><sheet name="S" r:id="rS"/></sheets>)",
                {rel("rS", "worksheet", "s.xml"), rel("rT", "sharedStrings", "sst.xml")},
                {{"xl/sst.xml", "<sst><si>" + RUNS + "</si><si><t>bold italic red</t></si></sst>"},
                 {"xl/s.xml", worksheet(R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>)"
                                        R"(<c r="B1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c>)"
                                        R"(<c r="D1" t="inlineStr"><is><r><rPr><b/></rPr><t>in</t></r>)"
                                        R"(<t>line</t></is></c></row></sheetData>)")}});
}

std::string shared_strings(const orlith_model::workbook::Workbook& book) {
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    EXPECT_TRUE(bytes);
    // The failed expectation above is already recorded; returning empty text keeps the null result
    // from being dereferenced.
    if (!bytes) return {};
    for (const auto& [name, text] : unpack(*bytes)) {
        if (name == "xl/sharedStrings.xml") return text;
    }
    return {};
}

std::size_t count_of(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(RichText, RunsAreReadWithTheirLooks) {
    const auto read = imported(rich_book());
    ASSERT_TRUE(read.workbook.rich_texts);
    const auto& rich = *read.workbook.rich_texts;
    const auto& sheet = *read.workbook.sheet(0);
    // The lookup takes the cell's own text value. C1 holds equal characters and finds nothing
    // below, so equal content is not enough to match.
    const auto* runs = rich.find(sheet.value(0, 0).as_text());
    ASSERT_NE(runs, nullptr);
    ASSERT_EQ(runs->size(), 3u);
    EXPECT_EQ((*runs)[0].length, 5u);
    EXPECT_EQ((*runs)[0].bold, true);
    EXPECT_EQ((*runs)[0].font, "Calibri");
    EXPECT_EQ((*runs)[1].italic, true);
    EXPECT_EQ((*runs)[2].size, 14.0f);
    // The file's FFFF0000 starts with an alpha byte, which is not part of the colour compared
    // here.
    EXPECT_EQ((*runs)[2].color, orlith_model::style::Color::Rgb(0xFF0000));
    EXPECT_EQ((*runs)[2].font, "Arial");
    EXPECT_EQ(rich.find(sheet.value(0, 2).as_text()), nullptr) << "the plain copy";
    const auto* inline_runs = rich.find(sheet.value(0, 3).as_text());
    ASSERT_NE(inline_runs, nullptr);
    // One run from the r element and one from the bare t element after it.
    EXPECT_EQ(inline_runs->size(), 2u);
}

TEST(RichText, SavedRunsStayUntilTheCellIsEdited) {
    auto read = imported(rich_book());
    const std::string saved = shared_strings(read.workbook);
    // A1 and B1 both use this rich string, yet it is written once.
    EXPECT_EQ(count_of(saved, SAVED_RUNS), 1u) << saved;
    EXPECT_EQ(count_of(saved, "<si><t>bold italic red</t></si>"), 1u) << saved;
    // The inline string of D1 is saved as a shared one, and its bare text becomes a run without
    // properties.
    EXPECT_EQ(count_of(saved, "<si><r><rPr><b/></rPr><t>in</t></r><r><t>line</t></r></si>"), 1u) << saved;

    // Typing the same text again is an edit: A1 goes plain, B1 keeps the runs.
    auto& sheet = *read.workbook.sheet_mut(0);
    sheet.set_value(0, 0, Value::from("bold italic red"));
    sheet.set_value(0, 3, Value::from("inline"));
    const std::string edited = shared_strings(read.workbook);
    EXPECT_EQ(count_of(edited, SAVED_RUNS), 1u) << edited;
    // A1 now shares the plain entry with C1, so the count stays at 1 instead of rising to 2.
    EXPECT_EQ(count_of(edited, "<si><t>bold italic red</t></si>"), 1u) << edited;
    // The new text of D1 equals the old, "inline", but the edit alone drops its runs.
    EXPECT_EQ(count_of(edited, "<t>in</t>"), 0u) << edited;

    // B1 was the last cell with runs, so after this edit no run may be left in the part.
    sheet.set_value(0, 1, Value::from("plain now"));
    EXPECT_EQ(count_of(shared_strings(read.workbook), "<r>"), 0u);
}
