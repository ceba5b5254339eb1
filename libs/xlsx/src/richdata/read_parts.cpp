#include <string>

#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/richdata/read.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::richdata {

std::optional<std::string> part(read::Ctx& ctx, std::span<const package::Rel> rels, std::string_view kind) {
    const package::Rel* last = nullptr;
    for (const package::Rel& rel : rels) {
        if (rel.kind != kind) continue;
        if (rel.external) {
            ctx.report.warn("external " + std::string(kind) + " relationship is unsupported; cell pictures may be missing");
            return std::nullopt;
        }
        if (last != nullptr && package::normalize(rel.target) != package::normalize(last->target)) {
            ctx.report.warn("conflicting " + std::string(kind) + " relationships; cell pictures may be missing");
            return std::nullopt;
        }
        last = &rel;
    }
    if (last == nullptr) return std::nullopt;
    return last->target;
}

orlith_core::Result<std::optional<xml::El>, IoError> read_xml(read::Ctx& ctx, std::string_view path,
                                                              std::string_view root) {
    auto bytes = ctx.pkg.read_limited(path, MAX_PART_BYTES);
    if (!bytes) {
        if (bytes.error().kind == IoError::Kind::TooLarge) return bytes.error();
        ctx.report.warn("missing or damaged cell-picture part " + std::string(path) + ": " + bytes.error().display());
        return std::optional<xml::El>();
    }
    if (!*bytes) {
        ctx.report.warn("missing or damaged cell-picture part " + std::string(path) + ": ");
        return std::optional<xml::El>();
    }
    auto tree = xml::parse(**bytes, {.part_name = path});
    if (!tree || tree->name != root) {
        ctx.report.warn("invalid cell-picture part " + std::string(path));
        return std::optional<xml::El>();
    }
    return std::optional<xml::El>(std::move(*tree));
}

orlith_core::Result<std::vector<const xml::El*>, IoError> entries(read::Ctx& ctx, const xml::El& element,
                                                                  std::string_view name) {
    std::vector<const xml::El*> found;
    for (const xml::El& child : element.kids(name)) {
        if (found.size() == MAX_RECORDS) return IoError::too_large("too many cell-picture metadata records");
        found.push_back(&child);
    }
    if (element.attr("count")) {
        const auto count = element.attr_u32("count");
        if (!count || *count != found.size()) {
            ctx.report.warn("cell-picture " + element.name + " count does not match its records");
        }
    }
    return found;
}

}  // namespace orlith_xlsx::richdata
