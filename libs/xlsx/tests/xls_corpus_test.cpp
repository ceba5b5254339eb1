#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"
#include "orlith_xlsx/cfb/compound.h"
#include "orlith_xlsx/xls/formula/decode.h"
#include "orlith_xlsx/xls/parsed.h"
#include "orlith_xlsx/xls/records.h"
#include "orlith_xlsx/xls/shared_strings.h"

using namespace orlith_xlsx;
using xls::formula::Links;

namespace {

std::vector<std::uint8_t> corpus_file(const std::string& name) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/corpus/files/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the test takes from a workbook stream: the strings and, per formula cell of the
// second sheet, the decoded formula's text.
struct Book {
    std::vector<orlith_core::SharedStr> strings;
    std::size_t sst_pieces = 0;
    std::vector<std::string> calc_formulas;
};

// Fills the links from the globals the formulas need, in stream order.
void take_link(const xls::records::Record& record, Links& links) {
    xls::records::Cursor c(record.pieces());
    switch (record.id) {
        case 0x0085: {  // BOUNDSHEET
            ASSERT_TRUE(c.skip(6));
            const auto name = c.short_string();
            ASSERT_TRUE(name);
            links.sheets.emplace_back(*name);
            break;
        }
        case 0x01AE: {  // SUPBOOK
            ASSERT_TRUE(c.skip(2));
            const auto kind = c.u16();
            ASSERT_TRUE(kind);
            links.supbooks.push_back({*kind == 0x0401   ? Links::Book::Self
                                      : *kind == 0x3A01 ? Links::Book::AddIn
                                                        : Links::Book::External,
                                      {}});
            break;
        }
        case 0x0023: {  // EXTERNNAME
            ASSERT_TRUE(c.skip(6));
            const auto name = c.short_string();
            ASSERT_TRUE(name && !links.supbooks.empty());
            links.supbooks.back().names.emplace_back(*name);
            break;
        }
        case 0x0017: {  // EXTERNSHEET
            const auto count = c.u16();
            ASSERT_TRUE(count);
            for (unsigned i = 0; i < *count; ++i) {
                const auto book = c.u16();
                const auto first = c.u16();
                const auto last = c.u16();
                ASSERT_TRUE(book && first && last);
                links.extern_sheets.push_back({*book, *first, *last});
            }
            break;
        }
        default: break;
    }
}

Book read_book(const std::string& file) {
    Book book;
    const auto bytes = corpus_file(file);
    const auto compound = cfb::Compound::open(bytes);
    EXPECT_TRUE(compound) << file;
    if (!compound) return book;
    const auto stream = compound->root_stream("Workbook");
    EXPECT_TRUE(stream && *stream) << file;
    if (!stream || !*stream) return book;

    Links links;
    int bofs = 0;
    xls::records::Records reader(**stream);
    for (;;) {
        auto record = reader.next_record();
        EXPECT_TRUE(record) << file;
        if (!record || !*record) break;
        const auto& r = **record;
        if (r.id == 0x0809) ++bofs;
        take_link(r, links);
        xls::records::Cursor c(r.pieces());
        if (r.id == 0x00FC) {
            xls::Budget budget;
            auto strings = xls::shared_strings(c, budget);
            EXPECT_TRUE(strings) << file;
            if (strings) book.strings = std::move(*strings);
            book.sst_pieces = r.pieces().size();
        }
        if (r.id == 0x0006 && bofs == 3) {  // FORMULA on the second sheet
            const auto row = c.u16();
            const auto col = c.u16();
            EXPECT_TRUE(row && col && c.skip(16)) << file;
            const auto block = xls::parsed(c);
            EXPECT_TRUE(block) << file;
            if (!row || !col || !block) continue;
            const auto tree = xls::formula::decode(block->formula, block->extra, *row, *col,
                                                   xls::formula::Context::Cell, links);
            if (!tree) {
                book.calc_formulas.push_back("failed: " + tree.error());
                continue;
            }
            const auto text = orlith_formula::printer::print(*tree);
            const auto again = orlith_formula::parser::parse_syntax(text);
            EXPECT_TRUE(again && *again == *tree) << file << ": " << text << " reads back as another tree";
            book.calc_formulas.push_back(text);
        }
    }
    return book;
}

// The formulas of make_sources.py, in the order of the cells A1 down.
const std::vector<std::string> FORMULAS{
    "SUM(Data!A1:A5)",
    "Data!A1+Data!A2*2",
    "(Data!A1+Data!A2)*2",
    "-(2^2)",
    "1-(2-3)",
    "IF(Data!A1>0,\"pos\",\"neg\")",
    "ROUND(AVERAGE(Data!A1:A5),1)",
    "VLOOKUP(3,Data!$A$1:$B$5,2,FALSE)",
    "CONCATENATE(Data!B1,\"-\",Data!B2)",
    "SUM(Data!A:A)",
    "COUNTIF(Data!A1:A5,\">2\")",
    "Data!$A$1*50%",
    "MAX(Data!A1:A5)-MIN(Data!A1:A5)",
    "INDEX(Data!A1:A5,2)",
    "SUM(Data!2:3)",
    "Data!A1&\" units\"",
    "LEN(Data!B3)>3",
    "A1*2",
    "NOT(ISBLANK($A$2))",
};

TEST(XlsCorpus, StringsAndFormulasOfConvertedWorkbooks) {
    // LibreOffice cannot fit the whole rows 2:3 of the .xlsx (16,384 columns) into 256
    // columns and writes ptgAreaErr3d instead.
    std::vector<std::string> libreoffice = FORMULAS;
    libreoffice[14] = "SUM(#REF!)";
    for (const auto& [file, formulas] : {std::pair{"gnumeric_formulas.xls", FORMULAS},
                                         std::pair{"libreoffice_formulas.xls", libreoffice}}) {
        const Book book = read_book(file);
        ASSERT_EQ(book.strings.size(), 300u) << file;
        EXPECT_GT(book.sst_pieces, 1u) << file;
        EXPECT_EQ(book.strings[0].view(), "shared string 0000 of the data sheet") << file;
        EXPECT_EQ(book.strings[257].view(), "shared string 0257 of the data sheet caf\xC3\xA9 \xE2\x82\xAC") << file;
        EXPECT_EQ(book.strings[299].view(), "shared string 0299 of the data sheet") << file;
        EXPECT_EQ(book.calc_formulas, formulas) << file;
    }
}

}  // namespace
