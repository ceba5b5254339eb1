/*
 * Tests the engine's line sorting directly on its functions, with no session or command in
 * between. Helpers build sort keys and cell values, key_value turns cells into key values, and
 * sort_order returns line indexes that are checked against expected texts or indexes. Hand-written
 * cases pin down the ranking of value types, ties, letter case and colours. The last test sorts
 * random lines a second way, comparing them in pairs with compare_lines, and requires both orders
 * to be identical.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "orlith_core/cell_error.h"
#include "orlith_core/compare.h"
#include "orlith_engine/cmd/data.h"

namespace {

namespace data = orlith_engine::cmd::data;
using orlith_core::value::CellError;
using orlith_core::value::Ordering;
using orlith_core::value::Value;

// Defaults give the plain case, an ascending sort by value without a custom list, so a test names
// just what it varies.
data::SortKey key(bool descending = false, std::string kind = "values",
                  std::optional<std::vector<std::string>> list = std::nullopt) {
    data::SortKey out;
    out.kind = std::move(kind);
    out.custom_list = std::move(list);
    out.descending = descending;
    return out;
}

Value text(const char* s) { return Value::from(s); }
Value num(double x) { return Value::number(x); }

// The shown texts of `values`, put down column A, in the order one key over
// them gives; blanks as "_".
std::string sorted(const std::vector<Value>& values, data::SortKey key, bool match_case = false) {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    // Blanks are left unset in the sheet but still get a key value below, so line numbers keep
    // matching the indexes of `values`.
    for (std::uint32_t row = 0; row < values.size(); ++row)
        if (!values[row].is_empty()) sheet.set_value(row, 0, values[row]);
    std::vector<data::KeyValue> keyed;
    for (std::uint32_t row = 0; row < values.size(); ++row) keyed.push_back(data::key_value(book, sheet, key, row, 0));
    // The key is moved away here, so the key values above have to be taken first.
    const std::vector<data::SortKey> keys{std::move(key)};
    std::string out;
    for (const std::uint32_t line : data::sort_order(keys, keyed, match_case)) {
        const Value& v = values[line];
        out += (out.empty() ? "" : " ") + (v.is_empty() ? std::string("_") : v.display());
    }
    return out;
}

TEST(SortOrder, ValuesAscendingAndDescendingKeepBlanksLast) {
    const std::vector<Value> mixed{Value(), Value::error(CellError::NA), text("B"), Value::boolean(true), num(2),
                                   text("a"), Value::boolean(false), num(1), Value()};
    // Numbers come first, then texts without regard to case, then FALSE before TRUE, then errors,
    // then blanks.
    EXPECT_EQ(sorted(mixed, key()), "1 2 a B FALSE TRUE #N/A _ _");
    // Descending reverses everything except the blanks: a plain reversal of the ascending order
    // would put the two "_" at the front.
    EXPECT_EQ(sorted(mixed, key(true)), "#N/A TRUE FALSE B a 2 1 _ _");
}

TEST(SortOrder, EqualLinesKeepTheirOrder) {
    struct Case {
        const char* name;
        std::vector<Value> values;
        data::SortKey key;
        const char* want;
    };
    const std::vector<std::string> levels{"High", "Medium", "Low"};
    // Each tie is told apart by its shown text or input position. 0.1 + 0.2 differs from 0.3 in
    // its last bits yet both show as 0.3, and list entries match regardless of case, so "low"
    // finds "Low". Descending with the list also reverses the list: "low" precedes "High", while
    // the blank stays last. "CellColor" with a capital C is not a known kind, so b stays ahead of
    // a.
    const Case cases[] = {
        {"different errors are equal", {Value::error(CellError::Ref), Value::error(CellError::Div0), num(1)}, key(),
         "1 #REF! #DIV/0!"},
        {"different errors descending", {Value::error(CellError::Ref), Value::error(CellError::Div0), num(1)},
         key(true), "#REF! #DIV/0! 1"},
        {"case is ignored", {text("b"), text("B"), text("a")}, key(), "a b B"},
        {"numbers equal to 15 digits", {num(0.1 + 0.2), num(0.3), num(0.1)}, key(), "0.1 0.3 0.3"},
        {"custom list, unlisted last in their order",
         {text("low"), text("High"), text("x"), text("medium"), text("w")},
         key(false, "values", levels),
         "High medium low x w"},
        {"custom list descending keeps blanks last",
         {Value(), text("low"), text("High")},
         key(true, "values", levels),
         "low High _"},
        {"unknown kind leaves the order", {text("b"), text("a")}, key(false, "CellColor"), "b a"},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted(c.values, c.key), c.want) << c.name;
}

TEST(SortOrder, MatchCasePutsLowerCaseFirst) {
    // Case separates only texts that are otherwise equal: "a" still leads, and "b" now goes before
    // "B" although it came second or first in the input.
    EXPECT_EQ(sorted({text("b"), text("B"), text("a")}, key(), true), "a b B");
    // Descending turns the case order round too, so the capital comes first.
    EXPECT_EQ(sorted({text("Apple"), text("apple")}, key(true), true), "Apple apple");
}

TEST(SortOrder, CaseOrderAtTheFirstDifference) {
    // The first letter that differs in case decides, lower case being less. "aB" is less than "Ab"
    // because of its first letter, although its second is a capital. A difference in length alone
    // counts as equal, and the accented pair shows that letters of more than one byte are handled.
    const struct {
        const char* a;
        const char* b;
        Ordering want;
    } cases[] = {
        {"apple", "Apple", Ordering::Less}, {"ApplE", "Apple", Ordering::Greater}, {"aB", "Ab", Ordering::Less},
        {"abc", "ab", Ordering::Equal},     {"\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9", Ordering::Less},
        {"1a", "1a", Ordering::Equal},
    };
    for (const auto& c : cases) EXPECT_EQ(data::case_order(c.a, c.b), c.want) << c.a << " / " << c.b;
}

TEST(SortOrder, LaterKeysDecideTiesOfEarlierOnes) {
    const std::vector<data::SortKey> keys{key(false, "cellColor"), key(true)};
    // Black fill, no fill, red fill, black fill: colour first, then values descending.
    const std::vector<data::KeyValue> values{
        {num(1), 0x000000}, {num(1), 0}, {num(9), 0xFFFFFFFF}, {num(9), 0},
        {num(5), 0xFF0000}, {num(5), 0}, {num(3), 0x000000}, {num(3), 0},
    };
    EXPECT_EQ(data::sort_order(keys, values, false), (std::vector<std::uint32_t>{3, 0, 2, 1}));
}

// The order by comparing whole lines, as sorting did before keys were ranked.
std::vector<std::uint32_t> compared_order(std::span<const data::SortKey> keys, std::span<const data::KeyValue> values,
                                          bool match_case) {
    // Needs at least one key, since the number of lines is found by dividing by it.
    const std::size_t width = keys.size();
    std::vector<std::uint32_t> order(values.size() / width);
    std::iota(order.begin(), order.end(), 0u);
    // The sort has to be stable: lines equal under all keys must keep their input order, or the
    // comparison with sort_order would fail on ties.
    orlith_core::value::stable_sort_by_compare(std::span<std::uint32_t>(order), [&](std::uint32_t a, std::uint32_t b) {
        return data::compare_lines(keys, values.subspan(a * width, width), values.subspan(b * width, width),
                                   match_case);
    });
    return order;
}

// Random lines of mixed values with many ties, under random keys of every kind.
TEST(SortOrder, RankedKeysGiveTheComparedOrder) {
    // Near neighbours are deliberate: both zeros, numbers equal to 15 digits, very small and very
    // large magnitudes, empty text beside blanks, and letters differing only in case. The doubled
    // blank makes ties among blanks more frequent.
    const Value pool[] = {
        Value(), Value(), num(0), num(-0.0), num(-2), num(-2.5), num(-1e-300), num(1e-310), num(-1e300), num(1e300),
        num(1), num(3), num(1 + 1e-15), num(0.1 + 0.2), num(0.3), num(256), num(257), num(65536.5), text(""),
        text("a"), text("A"), text("b"), text("B"), text("ab"), text("aB"), text("Ab"), text("\xC3\xA9"),
        text("\xC3\x89"), text("z"), Value::boolean(true), Value::boolean(false), Value::error(CellError::NA),
        Value::error(CellError::Div0),
    };
    const std::uint32_t colors[] = {0, 0xFF0000, 0xFFFFFFFF};
    const char* const kinds[] = {"values", "values", "cellColor", "fontColor", "list", "other"};
    // A fixed seed makes the trials repeatable with the same standard library.
    std::mt19937 rng(221);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<data::SortKey> keys;
        for (std::size_t k = pick(3) + 1; k > 0; --k) {
            const std::string kind = kinds[pick(std::size(kinds))];
            // "list" is no kind for the engine. It stands here for a "values" key with a custom
            // list, while "other" is passed on as an unknown kind.
            keys.push_back(kind == "list" ? key(pick(2) == 1, "values", std::vector<std::string>{"b", "a"})
                                          : key(pick(2) == 1, kind));
        }
        const bool match_case = pick(2) == 1;
        const std::size_t lines = pick(200) + 1;
        std::vector<data::KeyValue> values;
        for (std::size_t i = 0; i < lines * keys.size(); ++i) {
            const Value& v = pool[pick(std::size(pool))];
            // Entry i belongs to key i % keys.size(), so its number has to suit that key: 0 to 2
            // for "values", with or without a list, and otherwise one of the colours.
            const std::uint32_t number = keys[i % keys.size()].kind == "values" ? static_cast<std::uint32_t>(pick(3))
                                                                                 : colors[pick(std::size(colors))];
            values.push_back({v, number});
        }
        // ASSERT ends the test at the first differing trial, whose number is enough to find the
        // failing input again.
        ASSERT_EQ(data::sort_order(keys, values, match_case), compared_order(keys, values, match_case))
            << "trial " << trial;
    }
}

}  // namespace
