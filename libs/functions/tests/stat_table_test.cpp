#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orlith_functions/registry.h"
#include "orlith_functions/stat.h"

using namespace orlith_functions;
// The system header's struct stat hides the namespace from clang.
namespace stats = orlith_functions::stat;

namespace {

// One row of stat_rows.csv: the family's full table as it is meant to be.
struct Row {
    std::string name, min, max, kinds, category, syntax, description;
};

// Fields split at commas outside double quotes; "" inside quotes is a quote.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') out.back() += line[++i];
        else if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

std::vector<Row> expected_rows() {
    std::ifstream in(ORLITH_TESTS_DIR "/stat_rows.csv");
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const std::vector<std::string> f = fields(line);
        if (f.size() == 7) rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return rows;
}

Row as_row(const FnSpec& s) {
    std::string kinds;
    for (std::uint8_t k : s.arg_kinds) kinds += static_cast<char>('0' + k);
    return {std::string(s.name),
            std::to_string(s.min),
            s.max == UINT64_MAX ? "open" : std::to_string(s.max),
            kinds,
            std::string(category_name(s.category)),
            std::string(s.syntax),
            std::string(s.description)};
}

}  // namespace

TEST(StatTable, ExpectedRowsAddUp) {
    const std::vector<Row> rows = expected_rows();
    ASSERT_EQ(rows.size(), 137u);
    std::map<std::string, int> kinds;
    int compatibility = 0;
    for (const Row& r : rows) {
        ++kinds[r.kinds];
        compatibility += r.category == "Compatibility";
    }
    EXPECT_EQ(compatibility, 39);
    EXPECT_EQ(kinds, (std::map<std::string, int>{
                         {"0", 50}, {"1", 65}, {"01", 9}, {"011", 5}, {"101", 3}, {"100", 2}, {"0011", 3}}));
}

// Every registered row matches its expected row, in the expected order, and
// none is missing.
TEST(StatTable, RegisteredRowsMatchTheirPlaces) {
    const std::vector<Row> rows = expected_rows();
    std::size_t next = 0;
    for (const FnSpec& s : stats::specs()) {
        while (next < rows.size() && rows[next].name != s.name) ++next;
        ASSERT_LT(next, rows.size()) << s.name << " is missing or out of order";
        const Row got = as_row(s);
        const Row& want = rows[next];
        EXPECT_EQ(got.min + " " + got.max + " " + got.kinds + " " + got.category,
                  want.min + " " + want.max + " " + want.kinds + " " + want.category)
            << s.name;
        EXPECT_EQ(got.syntax, want.syntax) << s.name;
        EXPECT_EQ(got.description, want.description) << s.name;
        EXPECT_FALSE(s.volatile_) << s.name;
        ++next;
    }
    EXPECT_EQ(stats::specs().size(), rows.size());  // the whole family
}
