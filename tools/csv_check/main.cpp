// csv_check: saves the delimited-text test sheet through the save path as
// cases.csv, cases.tsv, semicolon.csv and section.csv (delimiter U+00A7), and
// 100,000 random doubles under General as numbers.csv, each row holding the
// double's bits in hexadecimal and then the number, into the folder given.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

#include "orlith_engine/io/save.h"
#include "orlith_engine/io/write_file.h"

namespace {

using orlith_core::value::Value;
using orlith_model::workbook::Workbook;
namespace io = orlith_engine::io;

constexpr const char* CASES[][3] = {
    {"She said \"hi\"", "two\nlines", "cr\rhere"},
    {"crlf\r\nend", "a,b", "a;b"},
    {"tab\there", "x\u00A7y", "  blanks  "},
    {"", "last", "\""},
};

constexpr int NUMBERS = 100'000;

Workbook cases() {
    Workbook wb = Workbook::make();
    for (std::uint32_t r = 0; r < std::size(CASES); ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
            if (*CASES[r][c]) wb.sheet_mut(0)->set_value(r, c, Value::from(CASES[r][c]));
    return wb;
}

// Half from random bits (every exponent, subnormals included), half from a range
// users type, so both the extremes and the everyday digits are covered.
Workbook numbers() {
    Workbook wb = Workbook::make();
    std::mt19937_64 random(20'261'214);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (std::uint32_t row = 0; row < NUMBERS;) {
        const double x = row % 2 ? std::bit_cast<double>(random()) : mantissa(random) * std::pow(10.0, exponent(random));
        if (!std::isfinite(x) || x == 0) continue;
        char bits[17];
        std::snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
        wb.sheet_mut(0)->set_value(row, 0, Value::from(bits));
        wb.sheet_mut(0)->set_value(row, 1, Value::number(x));
        ++row;
    }
    return wb;
}

bool save(const Workbook& wb, const std::string& folder, const char* name) {
    const std::string path = folder + "/" + name;
    const auto bytes = io::save_bytes(wb, path);
    const auto written = bytes ? io::write_file(path, *bytes) : orlith_core::Result<void>(orlith_core::fail(bytes.error()));
    if (!written) std::cerr << "csv_check: " << written.error() << '\n';
    return written.ok();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: csv_check FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    Workbook wb = cases();
    bool ok = save(wb, folder, "cases.csv") && save(wb, folder, "cases.tsv");
    wb.csv_delimiter = ';';
    ok = ok && save(wb, folder, "semicolon.csv");
    wb.csv_delimiter = 0xA7;
    ok = ok && save(wb, folder, "section.csv") && save(numbers(), folder, "numbers.csv");
    return ok ? 0 : 1;
}
