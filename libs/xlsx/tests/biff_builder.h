#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Excel 97-2003 workbooks built record by record, for tests and benchmarks.
namespace orlith_xlsx::testing {

// A record body, written field by field in little-endian order.
struct Body {
    std::vector<std::uint8_t> bytes;

    Body& u8(std::uint8_t v);
    Body& u16(std::uint16_t v);
    Body& u32(std::uint32_t v);
    Body& f64(double v);
    Body& raw(const std::vector<std::uint8_t>& more);
    // 8-bit characters: the flags byte 0, then the bytes of `latin1`.
    Body& chars(std::string_view latin1);
    Body& short_string(std::string_view latin1);  // u8 count
    Body& string(std::string_view latin1);        // u16 count
};

struct BiffRecord {
    std::uint16_t id = 0;
    Body body;
};

struct BiffSheet {
    std::string name;
    std::vector<BiffRecord> records;  // between the sheet's BOF and EOF
    std::uint8_t kind = 0;            // BOUNDSHEET type
    std::uint8_t state = 0;           // BOUNDSHEET visibility
    std::uint16_t substream = 0x0010;  // BOF type
};

struct BiffBook {
    std::vector<BiffRecord> globals;  // after the globals' BOF; BOUNDSHEETs are added at the end
    std::vector<BiffSheet> sheets;

    // The Workbook stream.
    std::vector<std::uint8_t> stream() const;
};

void put_record(std::vector<std::uint8_t>& stream, std::uint16_t id, const std::vector<std::uint8_t>& body);

// A compound file holding the stream under that name.
std::vector<std::uint8_t> xls_file(const std::vector<std::uint8_t>& stream, const std::string& name = "Workbook");

// Cell record bodies.
Body cell(std::uint16_t row, std::uint16_t col, std::uint16_t xf = 0);
BiffRecord number_cell(std::uint16_t row, std::uint16_t col, double value, std::uint16_t xf = 0);
// A FORMULA record with a saved number, or with the 8 result bytes given.
BiffRecord formula_cell(std::uint16_t row, std::uint16_t col, const std::vector<std::uint8_t>& tokens,
                        double saved = 0, std::uint16_t xf = 0);
BiffRecord formula_cell_raw(std::uint16_t row, std::uint16_t col, const std::vector<std::uint8_t>& tokens,
                            const std::vector<std::uint8_t>& result, std::uint16_t xf = 0);
// ptgRef of a relative cell; ptgInt; ptgAdd; ptgExp.
std::vector<std::uint8_t> ref_token(std::uint16_t row, std::uint16_t col, bool relative = true);
std::vector<std::uint8_t> int_token(std::uint16_t value);
std::vector<std::uint8_t> exp_token(std::uint16_t row, std::uint16_t col);
// ptgRefN of a shared formula: offsets from the cell that uses it.
std::vector<std::uint8_t> offset_token(std::int16_t rows, std::int8_t cols);
// ptgRef3d through an EXTERNSHEET entry.
std::vector<std::uint8_t> sheet_ref_token(std::uint16_t xti, std::uint16_t row, std::uint16_t col);
// ptgArea3d with absolute corners.
std::vector<std::uint8_t> sheet_area_token(std::uint16_t xti, std::uint16_t r1, std::uint16_t r2, std::uint16_t c1,
                                           std::uint16_t c2);
// SHRFMLA (its range and use count are not read) and ARRAY records after a FORMULA.
BiffRecord shared_formula_record(const std::vector<std::uint8_t>& tokens);
BiffRecord array_record(std::uint16_t r1, std::uint16_t r2, std::uint8_t c1, std::uint8_t c2,
                        const std::vector<std::uint8_t>& tokens);
// A NAME record.
BiffRecord name_record(std::string_view name, const std::vector<std::uint8_t>& tokens, std::uint16_t sheet = 0,
                       std::uint16_t flags = 0);
inline constexpr std::uint8_t PTG_ADD = 0x03;

}  // namespace orlith_xlsx::testing
