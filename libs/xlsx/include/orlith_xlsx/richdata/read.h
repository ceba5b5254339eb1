#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/shared.h"
#include "orlith_model/store/cell.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/richdata/format.h"
#include "orlith_xlsx/xml/el.h"

// In-cell pictures of a package: cell → value metadata → future metadata → rich value →
// structure and image relationship → media part. Whatever breaks the chain keeps the
// cells' stored values and says so in the report; only the size limits end the read.
namespace orlith_xlsx::richdata {

using Picture = orlith_core::Shared<orlith_model::cell::CellPicture>;

// Pictures made so far, by normalised image path and alternative text, so that an image
// many cells show is read and counted once.
using PictureCache = std::map<std::pair<std::string, std::string>, Picture>;

// A structure record and its keys, listed once for every rich value that uses it.
struct Structure {
    const xml::El* el = nullptr;
    std::vector<const xml::El*> keys;
};

// The image relationships by id; `repeated` marks an id more than one relationship has.
class ImageRels {
public:
    explicit ImageRels(std::span<const package::Rel> rels);

    struct Found {
        const package::Rel* rel = nullptr;
        bool repeated = false;
    };
    std::optional<Found> find(std::string_view id) const;

private:
    std::unordered_map<std::string_view, Found> by_id_;
};

// The pictures by value-metadata block: entry k belongs to the cells with vm = k + 1.
orlith_core::Result<read::CellPictures, IoError> read(read::Ctx& ctx, std::span<const package::Rel> workbook_rels);

// Per cell-metadata block, whether it marks a dynamic array: entry k belongs to the
// cells with cm = k + 1. A block counts when it names dynamic-array metadata whose
// properties say fDynamic.
orlith_core::Result<std::vector<bool>, IoError> dynamic_array_blocks(read::Ctx& ctx,
                                                                     std::span<const package::Rel> workbook_rels);

// The target of the relationship of the short kind; none, with a warning, when one is
// external or two point at different parts.
std::optional<std::string> part(read::Ctx& ctx, std::span<const package::Rel> rels, std::string_view kind);

// The part parsed, when its root has the local name; none with a warning when it is
// missing, damaged or another part. Only a part over 16 MiB is an error.
orlith_core::Result<std::optional<xml::El>, IoError> read_xml(read::Ctx& ctx, std::string_view path,
                                                              std::string_view root);

// The children of the name, in order; more than 100,000 are an error. A `count` that
// disagrees is warned about and otherwise ignored.
orlith_core::Result<std::vector<const xml::El*>, IoError> entries(read::Ctx& ctx, const xml::El& element,
                                                                  std::string_view name);

// One rich value as a picture, or none. `total` is the bytes of the pictures made so far.
std::optional<Picture> read_value(read::Ctx& ctx, const xml::El& rv, std::span<const Structure> structures,
                                  std::span<const xml::El* const> rel_records, const ImageRels& images,
                                  PictureCache& cache, std::uint64_t& total);

}  // namespace orlith_xlsx::richdata
