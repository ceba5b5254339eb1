/*
 * Follows formatted text runs through writing and opening a workbook. In memory the runs sit in a
 * table beside the sheets and are found through a cell's text object; in the document they are
 * entries naming sheet, cell and runs. The tests cover the round trip, entries that no longer
 * match their cell, and entries that are refused. The distinction matters: a mismatch with the
 * cell drops the entry quietly, while bad markup or a split character fails the whole opening.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orlith_model/doc/workbook.h"
#include "orlith_model/features/rich_text.h"

// The runs of cells' texts are kept by the native document, cell by cell.
namespace {

using orlith_core::value::Value;
using orlith_model::features::RichTexts;
using orlith_model::features::TextRun;
using orlith_model::workbook::Workbook;
namespace doc = orlith_model::doc;

// The lengths add up to the eight bytes of "boldred!", as the runs must cover the text exactly.
// The second run sets strike to false, which differs from leaving it unset, and has no properties,
// so both states are written and read.
std::vector<TextRun> bold_then_red() {
    TextRun bold;
    bold.length = 4;
    bold.bold = true;
    bold.properties = "<rPr><b/></rPr>";
    TextRun red;
    red.length = 4;
    red.size = 14;
    red.font = "Arial";
    red.color = orlith_model::style::Color::Rgb(0xFF0000);
    red.underline = orlith_model::style::Underline::Single;
    red.strike = false;
    return {bold, red};
}

// Null means either that the workbook has no table or that the table has no runs for this cell's
// text. The pointer leads into the book's table, so the book must outlive it.
const std::vector<TextRun>* runs_at(const Workbook& book, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
    if (!book.rich_texts) return nullptr;
    return book.rich_texts->find(book.sheet(sheet)->value(row, col).as_text());
}

}  // namespace

TEST(RichTextJson, RunsReadBackWithTheirCellsOnly) {
    Workbook book = Workbook::make();
    // One value is placed in two cells, so both share its text. The cell at row 1 gets a value
    // made separately from the same characters, and must stay plain: lookup goes by the text
    // object, not by its content.
    const Value rich = Value::from("boldred!");
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, rich);
    sheet.set_value(5, 2, rich);  // a copy keeps the runs
    sheet.set_value(1, 0, Value::from("boldred!"));
    sheet.set_value(2, 0, Value::number(3));
    auto table = std::make_shared<RichTexts>();
    table->add(rich.as_text(), bold_then_red());
    book.rich_texts = table;

    std::string text;
    ASSERT_TRUE(doc::write(book, text));
    EXPECT_NE(text.find("\"text_runs\""), std::string::npos);
    auto back = doc::open(text);
    ASSERT_TRUE(back) << back.error();
    for (const auto& [row, col] : {std::pair{0u, 0u}, std::pair{5u, 2u}}) {
        const auto* runs = runs_at(*back, 0, row, col);
        ASSERT_NE(runs, nullptr) << row;
        EXPECT_EQ(*runs, bold_then_red()) << row;
    }
    EXPECT_EQ(runs_at(*back, 0, 1, 0), nullptr) << "an equal plain text";
    std::string again;
    ASSERT_TRUE(doc::write(*back, again));
    // A second write must match the first, so reading neither loses a run nor spreads runs to the
    // plain cell with equal text.
    EXPECT_EQ(again, text);

    // Edited, the cell goes plain and the key goes with the last runs.
    back->sheet_mut(0)->set_value(0, 0, Value::from("edited"));
    // Both cells have to change, since either one alone would still carry the runs. Only cells are
    // edited here; the table is left as it was, so the writer must go by what the cells hold.
    back->sheet_mut(0)->set_value(5, 2, Value::from("edited"));
    std::string edited;
    ASSERT_TRUE(doc::write(*back, edited));
    EXPECT_EQ(edited.find("\"runs\""), std::string::npos);
}

TEST(RichTextJson, EntriesThatNoLongerFitAreDropped) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::from("boldred!"));
    book.sheet_mut(0)->set_value(0, 1, Value::from("short"));
    std::string text;
    ASSERT_TRUE(doc::write(book, text));
    // Runs of another length, for a number, past the sheets, before "sheets".
    const std::string runs = R"([{"length": 4}, {"length": 4, "bold": true}])";
    // The lengths add up to 8. The first entry names B1, whose "short" has 5 bytes, the second
    // names sheet 3 of a workbook without one, and the third names A1, where 8 bytes fit.
    const std::string entries = R"("text_runs": [{"sheet": 0, "cell": {"row": 0, "col": 1}, "runs": )" + runs +
                                R"(}, {"sheet": 3, "cell": {"row": 0, "col": 0}, "runs": )" + runs +
                                R"(}, {"sheet": 0, "cell": {"row": 0, "col": 0}, "runs": )" + runs + "}],\n";
    // Placed ahead of the sheets, the entries are met before the cells they refer to, so the
    // reader cannot match them on sight.
    text.insert(text.find("\"sheets\""), entries);
    auto back = doc::open(text);
    // Opening still succeeds: the entries that do not fit cost only their own formatting.
    ASSERT_TRUE(back) << back.error();
    ASSERT_NE(runs_at(*back, 0, 0, 0), nullptr);
    EXPECT_EQ(runs_at(*back, 0, 0, 0)->at(1).bold, true);
    // A property not given stays unset and does not become false.
    EXPECT_FALSE(runs_at(*back, 0, 0, 0)->at(0).bold.has_value());
    EXPECT_EQ(runs_at(*back, 0, 0, 1), nullptr);
}

// Run properties go into saved parts as markup, so a document may give a run's
// formatting there and nothing else; lengths must keep characters whole.
TEST(RichTextJson, PropertiesThatAreNoRunFormattingAreRefused) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::from("boldred!"));
    book.sheet_mut(0)->set_value(1, 0, Value::from("Total"));
    auto table = std::make_shared<RichTexts>();
    table->add(book.sheet(0)->value(0, 0).as_text(), bold_then_red());
    book.rich_texts = table;
    std::string text;
    ASSERT_TRUE(doc::write(book, text));
    const std::string normal = "<rPr><b/></rPr>";
    // The lambda below replaces this string where it is found; were it absent, replace would throw
    // instead of failing the test cleanly.
    ASSERT_NE(text.find(normal), std::string::npos);
    // Works on a fresh copy for each case and puts the properties into a JSON string as they are.
    // Quotes in the lists below therefore carry a backslash of their own, which the JSON reader
    // removes.
    const auto with = [&](const std::string& properties) {
        std::string changed = text;
        changed.replace(changed.find(normal), normal.size(), properties);
        return doc::open(changed);
    };

    // Between them the cases break each level of the form: more than one root, loose text, unknown
    // or nested elements, comments, unknown or repeated attributes, values of the wrong kind, bad
    // escapes, and markup that is cut short or absent.
    const char* const refused[] = {
        "<rPr><b/></rPr></r></si><si><t>Refunded</t></si><si><r>",  // closes the string, opens others
        "<rPr><b/></rPr><rPr/>",
        "<rPr>bold</rPr>",
        "<rPr><t>x</t></rPr>",
        "<rPr><b><i/></b></rPr>",
        "<rPr><!-- --></rPr>",
        "<rPr><rFont val=\\\"A\\\" face=\\\"B\\\"/></rPr>",
        "<rPr><b val=\\\"1\\\" val=\\\"0\\\"/></rPr>",
        "<rPr><sz val=\\\"big\\\"/></rPr>",
        "<rPr><color rgb=\\\"red\\\"/></rPr>",
        "<rPr><u val=\\\"wavy\\\"/></rPr>",
        "<rPr><rFont val=\\\"A&B\\\"/></rPr>",
        "<rPr><rFont val=\\\"A&#1;\\\"/></rPr>",
        "<rPr><rFont val=\\\"A<\\\"/></rPr>",
        "<rPr",
        "b",
    };
    for (const char* properties : refused) {
        const auto opened = with(properties);
        ASSERT_FALSE(opened) << properties;
        // A search within the message, so that a position added around it does not matter; the
        // cell and sheet index must be named.
        EXPECT_NE(opened.error().find("text runs of A1 (sheet index 0): properties are not one rPr element of known "
                                      "formatting"),
                  std::string::npos)
            << opened.error();
    }
    // An empty element, spaces between elements and escaped characters in a font name are all
    // valid. The parentheses mark two adjacent literals as one entry.
    const char* const accepted[] = {
        "<rPr/>",
        "<rPr><b val=\\\"0\\\"/><i/><u val=\\\"double\\\"/><vertAlign val=\\\"superscript\\\"/><sz val=\\\"10.5\\\"/></rPr>",
        ("<rPr> <color theme=\\\"1\\\" tint=\\\"-0.25\\\"/> <rFont val=\\\"A&amp;B &lt;Sans&gt;\\\"/><family val=\\\"2\\\"/>"
         "<scheme val=\\\"minor\\\"/></rPr>"),
    };
    for (const char* properties : accepted) {
        const auto opened = with(properties);
        ASSERT_TRUE(opened) << properties << ": " << opened.error();
        // Success alone would not be enough, because an entry that does not fit is dropped without
        // an error.
        EXPECT_NE(runs_at(*opened, 0, 0, 0), nullptr) << properties;
    }

    // "café" is five bytes, the "é" two of them.
    Workbook accented = Workbook::make();
    accented.sheet_mut(0)->set_value(0, 0, Value::from("caf\u00e9"));
    std::string plain;
    ASSERT_TRUE(doc::write(accented, plain));
    // Adds one entry for A1 with the given lengths to an otherwise plain document.
    const auto split = [&](std::string_view lengths) {
        std::string changed = plain;
        changed.insert(changed.find("\"sheets\""), std::string(R"("text_runs": [{"sheet": 0, "cell": {"row": 0, "col": 0}, )") +
                                                       "\"runs\": " + std::string(lengths) + "}],\n");
        return doc::open(changed);
    };
    // 4 + 1 matches the five bytes, so the entry is not dropped for its length, but the first run
    // ends between the two bytes of "é" and opening fails.
    const auto inside = split(R"([{"length": 4}, {"length": 1, "bold": true}])");
    ASSERT_FALSE(inside);
    EXPECT_NE(inside.error().find("text runs of A1 (sheet index 0): a run ends inside a character"), std::string::npos)
        << inside.error();
    // 3 + 2 puts the boundary after "caf", leaving "é" whole in the second run.
    const auto whole = split(R"([{"length": 3}, {"length": 2, "bold": true}])");
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_NE(runs_at(*whole, 0, 0, 0), nullptr);
}
