#include "orlith_xlsx/write/rels.h"

#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::write {
namespace {

std::string office_type(std::string_view kind) {
    std::string type(uri::RELATIONSHIPS);
    type += '/';
    type += kind;
    return type;
}

std::string id_of(std::size_t position) { return "rId" + std::to_string(position + 1); }

}  // namespace

std::string Rels::push(std::string type, std::string_view target, bool external) {
    rels_.push_back({std::move(type), std::string(target), external});
    return id_of(rels_.size() - 1);
}

std::string Rels::add(std::string_view kind, std::string_view target) {
    if (kind == "vbaProject") return push(std::string(uri::VBA_PROJECT_REL), target, false);
    if (kind == "core-properties") return push(std::string(uri::CORE_PROPERTIES_REL), target, false);
    return push(office_type(kind), target, false);
}

std::string Rels::add_external(std::string_view kind, std::string_view target) {
    return push(office_type(kind), target, true);
}

std::string Rels::add_uri(std::string_view type_uri, std::string_view target) {
    return push(std::string(type_uri), target, false);
}

std::string Rels::add_raw(std::string_view type_uri, std::string_view target, bool external) {
    return push(std::string(type_uri), target, external);
}

std::string Rels::xml() const {
    std::string out(xml::DECLARATION);
    out += "<Relationships xmlns=\"";
    out += uri::PACKAGE_RELATIONSHIPS;
    out += "\">";
    for (std::size_t i = 0; i < rels_.size(); ++i) {
        const Rel& rel = rels_[i];
        out += "<Relationship Id=\"" + id_of(i) + "\" Type=\"" + xml::esc_attr(rel.type) + "\" Target=\"" +
               xml::esc_attr(rel.target) + "\"";
        if (rel.external) out += " TargetMode=\"External\"";
        out += "/>";
    }
    out += "</Relationships>";
    return out;
}

}  // namespace orlith_xlsx::write
