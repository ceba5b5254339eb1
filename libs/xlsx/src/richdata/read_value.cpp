#include <string>

#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/richdata/image_type.h"
#include "orlith_xlsx/richdata/read.h"

namespace orlith_xlsx::richdata {
namespace {

constexpr std::string_view BAD_IMAGE_REL =
    "a cell picture has an external or invalid image relationship; kept its scalar fallback";
constexpr std::string_view NOT_AN_IMAGE =
    "a cell picture is not a supported PNG/JPEG or exceeds 8192 pixels per side / 16 million pixels; kept its "
    "scalar fallback";
constexpr std::string_view OVER_TOTAL =
    "cell pictures exceed the 128 MiB workbook limit; remaining pictures kept their scalar fallbacks";

// The value of the one key with the name, when that key has the type.
std::optional<std::string_view> lookup(const Structure& structure, const std::vector<const xml::El*>& values,
                                       std::string_view name, std::string_view type) {
    const auto& keys = structure.keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i]->attr("n") != name) continue;
        for (std::size_t later = i + 1; later < keys.size(); ++later) {
            if (keys[later]->attr("n") == name) return std::nullopt;
        }
        if (keys[i]->attr("t") != type) return std::nullopt;
        return values[i]->text;
    }
    return std::nullopt;
}

void warn_missing_image(read::Ctx& ctx, const std::string& target, std::string_view why) {
    ctx.report.warn("missing, damaged or oversized cell picture " + target + ": " + std::string(why) +
                    "; kept its scalar fallback");
}

}  // namespace

ImageRels::ImageRels(std::span<const package::Rel> rels) {
    for (const package::Rel& rel : rels) {
        const auto [at, added] = by_id_.try_emplace(rel.id, Found{&rel, false});
        if (!added) at->second.repeated = true;
    }
}

std::optional<ImageRels::Found> ImageRels::find(std::string_view id) const {
    const auto at = by_id_.find(id);
    if (at == by_id_.end()) return std::nullopt;
    return at->second;
}

std::optional<Picture> read_value(read::Ctx& ctx, const xml::El& rv, std::span<const Structure> structures,
                                  std::span<const xml::El* const> rel_records, const ImageRels& images,
                                  PictureCache& cache, std::uint64_t& total) {
    const auto s = rv.attr_u32("s");
    if (!s || *s >= structures.size()) return std::nullopt;
    const Structure& structure = structures[*s];
    if (structure.el->attr("t") != "_localImage") return std::nullopt;
    std::vector<const xml::El*> values;
    for (const xml::El& v : rv.kids("v")) values.push_back(&v);
    if (values.size() != structure.keys.size()) return std::nullopt;

    const auto identifier = lookup(structure, values, "_rvRel:LocalImageIdentifier", "i");
    const auto position = identifier ? xml::read_u32(*identifier) : std::nullopt;
    if (!position || *position >= rel_records.size()) return std::nullopt;
    const auto id = rel_records[*position]->attr("id");
    if (!id) return std::nullopt;
    const auto found = images.find(*id);
    if (!found) return std::nullopt;
    const package::Rel& rel = *found->rel;
    if (found->repeated || rel.kind != "image" || rel.external) {
        ctx.report.warn(std::string(BAD_IMAGE_REL));
        return std::nullopt;
    }

    std::string alt(lookup(structure, values, "Text", "s").value_or(""));
    auto key = std::make_pair(package::normalize(rel.target), std::move(alt));
    if (const auto cached = cache.find(key); cached != cache.end()) return cached->second;

    auto bytes = ctx.pkg.read_bytes(rel.target, MAX_PART_BYTES);
    if (!bytes) {
        warn_missing_image(ctx, rel.target, bytes.error().display());
        return std::nullopt;
    }
    if (!*bytes) {
        warn_missing_image(ctx, rel.target, "");
        return std::nullopt;
    }
    const auto type = image_type(**bytes);
    if (!type) {
        ctx.report.warn(std::string(NOT_AN_IMAGE));
        return std::nullopt;
    }
    // Both terms are at most the limit, so the sum cannot overflow.
    if (total + (*bytes)->size() > MAX_PICTURE_TOTAL) {
        ctx.report.warn(std::string(OVER_TOTAL));
        return std::nullopt;
    }
    total += (*bytes)->size();
    Picture picture(orlith_model::cell::CellPicture{std::move(**bytes), std::string(type->mime), key.second});
    cache.emplace(std::move(key), picture);
    return picture;
}

}  // namespace orlith_xlsx::richdata
