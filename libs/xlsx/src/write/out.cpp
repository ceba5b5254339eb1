#include "orlith_xlsx/write/out.h"

#include <algorithm>

#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::write {

using orlith_core::Result;

namespace {

// Where a part goes among the entries; equal ranks keep the order added.
int rank(std::string_view name) noexcept {
    if (name == "_rels/.rels") return 0;
    if (name.starts_with("docProps/")) return 1;
    if (name == "xl/workbook.xml") return 2;
    if (name == "xl/_rels/workbook.xml.rels") return 3;
    return 4;
}

}  // namespace

void Out::part(std::string name, std::string bytes, std::optional<std::string_view> content_type) {
    if (content_type) overrides.push_back({"/" + name, std::string(*content_type)});
    parts.push_back({std::move(name), std::move(bytes), nullptr});
}

void Out::part(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
               std::optional<std::string_view> content_type) {
    if (content_type) overrides.push_back({"/" + name, std::string(*content_type)});
    parts.push_back({std::move(name), std::string(), std::move(bytes)});
}

void Out::default_type(std::string_view extension, std::string_view content_type) {
    defaults.try_emplace(std::string(extension), content_type);
}

std::string Out::content_types() const {
    std::string out(xml::DECLARATION);
    out += "<Types xmlns=\"";
    out += uri::CONTENT_TYPES;
    out += "\">";
    for (const auto& [extension, type] : defaults) {
        out += "<Default Extension=\"" + xml::esc_attr(extension) + "\" ContentType=\"" + xml::esc_attr(type) + "\"/>";
    }
    for (const Override& o : overrides) {
        out += "<Override PartName=\"" + xml::esc_attr(o.part_name) + "\" ContentType=\"" +
               xml::esc_attr(o.content_type) + "\"/>";
    }
    out += "</Types>";
    return out;
}

Result<std::vector<std::uint8_t>, IoError> Out::archive() const {
    std::vector<const Part*> order;
    order.reserve(parts.size());
    for (const Part& p : parts) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(),
                     [](const Part* a, const Part* b) { return rank(a->name) < rank(b->name); });

    // Lives until finish, which compresses every entry.
    const std::string types = content_types();
    auto zip = package::ZipOut::make();
    if (auto added = zip.add("[Content_Types].xml", types); !added) return added.error();
    for (const Part* p : order) {
        if (auto added = zip.add(p->name, p->view()); !added) return added.error();
    }
    return std::move(zip).finish();
}

}  // namespace orlith_xlsx::write
