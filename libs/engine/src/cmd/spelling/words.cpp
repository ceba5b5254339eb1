/*
 * Splits text into words, decides which need checking and which are known, builds suggestions and
 * replaces words. Checking and replacing share split_words, so both agree on where a word begins
 * and ends. Spans are byte offsets into UTF-8 text. Words with non-ASCII bytes are left unchecked,
 * which lets the suffix and suggestion code treat one byte as one letter.
 */
#include "orlith_engine/cmd/spelling/words.h"

#include <algorithm>
#include <array>

#include <unicode/uchar.h>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/spelling/dictionary.h"

namespace orlith_engine::cmd::spelling {
namespace {

constexpr std::size_t SUGGESTION_LIMIT = 6;
constexpr std::size_t LONGEST_SUGGESTED = 64;
// Tried in this order; the stem left must have at least 3 bytes.
constexpr std::array<std::string_view, 8> SUFFIXES = {"s", "es", "ed", "ing", "ly", "er", "ers", "'s"};

// The apostrophe counts so that "don't" stays one word. Alphabetic characters beyond ASCII count
// too, so "café" is one run and is skipped whole instead of being checked as "caf". Digits end a
// word.
bool is_word_char(char32_t cp) noexcept {
    if (cp < 0x80) return cp == '\'' || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC) != 0;
}

bool is_upper(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// Trims the run's apostrophes; nothing is left of a run of apostrophes alone.
void push_trimmed(std::string_view text, std::size_t begin, std::size_t end, std::vector<WordSpan>& words) {
    while (begin < end && text[begin] == '\'') ++begin;
    while (end > begin && text[end - 1] == '\'') --end;
    if (begin < end) words.push_back(WordSpan{begin, end});
}

bool known_stem(std::string_view stem, const Dictionary& dict) {
    // The second lookup restores a dropped final e: "making" without "ing" is "mak", found as
    // "make".
    return dict.contains(stem) || dict.contains(std::string(stem) + 'e');
}

}  // namespace

std::vector<WordSpan> split_words(std::string_view text) {
    std::vector<WordSpan> words;
    std::size_t start = 0;
    bool in_word = false;
    for (std::size_t at = 0; at < text.size();) {
        // Decoding moves `at` past the character, so its start is saved first; it is also the end
        // of a word that stops here.
        const std::size_t here = at;
        const bool word_char = is_word_char(orlith_core::utf8::decode(text, at));
        if (word_char && !in_word) start = here;
        if (!word_char && in_word) push_trimmed(text, start, here, words);
        in_word = word_char;
    }
    // A word that runs to the end of the text meets no closing character, so it is added here.
    if (in_word) push_trimmed(text, start, text.size(), words);
    return words;
}

bool is_checked(std::string_view word) {
    if (word.size() < 2) return false;
    if (std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return false;
    // All-capital words such as "NASA" are taken for abbreviations. An apostrophe is not a
    // capital, so "DON'T" is still checked.
    return !std::all_of(word.begin(), word.end(), is_upper);
}

bool is_known(std::string_view word, const Dictionary& dict, std::span<const std::string> user_words) {
    const std::string lower = orlith_core::utf8::ascii_lowercase(word);
    if (dict.contains(lower)) return true;
    if (std::any_of(user_words.begin(), user_words.end(),
                    [&](const std::string& user) { return orlith_core::utf8::eq_ignore_ascii_case(user, word); }))
        return true;
    const std::string_view l = lower;
    for (const std::string_view suffix : SUFFIXES) {
        // A miss moves on to the next suffix: "boxes" fails as "boxe" and "boxee", then "es"
        // leaves "box". "bus" is too short to lose its s.
        if (l.size() >= suffix.size() + 3 && l.ends_with(suffix) &&
            known_stem(l.substr(0, l.size() - suffix.size()), dict))
            return true;
    }
    // Handles the y that changes in the plural: "cities" becomes "cit" and then "city".
    return l.ends_with("ies") && dict.contains(std::string(l.substr(0, l.size() - 3)) + 'y');
}

std::vector<std::string> suggestions(std::string_view word, const Dictionary& dict) {
    const std::string lower = orlith_core::utf8::ascii_lowercase(word);
    const std::size_t n = lower.size();
    // A word of n letters takes 54n + 25 lookups: n deletions, n − 1 swaps, 26n replacements and
    // 26(n + 1) insertions. That is 3481 at 64 letters, hence the cap.
    if (n > LONGEST_SUGGESTED) return {};
    std::vector<std::string> found;
    std::string candidate;
    const auto keep = [&] {
        if (dict.contains(candidate)) found.push_back(candidate);
    };
    // Runs up to n itself because a letter can also be inserted after the last one; the other
    // edits need a letter at i.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n) {
            candidate = lower;
            candidate.erase(i, 1);
            keep();
        }
        if (i + 1 < n) {
            candidate = lower;
            std::swap(candidate[i], candidate[i + 1]);
            keep();
        }
        if (i < n) {
            candidate = lower;
            for (char letter = 'a'; letter <= 'z'; ++letter) {
                candidate[i] = letter;
                keep();
            }
        }
        candidate = lower;
        // The inserted 'a' only makes room; the loop overwrites it with each letter in turn.
        candidate.insert(i, 1, 'a');
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            candidate[i] = letter;
            keep();
        }
    }
    // Different edits can reach the same word, as deleting any l of "helllo" does, and unique
    // removes only neighbours. The cut below therefore keeps the first six in alphabetical order,
    // not the closest.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (found.size() > SUGGESTION_LIMIT) found.resize(SUGGESTION_LIMIT);
    // Lookups ran in lower case, so a leading capital is put back: "Teh" gives "The".
    if (!word.empty() && is_upper(word.front())) {
        for (std::string& suggestion : found)
            if (!suggestion.empty()) suggestion.front() = orlith_core::utf8::ascii_upper(suggestion.front());
    }
    return found;
}

std::optional<std::string> replace_words(std::string_view text, std::string_view word, std::string_view to,
                                         bool every) {
    std::string out;
    std::size_t copied = 0;
    bool replaced = false;
    for (const WordSpan& span : split_words(text)) {
        // Case must match exactly, so "Teh" is left alone when the word is "teh".
        if (text.substr(span.begin, span.end - span.begin) != word) continue;
        // Copies the untouched text since the last replacement. In "teh cat, teh dog" the second
        // match starts at 9, so bytes 3 to 9, " cat, ", are copied before the new word.
        out.append(text.substr(copied, span.begin - copied));
        out.append(to);
        copied = span.end;
        replaced = true;
        if (!every) break;
    }
    // An empty result tells the caller that the word was not found, so the cell can be left as it
    // is.
    if (!replaced) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

}  // namespace orlith_engine::cmd::spelling
