#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx::write {

// The package being saved: every writer hands its finished parts here, and the
// archive is made from them in one pass at the end.
struct Out {
    struct Part {
        std::string name;  // no leading "/"
        std::string bytes;
    };
    struct Override {
        std::string part_name;  // with a leading "/"
        std::string content_type;
    };

    std::vector<Part> parts;                      // in the order added
    std::vector<Override> overrides;              // in the order added
    std::map<std::string, std::string> defaults;  // extension → content type, in byte order

    // Adds a part; with a content type, an override for it first. Relationship parts
    // and parts whose extension has a default come without one.
    void part(std::string name, std::string bytes, std::optional<std::string_view> content_type = std::nullopt);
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
