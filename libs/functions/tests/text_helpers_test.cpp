/*
 * Tests the helpers shared by the text functions and the table that registers them. Folding and
 * the length check are called directly; the byte-named functions go through the row checker. The
 * common rule is that one character means one code point, whatever its size in UTF-8, so lengths,
 * positions and limits agree between functions.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_functions/registry.h"
#include "orlith_functions/text.h"
#include "orlith_functions/text/helpers.h"
#include "rows.h"

using namespace test;
using namespace test::given;
using orlith_functions::text::check_len;
using orlith_functions::text::fold;

// Folding keeps the length, so a position in the folded text is also valid in the original. That
// is why U+0130, whose full lower case is i plus a combining dot, gives just the i here, while the
// micro sign U+00B5 stays as it is.
TEST(TextHelpers, FoldLowersOneCharacterForOne) {
    const struct {
        std::u32string in;
        std::u32string want;
    } cases[] = {
        {U"\u00C4B", U"\u00E4b"},          // Ä B
        {U"09.,!~", U"09.,!~"},            // digits and punctuation stay
        {U"\u0130", U"i"},                 // İ: the first character of its mapping
        {U"\U00010400x", U"\U00010428x"},  // an astral letter is one character
        {U"\u00B5\u00BF", U"\u00B5\u00BF"},  // below U+00C0 only A-Z change
    };
    // No input is streamed on failure, since a UTF-32 string can't be written to a narrow stream.
    for (const auto& c : cases) EXPECT_EQ(fold(c.in), c.want);
}

TEST(TextHelpers, CheckLenCountsCharactersNotBytes) {
    EXPECT_EQ(show(check_len(std::string(32767, 'a'))), '"' + std::string(32767, 'a') + '"');
    EXPECT_EQ(show(check_len(std::string(32768, 'a'))), "#VALUE!");
    std::string wide;
    for (int i = 0; i < 32767; ++i) wide += "\u00E9";  // two bytes each
    // 32,767 characters but 65,534 bytes: a check on size() would wrongly refuse this text.
    EXPECT_TRUE(check_len(wide).ok());
    EXPECT_EQ(show(check_len(wide + "\u00E9")), "#VALUE!");
}

TEST(TextHelpers, TableRowsAndCategories) {
    for (const orlith_functions::FnSpec& spec : orlith_functions::text::specs()) {
        // Comparing two booleans works in both directions: USDOLLAR must be in the compatibility
        // category, and no other row may be.
        EXPECT_EQ(spec.category == orlith_functions::Category::Compatibility, spec.name == "USDOLLAR") << spec.name;
        EXPECT_FALSE(spec.volatile_) << spec.name;
        const orlith_functions::FnSpec* registered = orlith_functions::lookup(spec.name);
        // Must be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(registered, nullptr) << spec.name;
        // Fails if the registry resolves the name to a different function than this table gives.
        EXPECT_EQ(registered->func, spec.func) << spec.name;
    }
}

TEST(TextHelpers, ByteFormsCountCharacters) {
    // Hides the error helper of the same name for the rest of this test.
    const std::string e = "\u00E9";
    // 1/3 becomes "0." and fifteen threes, hence a length of 17.
    check_calls({
        {"LENB", {s(e)}, "1"},
        {"LEN", {s("a\U0001F600b")}, "3"},
        {"LEN", {n(1.0 / 3)}, "17"},
        {"LEN", {b(true)}, "4"},
        {"LEN", {from_cells(blank())}, "0"},
        {"LEFTB", {s(e + "x"), n(1)}, '"' + e + '"'},
        {"RIGHTB", {s("x" + e), n(1)}, '"' + e + '"'},
        {"MIDB", {s("a" + e + "b"), n(2), n(1)}, '"' + e + '"'},
        {"FINDB", {s("b"), s(e + "b")}, "2"},
        {"SEARCHB", {s("B"), s(e + "b")}, "2"},
        {"REPLACEB", {s(e + e), n(2), n(1), s("x")}, '"' + e + "x\""},
        {"LEN", {s("\xFF\xFE")}, "2"},  // invalid bytes read one character each
    });
}
