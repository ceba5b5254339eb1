#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/passthrough/kept_out.h"
#include "orlith_xlsx/richdata/pictures_out.h"
#include "orlith_xlsx/styles/dxfs.h"
#include "orlith_xlsx/write/sst.h"

namespace orlith_xlsx::write {

// The package being saved: every writer hands its finished parts here, and the
// archive is made from them in one pass at the end.
struct Out {
    struct Part {
        std::string name;  // no leading "/"
        std::string bytes;
        // Kept bytes go to the archive as they are, shared with the workbook.
        std::shared_ptr<const std::vector<std::uint8_t>> shared;

        std::string_view view() const noexcept {
            if (!shared) return bytes;
            return {reinterpret_cast<const char*>(shared->data()), shared->size()};
        }
    };
    struct Override {
        std::string part_name;  // with a leading "/"
        std::string content_type;
    };

    std::vector<Part> parts;                      // in the order added
    std::vector<Override> overrides;              // in the order added
    std::map<std::string, std::string> defaults;  // extension → content type, in byte order

    // What the sheet writers hand on to the workbook writer.
    styles::Dxfs dxfs;
    Sst sst;
    std::vector<std::string> chart_formulas;  // data formulas of extended charts
    std::vector<std::string> persons;         // threaded-comment authors, first use first
    std::unordered_map<std::string, std::size_t> person_index;  // position of each name in `persons`
    richdata::PicturesOut pictures;
    passthrough::KeptOut kept;
    // Numbers last used across the save; incremented before use, so parts count from 1.
    std::uint32_t last_image = 0;
    std::uint32_t last_chart = 0;
    std::uint32_t last_drawing = 0;
    std::uint32_t last_table_part = 0;
    std::uint32_t last_comments = 0;
    std::uint32_t last_table_id = 0;
    // Note-drawing shape ids come in blocks of 1,024, one block number per block; a
    // sheet takes as many consecutive blocks as its notes fill, so ids never collide.
    std::uint32_t last_vml_block = 0;
    // Table names given out so far, in ASCII lower case, and per base name the next
    // number to try, so that many equal names stay linear. Names are unique across
    // the save: structured references must not be ambiguous.
    std::unordered_set<std::string> table_names;
    std::unordered_map<std::string, std::uint64_t> table_name_next;
    bool dynamic_arrays = false;     // a cell was written with the dynamic-array metadata
    bool full_calc_on_load = false;  // a formula cell was written without a cached value

    // Adds a part; with a content type, an override for it first. Relationship parts
    // and parts whose extension has a default come without one.
    void part(std::string name, std::string bytes, std::optional<std::string_view> content_type = std::nullopt);
    void part(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
              std::optional<std::string_view> content_type);
    // Registers the content type of an extension; the first registration stays.
    void default_type(std::string_view extension, std::string_view content_type);

    // "[Content_Types].xml": the defaults, then the overrides.
    std::string content_types() const;
    // The archive: "[Content_Types].xml", then the package relationships, the document
    // properties, the workbook part and its relationships, then every other part in the
    // order added.
    orlith_core::Result<std::vector<std::uint8_t>, IoError> archive() const;
};

}  // namespace orlith_xlsx::write
