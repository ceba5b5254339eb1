/*
 * Compiles patterns for the regex functions and remembers the outcome per thread, failures
 * included. build_regex looks for the pattern and case flag together, compiles on a miss, and
 * replaces the least recently used entry when the cache is full.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "orlith_functions/text/regex.h"
#include "orlith_functions/text/regex_syntax.h"

namespace orlith_functions::text {
namespace {

constexpr std::size_t CACHE_SIZE = 64;

// Null when the pattern is refused or does not compile.
Regex compile(std::string_view pattern, bool case_insensitive) {
    const std::optional<std::string> translated = translate_pattern(pattern);
    if (!translated) return nullptr;
    RE2::Options options;
    options.set_log_errors(false);  // a bad pattern is the user's #VALUE!, not a log line per cell
    options.set_max_mem(REGEX_MAX_MEM);
    options.set_case_sensitive(!case_insensitive);
    auto re = std::make_shared<const RE2>(*translated, options);
    return re->ok() ? re : nullptr;
}

struct Entry {
    std::string pattern;
    bool case_insensitive = false;
    Regex re;  // null: the pattern failed
    std::uint64_t used = 0;
};

}  // namespace

orlith_core::value::ErrorOr<Regex> build_regex(std::string_view pattern, bool case_insensitive) {
    // Refused before the lookup, so an oversized pattern is never copied into the cache.
    if (pattern.size() > MAX_PATTERN_BYTES) return orlith_core::value::CellError::Value;
    // Each thread has its own cache and clock, so no lock is needed.
    thread_local std::vector<Entry> cache;
    thread_local std::uint64_t clock = 0;
    Entry* slot = nullptr;
    for (Entry& e : cache) {
        if (e.case_insensitive == case_insensitive && e.pattern == pattern) {
            slot = &e;
            break;
        }
    }
    if (!slot) {
        if (cache.size() < CACHE_SIZE) {
            slot = &cache.emplace_back();
        } else {
            slot = &cache.front();
            for (Entry& e : cache)
                if (e.used < slot->used) slot = &e;
        }
        *slot = Entry{std::string(pattern), case_insensitive, compile(pattern, case_insensitive), 0};
    }
    // Stamped on hits and misses alike; the smallest stamp marks the entry to evict.
    slot->used = ++clock;
    if (!slot->re) return orlith_core::value::CellError::Value;
    // The caller shares ownership, so evicting the entry later does not destroy a regex still in
    // use.
    return slot->re;
}

}  // namespace orlith_functions::text
