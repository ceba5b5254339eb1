#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Words of cell texts: splitting, the known-word test, suggestions, whole-word replacement.
namespace orlith_engine::cmd::spelling {

struct Dictionary;

// A word of a text as bytes [begin, end): a run of letters (any Unicode
// alphabetic character) and ASCII apostrophes, without the apostrophes at its ends.
struct WordSpan {
    std::size_t begin = 0;
    std::size_t end = 0;

    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

std::vector<WordSpan> split_words(std::string_view text);

// False for words the check leaves alone: under 2 characters, all upper-case
// (acronyms), or holding a non-ASCII character.
bool is_checked(std::string_view word);

// In the dictionary (lower-cased), in the user's words (any ASCII case), or a
// dictionary word with one of the common English endings.
bool is_known(std::string_view word, const Dictionary& dict, std::span<const std::string> user_words);

// Up to 6 dictionary words one edit away (deletion, exchange of neighbours,
// replacement, insertion of a letter a-z), byte-sorted; capitalised when `word`
// is. None for words over 64 characters.
std::vector<std::string> suggestions(std::string_view word, const Dictionary& dict);

// `text` with `word` replaced by `to` where it stands as a whole word
// (case-sensitive): the first such place, or every one. None when there is none.
std::optional<std::string> replace_words(std::string_view text, std::string_view word, std::string_view to,
                                         bool every);

}  // namespace orlith_engine::cmd::spelling
