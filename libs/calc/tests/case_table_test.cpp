// Runs every cases/*.txt: one file per function family, each line a cell to set
// or a formula with its expected result. The format is described in the files
// themselves; each file starts from a fresh fixture workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"
#include "orlith_model/store/cell.h"
#include "test_host.h"

namespace {

namespace fs = std::filesystem;
using orlith_calc::eval::Evaluator;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::date::DateSystem;
using orlith_core::value::Array;
using orlith_core::value::Value;
using test::TestHost;

// The current sheet for unqualified cells.
constexpr std::uint32_t SHEET1 = 0;
// Zero-based row 19 and column 10. Constants are evaluated here, and so are formulas whose line
// names no cell.
constexpr CellRef DEFAULT_CELL{19, 10};  // K20

// Returns an owned copy, so a string can be trimmed from a view of itself, as the expected text is
// below.
std::string trim(std::string_view s) { return std::string(orlith_core::utf8::trim(s)); }

// The first occurrence of `sep` outside double quotes.
std::size_t find_outside_quotes(std::string_view s, std::string_view sep) {
    // A doubled quote inside a text flips the flag twice and leaves it as it was, so `"a""b => c"`
    // stays quoted throughout. In `="x => y" => "x => y"` the first arrow is skipped and the
    // second one is found.
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (!quoted && s.substr(i, sep.size()) == sep) return i;
    }
    // Near the end substr returns fewer characters than `sep` has, which cannot compare equal, so
    // the loop needs no shorter bound.
    return std::string_view::npos;
}

// Used for failure messages only. Values are written much as a case line writes them, so an actual
// result can be compared with the expected text by eye.
std::string describe(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty: return "blank";
    case Value::Kind::Text: {
        std::string out = "\"";
        // Quotes are doubled as in a formula's text literal: `a"b` is shown as `"a""b"`.
        for (char c : v.as_text().view()) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    }
    case Value::Kind::Array: {
        const Array& a = v.as_array();
        std::string out = "{";
        for (std::size_t r = 0; r < a.rows; ++r) {
            for (std::size_t c = 0; c < a.cols; ++c) {
                if (c > 0) out += ",";
                // A null element is shown as `?` instead of being dereferenced, so a badly shaped
                // array can still be reported.
                const Value* e = a.at(r, c);
                out += e ? describe(*e) : "?";
            }
            // The semicolon goes between rows only: two rows of two give `{1,2;3,4}`.
            if (r + 1 < a.rows) out += ";";
        }
        return out + "}";
    }
    default: return v.display();
    }
}

// The tolerance is relative to the expected number: 200 with 0.01 accepts 198 to 202. Without a
// tolerance, numbers must be equal. Arrays need the same shape and are compared element by element
// under the same tolerance.
bool same(const Value& got, const Value& want, std::optional<double> tol) {
    if (tol && got.is_number() && want.is_number()) {
        const double x = got.as_number();
        const double e = want.as_number();
        // A relative margin around zero would be zero wide, so for an expected 0 the tolerance is
        // taken as an absolute bound.
        return e == 0 ? std::fabs(x) <= *tol : std::fabs(x - e) <= *tol * std::fabs(e);
    }
    if (got.is_array() && want.is_array()) {
        const Array& a = got.as_array();
        const Array& b = want.as_array();
        // The data sizes are checked as well as the shape because the loop indexes both arrays up
        // to the first one's size.
        if (a.rows != b.rows || a.cols != b.cols || a.data.size() != b.data.size()) return false;
        for (std::size_t i = 0; i < a.data.size(); ++i)
            if (!same(a.data[i], b.data[i], tol)) return false;
        return true;
    }
    // Mixed kinds end here even when a tolerance is given, so a number never matches its text form
    // through the tolerance.
    return got == want;
}

// A sheet-qualified or plain cell or range: "Sheet2!B7", "A1:C2".
struct Target {
    std::uint32_t sheet = SHEET1;
    RangeRef range;
};

// Gives none for an unknown sheet name as well as for an unreadable range; callers report both as
// a bad cell. A single cell comes back as a range whose start equals its end.
std::optional<Target> parse_target(const TestHost& host, std::string_view text) {
    Target t;
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
        const auto sheet = host.book.sheet_index(text.substr(0, bang));
        if (!sheet) return std::nullopt;
        t.sheet = static_cast<std::uint32_t>(*sheet);
        text = text.substr(bang + 1);
    }
    const auto range = RangeRef::parse(text);
    if (!range) return std::nullopt;
    t.range = *range;
    return t;
}

// A constant as the formula parser reads it, or none.
std::optional<Value> constant(TestHost& host, std::string_view text) {
    // The same word that describe prints for an empty value. It is caught before parsing, so it is
    // never read as a name.
    if (text == "blank") return Value();
    auto tree = orlith_formula::parser::parse_syntax(text);
    if (!tree) return std::nullopt;
    // The text is evaluated, not just read as a literal, so an expected value can be an expression
    // such as 1/3.
    Evaluator e(host, SHEET1, DEFAULT_CELL);
    return e.value(*tree);
}

class CaseFile : public testing::TestWithParam<fs::path> {};

