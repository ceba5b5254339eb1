// The statistical, special, engineering, complex and financial functions at
// inputs where a textbook formula loses its digits (far tails, parameters in
// the millions and beyond, arguments beside poles and zeros) and at ordinary
// points, each row a formula in a cell against a reference from mpmath at 50
// digits (tools/precision_golden.py writes golden/precision.jsonl).
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_model/store/cell.h"
#include "test_host.h"

namespace {

using orlith_core::value::Value;
using test::TestHost;

constexpr std::uint32_t SHEET1 = 0;
constexpr std::uint32_t RESULT_ROW = 0;
constexpr std::uint32_t RESULT_COL = 25;  // Z1, beside the data in column A
// Below this a reference is compared absolutely: its digits are past doubles.
constexpr double TINY = 1e-300;

// The value of `formula` entered in Z1.
Value entered(TestHost& host, const std::string& formula) {
    orlith_model::cell::Cell cell;
    cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(formula));
    host.book.sheet_mut(SHEET1)->set_cell(RESULT_ROW, RESULT_COL, std::move(cell));
    return host.cell_value(SHEET1, RESULT_ROW, RESULT_COL);
}

// A result as the test prints it: numbers to their last digit.
std::string shown(const Value& v) {
    if (!v.is_number()) return v.display();
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v.as_number());
    return text;
}

std::optional<double> number(std::string_view text) {
    double x = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return x;
}

struct Parts {
    double re = 0, im = 0;
};

// A number, or a complex number's text read back through IMREAL and IMAGINARY.
std::optional<Parts> parts(TestHost& host, const Value& v) {
    if (v.is_number()) return Parts{v.as_number(), 0};
    if (!v.is_text()) return std::nullopt;
    const std::string text(v.as_text().view());
    if (const auto x = number(text)) return Parts{*x, 0};
    const Value re = entered(host, "=IMREAL(\"" + text + "\")");
    const Value im = entered(host, "=IMAGINARY(\"" + text + "\")");
    if (!re.is_number() || !im.is_number()) return std::nullopt;
    return Parts{re.as_number(), im.as_number()};
}

// Column A from A1 down, for rows whose formula reads a data set.
void place_cells(TestHost& host, const nlohmann::json& cells) {
    auto& sheet = *host.book.sheet_mut(SHEET1);
    for (std::uint32_t r = 0; r < cells.size(); ++r) sheet.set_value(r, 0, Value::number(cells[r].get<double>()));
}

void clear_cells(TestHost& host, std::size_t count) {
    auto& sheet = *host.book.sheet_mut(SHEET1);
    for (std::uint32_t r = 0; r < count; ++r) sheet.remove_cell(r, 0);
}

TEST(PrecisionGolden, EveryFunctionKeepsItsDigitsOnHardInputs) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/golden/precision.jsonl");
    ASSERT_TRUE(in) << "cannot read golden/precision.jsonl";
    TestHost host(test::fixture());
    std::string line;
    int rows = 0;
    for (int line_no = 1; std::getline(in, line); ++line_no) {
        if (line.empty() || line.front() == '#') continue;
        const nlohmann::json row = nlohmann::json::parse(line);
        const std::string where = "precision.jsonl:" + std::to_string(line_no);
        const std::string formula = row.at("formula").get<std::string>();
        const nlohmann::json cells = row.value("cells", nlohmann::json::array());
        place_cells(host, cells);
        const Value got = entered(host, formula);
        ++rows;
        const auto g = parts(host, got);
        const auto w = parts(host, Value::from(row.at("want").get<std::string>()));
        ASSERT_TRUE(w) << where << ": unreadable reference";
        clear_cells(host, cells.size());
        if (!g) {
            ADD_FAILURE() << where << ": " << formula << " gave " << shown(got) << ", reference "
                          << row["want"].get<std::string>();
            continue;
        }
        const double size = std::hypot(w->re, w->im);
        const double off = std::hypot(g->re - w->re, g->im - w->im);
        const double error = off / std::fmax(size, TINY);
        const bool exact = row.value("exact", false);
        const double bound = row.value("bound", 1e-9);
        EXPECT_TRUE(exact ? off == 0 : error <= bound)
            << where << ": " << formula << " gave " << shown(got) << ", reference "
            << row["want"].get<std::string>() << ", relative error " << error;
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
