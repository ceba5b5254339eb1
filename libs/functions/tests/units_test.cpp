/*
 * Compares the built-in unit and prefix tables with independently written ones, then checks the
 * name lookup that combines them. The unit rows are matched in order against a CSV file, the
 * prefixes against arrays in the test. Lookup is checked on every plain name and on chosen
 * prefixed or invalid texts. Factors and multipliers are compared for exact equality, so a
 * last-bit difference fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orlith_functions/units.h"

using namespace orlith_functions::engineering;

namespace {

// An empty part between separators is kept, but one after the final separator is not: "a,,b" gives
// three parts and "a,b," gives two. Callers must therefore check the size before reading a last
// column that may be empty.
std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    return parts;
}

// Indexed by the numeric value of UnitCategory, so the order here must follow the enum, and a new
// category needs its name at the same position.
const char* const CATEGORIES[] = {"mass",        "distance", "time",   "pressure",    "force",
                                  "energy",      "power",    "magnetism", "temperature", "volume",
                                  "area",        "information", "speed"};

std::string category_name(UnitCategory c) { return CATEGORIES[static_cast<int>(c)]; }

std::string class_name(PrefixClass c) {
    switch (c) {
        case PrefixClass::None: return "none";
        case PrefixClass::Metric: return "metric";
        case PrefixClass::MetricBinary: return "binary";
    }
    return "?";
}

}  // namespace

// Every row against the written table: the factor is read back from its decimal
// form and must be the same double.
TEST(Units, TableMatchesTheWrittenOne) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/units.csv");
    ASSERT_TRUE(in) << "golden/units.csv";
    const auto rows = units();
    std::string line;
    std::size_t i = 0;
    std::set<std::string> names;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.starts_with("names,")) continue;
        const std::vector<std::string> f = split(line, ',');
        // Fatal checks, because the lines below index fields 0 to 3 and the next table row.
        ASSERT_GE(f.size(), 4u) << line;
        ASSERT_LT(i, rows.size()) << line;
        // The index moves on data lines only, so comments and the header in the CSV do not shift
        // the pairing. Reordering either table breaks it.
        const UnitDef& u = rows[i++];
        const std::vector<std::string> want_names = split(f[0], ' ');
        std::vector<std::string> got_names;
        // Unused name slots in a row are empty and are skipped; the order of the remaining names
        // still has to match.
        for (std::string_view n : u.names) {
            if (!n.empty()) got_names.emplace_back(n);
        }
        EXPECT_EQ(got_names, want_names) << line;
        names.insert(want_names.begin(), want_names.end());
        EXPECT_EQ(category_name(u.category), f[1]) << line;
        EXPECT_EQ(u.factor, std::strtod(f[2].c_str(), nullptr)) << line;
        EXPECT_EQ(class_name(u.prefixes), f[3]) << line;
        // A missing or empty fifth column stands for power 0.
        EXPECT_EQ(u.power, f.size() > 4 && !f[4].empty() ? std::stoi(f[4]) : 0) << line;
    }
    // The loop alone would not notice extra rows in units() after the file ends, so both sides are
    // counted. The set keeps a repeated name once, so a name shared by two rows would lower the
    // last count.
    EXPECT_EQ(i, 103u);
    EXPECT_EQ(rows.size(), 103u);
    EXPECT_EQ(names.size(), 133u);
}

TEST(Units, PrefixesInTheirOrder) {
    const char* metric[] = {"da", "Y", "Z", "E", "P", "T", "G", "M", "k", "h", "e",
                            "d",  "c", "m", "u", "n", "p", "f", "a", "z", "y"};
    // Exponents of ten, parallel to the array above; "da" and "e" both stand for 1.
    const int power[] = {1, 24, 21, 18, 15, 12, 9, 6, 3, 2, 1, -1, -2, -3, -6, -9, -12, -15, -18, -21, -24};
    const auto m = metric_prefixes();
    ASSERT_EQ(m.size(), std::size(metric));
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].text, metric[i]);
        // The double nearest the power of ten, as the decimal literal reads.
        EXPECT_EQ(m[i].factor, std::strtod(("1e" + std::to_string(power[i])).c_str(), nullptr)) << metric[i];
    }
    const char* binary[] = {"ki", "Mi", "Gi", "Ti", "Pi", "Ei", "Zi", "Yi"};
    const auto b = binary_prefixes();
    ASSERT_EQ(b.size(), std::size(binary));
    for (std::size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].text, binary[i]);
        // Binary prefixes step by 2^10: index 0 is 1024 and index 7 is 2^80, each exact in a
        // double.
        EXPECT_EQ(b[i].factor, std::ldexp(1.0, 10 * static_cast<int>(i + 1))) << binary[i];
    }
}

// Every name finds its own row unprefixed, and prefixed names find the row and
// multiplier the ordered search over prefixes gives.
TEST(Units, Resolve) {
    for (const UnitDef& u : units()) {
        for (std::string_view name : u.names) {
            if (name.empty()) continue;
            const auto r = resolve(name);
            ASSERT_TRUE(r) << name;
            // Compares addresses, so resolve must point into the same storage that units()
            // exposes, not at a copy.
            EXPECT_EQ(r->unit, &u) << name;
            EXPECT_EQ(r->multiplier, 1) << name;
        }
    }
    struct Case {
        const char* text;
        const char* main;  // empty: no unit
        double multiplier;
    };
    // The prefix is raised to the power of the unit: "km^2" gives 1e3 * 1e3, not 1e3. The cubes
    // spell out the grouping of their products because each multiplication rounds and the
    // comparison is exact. The texts without a unit cover wrong case ("Kbyte"), a binary prefix on
    // a unit that refuses it ("kim") and malformed powers ("m^^2").
    const Case cases[] = {
        {"km^2", "m2", 1e3 * 1e3},
        {"cm3", "m3", 1e-2 * (1e-2 * 1e-2)},
        {"cm^3", "m3", 1e-2 * (1e-2 * 1e-2)},
        {"dam", "m", 1e1},
        {"dm", "m", 1e-1},
        {"Eibyte", "byte", std::ldexp(1.0, 60)},
        {"kbit", "bit", 1e3},
        {"mK", "K", 1e-3},
        {"uang2", "ang2", 1e-6 * 1e-6},
        {"hPa", "Pa", 1e2},
        {"ebyte", "byte", 1e1},
        {"min", "mn", 1},
        {"kim", "", 0},
        {"Kbyte", "", 0},
        {"mTorr", "", 0},
        {"mC", "", 0},
        {"kift", "", 0},
        {"^2", "", 0},
        {"m^^2", "", 0},
    };
    for (const Case& c : cases) {
        const auto r = resolve(c.text);
        if (*c.main == 0) {
            EXPECT_FALSE(r) << c.text;
            continue;
        }
        // Must be fatal, since the next lines read through r.
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->unit->main_name(), c.main) << c.text;
        EXPECT_EQ(r->multiplier, c.multiplier) << c.text;
    }
}
