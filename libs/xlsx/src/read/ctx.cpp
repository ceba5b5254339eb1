/*
 * Holds the state shared by the reading steps: the package, the colour palette, an id counter and
 * the warnings report. The optional_xml calls turn most read failures into warnings, so one bad
 * part does not stop the whole read.
 */
#include "orlith_xlsx/read/ctx.h"

#include <limits>

#include "orlith_xlsx/styles/palette.h"

namespace orlith_xlsx::read {

Ctx::Ctx(package::Package package) : pkg(std::move(package)) {
    const auto palette = styles::default_palette();
    // Starts from the default palette, so colour indexes resolve even if nothing replaces it.
    indexed_colors.assign(palette.begin(), palette.end());
}

orlith_core::date::DateSystem Ctx::date_system() const noexcept {
    return date1904 ? orlith_core::date::DateSystem::D1904 : orlith_core::date::DateSystem::D1900;
}

// Hands out rising ids. At the 32-bit maximum the counter stays put instead of wrapping to 0, so
// from then on the same id is returned again.
std::uint32_t Ctx::take_id() noexcept {
    const std::uint32_t id = next_id;
    if (next_id != std::numeric_limits<std::uint32_t>::max()) ++next_id;
    return id;
}

namespace {

// Absent or unreadable parts are warned of and read as none; only TooLarge stays an error.
orlith_core::Result<std::optional<xml::El>, IoError> optional_part(
    ReadReport& report, std::string_view name, orlith_core::Result<std::optional<xml::El>, IoError> tree) {
    if (tree) {
        // A result that holds an empty optional means the part does not exist, as opposed to one
        // that failed to read.
        if (!*tree) report.warn("missing part " + std::string(name));
        return tree;
    }
    if (tree.error().kind == IoError::Kind::TooLarge) return tree.error();
    report.warn("skipped " + std::string(name) + ": " + tree.error().display());
    return std::optional<xml::El>();
}

}  // namespace

orlith_core::Result<std::optional<xml::El>, IoError> Ctx::optional_xml(std::string_view name) {
    return optional_part(report, name, pkg.read_xml(name));
}

orlith_core::Result<std::optional<xml::El>, IoError> Ctx::optional_xml(std::string_view name,
                                                                       std::initializer_list<std::string_view> streamed,
                                                                       const xml::Handler& handler) {
    return optional_part(report, name, pkg.read_xml(name, streamed, handler));
}

// Returns the first match in order, or null. The pointer refers into the caller's span and lives
// only as long as its storage.
const package::Rel* find_rel(std::span<const package::Rel> rels, std::string_view kind) noexcept {
    for (const package::Rel& rel : rels) {
        if (rel.kind == kind) return &rel;
    }
    return nullptr;
}

}  // namespace orlith_xlsx::read
