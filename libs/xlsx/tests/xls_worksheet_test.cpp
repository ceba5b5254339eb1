/*
 * Checks what whole XLS worksheets turn into: cell values, formulas, warnings, sizes, merges,
 * calculation settings and limits. The tests build BIFF records with helpers, place them in a
 * BiffBook, wrap its stream as a file and pass that to read_xls. read_sheet does this for a single
 * sheet and returns a Read, whose at() turns a cell into text for comparison. The text budget test
 * calls read_globals and worksheet on the bare stream instead, because it has to hand the
 * worksheet a budget of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "biff_builder.h"
#include "orlith_xlsx/xls/read_xls.h"
#include "orlith_xlsx/xls/worksheet.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_core::value::CellError;
using orlith_core::value::Value;

namespace {

// XF 0 is General, XF 1 a number format.
std::vector<BiffRecord> two_xfs() {
    // The first record ties format 164 to "0.00" and the second XF refers to that number, so a
    // cell with XF 1 has a style that differs from the default.
    return {{0x041E, Body{}.u16(164).u16(4).chars("0.00")},
            {0x00E0, Body{}.u16(0).u16(0)},
            {0x00E0, Body{}.u16(0).u16(164)}};
}

struct Read {
    read::Imported imported;
    const orlith_model::sheet::Sheet& sheet() const { return *imported.workbook.sheets[0]; }
    // Value and formula of a cell as text: "missing", "=A1+1 (5)", "#NUM!".
    std::string at(std::uint32_t row, std::uint32_t col) const {
        const auto* cell = sheet().cells.get(row, col);
        if (!cell) return "missing";
        std::string out = cell->formula ? "=" + cell->formula.text() + " " : "";
        const Value& v = cell->value;
        if (v.is_empty()) return out + "empty";
        if (v.is_number()) {
            // std::to_string writes six decimals, so 123.45 arrives as "123.450000" and loses its
            // trailing zeros. For 2 the zeros go first and then the bare point. The point also
            // stops the trimming, so a number such as 100 keeps its own zeros. Differences below
            // the sixth decimal do not show.
            std::string n = std::to_string(v.as_number());
            n.erase(n.find_last_not_of('0') + 1);
            if (n.back() == '.') n.pop_back();
            return out + n;
        }
        if (v.is_text()) return out + "\"" + std::string(v.as_text().view()) + "\"";
        if (v.is_bool()) return out + (v.as_bool() ? "TRUE" : "FALSE");
        // An error is what remains once the other kinds are ruled out, so this line has to come
        // last.
        return out + std::string(v.as_error().literal());
    }
    const std::vector<std::string>& warnings() const { return imported.report.warnings(); }
    bool warned(const std::string& text) const {
        // Exactly one match is asked for: a warning repeated for every cell fails just as an
        // absent one does.
        return std::count(warnings().begin(), warnings().end(), text) == 1;
    }
};

Read read_sheet(std::vector<BiffRecord> records, std::vector<BiffRecord> globals = two_xfs()) {
    BiffBook book;
    book.globals = std::move(globals);
    book.sheets = {BiffSheet{"S", std::move(records)}};
    auto r = xls::read_xls(xls_file(book.stream()));
    // ASSERT_TRUE needs a function that returns void, so a failed read is recorded here and an
    // empty Read goes back to the caller.
    EXPECT_TRUE(r) << (r ? "" : r.error().display());
    if (!r) return {};
    return Read{std::move(r).value()};
}

std::vector<std::uint8_t> plus_one(std::vector<std::uint8_t> operand) {
    // Formula tokens stand in postfix order: the operand, then 1, then the addition. A reference
    // to A1 thus becomes A1+1.
    auto tokens = std::move(operand);
    const auto one = int_token(1);
    tokens.insert(tokens.end(), one.begin(), one.end());
    tokens.push_back(PTG_ADD);
    return tokens;
}

std::vector<std::uint8_t> result_of(std::uint8_t type, std::uint8_t value) {
    // These eight bytes take the place of a formula's saved number. Byte 0 is the kind, byte 2 the
    // value, and the closing 0xFFFF marks the field as something other than a double. The kinds
    // used below are 0 for a string kept in a later record, 1 for a boolean, 2 for an error and 3
    // for an empty string.
    return {type, 0, value, 0, 0, 0, 0xFF, 0xFF};
}

TEST(XlsWorksheet, CellValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // The two lowest bits of an RK number say how to read the rest: bit 1 means an integer and bit
    // 0 a division by 100. So 12345 << 2 | 3 is 123.45. With both bits clear, as in 0x3FF00000,
    // the value is the upper half of a double, here 1.0.
    const auto rk_cell = [](std::uint16_t row, std::uint32_t rk) { return BiffRecord{0x027E, cell(row, 0).u32(rk)}; };
    // Blank cells with XF 0 or the unknown XF 99 leave nothing behind, while XF 1 leaves an empty
    // styled cell. In the 0x0205 records the last byte tells an error (1) from a boolean (0). The
    // 0x00BD and 0x00BE records each cover columns 1 and 2, the closing 2 being their last column.
    // Columns 256 and 300 lie past the grid, whose last column is 255.
    const Read r = read_sheet(
        {number_cell(0, 0, inf), number_cell(1, 0, -0.0), rk_cell(2, (123u << 2) | 2), rk_cell(3, (12345u << 2) | 3),
         rk_cell(4, 0x3FF00000), rk_cell(5, static_cast<std::uint32_t>(-8 << 2) | 2),
         {0x0205, cell(6, 0).u8(1).u8(0)}, {0x0205, cell(7, 0).u8(0x07).u8(1)}, {0x0205, cell(8, 0).u8(0x2A).u8(1)},
         {0x0204, cell(9, 0).string("label")}, {0x0204, cell(10, 0).string("")},
         {0x0201, cell(11, 0)}, {0x0201, cell(12, 0, 1)}, {0x0201, cell(13, 0, 99)},
         {0x00FD, cell(14, 0).u32(0)}, {0x00FD, cell(15, 0).u32(7)}, {0x00FD, cell(16, 0).u32(8)},
         {0x00BD, cell(17, 1).u32(1u << 2 | 2).u16(1).u32(2u << 2 | 2).u16(2)},
         {0x00BE, cell(18, 1).u16(1).u16(2)},
         number_cell(19, 256, 1), number_cell(19, 300, 1)},
        [] {
            // The table holds a single string, so index 0 is found and the indexes 7 and 8 used
            // above are missing.
            auto g = two_xfs();
            g.push_back({0x00FC, Body{}.u32(1).u32(1).string("shared")});
            return g;
        }());
    struct Case {
        std::uint32_t row, col;
        const char* shown;
    };
    for (const Case c : {Case{0, 0, "#NUM!"}, Case{1, 0, "0"}, Case{2, 0, "123"}, Case{3, 0, "123.45"},
                         Case{4, 0, "1"}, Case{5, 0, "-8"}, Case{6, 0, "TRUE"}, Case{7, 0, "#DIV/0!"},
                         Case{8, 0, "#N/A"}, Case{9, 0, "\"label\""}, Case{10, 0, "\"\""}, Case{11, 0, "missing"},
                         Case{12, 0, "empty"}, Case{13, 0, "missing"}, Case{14, 0, "\"shared\""},
                         Case{15, 0, "missing"}, Case{16, 0, "missing"}, Case{17, 0, "missing"},
                         Case{17, 1, "1"}, Case{17, 2, "2"}, Case{18, 1, "missing"}, Case{18, 2, "empty"}}) {
        EXPECT_EQ(r.at(c.row, c.col), c.shown) << "row " << c.row << " col " << c.col;
    }
    // -0.0 equals 0 in a comparison of numbers, so the sign bit is tested to show that the stored
    // value became plain zero.
    EXPECT_FALSE(std::signbit(r.sheet().cells.get(1, 0)->value.as_number()));
    EXPECT_NE(r.sheet().cells.get(12, 0)->style, 0u);
    EXPECT_TRUE(r.warned("Some cells refer to missing shared strings and were left empty."));
    EXPECT_TRUE(r.warned("2 cells outside the grid were skipped."));
}

// Every BIFF8 error code, as an error cell and as a formula result; an unknown code is #N/A.
TEST(XlsWorksheet, ErrorCodesOfCellsAndResults) {
    const std::pair<std::uint8_t, std::string> codes[] = {
        {0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},         {0x1D, "#NAME?"},
        {0x24, "#NUM!"},  {0x2A, "#N/A"},    {0x2B, "#GETTING_DATA"}, {0x99, "#N/A"},
    };
    std::vector<BiffRecord> records;
    // Each code takes both paths in one row: column 0 holds it as an error cell, column 1 as the
    // saved result of the formula =1.
    for (std::uint16_t row = 0; row < std::size(codes); ++row) {
        records.push_back({0x0205, cell(row, 0).u8(codes[row].first).u8(1)});
        records.push_back(formula_cell_raw(row, 1, int_token(1), result_of(2, codes[row].first)));
    }
    const Read r = read_sheet(records);
    for (std::uint16_t row = 0; row < std::size(codes); ++row) {
        EXPECT_EQ(r.at(row, 0), codes[row].second) << "row " << row;
        EXPECT_EQ(r.at(row, 1), "=1 " + codes[row].second) << "row " << row;
    }
}

TEST(XlsWorksheet, FormulaResults) {
    // A text result is kept in the 0x0207 record right after its formula. Row 0 has one; in row 1
    // a number cell comes between, so the later string counts as stray and must change neither
    // that formula nor the number. A NaN result is expected as #NUM!, and a formula that cannot be
    // decoded leaves its saved 7 as a plain value.
    const Read r = read_sheet({
        formula_cell_raw(0, 0, int_token(1), result_of(0, 0)),
        {0x0207, Body{}.string("from STRING")},
        formula_cell_raw(1, 0, int_token(1), result_of(0, 0)),
        number_cell(5, 5, 1),
        {0x0207, Body{}.string("stray")},
        formula_cell_raw(2, 0, int_token(1), result_of(1, 1)),
        formula_cell_raw(3, 0, int_token(1), result_of(2, 0x24)),
        formula_cell_raw(4, 0, int_token(1), result_of(3, 0)),
        formula_cell(5, 0, int_token(1), std::numeric_limits<double>::quiet_NaN()),
        formula_cell(6, 0, {0x18, 0x00}, 7),  // a token the decoder refuses
    });
    struct Case {
        std::uint32_t row;
        const char* shown;
    };
    for (const Case c : {Case{0, "=1 \"from STRING\""}, Case{1, "=1 empty"}, Case{2, "=1 TRUE"},
                         Case{3, "=1 #NUM!"}, Case{4, "=1 \"\""}, Case{5, "=1 #NUM!"}, Case{6, "7"}}) {
        EXPECT_EQ(r.at(c.row, 0), c.shown) << "row " << c.row;
    }
    EXPECT_EQ(r.at(5, 5), "1");
    EXPECT_TRUE(r.warned("Some formulas use natural-language formulas; their saved results were kept as values."));
}

TEST(XlsWorksheet, SharedAndArrayFormulas) {
    // Each cell of a shared or array formula holds only a token that names the anchor cell, and
    // the body follows the anchor in a record of its own. Nothing is ever defined at row 9, column
    // 9, so the last two cells have just their saved values to fall back on.
    const Read r = read_sheet({
        // =A1+1 shared over B1:B3.
        formula_cell(0, 1, exp_token(0, 1), 2), shared_formula_record(plus_one(offset_token(0, -1))),
        formula_cell(1, 1, exp_token(0, 1), 3), formula_cell(2, 1, exp_token(0, 1), 4),
        // {=A1+1} over C1:C3, C2 styled.
        formula_cell(0, 2, exp_token(0, 2), 2), array_record(0, 2, 2, 2, plus_one(ref_token(0, 0, false))),
        formula_cell(1, 2, exp_token(0, 2), 3, 1), formula_cell(2, 2, exp_token(0, 2), 4),
        // A one-cell array.
        formula_cell(0, 3, exp_token(0, 3), 2), array_record(0, 0, 3, 3, plus_one(ref_token(0, 0, false))),
        // Shared bodies that are missing.
        formula_cell(0, 4, exp_token(9, 9), 5), formula_cell(1, 4, exp_token(9, 9), 6),
    });
    // The shared body holds an offset of one column to the left, so it is resolved anew for each
    // cell: B1 gives A1 and B3 gives A3.
    EXPECT_EQ(r.at(0, 1), "=A1+1 2");
    EXPECT_EQ(r.at(1, 1), "=A2+1 3");
    EXPECT_EQ(r.at(2, 1), "=A3+1 4");
    EXPECT_EQ(r.at(0, 2), "=$A$1+1 2");
    const auto* anchor = r.sheet().cells.get(0, 2);
    ASSERT_TRUE(anchor && anchor->formula && anchor->formula.array());
    EXPECT_EQ(anchor->formula.array()->a1(), "C1:C3");
    // The anchor alone carries an array formula and its range. The other cells of the range drop
    // their saved values, so C2 survives only for its style and C3 not at all.
    EXPECT_EQ(r.at(1, 2), "empty");
    EXPECT_NE(r.sheet().cells.get(1, 2)->style, 0u);
    EXPECT_EQ(r.at(2, 2), "missing");
    EXPECT_EQ(r.at(0, 3), "=$A$1+1 2");
    // An array over one cell is stored as an ordinary formula, without a range.
    EXPECT_FALSE(r.sheet().cells.get(0, 3)->formula.array());
    EXPECT_EQ(r.at(0, 4), "5");
    EXPECT_EQ(r.at(1, 4), "6");
    EXPECT_TRUE(r.warned(
        "Some formulas use a shared formula that is missing from the file; their saved results were kept as values."));
}

// Formulas decoded cell by cell to the same text hold one formula; an array's range stays its own.
TEST(XlsWorksheet, EqualFormulasShareOneHandle) {
    const Read r = read_sheet({
        formula_cell(0, 0, plus_one(int_token(1)), 2),
        formula_cell(1, 0, plus_one(int_token(1)), 2),
        formula_cell(2, 0, plus_one(int_token(2)), 3),
        formula_cell(3, 0, exp_token(3, 0), 2),
        array_record(3, 4, 0, 0, plus_one(int_token(1))),
    });
    const auto formula = [&](std::uint32_t row) { return r.sheet().cells.get(row, 0)->formula; };
    EXPECT_EQ(r.at(1, 0), "=1+1 2");
    // ptr_eq compares the identity of the handles, not their text, so it shows that equal formulas
    // really share storage.
    EXPECT_TRUE(formula(0).ptr_eq(formula(1)));
    EXPECT_FALSE(formula(0).ptr_eq(formula(2)));
    // Row 3 has the same text as row 0, but its handle also carries the range A4:A5. Sharing it
    // would make the plain formulas above look like arrays.
    EXPECT_FALSE(formula(0).ptr_eq(formula(3)));
    ASSERT_TRUE(formula(3).array());
    EXPECT_EQ(formula(3).array()->a1(), "A4:A5");
    EXPECT_FALSE(formula(0).array());
}

TEST(XlsWorksheet, ExternalReferencesWarnOnceAcrossCellsAndSheets) {
    BiffBook book;
    // The first record names another workbook with one sheet, and the second makes reference 0
    // point to it. All four formulas below go through that reference.
    book.globals = {{0x01AE, Body{}.u16(1).u16(8).chars("book.xls")},
                    {0x0017, Body{}.u16(1).u16(0).u16(0).u16(0)}};
    for (const char* name : {"A", "B"}) {
        book.sheets.push_back(BiffSheet{name, {formula_cell(0, 0, sheet_ref_token(0, 0, 0), 1),
                                               formula_cell(1, 0, sheet_ref_token(0, 0, 0), 2)}});
    }
    const auto r = xls::read_xls(xls_file(book.stream()));
    ASSERT_TRUE(r);
    const auto& w = r->report.warnings();
    // Four cells on two sheets meet the same problem, and the report may mention it only once.
    EXPECT_EQ(std::count(w.begin(), w.end(),
                         "Some formulas use references to other workbooks (external links); their saved results "
                         "were kept as values."),
              1);
    EXPECT_EQ(r->workbook.sheets[1]->cells.get(1, 0)->value.as_number(), 2);
}

TEST(XlsWorksheet, ColumnWidthsRowHeightsAndMerges) {
    // Widths are in 1/256 of a character and a character is 7 pixels wide here, so 2,560 is 10
    // characters or 70 pixels.
    const auto colinfo = [](std::uint16_t first, std::uint16_t last, std::uint16_t width, std::uint16_t xf,
                            std::uint16_t options) {
        return BiffRecord{0x007D, Body{}.u16(first).u16(last).u16(width).u16(xf).u16(options).u16(0)};
    };
    // Heights are in twips, 20 to the point, and a point is 4/3 of a pixel: 300 twips are 15
    // points or 20 pixels.
    const auto row = [](std::uint16_t index, std::uint16_t twips, std::uint32_t options) {
        return BiffRecord{0x0208, Body{}.u16(index).u16(0).u16(1).u16(twips).u16(0).u16(0).u32(options)};
    };
    // The numbers of a range are first row, last row, first column and last column, so {6, 7, 0,
    // 0} is A7:A8.
    const auto merge = [](std::vector<std::array<std::uint16_t, 4>> ranges) {
        Body b;
        b.u16(static_cast<std::uint16_t>(ranges.size()));
        for (const auto& m : ranges) b.u16(m[0]).u16(m[1]).u16(m[2]).u16(m[3]);
        return BiffRecord{0x00E5, b};
    };
    // In the column options 0x1201, bit 0 hides the column, bits 8 to 10 hold outline level 2 and
    // 0x1000 marks it collapsed. In the row options, 0x20 hides, 0x40 marks a custom height, and
    // 0x80 says that the XF index in the upper half applies. Three merges have to vanish: the
    // single cell, the one whose last row comes before its first, and the one that reaches column
    // 256.
    const Read r = read_sheet({
        {0x0225, Body{}.u16(0).u16(300)},
        colinfo(0, 3, 2560, 0, 0), colinfo(2, 2, 2158, 1, 0x1201),  // overrides column C alone
        colinfo(10, 300, 2560, 0, 0x0002), colinfo(5, 5, 2340, 0, 0),  // 2,340 is 64 pixels, the default
        row(0, 300, 0), row(1, 300, 0x40), row(2, 600, 0x20 | 0x80 | (1u << 16)), row(3, 8190 * 2, 0),
        merge({{0, 1, 0, 1}, {3, 3, 3, 3}, {5, 4, 0, 1}, {0, 0, 250, 256}, {6, 7, 0, 0}}),
    });
    const auto& s = r.sheet();
    EXPECT_FLOAT_EQ(s.default_row_height, 20.0f);
    const auto& cols = *s.cols;
    ASSERT_EQ(cols.count(0), 1u);
    EXPECT_EQ(cols.at(0).size, 70.0f);
    EXPECT_EQ(cols.at(3).size, 70.0f);
    // 8.43 characters: the real quotient gives 59 pixels where integer division would give 56.
    EXPECT_EQ(cols.at(2).size, 59.0f);
    EXPECT_TRUE(cols.at(2).hidden);
    EXPECT_EQ(cols.at(2).outline, 2);
    EXPECT_TRUE(cols.at(2).collapsed);
    EXPECT_TRUE(cols.at(2).style);
    // The record runs to column 300, and the part inside the grid still counts.
    EXPECT_EQ(cols.at(255).size, 70.0f);
    EXPECT_EQ(cols.count(256), 0u);
    EXPECT_EQ(cols.count(5), 0u);
    const auto& rows = *s.rows;
    EXPECT_EQ(rows.count(0), 0u);  // 20 pixels is the default
    // The height equals the default, but the custom mark is reason enough to keep the row.
    EXPECT_EQ(rows.at(1).size, 20.0f);
    EXPECT_TRUE(rows.at(1).custom);
    EXPECT_EQ(rows.at(2).size, 40.0f);
    EXPECT_TRUE(rows.at(2).hidden);
    EXPECT_TRUE(rows.at(2).style);
    EXPECT_EQ(rows.at(3).size, 546.0f);  // 409.5 points at most
    std::vector<std::string> merges;
    for (const auto& m : s.merges) merges.push_back(m.a1());
    EXPECT_EQ(merges, (std::vector<std::string>{"A1:B2", "A7:A8"}));
}

TEST(XlsWorksheet, MergeLimit) {
    // The count at the limit has to load and the next one has to fail, which pins the limit
    // exactly.
    for (const std::size_t count : {100'000u, 100'001u}) {
        std::vector<BiffRecord> records;
        // done advances in the inner loop, so this loop has no step of its own. Batches of 1,000
        // keep each record's 16-bit count and its size small.
        for (std::size_t done = 0; done < count;) {
            const std::size_t n = std::min<std::size_t>(count - done, 1'000);
            Body b;
            b.u16(static_cast<std::uint16_t>(n));
            for (std::size_t i = 0; i < n; ++i, ++done) {
                // Each merge covers two rows of one column and none overlap. After 30,000 of them
                // the next group starts at the top, two columns on, so merge 30,001 has top 2 and
                // left 2. The largest bottom row is 59,999, still inside the 65,536 rows.
                const auto top = static_cast<std::uint16_t>(done % 30'000 * 2);
                const auto left = static_cast<std::uint16_t>(done / 30'000 * 2);
                b.u16(top).u16(static_cast<std::uint16_t>(top + 1)).u16(left).u16(left);
            }
            records.push_back({0x00E5, b});
        }
        BiffBook book;
        book.sheets = {BiffSheet{"S", std::move(records)}};
        const auto r = xls::read_xls(xls_file(book.stream()));
        if (count == 100'000) {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->workbook.sheets[0]->merges.size(), 100'000u);
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().display(), "the file is too large: XLS: too many merged ranges");
        }
    }
}

TEST(XlsWorksheet, CalculationSettingsComeFromTheFirstSheet) {
    BiffBook book;
    // Sheet A holds values that need converting: 0 iterations become 1, mode 0xFFFF means
    // automatic except tables, and a change of -0.5 becomes 0.5. Sheet B disagrees on mode and
    // iterations and must have no effect.
    book.sheets = {BiffSheet{"A",
                             {{0x000C, Body{}.u16(0)},
                              {0x000D, Body{}.u16(0xFFFF)},
                              {0x0010, Body{}.f64(-0.5)},
                              {0x0011, Body{}.u16(1)}}},
                   BiffSheet{"B", {{0x000D, Body{}.u16(0)}, {0x000C, Body{}.u16(40'000)}}}};
    // The globals supply the other two settings: 0x000E with 0 turns on precision as displayed,
    // and 0x0022 with 1 selects the 1904 dates.
    book.globals = {{0x000E, Body{}.u16(0)}, {0x0022, Body{}.u16(1)}};
    const auto r = xls::read_xls(xls_file(book.stream()));
    ASSERT_TRUE(r);
    const auto& calc = r->workbook.calc;
    EXPECT_EQ(calc.mode, orlith_model::workbook::CalcMode::AutomaticExceptTables);
    EXPECT_EQ(calc.max_iterations, 1u);
    EXPECT_EQ(calc.max_change, 0.5);
    EXPECT_TRUE(calc.iterative);
    EXPECT_TRUE(calc.precision_as_displayed);
    EXPECT_EQ(r->workbook.date_system, orlith_core::date::DateSystem::D1904);
}

// One shared body printed for every cell that uses it: the printed text counts
// against the text budget, so a small file cannot ask for unbounded formula text.
TEST(XlsWorksheet, SharedFormulaTextIsChargedToTheTextBudget) {
    BiffBook book;
    std::vector<BiffRecord> records{formula_cell(0, 1, exp_token(0, 1)),
                                    shared_formula_record(plus_one(offset_token(0, -1)))};
    for (std::uint16_t row = 1; row < 3; ++row) records.push_back(formula_cell(row, 1, exp_token(0, 1)));
    book.sheets = {BiffSheet{"S", records}};
    const auto stream = book.stream();
    // The globals are read against a separate budget, so the tight one below is charged by the
    // worksheet alone.
    xls::Budget budget;
    ReadReport report;
    const auto globals = xls::read_globals(stream, budget, report);
    ASSERT_TRUE(globals);
    const auto& bound = globals->bound_sheets[0];
    // Two runs a single byte apart show that every printed copy is charged and that a text exactly
    // filling the budget still passes.
    for (const std::uint64_t room : {std::uint64_t{12}, std::uint64_t{11}}) {
        xls::Budget tight;
        tight.text_bytes = xls::Budget::MAX_TEXT - room;  // "A1+1" three times is 12 bytes
        const auto sheet = xls::worksheet(stream, bound, *globals, {}, tight, report);
        if (room == 12) {
            EXPECT_TRUE(sheet);
        } else {
            ASSERT_FALSE(sheet);
            EXPECT_EQ(sheet.error().display(), "the file is too large: XLS: more than 256 MB of text");
        }
    }
}

}  // namespace
