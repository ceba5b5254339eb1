/*
 * Checks how cell and range references are read from JSON and written back. Most cases parse a
 * short text and compare either the resulting reference or the error message, which failure()
 * strips of its position. Others write references out and compare the exact text, or go through an
 * in-memory nlohmann::json value. Rows and columns are zero-based in JSON, while a1() shows rows
 * from 1.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr_json.h"
#include "orlith_core/json/value.h"

namespace oj = orlith_core::json;
using namespace orlith_core::addr;

namespace {

// Gives "read" on success, so a text that should have been refused shows up as a mismatch. The
// last " at line " starts the position that gets cut; without one, rfind() yields npos and the
// whole message is kept.
template <typename T>
std::string failure(std::string_view text) {
    const auto r = oj::from_text<T>(text);
    if (r) return "read";
    return r.error().substr(0, r.error().rfind(" at line "));
}

template <typename T>
std::string to_text(const T& v) {
    std::string out;
    EXPECT_TRUE(oj::to_text(v, out));
    return out;
}

TEST(AddrJson, ReadsCellFromObjectOrPair) {
    // A pair lists the row first. Members may come in any order and the unknown "x" is skipped;
    // row 2 and column 3 make D3 each time.
    for (const char* text : {R"({"row": 2, "col": 3})", R"([2, 3])", R"({"col": 3, "x": [1], "row": 2})"}) {
        const auto r = oj::from_text<CellRef>(text);
        ASSERT_TRUE(r) << text << ": " << r.error();
        EXPECT_EQ(r->a1(), "D3") << text;
    }
    // Reading is bounded by the u32 type, not by the sheet: column 16384 is one past XFD and still
    // accepted.
    const auto far = oj::from_text<CellRef>(R"({"row": 4294967295, "col": 16384})");
    ASSERT_TRUE(far) << far.error();
    EXPECT_EQ(*far, (CellRef{4294967295u, 16384}));
}

TEST(AddrJson, RejectsMalformedCellsAndRanges) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A whole-valued 1.0 is refused because it is written as a float, and 4294967296 is one more
    // than a u32 can hold.
    const Case cells[] = {
        {R"({"row": 2})", "missing field `col`"},
        {R"({"row": 2, "row": 2, "col": 1})", "duplicate field `row`"},
        {R"([2])", "invalid length 1, expected struct CellRef with 2 elements"},
        {R"([2, 3, 4])", "trailing characters"},
        {R"({"row": 1.0, "col": 0})", "invalid type: floating point `1.0`, expected u32"},
        {R"({"row": 4294967296, "col": 0})", "invalid value: integer `4294967296`, expected u32"},
        {R"({"row": -1, "col": 0})", "invalid value: integer `-1`, expected u32"},
        {R"("A1")", "invalid type: string \"A1\", expected struct CellRef"},
    };
    for (const auto& c : cells) EXPECT_EQ(failure<CellRef>(c.text), c.message) << c.text;
    const Case ranges[] = {
        {R"({"start": [0, 0]})", "missing field `end`"},
        {R"([[0, 0]])", "invalid length 1, expected struct RangeRef with 2 elements"},
        {R"({"start": [0, 0], "end": null})", "invalid type: null, expected struct CellRef"},
        {R"(7)", "invalid type: integer `7`, expected struct RangeRef"},
    };
    for (const auto& c : ranges) EXPECT_EQ(failure<RangeRef>(c.text), c.message) << c.text;
}

TEST(AddrJson, RangeKeepsCornersAsGiven) {
    const auto r = oj::from_text<RangeRef>(R"({"start": {"row": 5, "col": 0}, "end": {"row": 0, "col": 0}})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->start, (CellRef{5, 0}));
    EXPECT_EQ(r->end, (CellRef{0, 0}));
    // The start row lies below the end row and the corners are not swapped, so there are no cells
    // to visit.
    EXPECT_EQ(std::ranges::distance(r->iter()), 0);
    const auto pair = oj::from_text<RangeRef>("[[0, 1], [2, 3]]");
    ASSERT_TRUE(pair) << pair.error();
    EXPECT_EQ(pair->a1(), "B1:D3");
}

TEST(AddrJson, WritesMembersInDeclaredOrder) {
    EXPECT_EQ(to_text(CellRef{2, 3}), "{\n  \"row\": 2,\n  \"col\": 3\n}");
    EXPECT_EQ(to_text(RangeRef{{0, 0}, {1, 2}}),
              "{\n  \"start\": {\n    \"row\": 0,\n    \"col\": 0\n  },\n  \"end\": {\n    \"row\": 1,\n    \"col\": 2\n  }\n}");
    EXPECT_EQ(to_text(std::optional<RangeRef>()), "null");
}

TEST(AddrJson, ListsOptionalsAndCellPairsRoundTrip) {
    // The second range starts at row 4 and ends at row 3, so the round trip also shows that
    // reversed corners survive.
    const std::vector<RangeRef> ranges = {{{0, 0}, {1, 1}}, {{4, 2}, {3, 0}}};
    const auto back = oj::from_text<std::vector<RangeRef>>(to_text(ranges));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, ranges);

    const auto none = oj::from_text<std::optional<RangeRef>>("null");
    ASSERT_TRUE(none) << none.error();
    EXPECT_FALSE(*none);

    const CellPairs<std::string> pairs = {{{0, 1}, "a"}, {{7, 0}, "b"}};
    nlohmann::json memory;
    ASSERT_TRUE(oj::to_value(pairs, memory));
    // "col" precedes "row" here because nlohmann::json sorts object keys; the text writer keeps
    // the declared order.
    EXPECT_EQ(memory.dump(), R"([[{"col":1,"row":0},"a"],[{"col":0,"row":7},"b"]])");
    const auto from_memory = oj::from_value<CellPairs<std::string>>(memory);
    ASSERT_TRUE(from_memory) << from_memory.error();
    EXPECT_EQ(*from_memory, pairs);

    EXPECT_EQ(failure<CellPairs<std::string>>(R"([[[0, 0]]])"), "invalid length 1, expected a tuple of size 2");
}

}  // namespace
