#include "orlith_numfmt/parse_cache.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace orlith_numfmt::parse_cache {

namespace {

struct CodeHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using Map = std::unordered_map<std::string, NumberFormat, CodeHash, std::equal_to<>>;

// Plain flags stay readable while the thread's destructors run, unlike the map.
thread_local bool map_destroyed = false;
thread_local bool map_in_use = false;

struct ThreadMap {
    Map map;
    ~ThreadMap() { map_destroyed = true; }
};

// This thread's map, or none once it has been destroyed.
Map* thread_map() {
    if (map_destroyed) return nullptr;
    thread_local ThreadMap holder;
    return &holder.map;
}

class InUse {
public:
    InUse() noexcept { map_in_use = true; }
    ~InUse() { map_in_use = false; }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
};

}  // namespace

NumberFormat get(std::string_view code) {
    Map* map = code.size() <= MAX_CACHED_CODE_BYTES && !map_in_use ? thread_map() : nullptr;
    if (!map) return NumberFormat::parse(code);
    const InUse in_use;
    if (const auto it = map->find(code); it != map->end()) return it->second;
    NumberFormat format = NumberFormat::parse(code);
    // Bounded by emptying whole rather than by tracking use.
    if (map->size() >= MAX_ENTRIES) map->clear();
    map->emplace(std::string(code), format);
    return format;
}

std::size_t size() noexcept {
    const Map* map = map_in_use ? nullptr : thread_map();
    return map ? map->size() : 0;
}

}  // namespace orlith_numfmt::parse_cache