// Lines run in order against one workbook, so each `set` affects the lines after it until a
// `reset`. A malformed line ends the file through ASSERT, since later lines may depend on it; a
// wrong result is only recorded and the run goes on.
TEST_P(CaseFile, EveryLineHolds) {
    const fs::path& path = GetParam();
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    // Kept apart from the host so that `reset` rebuilds the fixture with the date system chosen
    // last.
    DateSystem system = DateSystem::D1900;
    TestHost host(test::fixture(system));
    std::string raw;
    // The line number advances in the loop header, so lines skipped by `continue` are counted too
    // and messages point at the right place.
    for (int line_no = 1; std::getline(in, raw); ++line_no) {
        const std::string line = trim(raw);
        const std::string where = path.filename().string() + ":" + std::to_string(line_no);
        if (line.empty() || line.front() == '#') continue;
        if (line.rfind("date_system ", 0) == 0) {
            const std::string which = trim(std::string_view(line).substr(12));
            ASSERT_TRUE(which == "1900" || which == "1904") << where << ": unknown date system " << which;
            system = which == "1904" ? DateSystem::D1904 : DateSystem::D1900;
            // Only the setting changes; cells set earlier stay as they are.
            host.book.date_system = system;
            continue;
        }
        if (line == "reset") {
            host.book = test::fixture(system);
            continue;
        }
        if (line.rfind("set ", 0) == 0) {
            const std::string rest = trim(std::string_view(line).substr(4));
            const std::size_t space = rest.find(' ');
            // With no space, substr takes the whole rest and the content is empty, so `set A1`
            // clears A1 just as `set A1 blank` does.
            const std::string target_text = rest.substr(0, space);
            const std::string content = space == std::string::npos ? "" : trim(std::string_view(rest).substr(space));
            const auto target = parse_target(host, target_text);
            ASSERT_TRUE(target) << where << ": bad cell " << target_text;
            auto& sheet = *host.book.sheet_mut(target->sheet);
            const RangeRef& r = target->range;
            if (content.empty() || content == "blank") {
                for (const CellRef c : r.iter()) sheet.remove_cell(c.row, c.col);
                continue;
            }
            if (content.front() == '=') {
                // The same text in several cells would not be adjusted for each position, so
                // ranges are refused.
                ASSERT_TRUE(r.start == r.end) << where << ": a formula goes into one cell";
                orlith_model::cell::Cell cell;
                cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(content));
                sheet.set_cell(r.start.row, r.start.col, std::move(cell));
                continue;
            }
            const auto v = constant(host, content);
            ASSERT_TRUE(v) << where << ": bad value " << content;
            if (r.start == r.end) {
                sheet.set_value(r.start.row, r.start.col, *v);
                continue;
            }
            // Range ends are inclusive, hence the added 1: A1:C2 is 2 rows by 3 columns and needs
            // an array such as `{1,2,3;4,5,6}`.
            const std::size_t rows = r.end.row - r.start.row + 1;
            const std::size_t cols = r.end.col - r.start.col + 1;
            ASSERT_TRUE(v->is_array() && v->as_array().rows == rows && v->as_array().cols == cols)
                << where << ": the array does not fit " << target_text;
            // Sheet positions are shifted to array positions by subtracting the range's start: for
            // B2:C3, cell C3 takes element (1, 1).
            for (const CellRef c : r.iter())
                sheet.set_value(c.row, c.col, *v->as_array().at(c.row - r.start.row, c.col - r.start.col));
            continue;
        }

        // [CELL: ]=FORMULA => EXPECTED [~TOLERANCE]
        std::string_view rest = line;
        Target at{SHEET1, {DEFAULT_CELL, DEFAULT_CELL}};
        if (rest.front() != '=') {
            // The space after the colon is part of the separator, so a colon inside a range such
            // as A1:B2 does not match.
            const std::size_t colon = rest.find(": ");
            ASSERT_NE(colon, std::string_view::npos) << where << ": unreadable line";
            const auto target = parse_target(host, rest.substr(0, colon));
            ASSERT_TRUE(target && target->range.start == target->range.end) << where << ": bad cell";
            at = *target;
            rest = orlith_core::utf8::trim(rest.substr(colon + 1));
        }
        const std::size_t arrow = find_outside_quotes(rest, " => ");
        ASSERT_NE(arrow, std::string_view::npos) << where << ": no \" => \"";
        const std::string formula = trim(rest.substr(0, arrow));
        std::string expected_text = trim(rest.substr(arrow + 4));
        std::optional<double> tol;
        // For `3.14159 ~1e-5` the tolerance is 1e-5 and the expected text 3.14159. The number has
        // to be read before the text is cut at the tilde.
        if (const std::size_t tilde = find_outside_quotes(expected_text, " ~"); tilde != std::string::npos) {
            tol = orlith_core::parse::parse_number_text(expected_text.substr(tilde + 2));
            ASSERT_TRUE(tol) << where << ": bad tolerance";
            expected_text = trim(std::string_view(expected_text).substr(0, tilde));
        }
        const auto want = constant(host, expected_text);
        ASSERT_TRUE(want) << where << ": bad expected value " << expected_text;
        auto tree = orlith_formula::parser::parse_syntax(formula);
        if (!tree) {
            ADD_FAILURE() << where << ": " << formula << " does not parse";
            continue;
        }
        // The formula is evaluated as if it stood in the target cell but is not stored there, so
        // `C5: =ROW() => 5` leaves C5 unchanged.
        Evaluator e(host, at.sheet, at.range.start);
        const Value got = e.value(*tree);
        if (!same(got, *want, tol))
            ADD_FAILURE() << where << ": " << formula << "\n  expected " << describe(*want) << "\n  actual   " << describe(got);
    }
}

std::vector<fs::path> case_files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(ORLITH_TESTS_DIR) / "cases"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the order of the tests stable
    // between machines.
    std::sort(files.begin(), files.end());
    return files;
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseFile, testing::ValuesIn(case_files()),
                         [](const testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.stem().string();
                             // Test names may hold only letters, digits and underscores, so
                             // `date-time.txt` runs as `date_time`. Two stems that differ only in
                             // replaced characters would collide. The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace
