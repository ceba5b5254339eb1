/*
 * Generates rows of key, amount and id, as a Workbook or as CSV text. Both builders start their
 * own MillionRowSource and call next once for each row from 1 upwards, which is what makes their
 * rows agree. Amounts stay whole cents until a builder writes them, as a double or as digits.
 */
#include "million_rows.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace orlith_bench {
namespace {

using orlith_core::value::Value;

struct MillionRow {
    std::uint32_t key = 0;
    std::uint64_t cents = 0;
};

// Row `row` (1 = the first data row) from a linear congruential generator, so
// the workbook and the CSV text hold the same rows.
class MillionRowSource {
public:
    explicit MillionRowSource(KeyOrder order) : order_(order) {}
    // Each call moves the seed on whatever row says, so calls must follow row order without gaps;
    // row only picks the grouped key.
    MillionRow next(std::uint32_t row) {
        // The product wraps modulo 2^64 by design. The shift keeps the top 31 bits, as the low
        // bits of such a generator repeat after short periods.
        seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
        const std::uint64_t bits = seed_ >> 33;
        // Rows 1 to 10,000 get key 0, row 10,001 gets 1, and row 1,000,001 would start again at 0.
        const std::uint32_t key = order_ == KeyOrder::Grouped ? (row - 1) / 10'000 % 100 : bits % 100;
        // The amount does not depend on the key order, so both orders share the same amounts.
        return {key, (bits >> 7) % 10'000'000};
    }

private:
    KeyOrder order_;
    std::uint64_t seed_ = 221;
};

// Holds for keys below 100 only: 7 gives "K007", while 100 would put a non-digit in the third
// place.
std::string million_key_text(std::uint32_t key) {
    std::string text = "K000";
    text[2] = static_cast<char>('0' + key / 10);
    text[3] = static_cast<char>('0' + key % 10);
    return text;
}

}  // namespace

orlith_model::workbook::Workbook million_rows(KeyOrder order, std::uint32_t rows) {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, Value::from("Key"));
    sheet.set_value(0, 1, Value::from("Amount"));
    sheet.set_value(0, 2, Value::from("Id"));
    Value keys[100];
    for (std::uint32_t k = 0; k < 100; ++k) keys[k] = Value::from(million_key_text(k));
    MillionRowSource source(order);
    for (std::uint32_t row = 1; row <= rows; ++row) {
        const MillionRow r = source.next(row);
        sheet.set_value(row, 0, keys[r.key]);
        sheet.set_value(row, 1, Value::number(static_cast<double>(r.cents) / 100.0));
        sheet.set_value(row, 2, Value::number(row));
    }
    return book;
}

std::string million_rows_csv(KeyOrder order, std::uint32_t rows) {
    std::string out = "Key,Amount,Id\n";
    // The longest row of the default size, "K099,99999.99,1000000" and its line end, takes 22
    // bytes. Widening rows first keeps the product from overflowing 32 bits.
    out.reserve(std::size_t{rows} * 24);
    MillionRowSource source(order);
    char digits[24];
    for (std::uint32_t row = 1; row <= rows; ++row) {
        const MillionRow r = source.next(row);
        out += million_key_text(r.key);
        out += ',';
        // to_chars writes no terminator, so the returned end pointer sets the length.
        out.append(digits, std::to_chars(digits, digits + sizeof digits, r.cents / 100).ptr);
        out += '.';
        // Two digits are written even when one is zero: 1234507 cents become "12345.07".
        out += static_cast<char>('0' + r.cents % 100 / 10);
        out += static_cast<char>('0' + r.cents % 10);
        out += ',';
        out.append(digits, std::to_chars(digits, digits + sizeof digits, row).ptr);
        out += '\n';
    }
    return out;
}

}  // namespace orlith_bench
