#include "orlith_xlsx/read/ctx.h"

#include <limits>

#include "orlith_xlsx/styles/palette.h"

namespace orlith_xlsx::read {

Ctx::Ctx(package::Package package) : pkg(std::move(package)) {
    const auto palette = styles::default_palette();
    indexed_colors.assign(palette.begin(), palette.end());
}

orlith_core::date::DateSystem Ctx::date_system() const noexcept {
    return date1904 ? orlith_core::date::DateSystem::D1904 : orlith_core::date::DateSystem::D1900;
}

std::uint32_t Ctx::take_id() noexcept {
    const std::uint32_t id = next_id;
    if (next_id != std::numeric_limits<std::uint32_t>::max()) ++next_id;
    return id;
}

orlith_core::Result<std::optional<xml::El>, IoError> Ctx::optional_xml(std::string_view name) {
    auto tree = pkg.read_xml(name);
    if (tree) {
        if (!*tree) report.warn("missing part " + std::string(name));
        return std::move(*tree);
    }
    if (tree.error().kind == IoError::Kind::TooLarge) return tree.error();
    report.warn("skipped " + std::string(name) + ": " + tree.error().display());
    return std::optional<xml::El>();
}

const package::Rel* find_rel(std::span<const package::Rel> rels, std::string_view kind) noexcept {
    for (const package::Rel& rel : rels) {
        if (rel.kind == kind) return &rel;
    }
    return nullptr;
}

}  // namespace orlith_xlsx::read
