/*
 * Reads the relationships of a part from the .rels part stored beside it. The .rels name is
 * derived from the part's name, its XML is read through the package, and each usable element
 * becomes a Rel whose internal target is resolved against the part's folder. rels() and
 * checked_rels() differ only in how they treat XML that does not parse.
 */
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::package {

using orlith_core::Result;

namespace {

// "xl/drawings/drawing1.xml" gives "xl/drawings" and "xl/drawings/_rels/drawing1.xml.rels".
std::pair<std::string_view, std::string> rels_part_of(std::string_view part) {
    // The returned folder is a view into `part`, so `part` must outlive it. An empty part name
    // gives "_rels/.rels", the relationships of the package itself.
    const auto [folder, file] = split_dir(part);
    std::string name = folder.empty() ? "_rels/" : std::string(folder) + "/_rels/";
    name.append(file).append(".rels");
    return {folder, std::move(name)};
}

std::vector<Rel> rels_in(const xml::El& root, std::string_view folder) {
    std::vector<Rel> out;
    for (const xml::El& el : root.kids("Relationship")) {
        const auto id = el.attr("Id");
        const auto target = el.attr("Target");
        // Without an id nothing could refer to it, and without a target it leads nowhere, so it is
        // skipped and the rest are kept.
        if (!id || !target) continue;
        Rel rel;
        rel.id = *id;
        const std::string_view type = el.attr("Type").value_or("");
        rel.kind = type.substr(type.rfind('/') + 1);  // the whole type when it has no "/"
        const auto mode = el.attr("TargetMode");
        // A missing TargetMode means internal.
        rel.external = mode && orlith_core::utf8::eq_ignore_ascii_case(*mode, "external");
        // A hyperlink names no part, even without TargetMode: "#Sheet2!A1", "Book2.xlsx".
        const bool as_written = rel.external || rel.kind == "hyperlink";
        // From folder "xl/worksheets", "../media/image1.png" becomes "xl/media/image1.png".
        rel.target = as_written ? std::string(*target) : resolve(folder, *target);
        out.push_back(std::move(rel));
    }
    return out;
}

}  // namespace

// XML that does not parse gives an empty list, the same as a missing .rels part; archive and size
// errors are still returned.
Result<std::vector<Rel>, IoError> Package::rels(std::string_view part) {
    const auto [folder, name] = rels_part_of(part);
    auto bytes = read_limited(name, MAX_PART);
    if (!bytes) return bytes.error();
    if (!*bytes) return std::vector<Rel>();
    const auto root = xml::parse(**bytes);
    if (!root) return std::vector<Rel>();
    return rels_in(*root, folder);
}

// Here a parse failure is an error naming the .rels part; only a missing one gives an empty list.
Result<std::vector<Rel>, IoError> Package::checked_rels(std::string_view part) {
    const auto [folder, name] = rels_part_of(part);
    auto root = read_xml(name);
    if (!root) return root.error();
    if (!*root) return std::vector<Rel>();
    return rels_in(**root, folder);
}

}  // namespace orlith_xlsx::package
