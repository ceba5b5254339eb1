/*
 * Loads the word list that spelling checks use and finds words sharing a stem. The candidate paths
 * sit behind a mutex and can be replaced until the dictionary is first requested; that request
 * reads the first usable file, and the result then stays fixed for the life of the process.
 * Entries are stored in lower case, so words are lower-cased before they are looked up.
 */
#include "orlith_engine/cmd/spelling/dictionary.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/io/read_file.h"

namespace orlith_engine::cmd::spelling {
namespace {

// Far above any real word list; a larger file is not a word list.
constexpr std::uint64_t MAX_WORD_LIST_BYTES = std::uint64_t{256} << 20;

// The cast matters where char is signed: bytes from 0x80 up would be negative and pass as ASCII.
bool is_ascii(std::string_view text) noexcept {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The lines of a word list, each trimmed and lower-cased.
Dictionary words_of(std::string_view text) {
    // One more than the newlines, as the last line may lack one: "a\nb" has one newline and two
    // lines.
    const auto lines = std::min<std::size_t>(
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1, MAX_WORD_LIST_LINES);
    Dictionary dict;
    dict.words.reserve(lines);
    std::size_t at = 0;
    for (std::size_t line = 0; line < MAX_WORD_LIST_LINES && at < text.size(); ++line) {
        // Without a final newline, find returns npos and the end falls back to the text size; the
        // next start then lies past the end and stops the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.ends_with('\r')) word.remove_suffix(1);
        word = orlith_core::utf8::trim(word);
        if (word.empty()) continue;
        dict.words.insert(is_ascii(word) ? orlith_core::utf8::ascii_lowercase(word)
                                         : orlith_core::case_map::lower(word));
    }
    return dict;
}

struct WordLists {
    std::mutex mutex;
    std::vector<std::string> paths{SYSTEM_WORD_LISTS.begin(), SYSTEM_WORD_LISTS.end()};
    bool loaded = false;
};

WordLists& word_lists() {
    static WordLists lists;
    return lists;
}

}  // namespace

Dictionary load_dictionary(std::span<const std::string> paths) {
    // Lists are not merged: the first file that can be read and is valid UTF-8 wins. If none
    // qualifies, the dictionary is empty, which the spelling command reports as an error.
    for (const std::string& path : paths) {
        auto bytes = io::read_file(path, MAX_WORD_LIST_BYTES);
        if (!bytes) continue;
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (!orlith_core::utf8::valid(text)) continue;
        return words_of(text);
    }
    return {};
}

const Dictionary& dictionary() {
    // Initialised once, with concurrent first callers waiting. The flag is set under the lock
    // before loading, so the paths are final even if no file could be used.
    static const Dictionary dict = [] {
        WordLists& lists = word_lists();
        const std::lock_guard lock(lists.mutex);
        lists.loaded = true;
        return load_dictionary(lists.paths);
    }();
    return dict;
}

bool use_word_lists(std::vector<std::string> paths) {
    WordLists& lists = word_lists();
    const std::lock_guard lock(lists.mutex);
    // Once the dictionary has taken its paths, new ones would have no effect, so the caller is
    // told false.
    if (lists.loaded) return false;
    lists.paths = std::move(paths);
    return true;
}

std::vector<std::string> related_words(std::string_view word, const Dictionary& dict) {
    constexpr std::size_t LIMIT = 20;
    const std::string lower = orlith_core::case_map::lower(word);
    if (lower.size() < 3) return {};
    const std::size_t chars = orlith_core::utf8::count_chars(lower);
    // Over five characters the last two are dropped, otherwise the first three are kept: "walked"
    // gives "walk", "walks" gives "wal".
    const std::string_view stem = orlith_core::utf8::first_chars(lower, chars > 5 ? chars - 2 : 3);
    std::vector<std::string> related;
    for (const std::string& candidate : dict.words) {
        if (candidate.starts_with(stem) && candidate != lower && candidate.size() <= lower.size() + 4)
            related.push_back(candidate);
    }
    const auto kept = std::min(related.size(), LIMIT);
    // Only the alphabetically first 20 are put in order, which is cheaper than sorting every
    // match.
    std::partial_sort(related.begin(), related.begin() + static_cast<std::ptrdiff_t>(kept), related.end());
    related.resize(kept);
    return related;
}

}  // namespace orlith_engine::cmd::spelling
