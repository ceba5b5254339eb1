#include "orlith_xlsx/read/read_xlsx.h"

#include <string>

#include "array_formula/legacy_formulas.h"
#include "orlith_core/cell_text.h"
#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/pivot/kept.h"
#include "orlith_xlsx/pivot/read.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/richdata/read.h"
#include "orlith_xlsx/sheet_read/scenarios.h"
#include "steps.h"

namespace orlith_xlsx::read {
namespace {

constexpr std::string_view DEFAULT_WORKBOOK = "xl/workbook.xml";

struct WorkbookPart {
    std::string name;
    xml::El root;
};

// The officeDocument target, or xl/workbook.xml when that target is missing.
orlith_core::Result<WorkbookPart, IoError> find_workbook(Ctx& ctx, Rels package_rels) {
    const package::Rel* office = find_rel(package_rels, "officeDocument");
    std::string name = office != nullptr ? office->target : std::string(DEFAULT_WORKBOOK);
    auto tree = ctx.pkg.read_xml(name);
    if (!tree) return tree.error();
    if (!*tree && name != DEFAULT_WORKBOOK && ctx.pkg.has(DEFAULT_WORKBOOK)) {
        name = DEFAULT_WORKBOOK;
        tree = ctx.pkg.read_xml(name);
        if (!tree) return tree.error();
    }
    if (!*tree) {
        return IoError::invalid(ctx.pkg.has("content.xml") ? "this is an OpenDocument file, not XLSX"
                                                            : "no workbook part");
    }
    if ((*tree)->name != "workbook") {
        return IoError::invalid("unexpected root element <" + (*tree)->name + "> in workbook part");
    }
    return WorkbookPart{std::move(name), std::move(**tree)};
}

std::string long_formulas_warning(std::uint64_t cells) {
    return orlith_core::with_thousands(cells) + (cells == 1 ? " cell holds a formula" : " cells hold formulas") +
           " longer than 8,192 characters; " + (cells == 1 ? "it was" : "they were") + " read as " +
           (cells == 1 ? "its saved value." : "their saved values.");
}

}  // namespace

orlith_core::Result<Imported, IoError> read_xlsx(std::span<const std::uint8_t> bytes, const package::Limits& limits,
                                                 std::optional<orlith_core::CellBudget> budget) {
    auto package = package::Package::open(bytes, limits);
    if (!package) return package.error();
    Ctx ctx(std::move(*package));
    ctx.cell_budget = budget.value_or(orlith_core::CellBudget::for_file(bytes.size()));

    auto package_rels = ctx.pkg.rels("");
    if (!package_rels) return package_rels.error();
    auto workbook = find_workbook(ctx, *package_rels);
    if (!workbook) return workbook.error();
    const xml::El& root = workbook->root;
    auto rels_read = ctx.pkg.rels(workbook->name);
    if (!rels_read) return rels_read.error();
    const Rels rels = *rels_read;

    auto kept = passthrough::KeptReader::make(ctx);
    if (auto pictures = richdata::read(ctx, rels)) {
        ctx.cell_pictures = std::move(*pictures);
    } else {
        ctx.report.warn("cell-picture data could not be read (" + pictures.error().display() +
                        "); scalar fallbacks were retained");
    }
    if (auto dynamic = richdata::dynamic_array_blocks(ctx, rels)) {
        ctx.dynamic_blocks = std::move(*dynamic);
    } else {
        ctx.report.warn("the dynamic-array marks could not be read (" + dynamic.error().display() +
                        "); formulas were read as if the file had none");
    }

    Workbook book = Workbook::make();
    book.sheets.clear();
    auto flags = read_checkbox_flags(ctx, rels);
    if (!flags) return flags.error();
    if (auto styled = read_styles_part(ctx, rels, *flags, book); !styled) return styled.error();
    if (auto themed = read_theme_part(ctx, rels, root, book); !themed) return themed.error();
    if (auto strings = read_shared_strings(ctx, rels); !strings) return strings.error();
    read_persons(ctx, rels);
    read_workbook_settings(ctx, root, book);
    const std::uint32_t tab = active_tab(root);
    auto caches = pivot::CachesIn::make(root, rels);

    auto positions = read_sheets(ctx, root, rels, caches, kept, book);
    if (!positions) return positions.error();
    pivot::keep_unwritable(ctx, kept, caches, book);
    book.active_sheet = tab < positions->size() ? (*positions)[tab].value_or(0) : 0;

    apply_chart_names(read_defined_names(root, *positions, book), book);
    sheet_read::add_scenarios(ctx, book.names);
    array_formula::keep_legacy_meaning(book, {.dynamic = ctx.dynamic_cells, .operands = true});
    read_doc_props(ctx, *package_rels, book);
    if (auto vba = read_vba_project(ctx, rels, book); !vba) return vba.error();
    book.preserved = kept.workbook(ctx, workbook->name, root, *positions);
    book.rich_texts = std::move(ctx.rich_texts);

    book.apply_name_call_case();
    book.styles = std::move(ctx.styles);
    if (ctx.texts_cut > 0) ctx.report.warn(orlith_core::cell_text::cut_warning(ctx.texts_cut));
    if (ctx.formulas_too_long > 0) ctx.report.warn(long_formulas_warning(ctx.formulas_too_long));
    return Imported{std::move(book), std::move(ctx.report)};
}

}  // namespace orlith_xlsx::read
