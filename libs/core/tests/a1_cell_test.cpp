#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "orlith_core/a1_cell.h"
#include "orlith_core/addr.h"

using namespace orlith_core::addr;

namespace {

// Reading a whole text as a cell must accept exactly what the prefix reader accepts with
// nothing left over, with the same column, row and dollars.
void expect_same_as_prefix(const std::string& text) {
    const auto prefix = parse_a1_prefix(text);
    const bool whole = prefix && prefix->rest.empty();
    const auto cell = parse_a1_cell(text);
    ASSERT_EQ(cell.has_value(), whole) << '"' << text << '"';
    if (!cell) return;
    EXPECT_EQ(cell->col, prefix->col) << text;
    EXPECT_EQ(cell->row, prefix->row) << text;
    EXPECT_EQ(cell->col_absolute, prefix->col_absolute) << text;
    EXPECT_EQ(cell->row_absolute, prefix->row_absolute) << text;
}

}  // namespace

TEST(A1Cell, NamedFormsMatchThePrefixReader) {
    const std::vector<std::string> texts = {
        "", "A", "1", "$", "$$", "A1", "a1", "$A$1", "$a1", "A$1", "$$A1", "A$$1", "A1$", "$A", "A$",
        "XFD1", "xfd1", "XFE1", "ZZZ1", "AAAA1", "XFD1048576", "XFD1048577", "A1048576", "A1048577",
        "A0", "A00", "A01", "A0000001", "A00000001", "A9999999", "A10000000", "A4294967297",
        "A1B", "A1:B2", "R1C1", "r1c1", "LOG10", "SUM1", "ATAN2", "A+1", "A-1", "A 1", "A1 ", " A1",
        "A1.5", "A1e3", "_A1", "A_1", "\xC1" "1", "A\xB1", "@1", "[1", "`1", "{1",
    };
    for (const auto& text : texts) expect_same_as_prefix(text);
    expect_same_as_prefix(std::string("A1\0", 3));
}

TEST(A1Cell, GeneratedTextsMatchThePrefixReader) {
    // Mostly cell-like texts: letters of both cases, digits, dollars and a few bytes that
    // border the letter and digit ranges, up to 12 long.
    static constexpr char ALPHABET[] = "AaBbXxFfDdEeZz$$0123456789019@[`{/:\x80\xC1\xE1";
    std::mt19937 gen(259);
    std::uniform_int_distribution<std::size_t> length(0, 12);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof ALPHABET - 2);
    for (int n = 0; n < 200000; ++n) {
        std::string text(length(gen), ' ');
        for (char& c : text) c = ALPHABET[pick(gen)];
        expect_same_as_prefix(text);
    }
    // Every column and dollar form over rows at the limits and with leading zeros.
    for (std::uint32_t col = 0; col <= MAX_COL + 1; col += 7) {
        for (const char* row : {"1", "01", "1048576", "1048577", "0"}) {
            expect_same_as_prefix(col_to_letters(col) + row);
            expect_same_as_prefix("$" + col_to_letters(col) + "$" + row);
        }
    }
}
