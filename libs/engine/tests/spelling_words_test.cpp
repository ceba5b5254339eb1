/*
 * Tests the word-level functions beneath the spelling commands, without a session: loading a list,
 * splitting text into words, deciding whether a word is known, and finding suggestions,
 * replacements and related words. Most tests load a tiny list through a temporary file, so their
 * expected results can be worked out by hand. One test uses the machine's own list and fails if
 * none is installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_engine/cmd/spelling/dictionary.h"
#include "orlith_engine/cmd/spelling/words.h"
#include "spelling_fixture.h"

namespace {

using namespace orlith_engine::cmd::spelling;
using orlith_engine::testing::word_list;
using orlith_engine::testing::WordListDir;

// Sorted so that the comparison does not depend on the order in which the dictionary holds its
// words.
std::vector<std::string> sorted_words(const Dictionary& dict) {
    std::vector<std::string> words(dict.words.begin(), dict.words.end());
    std::sort(words.begin(), words.end());
    return words;
}

TEST(WordList, TheFirstListThatReadsWholeAsUtf8WinsLineByLine) {
    WordListDir dir;
    // Only "unused" is created; adding a suffix to its path gives a name in the same folder that
    // does not exist.
    const std::string missing = dir.put("unused", "") + ".missing";
    // The first line is good, but the bytes after it are not UTF-8. The whole file is passed over,
    // so "alpha" must not appear in any result.
    const std::string broken = dir.put("broken", "alpha\n\xff\xfe\n");
    // Covers line clean-up: outer spaces and carriage returns are trimmed, the blank line is
    // dropped, letters are lowercased beyond ASCII too, "Zebra" and "zebra" merge, and the last
    // line counts without a line feed.
    const std::string good = dir.put("good", "  Zebra \r\n\r\nÉCOLE\ncan't\nzebra\nlast-without-feed");
    const std::string other = dir.put("other", "other\n");
    const struct {
        const char* name;
        std::vector<std::string> paths;
        std::vector<std::string> words;
    } cases[] = {
        {"missing and invalid lists are passed over", {missing, broken, good, other},
         {"can't", "last-without-feed", "zebra", "\u00e9cole"}},
        {"the first readable list alone", {other, good}, {"other"}},
        {"none readable", {missing, broken}, {}},
        {"no paths", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sorted_words(load_dictionary(c.paths)), c.words) << c.name;
    }
}

TEST(WordList, ReadsAtMostTwoMillionLines) {
    std::string text;
    // Starts at 1 and so writes one line fewer than the limit. "kept" is then the last line
    // allowed and "dropped" the first one past it.
    for (std::size_t line = 1; line < MAX_WORD_LIST_LINES; ++line) text += "x\n";
    text += "kept\ndropped\n";
    WordListDir dir;
    const std::string paths[] = {dir.put("long", text)};
    const Dictionary dict = load_dictionary(paths);
    EXPECT_TRUE(dict.contains("kept"));
    EXPECT_FALSE(dict.contains("dropped"));
}

TEST(WordList, TheSystemListIsInstalled) {
    const Dictionary& dict = dictionary();
    ASSERT_FALSE(dict.empty()) << "install Debian's wamerican (scripts/setup does)";
    EXPECT_TRUE(dict.contains("the"));
    EXPECT_FALSE(is_known("Teh", dict, {}));
    // Byte order keeps six of a dozen one-edit words ("Eh", "Meh", ... "The").
    const auto found = suggestions("Teh", dict);
    EXPECT_EQ(found.size(), 6u);
    for (const std::string& word : found) EXPECT_TRUE(word.front() >= 'A' && word.front() <= 'Z') << word;
    // Depends on the call to `dictionary()` at the top of the test: once the list is loaded,
    // naming other paths is refused.
    EXPECT_FALSE(use_word_lists({"elsewhere"})) << "the loaded dictionary never changes";
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    // Spans are byte offsets with an exclusive end, while `substr` takes a length, hence the
    // subtraction.
    for (const WordSpan& span : split_words(text)) words.emplace_back(text.substr(span.begin, span.end - span.begin));
    return words;
}

TEST(Words, LettersAndAsciiApostrophesMakeWords) {
    // An apostrophe belongs to a word only between letters, so it stays in "don't" and is trimmed
    // from 'quoted'. Digits, punctuation and invalid bytes end a word, which is why "3rd" leaves
    // "rd". Letters of other scripts count as letters.
    const struct {
        std::string_view text;
        std::vector<std::string> words;
    } cases[] = {
        {"HTML, I and caf\u00e9", {"HTML", "I", "and", "caf\u00e9"}},
        {"'quoted' don't", {"quoted", "don't"}},
        {"abc123 3rd", {"abc", "rd"}},
        {"it\u2019s", {"it", "s"}},  // the typographic apostrophe ends a word
        {"'' - 42 ", {}},
        {"\u043f\u0440\u0438\u0432\u0435\u0442\u3002\u65e5\u672c", {"\u043f\u0440\u0438\u0432\u0435\u0442", "\u65e5\u672c"}},
        {"tail'", {"tail"}},
        {"bad\xffword", {"bad", "word"}},
    };
    for (const auto& c : cases) EXPECT_EQ(words_of(c.text), c.words) << c.text;
}

TEST(Words, AcronymsSingleLettersAndNonAsciiWordsAreNotChecked) {
    // "DON'T" is checked although its letters are all capitals: the apostrophe keeps it from
    // passing as an acronym like "HTML".
    const struct {
        std::string_view word;
        bool checked;
    } cases[] = {
        {"HTML", false}, {"I", false}, {"caf\u00e9", false}, {"a", false},
        {"Html", true},  {"ab", true}, {"DON'T", true},      {"don't", true},
    };
    for (const auto& c : cases) EXPECT_EQ(is_checked(c.word), c.checked) << c.word;
}

TEST(Words, KnownWordsTakeTheCommonEndingsAndTheUserWords) {
    const Dictionary dict = word_list({"and", "cat", "party", "carrie", "the", "hope", "quick", "don't", "go"});
    const std::string user[] = {"Zarara"};
    // Endings are undone to reach a listed word: "parties" gives "party", "hoping" gives "hope"
    // and "carried" is "carrie" plus d. "partied" stays unknown because that ending is not turned
    // back into y. "DON'T" matches once lowercased.
    const struct {
        std::string_view word;
        bool known;
    } cases[] = {
        {"The", true},       {"cats", true},    {"parties", true}, {"carried", true}, {"hoped", true},
        {"hoping", true},    {"quickly", true}, {"cat's", true},   {"DON'T", true},   {"zarara", true},
        {"ZARARA", true},    {"goes", false},  // the stem "go" is too short
        {"carriedx", false}, {"partied", false}, {"teh", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_known(c.word, dict, user), c.known) << c.word;
}

TEST(Words, SuggestionsAreOneEditAwaySortedAndCapitalisedLikeTheWord) {
    const Dictionary dict = word_list({"the", "a", "bat", "cat", "eat", "fat", "hat", "mat", "oat", "at", "cart"});
    const struct {
        // "Teh" reaches "the" by swapping two neighbours and takes back its capital. "xat" has
        // eight words one edit away, and the limit of six cuts the sorted list after "hat",
        // dropping "mat" and "oat".
        std::string_view word;
        std::vector<std::string> found;
    } cases[] = {
        {"Teh", {"The"}},
        {"teh", {"the"}},
        {"aa", {"a", "at"}},  // both deletions give "a" once
        {"xat", {"at", "bat", "cat", "eat", "fat", "hat"}},
        {"Cta", {"Cat"}},
        {"Acrt", {"Cart"}},
    };
    for (const auto& c : cases) EXPECT_EQ(suggestions(c.word, dict), c.found) << c.word;

    // Past 64 characters there is no search at all, even for a word one deletion away.
    const std::string q63(63, 'q'), q64(64, 'q'), q65(65, 'q');
    const Dictionary long_words = word_list({q63, q64});
    // At exactly 64 characters the search still runs. The word is in the list itself and comes
    // back along with the one a deletion away.
    EXPECT_EQ(suggestions(q64, long_words), (std::vector<std::string>{q63, q64}));
    EXPECT_EQ(suggestions(q65, long_words), std::vector<std::string>{});
}

TEST(Words, ReplacementTakesWholeWordsOnly) {
    // No whole match gives no value rather than the unchanged text. Case must agree, so "Ot" is
    // left alone. "ot's" is one word and stays, while in "ot1" the digit ends the word and "ot" is
    // replaced.
    const struct {
        std::string_view text;
        bool every;
        std::optional<std::string> out;
    } cases[] = {
        {"not ot", false, "not to"},
        {"ot not ot", false, "to not ot"},
        {"ot not ot", true, "to not to"},
        {"rot otto Ot", true, std::nullopt},
        {"'ot', (ot)", true, "'to', (to)"},
        {"ot's ot1", true, "ot's to1"},
    };
    for (const auto& c : cases) EXPECT_EQ(replace_words(c.text, "ot", "to", c.every), c.out) << c.text;
}

TEST(Thesaurus, WordsSharingTheStemAtMostFourBytesLonger) {
    const Dictionary dict = word_list({"cat", "cats", "catalog", "category", "cattle", "dog", "ca"});
    // The length limit counts from the word asked for: "cat" allows 3 + 4 = 7 bytes, so "catalog"
    // fits and "category" with 8 does not, while "CATS" allows 8 and gets both. The word itself is
    // left out, whatever its case.
    const struct {
        std::string_view word;
        std::vector<std::string> related;
    } cases[] = {
        {"ab", {}},
        {"cat", {"catalog", "cats", "cattle"}},
        {"CATS", {"cat", "catalog", "category", "cattle"}},
        {"catalogs", {"catalog"}},  // stem "catalo"
        {"\u00e9\u00e9", {}},       // 4 bytes but 2 characters: the stem is the whole word
    };
    for (const auto& c : cases) EXPECT_EQ(related_words(c.word, dict), c.related) << c.word;

    std::vector<std::string> many;
    // Makes 25 words, "cataa" to "catee", already in sorted order, so the expected answer is
    // simply the first 20, ending at "catde".
    for (char a = 'a'; a <= 'e'; ++a)
        for (char b = 'a'; b <= 'e'; ++b) many.push_back(std::string("cat") + a + b);
    WordListDir dir;
    std::string text;
    for (const std::string& w : many) text += w + "\n";
    const std::string paths[] = {dir.put("many", text)};
    const auto related = related_words("cat", load_dictionary(paths));
    EXPECT_EQ(related, std::vector<std::string>(many.begin(), many.begin() + 20));
    EXPECT_EQ(related_words("cat", Dictionary{}), std::vector<std::string>{});
}

}  // namespace
