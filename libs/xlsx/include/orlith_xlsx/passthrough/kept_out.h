#pragma once

#include <string>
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
    std::vector<std::string> claimed;
};

}  // namespace orlith_xlsx::passthrough
