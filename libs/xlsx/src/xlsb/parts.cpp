/*
 * Looks up and checks the parts of an XLSB package. content_types and relationships read
 * size-limited parts and parse them with metadata, check_type compares a part's declared type with
 * the expected one, and required reads a part that has to exist. is_xlsb chains the first three to
 * recognise a workbook and treats their errors as a plain no. A limited read can give an error, no
 * part or its bytes, so each reader tests twice before using them.
 */
#include <array>
#include <set>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xlsb/metadata.h"

namespace orlith_xlsx::xlsb {

using orlith_core::Result;

namespace {

constexpr std::uint64_t METADATA_LIMIT = 1'048'576;

// Tried in order; each is compared byte for byte.
constexpr std::array<std::string_view, 3> TYPE_PREFIXES = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/",
    "http://schemas.microsoft.com/office/2006/relationships/",
};

// A known prefix is cut off, leaving a short name such as officeDocument. An unknown type keeps
// its full text behind a marker, so it cannot be mistaken for a short name.
std::string short_type(std::string_view type) {
    for (const std::string_view prefix : TYPE_PREFIXES) {
        if (type.starts_with(prefix)) return std::string(type.substr(prefix.size()));
    }
    return "unsupported:" + std::string(type);
}

// Relationships lie in a _rels folder next to their source: xl/workbook.bin gives
// xl/_rels/workbook.bin.rels. An empty source stands for the package itself.
std::string rels_name(std::string_view source) {
    if (source.empty()) return "_rels/.rels";
    const auto [folder, file] = package::split_dir(source);
    if (folder.empty()) return "_rels/" + std::string(file) + ".rels";
    return std::string(folder) + "/_rels/" + std::string(file) + ".rels";
}

// A name without a dot is returned whole.
std::string_view extension(std::string_view part) {
    const auto dot = part.rfind('.');
    return dot == std::string_view::npos ? part : part.substr(dot + 1);
}

}  // namespace

Result<std::vector<Entry>, IoError> content_types(package::Package& package) {
    auto bytes = package.read_limited("[Content_Types].xml", METADATA_LIMIT);
    if (!bytes) return bytes.error();
    if (!*bytes) return invalid("missing content types");
    return metadata(**bytes, write::uri::CONTENT_TYPES, "Types");
}

Result<std::vector<package::Rel>, IoError> relationships(package::Package& package, std::string_view source) {
    auto bytes = package.read_limited(rels_name(source), METADATA_LIMIT);
    if (!bytes) return bytes.error();
    if (!*bytes) return invalid("missing relationships for " + std::string(source));
    auto entries = metadata(**bytes, write::uri::PACKAGE_RELATIONSHIPS, "Relationships");
    if (!entries) return entries.error();

    // Targets are relative to the folder of the source part, not to the _rels folder.
    const std::string_view folder = package::split_dir(source).first;
    std::vector<package::Rel> rels;
    // The views point into entries, which outlives this set and is not changed by the loop.
    std::set<std::string_view> ids;
    for (const Entry& entry : *entries) {
        if (entry.name != "Relationship") continue;
        const std::string* id = entry.attr("Id");
        if (id == nullptr || id->empty()) return invalid("relationship has no ID");
        if (!ids.insert(*id).second) return invalid("duplicate relationship ID");
        const std::string* type = entry.attr("Type");
        if (type == nullptr) return invalid("relationship has no type");
        const std::string* target = entry.attr("Target");
        if (target == nullptr) return invalid("relationship has no target");
        const std::string* mode = entry.attr("TargetMode");
        // Only the exact text External counts; a missing mode means internal. External targets
        // stay as written, while internal ones are resolved to part names.
        const bool external = mode != nullptr && *mode == "External";
        rels.push_back({*id, short_type(*type), external ? *target : package::resolve(folder, *target), external});
    }
    return rels;
}

// An Override for the part decides before a Default for its extension, and the first match of
// either kind wins. Once an Override is found, the defaults are not consulted, even if its type is
// wrong or absent.
Result<void, IoError> check_type(const std::vector<Entry>& types, std::string_view part, std::string_view expected) {
    const Entry* decides = nullptr;
    // Both names are normalized, so different spellings of one part name can still match.
    const std::string key = package::normalize(part);
    for (const Entry& entry : types) {
        const std::string* name = entry.attr("PartName");
        if (entry.name == "Override" && name != nullptr && package::normalize(*name) == key) {
            decides = &entry;
            break;
        }
    }
    if (decides == nullptr) {
        for (const Entry& entry : types) {
            const std::string* ext = entry.attr("Extension");
            if (entry.name == "Default" && ext != nullptr &&
                orlith_core::utf8::eq_ignore_ascii_case(*ext, extension(part))) {
                decides = &entry;
                break;
            }
        }
    }
    const std::string* type = decides != nullptr ? decides->attr("ContentType") : nullptr;
    // A macro workbook passes where a plain workbook is expected, but not the other way round.
    if (type != nullptr && (*type == expected || (expected == WORKBOOK_TYPE && *type == MACRO_WORKBOOK_TYPE))) return {};
    return invalid("wrong or missing content type for " + std::string(part));
}

Result<std::string, IoError> required(package::Package& package, std::string_view part) {
    auto bytes = package.read_limited(part, package::MAX_PART);
    if (!bytes) return bytes.error();
    if (!*bytes) return invalid("missing part " + std::string(part));
    return std::move(**bytes);
}

bool is_xlsb(std::span<const std::uint8_t> bytes) {
    auto package = package::Package::open(bytes);
    if (!package) return false;
    const auto types = content_types(*package);
    if (!types) return false;
    const auto rels = relationships(*package, "");
    if (!rels) return false;
    const package::Rel* workbook = nullptr;
    for (const package::Rel& rel : *rels) {
        if (rel.kind != "officeDocument") continue;
        // Two main documents leave no clear workbook, so the answer is no.
        if (workbook != nullptr) return false;
        workbook = &rel;
    }
    // The null test comes first, since a package may have no main document; an external one is
    // refused before its type is looked up.
    return workbook != nullptr && !workbook->external && check_type(*types, workbook->target, WORKBOOK_TYPE).ok();
}

}  // namespace orlith_xlsx::xlsb
