#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "orlith_xlsx/cfb/compound.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "orlith_xlsx/ods/read_ods.h"
#include "orlith_xlsx/sniff/sniff.h"
#include "show_cells.h"

using namespace orlith_xlsx;
using orlith_xlsx::testing::show_cells;

namespace {

// A committed file of the corpus (corpus/MANIFEST.md says how each was made).
std::vector<std::uint8_t> corpus_file(std::string_view name) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/corpus/files/" + std::string(name), std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Streams = std::vector<std::pair<std::string, std::uint64_t>>;

}  // namespace

TEST(Corpus, FilesOfOtherProgramsSniffAsTheirKinds) {
    const struct {
        std::string_view file;
        std::uint8_t kind;
    } cases[] = {
        {"values.xlsx", sniff::PACKAGE},
        {"gnumeric_values.xls", sniff::XLS},
        {"libreoffice_values.xls", sniff::XLS},
        {"libreoffice_values.ods", sniff::ODS},
        {"libreoffice_cells.ods", sniff::ODS},
        {"gnumeric_cells.ods", sniff::ODS},
        {"gnumeric_values.csv", sniff::TEXT},
        {"libreoffice_values.csv", sniff::TEXT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sniff::sniff(corpus_file(c.file)), c.kind) << c.file;
    }
}

// The streams and sizes python3-olefile lists for the same files.
TEST(Corpus, CompoundFilesListTheStreamsOlefileLists) {
    const struct {
        std::string_view file;
        Streams streams;
    } cases[] = {
        {"gnumeric_values.xls",
         {{"\x05" "DocumentSummaryInformation", 309}, {"\x05" "SummaryInformation", 145}, {"Workbook", 3108}}},
        {"libreoffice_values.xls",
         {{"\x01" "CompObj", 73},
          {"\x01" "Ole", 20},
          {"\x05" "DocumentSummaryInformation", 172},
          {"\x05" "SummaryInformation", 172},
          {"Workbook", 2549}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = corpus_file(c.file);
        const auto file = cfb::Compound::open(bytes);
        ASSERT_TRUE(file) << file.error();
        Streams streams;
        for (const cfb::DirEntry& entry : file->entries()) {
            if (entry.kind != 2) continue;
            streams.emplace_back(entry.name, entry.size);
            const auto data = file->root_stream(entry.name);
            ASSERT_TRUE(data && *data) << entry.name;
            EXPECT_EQ((*data)->size(), entry.size);
        }
        std::sort(streams.begin(), streams.end());
        EXPECT_EQ(streams, c.streams);
    }
}

// The values make_sources.py wrote, as each program's CSV export spells them.
TEST(Corpus, CsvExportsReadBackTheSourceValues) {
    const std::string header = "A1=\"text\" B1=\"number\" C1=\"percent\" D1=\"date\" E1=\"flag\" ";
    const struct {
        std::string_view file;
        std::string expected;
    } cases[] = {
        // UTF-8, the non-ASCII field quoted, dates with slashes, percentages as fractions,
        // 0.005 as 0.0049999999999999999.
        {"gnumeric_values.csv",
         header + "A2=\"alpha\" B2=1.5 C2=0.25 D2=45351[yyyy-mm-dd] E2=TRUE "
                  "A3=\"bravo\" B3=-42 C3=1 D3=61[yyyy-mm-dd] E3=FALSE "
                  "A4=\"caf\u00E9 \u20AC\" B4=1e-07[0.00E+00] C4=0.005 D4=36525[yyyy-mm-dd] E4=TRUE"},
        // Windows-1252, percentages as shown.
        {"libreoffice_values.csv",
         header + "A2=\"alpha\" B2=1.5 C2=0.25[0%] D2=45351[yyyy-mm-dd] E2=TRUE "
                  "A3=\"bravo\" B3=-42 C3=1[0%] D3=61[yyyy-mm-dd] E3=FALSE "
                  "A4=\"caf\u00E9 \u20AC\" B4=1e-07 C4=0.005[0.00%] D4=36525[yyyy-mm-dd] E4=TRUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto read = csv::read_csv(corpus_file(c.file), {});
        EXPECT_EQ(show_cells(read), c.expected);
    }
}

// What each program's CSV export of its own .ods shows (MANIFEST.md), as the values stored.
TEST(Corpus, OdsFilesGiveTheirCsvValues) {
    const std::string head = "A1=\"kind\" B1=\"value\" A2=\"merged\" A4=\"#DIV/0!\" A5=45352[yyyy-mm-dd] "
                             "A6=45352.5[yyyy-mm-dd hh:mm:ss.000] A7=1.5208333333333333[[h]:mm:ss.000] ";
    const std::string tail = " A9=\"noted\" A10=TRUE A11=\"  two  spaces\"";
    const struct {
        std::string_view file;
        std::string expected;
        bool fallback;  // the error cell is kept as its shown text
        std::string merges = "A2:B3";
        std::vector<std::string> sheets = {"Cells"};
    } cases[] = {
        // An error cell, and TRUE as the cached result of =TRUE(), a float.
        {"libreoffice_cells.ods", head + "A8=0.25[0.00%] B8=0.5[0.00%] A9=\"noted\" A10=1 A11=\"  two  spaces\"", true},
        // The error as a string value; percentages as plain floats.
        {"gnumeric_cells.ods", head + "A8=0.25 B8=0.5" + tail, false},
        // The values of make_sources.py; TRUE and FALSE are cached results of =TRUE() and =FALSE().
        {"libreoffice_values.ods",
         "A1=\"text\" B1=\"number\" C1=\"percent\" D1=\"date\" E1=\"flag\" "
         "A2=\"alpha\" B2=1.5 C2=0.25[0.00%] D2=45351[yyyy-mm-dd] E2=1 "
         "A3=\"bravo\" B3=-42 C3=1[0.00%] D3=61[yyyy-mm-dd] E3=0 "
         "A4=\"caf\u00E9 \u20AC\" B4=1e-07 C4=0.005[0.00%] D4=36525[yyyy-mm-dd] E4=1",
         false, "", {"Values", "Second"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto read = ods::read_ods(corpus_file(c.file));
        ASSERT_TRUE(read) << read.error().display();
        EXPECT_EQ(show_cells(read->workbook, 0), c.expected);
        std::string merges;
        for (const auto& m : read->workbook.sheet(0)->merges) merges += m.start.a1() + ":" + m.end.a1();
        EXPECT_EQ(merges, c.merges);
        std::vector<std::string> sheets;
        for (const auto& sheet : read->workbook.sheets) sheets.push_back(sheet->name);
        EXPECT_EQ(sheets, c.sheets);
        EXPECT_EQ(read->report.warnings().size(), c.fallback ? 2u : 1u);
    }
}
