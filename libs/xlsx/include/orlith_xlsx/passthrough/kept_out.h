#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orlith_xlsx::passthrough {

// The pass-through state of one save: package relationships waiting to be attached and
// the part names already claimed.
struct KeptOut {
    struct PackageRel {
        std::string type;
        std::string target;
        bool external = false;
    };
    std::vector<PackageRel> package_rels;
    std::unordered_set<std::string> claimed;  // ASCII lower case
    std::uint32_t counter = 0;                // saturates

    // The name a kept part called `name` gets in the package being written: its own when
    // it is well-known and free, else a numbered one in its folder that generated parts
    // never use.
    std::string claim(std::string_view name);
};

}  // namespace orlith_xlsx::passthrough
