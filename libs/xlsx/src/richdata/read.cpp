#include "orlith_xlsx/richdata/read.h"

#include <string>

#include "orlith_core/utf8.h"

namespace orlith_xlsx::richdata {
namespace {

using read::CellPictures;
using Rels = std::vector<package::Rel>;

// The rich-value type's position among the metadata types, counting from 1; none when
// there is none, or (with a warning) more than one.
orlith_core::Result<std::optional<std::uint32_t>, IoError> rich_value_type(read::Ctx& ctx, const xml::El& root) {
    const xml::El* types = root.child("metadataTypes");
    if (types == nullptr) return std::optional<std::uint32_t>();
    auto records = entries(ctx, *types, "metadataType");
    if (!records) return records.error();
    std::optional<std::uint32_t> found;
    for (std::size_t i = 0; i < records->size(); ++i) {
        if ((*records)[i]->attr("name") != RICH_VALUE_TYPE) continue;
        if (found) {
            ctx.report.warn("duplicate XLRICHVALUE metadata types; cell pictures were not loaded");
            return std::optional<std::uint32_t>();
        }
        found = static_cast<std::uint32_t>(i + 1);
    }
    return found;
}

// The rich-value position each future-metadata block names.
orlith_core::Result<std::vector<std::optional<std::uint32_t>>, IoError> future_positions(read::Ctx& ctx,
                                                                                        const xml::El& future) {
    auto blocks = entries(ctx, future, "bk");
    if (!blocks) return blocks.error();
    std::vector<std::optional<std::uint32_t>> positions;
    positions.reserve(blocks->size());
    for (const xml::El* block : *blocks) {
        std::optional<std::uint32_t> position;
        if (const xml::El* list = block->child("extLst")) {
            for (const xml::El& ext : list->kids("ext")) {
                const auto uri = ext.attr("uri");
                if (!uri || !orlith_core::utf8::eq_ignore_ascii_case(*uri, RICH_VALUE_EXT)) continue;
                if (const xml::El* rvb = ext.child("rvb")) position = rvb->attr_u32("i");
                break;
            }
        }
        positions.push_back(position);
    }
    return positions;
}

const xml::El* rich_value_future(const xml::El& root) {
    for (const xml::El& future : root.kids("futureMetadata")) {
        if (future.attr("name") == RICH_VALUE_TYPE) return &future;
    }
    return nullptr;
}

// The three rich-value parts, each from the relationships met so far.
struct ChainParts {
    std::string values;
    std::string structures;
    std::string images;
};

orlith_core::Result<std::optional<ChainParts>, IoError> chain_parts(read::Ctx& ctx, Rels rels,
                                                                    const std::string& metadata) {
    const auto append = [&](const std::string& from) -> orlith_core::Result<void, IoError> {
        auto more = ctx.pkg.rels(from);
        if (!more) return more.error();
        rels.insert(rels.end(), more->begin(), more->end());
        return {};
    };
    if (auto appended = append(metadata); !appended) return appended.error();
    auto values = part(ctx, rels, "rdRichValue");
    if (!values) {
        ctx.report.warn("missing rich-value data relationship; cell pictures were not loaded");
        return std::optional<ChainParts>();
    }
    if (auto appended = append(*values); !appended) return appended.error();
    auto structures = part(ctx, rels, "rdRichValueStructure");
    auto images = part(ctx, rels, "richValueRel");
    if (!structures || !images) {
        ctx.report.warn("missing rich-value structure or image relationships; cell pictures were not loaded");
        return std::optional<ChainParts>();
    }
    return std::optional<ChainParts>(ChainParts{std::move(*values), std::move(*structures), std::move(*images)});
}

// Every rich value as an optional picture, by position.
orlith_core::Result<std::optional<std::vector<std::optional<Picture>>>, IoError> rich_values(read::Ctx& ctx,
                                                                                            const ChainParts& at) {
    using Values = std::optional<std::vector<std::optional<Picture>>>;
    auto data = read_xml(ctx, at.values, "rvData");
    if (!data) return data.error();
    if (!*data) return Values();
    auto structure_part = read_xml(ctx, at.structures, "rvStructures");
    if (!structure_part) return structure_part.error();
    if (!*structure_part) return Values();
    auto rel_part = read_xml(ctx, at.images, "richValueRels");
    if (!rel_part) return rel_part.error();
    if (!*rel_part) return Values();
    auto image_rels = ctx.pkg.rels(at.images);
    if (!image_rels) return image_rels.error();

    auto structure_records = entries(ctx, **structure_part, "s");
    if (!structure_records) return structure_records.error();
    auto rel_records = entries(ctx, **rel_part, "rel");
    if (!rel_records) return rel_records.error();
    auto value_records = entries(ctx, **data, "rv");
    if (!value_records) return value_records.error();

    std::vector<Structure> structures;
    structures.reserve(structure_records->size());
    for (const xml::El* s : *structure_records) {
        Structure structure{s, {}};
        for (const xml::El& key : s->kids("k")) structure.keys.push_back(&key);
        structures.push_back(std::move(structure));
    }
    const ImageRels images(*image_rels);
    PictureCache cache;
    std::uint64_t total = 0;
    std::vector<std::optional<Picture>> pictures;
    pictures.reserve(value_records->size());
    for (const xml::El* rv : *value_records) {
        auto picture = read_value(ctx, *rv, structures, *rel_records, images, cache, total);
        if (!picture) {
            ctx.report.warn(
                "some rich values are unsupported or malformed; their scalar fallbacks were retained (cell pictures "
                "may be missing)");
        }
        pictures.push_back(std::move(picture));
    }
    return Values(std::move(pictures));
}

}  // namespace

orlith_core::Result<CellPictures, IoError> read(read::Ctx& ctx, std::span<const package::Rel> workbook_rels) {
    const auto metadata = part(ctx, workbook_rels, "sheetMetadata");
    if (!metadata) return CellPictures{};
    auto root = read_xml(ctx, *metadata, "metadata");
    if (!root) return root.error();
    if (!*root) return CellPictures{};

    auto type = rich_value_type(ctx, **root);
    if (!type) return type.error();
    if (!*type) return CellPictures{};

    auto parts = chain_parts(ctx, Rels(workbook_rels.begin(), workbook_rels.end()), *metadata);
    if (!parts) return parts.error();
    if (!*parts) return CellPictures{};
    auto made = rich_values(ctx, **parts);
    if (!made) return made.error();
    if (!*made) return CellPictures{};
    const auto& pictures = **made;

    const xml::El* future = rich_value_future(**root);
    if (future == nullptr) {
        ctx.report.warn("missing XLRICHVALUE future metadata; cell pictures were not loaded");
        return CellPictures{};
    }
    auto positions = future_positions(ctx, *future);
    if (!positions) return positions.error();

    const xml::El* value_metadata = (*root)->child("valueMetadata");
    if (value_metadata == nullptr) return CellPictures{};
    auto blocks = entries(ctx, *value_metadata, "bk");
    if (!blocks) return blocks.error();
    CellPictures out;
    out.reserve(blocks->size());
    for (const xml::El* block : *blocks) {
        std::optional<Picture> picture;
        for (const xml::El& rc : block->kids("rc")) {
            if (xml::read_u32(rc.attr("t").value_or("")) != **type) continue;
            const auto v = rc.attr_u32("v");
            if (v && *v < positions->size()) {
                const auto p = (*positions)[*v];
                if (p && *p < pictures.size()) picture = pictures[*p];
            }
            break;
        }
        out.push_back(std::move(picture));
    }
    return out;
}

}  // namespace orlith_xlsx::richdata
