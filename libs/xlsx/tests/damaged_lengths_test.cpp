#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "biff_builder.h"
#include "orlith_xlsx/xls/read_xls.h"
#include "orlith_xlsx/xlsb/read_xlsb.h"
#include "xlsb_builder.h"

// Lengths and counts that point past what a binary file holds: each import stops with
// its format's message, or keeps the cell's saved value and says why, and never reads
// past the bytes it was given.

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;

namespace {

constexpr std::uint32_t TWO_TO_31 = 0x8000'0000;

// The error's display text, or the warnings after the summary and the first sheet's A1.
std::string outcome(const orlith_core::Result<read::Imported, IoError>& read) {
    if (!read) return read.error().display();
    std::string out;
    const auto& warnings = read->report.warnings();
    for (std::size_t i = 1; i < warnings.size(); ++i) out += warnings[i] + " ";
    const auto* a1 = read->workbook.sheets[0]->cells.get(0, 0);
    return out + "A1=" + (a1 ? a1->value.display() : "none") + (a1 && a1->formula ? " with a formula" : "");
}

std::string xls_outcome(std::vector<BiffRecord> globals, std::vector<BiffRecord> cells, std::size_t cut = 0) {
    BiffBook book;
    book.globals = std::move(globals);
    book.sheets = {BiffSheet{"S", std::move(cells)}};
    auto stream = book.stream();
    stream.resize(stream.size() - cut);
    return outcome(xls::read_xls(xls_file(stream)));
}

std::string xlsb_outcome(const std::string& data) {
    XlsbBuilder builder;
    builder.sheet(u"S", row(0) + data);
    return outcome(xlsb::read_xlsb(builder.build()));
}

// The row, column and XF of a BIFF cell record at A1.
Body a1_cell() { return cell(std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0}); }

// A FORMULA record at A1 that saved 7, whose token length field says `declared`.
BiffRecord formula_declaring(std::uint16_t declared, const std::vector<std::uint8_t>& tokens) {
    return {0x0006, a1_cell().f64(7).u16(0).u32(0).u16(declared).raw(tokens)};
}

// An SST of one 8-bit string "abc" with phonetic data of `phonetic` bytes, none present.
BiffRecord sst_with_phonetic(std::uint32_t phonetic) {
    return {0x00FC, Body{}.u32(1).u32(1).u16(3).u8(0x04).u32(phonetic).raw({'a', 'b', 'c'})};
}

}  // namespace

TEST(DamagedLengths, StopWithTheFormatsMessageOrKeepTheSavedValue) {
    const std::string xls = "the file is not a valid spreadsheet: XLS: ";
    const std::string xlsb = "the file is not a valid spreadsheet: XLSB: ";
    const struct {
        const char* name;
        std::string outcome;
        std::string expected;
    } cases[] = {
        {"xls intact", xls_outcome({}, {number_cell(0, 0, 5)}), "A1=5"},
        // The EOF and the last 3 bytes of the NUMBER are cut: its length passes the end.
        {"xls record length past the end", xls_outcome({}, {number_cell(0, 0, 5)}, 4 + 3), xls + "truncated record"},
        {"xls string with 2^31 bytes of phonetic data", xls_outcome({sst_with_phonetic(TWO_TO_31)}, {}),
         xls + "string formatting runs past the end of the record"},
        {"xls 2^31 shared strings", xls_outcome({{0x00FC, Body{}.u32(TWO_TO_31).u32(TWO_TO_31)}}, {}),
         "the file is too large: XLS: too many shared strings"},
        {"xls label of 65,535 characters in 3 bytes",
         xls_outcome({}, {{0x0204, a1_cell().u16(0xFFFF).u8(0).raw({'a', 'b', 'c'})}}),
         xls + "record is shorter than its contents"},
        {"xls formula tokens past their record", xls_outcome({}, {formula_declaring(0xFFFF, int_token(1))}),
         xls + "formula runs past the end of its record"},
        {"xls token past its formula", xls_outcome({}, {formula_declaring(3, {0x24, 0, 0})}),
         "Some formulas use truncated formula; their saved results were kept as values. A1=7"},
        {"xlsb intact", xlsb_outcome(cell_record(2, 0, u32le(0x193))), "A1=1"},
        {"xlsb record length past the end", xlsb_outcome("\x02\xFF\xFF\xFF\x7F" "abc"),
         xlsb + "truncated record or string"},
        {"xlsb text of 2^31 characters", xlsb_outcome(cell_record(6, 0, u32le(TWO_TO_31) + "ab")),
         "the file is too large: XLSB string length exceeds its limit"},
        {"xlsb rich text of 2^31 characters", xlsb_outcome(cell_record(62, 0, std::string(1, '\0') + u32le(TWO_TO_31))),
         "the file is too large: XLSB string length exceeds its limit"},
        {"xlsb formula tokens past their record", xlsb_outcome(cell_record(9, 0, f64le(1) + u16le(0) + u32le(100) + "\x1D")),
         xlsb + "truncated record or string"},
        {"xlsb 2^31 formula token bytes", xlsb_outcome(cell_record(9, 0, f64le(1) + u16le(0) + u32le(TWO_TO_31))),
         xlsb + "invalid formula token length"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.outcome, c.expected) << c.name;
}
