#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "orlith_numfmt/format_value.h"
#include "orlith_numfmt/parse_cache.h"
#include "orlith_xlsx/xls/read_xls.h"

using namespace orlith_xlsx;
using orlith_core::date::DateSystem;
using orlith_core::value::Value;

namespace {

std::string corpus_text(const std::string& name) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/corpus/files/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

orlith_core::Result<read::Imported, IoError> import(const std::string& name) {
    const std::string bytes = corpus_text(name);
    EXPECT_FALSE(bytes.empty()) << name;
    return xls::read_xls({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// The fields of each line; the exports quote fields but never break a line inside one.
std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

// Gnumeric's export writes what the cell stores: numbers, TRUE and FALSE, dates as
// yyyy/mm/dd with an optional time, texts.
Value stored(const std::string& field, DateSystem system) {
    if (field.empty()) return Value();
    if (field == "TRUE" || field == "FALSE") return Value::boolean(field == "TRUE");
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    char tail = 0;
    const int parts = std::sscanf(field.c_str(), "%4d/%2d/%2d %2d:%2d:%2d%c", &y, &m, &d, &hh, &mm, &ss, &tail);
    if (parts == 3 || parts == 6) {
        const auto day = orlith_core::date::serial_from_ymd(system, y, m, d);
        EXPECT_TRUE(day) << field;
        return Value::number(day.value_or(0) + (hh * 3600 + mm * 60 + ss) / 86400.0);
    }
    double x = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), x);
    if (ec == std::errc() && end == field.data() + field.size()) return Value::number(x);
    return Value::from(field);
}

bool same(const Value& a, const Value& b) {
    if (a.is_number() && b.is_number())
        return std::abs(a.as_number() - b.as_number()) <= 1e-9 * std::abs(b.as_number());
    return a == b;
}

bool in_array_body(const orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    for (const auto& [at, cell] : sheet.cells.iter()) {
        if (!cell.formula || !cell.formula.array()) continue;
        const auto& r = *cell.formula.array();
        if (row >= r.start.row && row <= r.end.row && col >= r.start.col && col <= r.end.col &&
            !(at.row == row && at.col == col))
            return true;
    }
    return false;
}

// Each BIFF8 file against both exports of it: the stored values against Gnumeric's
// (which keeps saved formula results), and every cell with a number format, shown
// through that format, against LibreOffice's text as shown. Cells inside an array
// formula are empty here: the formula computes them.
TEST(XlsImportCorpus, FilesMatchTheirCsvExports) {
    for (const char* stem :
         {"libreoffice_import", "gnumeric_import", "gnumeric_dual", "libreoffice_dates1904", "gnumeric_dates1904"}) {
        const auto r = import(std::string(stem) + ".xls");
        ASSERT_TRUE(r) << stem << ": " << r.error().display();
        const auto& wb = r->workbook;
        const auto& sheet = *wb.sheets[0];
        const auto gnumeric = csv_rows(corpus_text(std::string(stem) + ".gnumeric.csv"));
        const auto libreoffice = csv_rows(corpus_text(std::string(stem) + ".libreoffice.csv"));
        ASSERT_FALSE(gnumeric.empty()) << stem;
        ASSERT_EQ(gnumeric.size(), libreoffice.size()) << stem;
        for (std::uint32_t row = 0; row < gnumeric.size(); ++row) {
            for (std::uint32_t col = 0; col < gnumeric[row].size(); ++col) {
                const std::string where = std::string(stem) + " " + orlith_core::addr::CellRef{row, col}.a1();
                const auto* cell = sheet.cells.get(row, col);
                const Value value = cell ? cell->value : Value();
                if (in_array_body(sheet, row, col)) {
                    EXPECT_TRUE(value.is_empty()) << where;
                    continue;
                }
                EXPECT_TRUE(same(value, stored(gnumeric[row][col], wb.date_system)))
                    << where << ": " << gnumeric[row][col];
                if (!cell || cell->style == 0) continue;
                const auto format = orlith_numfmt::parse_cache::get(wb.styles.get(cell->style).num_fmt.code());
                EXPECT_EQ(orlith_numfmt::format_value(value, format, wb.date_system).text, libreoffice[row][col])
                    << where;
            }
        }
    }
}

// LibreOffice computed each error result itself and wrote its BIFF8 code. A formula it
// cannot write comes as =#N/A beside its result: the result stays, without a formula
// that would recalculate to #N/A on open.
TEST(XlsImportCorpus, ErrorResultsThatLibreOfficeWrote) {
    const auto r = import("libreoffice_errors.xls");
    ASSERT_TRUE(r) << r.error().display();
    const auto& sheet = *r->workbook.sheets[0];
    const struct {
        const char* cell;
        const char* value;
        const char* formula;  // "": none
    } cases[] = {
        {"A1", "#DIV/0!", "1/0"}, {"A2", "#VALUE!", "\"a\"+1"}, {"A3", "#NUM!", "10^400"}, {"A4", "#N/A", "NA()"},
        {"A5", "#NULL!", ""},     {"A6", "#DIV/0!", ""},         {"A7", "#REF!", ""},      {"A8", "#NAME?", ""},
        {"A9", "#N/A", "#N/A"},   {"A11", "#DIV/0!", "1/B11"},   {"A13", "#DIV/0!", "1/B13"},
    };
    for (const auto& c : cases) {
        const auto at = *orlith_core::addr::CellRef::parse(c.cell);
        const auto* cell = sheet.cells.get(at.row, at.col);
        ASSERT_NE(cell, nullptr) << c.cell;
        EXPECT_EQ(cell->value.display(), c.value) << c.cell;
        EXPECT_EQ(cell->formula ? cell->formula.text() : "", c.formula) << c.cell;
    }
    const auto& warnings = r->report.warnings();
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "Some formulas use only an error that differs from their saved result; their saved results "
                        "were kept as values."),
              warnings.end());
}

