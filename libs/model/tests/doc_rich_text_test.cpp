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

const std::vector<TextRun>* runs_at(const Workbook& book, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
    if (!book.rich_texts) return nullptr;
    return book.rich_texts->find(book.sheet(sheet)->value(row, col).as_text());
}

}  // namespace

TEST(RichTextJson, RunsReadBackWithTheirCellsOnly) {
    Workbook book = Workbook::make();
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
    EXPECT_EQ(again, text);

    // Edited, the cell goes plain and the key goes with the last runs.
    back->sheet_mut(0)->set_value(0, 0, Value::from("edited"));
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
    const std::string entries = R"("text_runs": [{"sheet": 0, "cell": {"row": 0, "col": 1}, "runs": )" + runs +
                                R"(}, {"sheet": 3, "cell": {"row": 0, "col": 0}, "runs": )" + runs +
                                R"(}, {"sheet": 0, "cell": {"row": 0, "col": 0}, "runs": )" + runs + "}],\n";
    text.insert(text.find("\"sheets\""), entries);
    auto back = doc::open(text);
    ASSERT_TRUE(back) << back.error();
    ASSERT_NE(runs_at(*back, 0, 0, 0), nullptr);
    EXPECT_EQ(runs_at(*back, 0, 0, 0)->at(1).bold, true);
    EXPECT_FALSE(runs_at(*back, 0, 0, 0)->at(0).bold.has_value());
    EXPECT_EQ(runs_at(*back, 0, 0, 1), nullptr);
}
