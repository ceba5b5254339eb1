#include <functional>
#include <mutex>
#include <set>
#include <shared_mutex>

#include "orlith_ui/fonts.h"

namespace orlith_ui::fonts {
namespace {

struct Bound {
    std::shared_mutex lock;
    std::set<std::string, std::less<>> names;
};

// Created on first use by either side.
Bound& bound() {
    static Bound instance;
    return instance;
}

}  // namespace

void set_bound(std::span<const std::string> names) {
    std::set<std::string, std::less<>> fresh(names.begin(), names.end());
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
    return b.names.find(name) != b.names.end();
}

}  // namespace orlith_ui::fonts
