#include "orlith_xlsx/passthrough/kept_parts.h"

#include <deque>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::passthrough {

using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;
using orlith_model::preserved::PreservedRel;

PartNames write_parts(write::Out& out, std::span<const PreservedPart> parts) {
    PartNames names;
    write_new_parts(out, parts, names);
    return names;
}

void write_new_parts(write::Out& out, std::span<const PreservedPart> parts, PartNames& names) {
    std::vector<const PreservedPart*> fresh;
    for (const PreservedPart& part : parts) {
        auto key = package::normalize(part.path);
        if (names.contains(key)) continue;
        names.emplace(std::move(key), out.kept.claim(part.path));
        fresh.push_back(&part);
    }
    for (const PreservedPart* part : fresh) {
        const std::string& name = names.at(package::normalize(part->path));
        out.part(name, part->data, part->content_type);
        if (!part->rels.empty()) write_rels_part(out, name, part->rels, names);
    }
}

std::string part_rels_xml(std::span<const PreservedRel> rels, const PartNames& names) {
    std::string out(xml::DECLARATION);
    out += "<Relationships xmlns=\"";
    out += write::uri::PACKAGE_RELATIONSHIPS;
    out += "\">";
    for (const PreservedRel& rel : rels) {
        const auto target = rel_target(rel, names);
        if (!target) continue;
        out += "<Relationship Id=\"" + xml::esc_attr(rel.id) + "\" Type=\"" + xml::esc_attr(rel.rel_type) +
               "\" Target=\"" + xml::esc_attr(*target) + "\"";
        if (rel.external) out += " TargetMode=\"External\"";
        out += "/>";
    }
    return out + "</Relationships>";
}

void write_rels_part(write::Out& out, std::string_view part_name, std::span<const PreservedRel> rels,
                     const PartNames& names) {
    const auto [folder, file] = package::split_dir(part_name);
    std::string name;
    if (!folder.empty()) name.append(folder).push_back('/');
    name += "_rels/";
    name.append(file);
    name += ".rels";
    // A numbered name must never fall on it later.
    out.kept.claimed.insert(orlith_core::utf8::ascii_lowercase(name));
    out.part(std::move(name), part_rels_xml(rels, names));
}

std::optional<std::string> rel_target(const PreservedRel& rel, const PartNames& names) {
    if (rel.external) return rel.target;
    const auto it = names.find(package::normalize(rel.target));
    if (it == names.end()) return std::nullopt;
    return "/" + it->second;
}

RelIds attach(write::Rels& owner_rels, std::span<const PreservedRel> rels, const PartNames& names) {
    RelIds ids;
    for (const PreservedRel& rel : rels) {
        const auto target = rel_target(rel, names);
        if (!target) continue;
        ids.insert_or_assign(rel.id, owner_rels.add_raw(rel.rel_type, *target, rel.external));
    }
    return ids;
}

std::unordered_set<std::string> reachable(const Preserved& kept, const PreservedRel& rel) {
    std::unordered_map<std::string, const PreservedPart*> index;
    for (const PreservedPart& part : kept.parts) index.insert_or_assign(package::normalize(part.path), &part);
    std::unordered_set<std::string> visited;
    std::deque<std::string> queue{package::normalize(rel.target)};
    while (!queue.empty()) {
        std::string name = std::move(queue.front());
        queue.pop_front();
        if (visited.contains(name)) continue;
        const auto it = index.find(name);
        visited.insert(std::move(name));
        if (it == index.end()) continue;
        for (const PreservedRel& next : it->second->rels) {
            if (!next.external) queue.push_back(package::normalize(next.target));
        }
    }
    return visited;
}

std::optional<std::string> remap(const RelIds& ids, std::string_view id) {
    const auto it = ids.find(std::string(id));
    if (it == ids.end()) return std::nullopt;
    return it->second;
}

}  // namespace orlith_xlsx::passthrough
