#include <memory>
#include <string>

#include "orlith_core/cell_text.h"
#include "orlith_model/style/style.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/theme/kept.h"
#include "orlith_xlsx/theme/theme.h"
#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/xstring.h"
#include "steps.h"
#include "text_runs.h"

// The workbook-level parts read before the sheets.
namespace orlith_xlsx::read {

namespace style = orlith_model::style;

orlith_core::Result<feature_bags::CheckboxFlags, IoError> read_checkbox_flags(Ctx& ctx, Rels rels) {
    const package::Rel* rel = find_rel(rels, "FeaturePropertyBag");
    if (rel == nullptr) return feature_bags::CheckboxFlags{};
    auto tree = ctx.optional_xml(rel->target);
    if (!tree) return tree.error();
    if (!*tree) return feature_bags::CheckboxFlags{};
    return feature_bags::checkbox_complements((*tree)->children);
}

orlith_core::Result<void, IoError> read_styles_part(Ctx& ctx, Rels rels, const feature_bags::CheckboxFlags& flags,
                                                    Workbook& book) {
    const package::Rel* rel = find_rel(rels, "styles");
    if (rel == nullptr) {
        ctx.report.warn("no styles part");
        return {};
    }
    auto tree = ctx.optional_xml(rel->target);
    if (!tree) return tree.error();
    if (!*tree) return {};
    styles::StylesIn in = styles::read_styles(**tree, flags);
    // Only the first cell format's font reaches the default style; its other parts
    // would otherwise colour every unstyled cell.
    if (!in.cell_xfs.empty()) {
        style::Style base = style::default_style();
        base.font = in.cell_xfs.front().font;
        ctx.styles = style::StyleTable::with_default(std::move(base));
        ctx.xf_styles.reserve(in.cell_xfs.size());
        ctx.xf_styles.push_back(0);
        for (std::size_t i = 1; i < in.cell_xfs.size(); ++i) ctx.xf_styles.push_back(ctx.styles.intern(in.cell_xfs[i]));
    }
    ctx.dxf_styles = std::move(in.dxfs);
    ctx.indexed_colors = std::move(in.indexed_colors);
    ctx.num_fmts = std::move(in.num_fmts);
    book.cell_styles = std::move(in.named);
    return {};
}

namespace {

// The part's bytes with the theme made of them, when it has no relationships that a
// save would have to follow.
std::shared_ptr<const orlith_model::preserved::KeptTheme> kept_theme(Ctx& ctx, const std::string& name,
                                                                     const xml::El& root, const style::Theme& theme) {
    auto part_rels = ctx.pkg.rels(name);
    if (!part_rels || !part_rels->empty()) return nullptr;
    auto bytes = ctx.pkg.read_limited(name, package::MAX_PART);
    if (!bytes || !*bytes) return nullptr;
    const xml::El* pr = root.child("workbookPr");
    std::string version(pr != nullptr ? pr->attr("defaultThemeVersion").value_or("") : "");
    return std::make_shared<const orlith_model::preserved::KeptTheme>(
        orlith_model::preserved::KeptTheme{std::move(**bytes), theme, std::move(version)});
}

}  // namespace

orlith_core::Result<void, IoError> read_theme_part(Ctx& ctx, Rels rels, const xml::El& root, Workbook& book) {
    const package::Rel* rel = find_rel(rels, "theme");
    if (rel == nullptr) return {};
    auto tree = ctx.optional_xml(rel->target);
    if (!tree) return tree.error();
    if (!*tree) return {};
    book.theme = ctx.theme = theme::read_theme(**tree);
    book.theme.kept = kept_theme(ctx, rel->target, root, book.theme);
    return {};
}

orlith_core::Result<void, IoError> read_shared_strings(Ctx& ctx, Rels rels) {
    const package::Rel* rel = find_rel(rels, "sharedStrings");
    if (rel == nullptr) return {};
    auto reader = ctx.pkg.read_stream(rel->target, package::MAX_PART);
    if (!reader) return reader.error();
    if (!*reader) {
        ctx.report.warn("missing part " + rel->target);
        return {};
    }
    const xml::Handler on_item = [&](xml::El&& si) -> orlith_core::Result<void, IoError> {
        std::string text = xml::rich_text(si);
        // Once here, however many cells show the string.
        ctx.shared_strings_cut.push_back(orlith_core::cell_text::cut(text));
        ctx.shared_strings.emplace_back(std::move(text));
        keep_runs(ctx, ctx.shared_strings.back(), si);
        return {};
    };
    const auto parsed = xml::parse_streaming(**reader, {"si"}, on_item, {.part_name = rel->target});
    // An archive or size error anywhere in the entry ends the import, as reading it whole would.
    if (auto rest = (*reader)->finish(); !rest) return rest.error();
    if (!parsed) {
        ctx.report.warn("shared strings are damaged (" + parsed.error().display() + "); kept " +
                        std::to_string(ctx.shared_strings.size()) + " strings");
    }
    return {};
}

void read_persons(Ctx& ctx, Rels rels) {
    const package::Rel* rel = find_rel(rels, "person");
    if (rel == nullptr) return;
    const auto tree = ctx.pkg.read_xml(rel->target);
    if (!tree || !*tree) return;
    for (const xml::El& person : (*tree)->kids("person")) {
        const auto id = person.attr("id");
        const auto shown = person.attr("displayName");
        if (id && shown) ctx.persons.insert_or_assign(std::string(*id), std::string(*shown));
    }
}

}  // namespace orlith_xlsx::read
