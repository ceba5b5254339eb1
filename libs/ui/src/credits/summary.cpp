/*
 * Builds a one-line text of a contributor's counts, line changes and commit dates.
 */
#include <string>

#include "orlith_ui/credits/credits.h"

namespace orlith_ui::credits {

std::string Contributor::summary() const {
    // Widened to 128 bits before subtracting, so more deletions than additions give a negative
    // delta: 3 added and 10 deleted make -7.
    const __int128 delta = static_cast<__int128>(lines_added) - static_cast<__int128>(lines_deleted);
    return "@" + username + ": " + std::to_string(merged_prs) + " PRs, " + std::to_string(commits) + " commits, +" +
           group(lines_added) + " / \u2212" + group(lines_deleted) + " lines (\u0394 " + signed_text(delta) + "), +" +
           std::to_string(assets_added) + " / \u2212" + std::to_string(assets_removed) + " binary assets, " +
           date_cell(first_commit) + " \u2013 " + date_cell(last_commit);
}

}  // namespace orlith_ui::credits
