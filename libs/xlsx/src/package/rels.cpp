#include <string>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::package {

using orlith_core::Result;

Result<std::vector<Rel>, IoError> Package::rels(std::string_view part) {
    const auto [folder, file] = split_dir(part);
    std::string name = folder.empty() ? "_rels/" : std::string(folder) + "/_rels/";
    name.append(file).append(".rels");

    auto bytes = read_limited(name, MAX_PART);
    if (!bytes) return bytes.error();
    std::vector<Rel> out;
    if (!*bytes) return out;
    const auto root = xml::parse(**bytes);
    if (!root) return out;

    for (const xml::El& el : root->kids("Relationship")) {
        const auto id = el.attr("Id");
        const auto target = el.attr("Target");
        if (!id || !target) continue;
        Rel rel;
        rel.id = *id;
        const std::string_view type = el.attr("Type").value_or("");
        rel.kind = type.substr(type.rfind('/') + 1);  // the whole type when it has no "/"
        const auto mode = el.attr("TargetMode");
        rel.external = mode && orlith_core::utf8::eq_ignore_ascii_case(*mode, "external");
        rel.target = rel.external ? std::string(*target) : resolve(folder, *target);
        out.push_back(std::move(rel));
    }
    return out;
}

}  // namespace orlith_xlsx::package