TEST(XlsImportCorpus, WorkbookStructureOfTheConvertedFiles) {
    // LibreOffice writes the very hidden sheet as hidden.
    for (const auto& [file, deep] :
         {std::pair{"libreoffice_import.xls", "Deep 1"}, std::pair{"gnumeric_import.xls", "Deep 2"}}) {
        const auto r = import(file);
        ASSERT_TRUE(r) << file;
        const auto& wb = r->workbook;
        // Neither program writes the chart sheet as one: both make it a worksheet.
        std::vector<std::string> names;
        for (const auto& s : wb.sheets) names.push_back(s->name + " " + std::to_string(int(s->visibility)));
        EXPECT_EQ(names, (std::vector<std::string>{"Values 0", "Hidden 1", deep, "Chart 0"})) << file;
        const auto& values = *wb.sheets[0];
        ASSERT_EQ(values.merges.size(), 1u) << file;
        EXPECT_EQ(values.merges[0].a1(), "A7:C8") << file;
        ASSERT_TRUE(values.print.print_area) << file;
        EXPECT_EQ(values.print.print_area->a1(), "A1:G8") << file;
        EXPECT_EQ(values.print.title_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 0})) << file;
        EXPECT_EQ(values.rows->at(2).size, 40.0f) << file;  // 30 points
        EXPECT_EQ(values.cols->at(3).size, 145.0f) << file;  // 20 characters
        ASSERT_FALSE(wb.names.empty()) << file;
        EXPECT_EQ(wb.names[0].name, "Rate") << file;
        EXPECT_EQ(wb.names[0].formula, "Values!$C$2") << file;
        // The formula column: shared by LibreOffice, one formula a cell by Gnumeric.
        for (std::uint32_t row = 1; row <= 3; ++row) {
            const auto* cell = values.cells.get(row, 5);
            ASSERT_TRUE(cell && cell->formula) << file << " row " << row;
            EXPECT_EQ(cell->formula.text(), "B" + std::to_string(row + 1) + "+1") << file;
        }
        const auto* array = values.cells.get(1, 6);
        ASSERT_TRUE(array && array->formula && array->formula.array()) << file;
        EXPECT_EQ(array->formula.text(), "B2:B4*10") << file;
        EXPECT_EQ(array->formula.array()->a1(), "G2:G4") << file;
        // The reference to another workbook keeps its saved value.
        EXPECT_EQ(values.cells.get(1, 7)->value, Value::number(42)) << file;
        EXPECT_FALSE(values.cells.get(1, 7)->formula) << file;
    }
    // LibreOffice writes column B (8.43 characters as Excel shows it) as 2,342/256 characters:
    // 64 pixels with a real quotient, the default width, so nothing is stored; an integer
    // quotient would give 63. Its other columns get LibreOffice's own default, 2,222/256.
    const auto lo = import("libreoffice_import.xls");
    ASSERT_TRUE(lo);
    const auto& cols = *lo->workbook.sheets[0]->cols;
    EXPECT_EQ(cols.count(1), 0u);
    EXPECT_EQ(cols.at(0).size, 61.0f);
    const auto& w = lo->report.warnings();
    EXPECT_NE(std::find(w.begin(), w.end(),
                        "Some formulas use references to other workbooks (external links); their saved results were "
                        "kept as values."),
              w.end());
}

TEST(XlsImportCorpus, RefusedFiles) {
    const std::string prefix = "the file is not a valid spreadsheet: XLS: ";
    for (const auto& [file, error] : {
             std::pair{"gnumeric_biff5.xls", prefix + "Excel 5.0/95 workbooks (BIFF5) are not supported; save the file "
                                                      "as .xlsx in Excel and try again."},
             std::pair{"libreoffice_encrypted.xls",
                       prefix + "this .xls workbook is password-protected (encrypted). Plenara Zarara can't open "
                                "encrypted .xls files; remove the password in Excel and try again."},
         }) {
        const auto r = import(file);
        ASSERT_FALSE(r) << file;
        EXPECT_EQ(r.error().display(), error) << file;
    }
}

}  // namespace
