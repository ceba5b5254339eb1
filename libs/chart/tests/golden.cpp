/*
 * Compares a dumped display list with a stored text file, line by line and token by token, or
 * rewrites the file when the environment asks for it. Numbers may differ by 1e-3, which absorbs
 * rounding differences, while line and token counts must agree exactly.
 */
#include "golden.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace orlith_chart::testing {
namespace {

std::string path_of(const std::string& name) { return std::string(ORLITH_TESTS_DIR) + "/golden/" + name + ".txt"; }

// A final separator adds no empty part, so a closing newline does not count as a line.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// The whole token must be consumed: "12px" is not a number, and neither is an empty token.
bool as_number(const std::string& token, double& v) {
    char* end = nullptr;
    v = std::strtod(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size();
}

bool same_token(const std::string& a, const std::string& b) {
    double x = 0;
    double y = 0;
    // A number against a word falls through to the exact comparison.
    if (as_number(a, x) && as_number(b, y)) return std::fabs(x - y) <= 1e-3;
    return a == b;
}

bool same_line(const std::string& a, const std::string& b) {
    const auto ta = split(a, ' ');
    const auto tb = split(b, ' ');
    if (ta.size() != tb.size()) return false;
    for (std::size_t i = 0; i < ta.size(); ++i) {
        if (!same_token(ta[i], tb[i])) return false;
    }
    return true;
}

}  // namespace

void expect_golden(const std::string& name, const std::vector<Prim>& list) {
    const std::string got = dump(list);
    const char* update = std::getenv("ORLITH_UPDATE_GOLDEN");
    // Returns before any comparison, so an updating run cannot fail on differences.
    if (update && std::string(update) == "1") {
        std::ofstream(path_of(name), std::ios::binary) << got;
        return;
    }
    std::ifstream in(path_of(name), std::ios::binary);
    ASSERT_TRUE(in) << "no golden " << path_of(name) << "; run with ORLITH_UPDATE_GOLDEN=1";
    std::stringstream want;
    want << in.rdbuf();
    const auto got_lines = split(got, '\n');
    const auto want_lines = split(want.str(), '\n');
    // The loop below indexes both lists with one counter, so the sizes must match first.
    ASSERT_EQ(got_lines.size(), want_lines.size()) << name << ":\n" << got;
    for (std::size_t i = 0; i < got_lines.size(); ++i) {
        EXPECT_TRUE(same_line(got_lines[i], want_lines[i]))
            << name << " line " << i + 1 << "\n got: " << got_lines[i] << "\nwant: " << want_lines[i];
    }
}

}  // namespace orlith_chart::testing
