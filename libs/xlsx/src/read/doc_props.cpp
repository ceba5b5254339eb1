/*
 * Copies document properties and the macro project from the package into the book. Both are found
 * through relationship kinds rather than fixed paths. Properties fail silently, while trouble with
 * macros is reported.
 */
#include <string>

#include "orlith_xlsx/read/read_xlsx.h"
#include "steps.h"

// Document properties and the macro project.
namespace orlith_xlsx::read {
namespace {

// The root of a properties part; absence and errors are silent.
std::optional<xml::El> props_root(Ctx& ctx, Rels package_rels, std::string_view kind) {
    const package::Rel* rel = find_rel(package_rels, kind);
    if (rel == nullptr) return std::nullopt;
    auto tree = ctx.pkg.read_xml(rel->target);
    if (!tree) return std::nullopt;
    // May itself be an empty optional, when the relationship points to a part that does not exist.
    return std::move(*tree);
}

// The first child's text as it stands, untrimmed.
std::string text_of(const xml::El& root, std::string_view name) {
    const xml::El* child = root.child(name);
    return child == nullptr ? std::string() : child->text;
}

}  // namespace

// If a part cannot be read, the book's fields keep their values. If it can, an element missing
// from it sets its field to an empty string.
void read_doc_props(Ctx& ctx, Rels package_rels, Workbook& book) {
    if (const auto core = props_root(ctx, package_rels, "core-properties")) {
        book.props.title = text_of(*core, "title");
        book.props.subject = text_of(*core, "subject");
        book.props.author = text_of(*core, "creator");
        book.props.keywords = text_of(*core, "keywords");
        book.props.description = text_of(*core, "description");
    }
    if (const auto app = props_root(ctx, package_rels, "extended-properties")) {
        book.props.company = text_of(*app, "Company");
    }
}

// Only an oversized project fails the read. Other errors and a missing part drop the macros with a
// warning, and no relationship at all means no macros and no warning.
orlith_core::Result<void, IoError> read_vba_project(Ctx& ctx, Rels rels, Workbook& book) {
    const package::Rel* rel = find_rel(rels, "vbaProject");
    if (rel == nullptr) return {};
    auto bytes = ctx.pkg.read_limited(rel->target, package::MAX_PART);
    if (!bytes) {
        if (bytes.error().kind == IoError::Kind::TooLarge) return bytes.error();
        ctx.report.warn("macros (VBA project) could not be read and were dropped: " + bytes.error().display());
    } else if (!*bytes) {
        // Here the read succeeded but found no part, so there is no error text to show.
        ctx.report.warn("macros (VBA project) reference a missing part and were dropped");
    } else {
        book.vba_project.emplace((*bytes)->begin(), (*bytes)->end());
        // A successful read also warns, so the report mentions macros whenever the workbook refers
        // to them.
        ctx.report.warn(std::string(MACROS_KEPT_WARNING));
    }
    return {};
}

}  // namespace orlith_xlsx::read
