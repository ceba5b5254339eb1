#include <algorithm>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "orlith_engine/display.h"

namespace orlith_engine::display {

namespace {

struct CodeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view code) const noexcept { return std::hash<std::string_view>{}(code); }
};

// Bounded by emptying rather than eviction: distinct codes are few in practice.
constexpr std::size_t CACHE_LIMIT = 4096;

struct Cache {
    std::mutex lock;
    std::unordered_map<std::string, orlith_numfmt::NumberFormat, CodeHash, std::equal_to<>> formats;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

orlith_numfmt::NumberFormat parsed(std::string_view code) {
    Cache& shared = cache();
    {
        std::lock_guard guard(shared.lock);
        if (auto it = shared.formats.find(code); it != shared.formats.end()) return it->second;
    }
    // Parsed outside the lock: two threads may both parse a code, the later insert wins.
    orlith_numfmt::NumberFormat format = orlith_numfmt::NumberFormat::parse(code);
    std::lock_guard guard(shared.lock);
    if (shared.formats.size() > CACHE_LIMIT) shared.formats.clear();
    shared.formats.insert_or_assign(std::string(code), format);
    return format;
}

bool has_date_section(const orlith_numfmt::NumberFormat& format) noexcept {
    return std::ranges::any_of(format.inner().sections, [](const orlith_numfmt::parse::Section& section) {
        return section.kind == orlith_numfmt::parse::SectionKind::Date;
    });
}

}  // namespace orlith_engine::display
