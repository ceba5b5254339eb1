/*
 * Pins the text form of a whole Workbook against a golden file and through round trips, defaults
 * and failures. `doc::write` fills a caller's string, `doc::read` turns text into a workbook as it
 * stands, and `doc::open` differs for a document without sheets, which it replaces with a new
 * workbook. Most reader tests start from the golden text and change one key, so a change to that
 * file reaches well beyond the test that compares it. Positional lists are built from the same
 * text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "json_forms.h"
#include "orlith_core/json/value.h"
#include "orlith_model/doc/workbook.h"

namespace oj = orlith_core::json;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::workbook::CalcMode;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::DocProps;
using orlith_model::workbook::Workbook;
namespace doc = orlith_model::doc;
using orlith_model::testing::with_key;

namespace {

// A failed write is recorded without stopping the test; the caller then gets whatever is in `out`.
std::string text_of(const Workbook& book) {
    std::string out;
    EXPECT_TRUE(doc::write(book, out));
    return out;
}

std::string golden_new_workbook() {
    // Binary mode keeps line endings as they are on disk, which a byte-for-byte comparison needs.
    // A file that cannot be opened yields an empty string, which the golden test checks for first.
    std::ifstream in(std::filesystem::path(ORLITH_TESTS_DIR) / "golden" / "workbook_new.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The two optional keys searched for are left out when unset, not written as null. A document read
// from text has no source directory.
TEST(WorkbookJson, NewWorkbookMatchesTheGoldenDocumentAndReadsBackEqual) {
    const std::string text = text_of(Workbook::make());
    const std::string golden = golden_new_workbook();
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(text, golden);
    EXPECT_TRUE(text.starts_with("{\n  \"sheets\": [\n    {\n      \"name\""));
    EXPECT_TRUE(text.ends_with("\n}"));
    EXPECT_EQ(text.find("structure_password"), std::string::npos);
    EXPECT_EQ(text.find("csv_delimiter"), std::string::npos);

    auto back = doc::open(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(text_of(*back), text);
    EXPECT_EQ(back->styles, Workbook::make().styles);
    EXPECT_FALSE(back->source_dir.has_value());
}

// The values are picked to strain the writer: a quote that needs escaping, a number as large as
// 1e16, one name tied to a sheet and one without a scope, and optional keys that a new workbook
// omits.
TEST(WorkbookJson, RoundTripsByteForByte) {
    Workbook book = Workbook::make();
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Two"));
    book.sheet_mut(1)->set_cell(70, 3, Cell{Value::from("t\"ext"), {}, 0});
    book.sheet_mut(0)->set_cell(0, 0, Cell{Value::number(1e16), {}, 0});
    book.names.push_back(DefinedName{"Rate", 1, "0.5", "a note", true});
    book.names.push_back(DefinedName{"Total", std::nullopt, "SUM(Two!A1:A9)", "", false});
    book.calc = {CalcMode::Manual, true, 7, 1e-6, true};
    book.active_sheet = 1;
    book.props.title = "Plan";
    book.protected_structure = true;
    book.structure_password = orlith_model::password::PasswordHash(std::uint16_t{0xCE4B});
    book.custom_lists = {{"Lo", "Hi"}};
    book.vba_project = std::vector<std::uint8_t>{0, 1, 2};
    book.csv_delimiter = ';';
    const std::string text = text_of(book);
    // The delimiter is stored as a byte, so `;` appears as its code 59, and it is the last key in
    // the document.
    EXPECT_TRUE(text.ends_with(",\n  \"csv_delimiter\": 59\n}"));
    const auto structure = text.find("\"structure_password\"");
    EXPECT_LT(text.find("\"protected_structure\""), structure);
    // This comparison also proves that the key is present: for a missing key `find` returns npos,
    // the largest value, which is not less than any position.
    EXPECT_LT(structure, text.find("\"custom_lists\""));

    auto back = doc::read(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(text_of(*back), text);
    EXPECT_EQ(back->names, book.names);
    EXPECT_EQ(back->calc, book.calc);
    EXPECT_EQ(back->csv_delimiter, book.csv_delimiter);
    EXPECT_EQ(back->structure_password, book.structure_password);
}

// NaN has no JSON literal, so the writer falls back to the default of 0.001.
TEST(WorkbookJson, NonFiniteMaxChangeIsWrittenAsTheDefault) {
    Workbook book = Workbook::make();
    book.calc.max_change = std::numeric_limits<double>::quiet_NaN();
    const auto back = doc::read(text_of(book));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->calc.max_change, 0.001);
}

TEST(WorkbookJson, AValueWithoutATagFailsTheWriteAndLeavesTheBufferAlone) {
    Workbook book = Workbook::make();
    // The three known modes have tags and the value 3 has none. The write must then fail as a
    // whole, without appending part of the document to the caller's buffer.
    book.calc.mode = static_cast<CalcMode>(3);
    std::string out = "kept";
    const auto written = doc::write(book, out);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), "enumerator 3 has no tag");
    EXPECT_EQ(out, "kept");
}

TEST(WorkbookJson, ReadsAbsentOptionalKeysAndArrayForms) {
    const std::string golden = golden_new_workbook();
    // An explicit null reads the same as a missing key for these two options.
    const auto nulls = doc::read(
        with_key(with_key(golden, "vba_project", "null"), "csv_delimiter", "null"));
    ASSERT_TRUE(nulls) << nulls.error();
    EXPECT_FALSE(nulls->vba_project.has_value());
    EXPECT_FALSE(nulls->csv_delimiter.has_value());

    // The index 7 is kept although the document has one sheet, so `read` does not check it against
    // the sheet count.
    const auto doc = nlohmann::ordered_json::parse(with_key(golden, "active_sheet", "7"));
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const auto& [key, value] : doc.items()) {
        values.push_back(value);
        if (key == "protected_structure") values.push_back(nullptr);  // structure_password
    }
    // Twelve written values and one placeholder make 13 of the 15 fields; the last two may be left
    // off the end of the list.
    ASSERT_EQ(values.size(), 13u);
    const auto listed = doc::read(values.dump());
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(listed->active_sheet, 7u);
    EXPECT_EQ(listed->sheets.size(), 1u);

    // A mode may also be written as an object with the tag as its key and null as its value. The
    // whole number 1 is accepted for the floating-point `max_change`.
    const auto manual = doc::read(with_key(golden, "calc", R"({"mode": {"Manual": null}, "iterative": false,
        "max_iterations": 1, "max_change": 1, "precision_as_displayed": false})"));
    ASSERT_TRUE(manual) << manual.error();
    EXPECT_EQ(manual->calc.mode, CalcMode::Manual);
    EXPECT_EQ(manual->calc.max_change, 1.0);

    // Unlike `open`, `read` returns a workbook with no sheets as it is.
    const auto empty = doc::read(with_key(golden, "sheets", "[]"));
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_TRUE(empty->sheets.empty());
}

TEST(WorkbookJson, OpenGivesADocumentWithoutSheetsANewWorkbook) {
    const std::string golden = golden_new_workbook();
    // The index 7 must vanish along with the rest of the document: the result is a complete new
    // workbook, not the old one with a sheet added.
    const auto sheetless = doc::open(with_key(with_key(golden, "sheets", "[]"), "active_sheet", "7"));
    ASSERT_TRUE(sheetless) << sheetless.error();
    EXPECT_EQ(text_of(*sheetless), golden);
    EXPECT_EQ(sheetless->styles, Workbook::make().styles);

    // Only a document that reads well but has no sheets is replaced; a missing `sheets` key is
    // still an error.
    const auto failed = doc::open("{}");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "missing field `sheets` at line 1 column 2");
}

TEST(WorkbookJson, ReaderFailures) {
    const std::string golden = golden_new_workbook();
    const auto doc = nlohmann::ordered_json::parse(golden);
    // Gives the first `count` values of the 13-item positional form as text. `count` must not
    // exceed 13, or the iterator passed to `erase` would lie beyond the end.
    auto first = [&](std::size_t count) {
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        for (const auto& [key, value] : doc.items()) {
            values.push_back(value);
            if (key == "protected_structure") values.push_back(nullptr);  // structure_password
        }
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(count), values.end());
        return values.dump();
    };
    std::string sheets_twice = golden;
    sheets_twice.insert(1, "\"sheets\": [],");
    struct Case {
        std::string text;
        std::string message;
    };
    // A byte order mark is not skipped, and tags are case-sensitive. A list cut to 11 values fails
    // at length 11, but one cut to 9 is reported as length 10, because the field at position 9 is
    // filled with its default and the next one is not.
    const Case cases[] = {
        {"{}", "missing field `sheets` at line 1 column 2"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {sheets_twice, "duplicate field `sheets` at line 2 column 10"},
        {golden + " x", "trailing characters"},
        {with_key(with_key(golden, "names", ""), "props", ""), "missing field `names`"},
        {with_key(golden, "active_sheet", "-1"), "invalid value: integer `-1`, expected u64"},
        {with_key(golden, "active_sheet", "1.0"), "invalid type: floating point `1.0`, expected u64"},
        {with_key(golden, "csv_delimiter", "256"), "invalid value: integer `256`, expected u8"},
        {with_key(golden, "calc", R"({"mode": "manual"})"),
         "unknown variant `manual`, expected one of `Automatic`, `AutomaticExceptTables`, `Manual`"},
        {with_key(golden, "calc", R"({"mode": 2})"), "expected value"},
        {with_key(golden, "date_system", R"("D1901")"), "unknown variant `D1901`, expected `D1900` or `D1904`"},
        {with_key(golden, "names", R"([{"name": "x", "formula": "1", "hidden": false}])"), "missing field `comment`"},
        {with_key(golden, "props", "[]"), "invalid length 0, expected struct DocProps with 6 elements"},
        {with_key(golden, "cell_styles", R"([["Good"]])"), "invalid length 1, expected a tuple of size 2"},
        {first(11), "invalid length 11, expected struct Workbook with 15 elements"},
        {first(9), "invalid length 10, expected struct Workbook with 15 elements"},
        {"[1]", "invalid type: integer `1`, expected a sequence"},
        {"true", "invalid type: boolean `true`, expected struct Workbook"},
    };
    for (const auto& c : cases) {
        const auto read = doc::read(c.text);
        ASSERT_FALSE(read) << c.message;
        // Only the start of the message is compared, so a case pins the position only where it
        // spells it out.
        EXPECT_TRUE(read.error().starts_with(c.message)) << c.message << " / " << read.error();
    }
}

// `to_value` fills a plain `nlohmann::json`, whose objects sort their keys, so the field order of
// DocProps, title first, is lost here, unlike in written text.
TEST(WorkbookJson, DocPropsValueKeysAreSorted) {
    nlohmann::json value;
    ASSERT_TRUE(oj::to_value(DocProps{"T", "S", "A", "C", "K", "D"}, value));
    EXPECT_EQ(value.dump(),
              R"({"author":"A","company":"C","description":"D","keywords":"K","subject":"S","title":"T"})");
}

}  // namespace
