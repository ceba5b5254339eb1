#include <optional>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/richdata/read.h"

namespace orlith_xlsx::richdata {
namespace {

// The dynamic-array type's position among the metadata types, counting from 1.
orlith_core::Result<std::optional<std::uint32_t>, IoError> dynamic_type(read::Ctx& ctx, const xml::El& root) {
    const xml::El* types = root.child("metadataTypes");
    if (types == nullptr) return std::optional<std::uint32_t>();
    auto records = entries(ctx, *types, "metadataType");
    if (!records) return records.error();
    for (std::size_t i = 0; i < records->size(); ++i) {
        if ((*records)[i]->attr("name") == DYNAMIC_ARRAY_TYPE) return std::optional(static_cast<std::uint32_t>(i + 1));
    }
    return std::optional<std::uint32_t>();
}

bool says_dynamic(const xml::El& block) {
    const xml::El* list = block.child("extLst");
    if (list == nullptr) return false;
    for (const xml::El& ext : list->kids("ext")) {
        const auto uri = ext.attr("uri");
        if (!uri || !orlith_core::utf8::eq_ignore_ascii_case(*uri, DYNAMIC_ARRAY_EXT)) continue;
        const xml::El* properties = ext.child("dynamicArrayProperties");
        return properties != nullptr && properties->attr_bool("fDynamic").value_or(false);
    }
    return false;
}

// Per future-metadata block of the dynamic-array type, whether it says fDynamic.
orlith_core::Result<std::vector<bool>, IoError> dynamic_futures(read::Ctx& ctx, const xml::El& root) {
    for (const xml::El& future : root.kids("futureMetadata")) {
        if (future.attr("name") != DYNAMIC_ARRAY_TYPE) continue;
        auto blocks = entries(ctx, future, "bk");
        if (!blocks) return blocks.error();
        std::vector<bool> dynamic;
        dynamic.reserve(blocks->size());
        for (const xml::El* block : *blocks) dynamic.push_back(says_dynamic(*block));
        return dynamic;
    }
    return std::vector<bool>();
}

}  // namespace

orlith_core::Result<std::vector<bool>, IoError> dynamic_array_blocks(read::Ctx& ctx,
                                                                     std::span<const package::Rel> workbook_rels) {
    const auto metadata = part(ctx, workbook_rels, "sheetMetadata");
    if (!metadata) return std::vector<bool>();
    auto root = read_xml(ctx, *metadata, "metadata");
    if (!root) return root.error();
    const xml::El* cell_metadata = *root ? (*root)->child("cellMetadata") : nullptr;
    if (cell_metadata == nullptr) return std::vector<bool>();
    auto type = dynamic_type(ctx, **root);
    if (!type) return type.error();
    if (!*type) return std::vector<bool>();
    auto futures = dynamic_futures(ctx, **root);
    if (!futures) return futures.error();
    auto blocks = entries(ctx, *cell_metadata, "bk");
    if (!blocks) return blocks.error();
    std::vector<bool> out;
    out.reserve(blocks->size());
    for (const xml::El* block : *blocks) {
        bool dynamic = false;
        for (const xml::El& rc : block->kids("rc")) {
            if (xml::read_u32(rc.attr("t").value_or("")) != **type) continue;
            const auto v = rc.attr_u32("v");
            dynamic = v && *v < futures->size() && (*futures)[*v];
            break;
        }
        out.push_back(dynamic);
    }
    return out;
}

}  // namespace orlith_xlsx::richdata
