#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The system word list the spelling check and the thesaurus read.
namespace orlith_engine::cmd::spelling {

// The first of these that reads whole as UTF-8 is the word list.
inline constexpr std::array<std::string_view, 3> SYSTEM_WORD_LISTS = {
    "/usr/share/dict/words", "/usr/share/dict/american-english", "/usr/share/dict/british-english"};
inline constexpr std::size_t MAX_WORD_LIST_LINES = 2'000'000;

struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Lower-case words, compared byte for byte.
struct Dictionary {
    std::unordered_set<std::string, WordHash, std::equal_to<>> words;

    bool empty() const noexcept { return words.empty(); }
    bool contains(std::string_view word) const { return words.find(word) != words.end(); }
};

// The first readable list of `paths`, trimmed and lower-cased line by line;
// empty when none can be read.
Dictionary load_dictionary(std::span<const std::string> paths);

// The process's dictionary, loaded from SYSTEM_WORD_LISTS on first use and never changed.
const Dictionary& dictionary();

// Makes `dictionary()` read `paths` instead, for a tool's test runs; false, and
// nothing changes, once the dictionary has been loaded.
bool use_word_lists(std::vector<std::string> paths);

// Up to 20 dictionary words, byte-sorted, that start with the stem of `word`
// (its first max(3, n - 2) characters, lower-cased), differ from it and are at
// most 4 bytes longer; none for a word under 3 bytes.
std::vector<std::string> related_words(std::string_view word, const Dictionary& dict);

}  // namespace orlith_engine::cmd::spelling
