#include "orlith_ui/credits/credits.h"
#include "orlith_ui/product.h"

namespace orlith_ui::credits {

// No list is built in yet; the pages say so.
const Data& built_in() {
    static const Data data{.contributors = {},
                           .models = {},
                           .total_commits = 148,
                           .models_total_commits = 0,
                           .site = product::SITE,
                           .support = product::SUPPORT,
                           .profile_base = {}};
    return data;
}

}  // namespace orlith_ui::credits
