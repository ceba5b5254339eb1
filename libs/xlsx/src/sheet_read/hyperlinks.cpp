/*
 * Resolves each hyperlink element to one link and stores that link under every cell of its range.
 * A relationship id supplies an external target, and a location either extends that target or
 * stands alone as a place in the book. The cell count and the capped flag live in the pass, so
 * they carry over from one call to the next.
 */
#include <string>

#include "orlith_core/addr.h"
#include "orlith_model/features/comment.h"
#include "pass.h"

namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::Hyperlink;

std::optional<Hyperlink> read_link(const Pass& pass, const xml::El& el) {
    Hyperlink link;
    if (const auto id = el.attr("id")) {
        const auto rel = pass.rel_by_id.find(*id);
        // An unknown id or empty target is no failure yet, since the location may still supply a
        // target.
        if (rel != pass.rel_by_id.end() && !rel->second->target.empty()) {
            link.target = rel->second->target;
            link.external = true;
        }
    }
    if (const auto location = el.attr("location"); location && !location->empty()) {
        if (link.external) {
            link.target += "#" + std::string(*location);
        } else {
            // Leading '#' signs are removed, so "#Sheet2!A1" becomes "Sheet2!A1". For text made
            // only of '#' the search gives npos, min turns that into the length, and the empty
            // target drops the link below.
            link.target = location->substr(std::min(location->find_first_not_of('#'), location->size()));
        }
    }
    if (link.target.empty()) return std::nullopt;
    if (const auto tooltip = el.attr("tooltip")) link.tooltip = std::string(*tooltip);
    // An in-book link shows its place unless the file says otherwise.
    const auto display = el.attr("display");
    if (display && (link.external || *display != link.target)) link.display = std::string(*display);
    return link;
}

}  // namespace

// The cap counts cells over the whole sheet, so repeated elements cannot add up to
// unbounded work.
void read_hyperlinks(Pass& pass, const xml::El& el) {
    if (pass.hyperlinks_capped) return;
    orlith_model::features::HyperlinkMap* links = nullptr;
    for (const xml::El& hyperlink : el.kids("hyperlink")) {
        const auto range = orlith_core::addr::RangeRef::parse(hyperlink.attr("ref").value_or(""));
        if (!range) continue;
        const auto link = read_link(pass, hyperlink);
        if (!link) continue;
        // The map is made writable only once there is a link to store.
        if (links == nullptr) links = &pass.sheet.hyperlinks.make_mut();
        for (const auto cell : range->iter()) {
            // Tested before the insert, so exactly HYPERLINK_CAP cells pass and the warning needs
            // one more.
            if (pass.hyperlink_cells == HYPERLINK_CAP) {
                pass.ctx.report.warn("sheet \"" + pass.sheet.name + "\": hyperlinks past the first " +
                                     std::to_string(HYPERLINK_CAP) + " cells were dropped");
                pass.hyperlinks_capped = true;
                return;
            }
            // Where ranges overlap the later link wins, yet the cell is counted again.
            links->insert_or_assign(cell, *link);
            ++pass.hyperlink_cells;
        }
    }
}

}  // namespace orlith_xlsx::sheet_read
