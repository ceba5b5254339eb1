#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>

#include "orlith_ui/fonts.h"

namespace orlith_ui::fonts {
namespace {

using Names = std::set<std::string, std::less<>>;

struct Bound {
    std::shared_mutex lock;
    // Behind a pointer, so a new set replaces the old by swapping pointers: g++ 12
    // at -O3 takes a swap of the sets themselves for keeping a local's address.
    std::unique_ptr<const Names> names = std::make_unique<const Names>();
};

// Created on first use by either side.
Bound& bound() {
    static Bound instance;
    return instance;
}

}  // namespace

void set_bound(std::span<const std::string> names) {
    auto fresh = std::make_unique<const Names>(names.begin(), names.end());
    Bound& b = bound();
    {
        std::unique_lock guard(b.lock);
        b.names.swap(fresh);
    }
    // The old set is dropped here, outside the lock.
}

bool is_bound(std::string_view name) noexcept {
    Bound& b = bound();
    std::shared_lock guard(b.lock);
    return b.names->contains(name);
}

}  // namespace orlith_ui::fonts
