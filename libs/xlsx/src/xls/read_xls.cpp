#include "orlith_xlsx/xls/read_xls.h"

#include <optional>
#include <string>
#include <vector>

#include "orlith_core/cell_text.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/printer.h"
#include "orlith_xlsx/cfb/compound.h"
#include "array_formula/legacy_formulas.h"
#include "orlith_xlsx/read/print_names.h"
#include "orlith_xlsx/read/sheet_names.h"
#include "orlith_xlsx/tables/builtin_formats.h"
#include "orlith_xlsx/xls/formula/decode.h"
#include "orlith_xlsx/xls/globals.h"
#include "orlith_xlsx/xls/invalid.h"
#include "orlith_xlsx/xls/worksheet.h"
#include "stop.h"

namespace orlith_xlsx::xls {

namespace {

using orlith_model::sheet::Visibility;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;

constexpr std::string_view SUMMARY =
    "Imported from an Excel 97-2003 (.xls) workbook: values, formulas, number formats, merged cells, column "
    "widths, row heights and defined names were read. Fonts, fills, borders, charts, pictures, comments and other "
    "features are not imported yet. Save as .xlsx; saving .xls is not supported.";

constexpr std::uint8_t PRINT_AREA = 6;
constexpr std::uint8_t PRINT_TITLES = 7;

cfb::Bytes workbook_stream(std::span<const std::uint8_t> bytes) {
    auto compound = cfb::Compound::open(bytes);
    if (!compound) throw Stop{invalid(compound.error())};
    auto stream = compound->root_stream("Workbook");
    if (!stream) throw Stop{invalid(stream.error())};
    if (*stream) return std::move(**stream);
    auto book = compound->root_entry("Book");
    if (!book) throw Stop{invalid(book.error())};
    if (*book) throw Stop{invalid(BIFF5_REFUSAL)};
    throw Stop{invalid("the file has no Workbook stream, so it is not an Excel workbook")};
}

// Gives every worksheet the name it will have, the way sheets from other files are
// named: unique, valid, else the next free default. Formulas then print that name.
void name_worksheets(Globals& g, ReadReport& report) {
    read::SheetNames names;
    Workbook given = Workbook::make();
    given.sheets.clear();
    for (std::size_t i = 0; i < g.bound_sheets.size(); ++i) {
        BoundSheet& bound = g.bound_sheets[i];
        if (bound.kind != 0) continue;
        std::string name = read::unique_name(names, bound.name, given.sheets.size());
        if (!given.check_sheet_name(name)) {
            name = given.next_sheet_name();
            names.add(name);
        }
        given.sheets.emplace_back(orlith_model::sheet::Sheet::make(name));
        if (name == bound.name) continue;
        report.warn("The sheet name \"" + bound.name + "\" can't be used; the sheet was renamed \"" + name + "\".");
        g.links.sheets[i] = orlith_core::SharedStr(name);
        bound.name = std::move(name);
    }
}

// A name's formula as the workbook keeps it, or the decoder's reason.
orlith_core::Result<orlith_formula::ast::Expr> name_formula(const Lbl& lbl, const formula::Links& links) {
    return formula::decode(lbl.formula, lbl.extra, 0, 0, formula::Context::Name, links);
}

std::vector<StyleId> cell_styles(const Globals& g, Workbook& workbook) {
    std::vector<StyleId> ids;
    ids.reserve(g.cell_formats.size());
    for (const std::uint16_t index : g.cell_formats) {
        std::string_view code = "General";
        if (const auto own = g.number_formats.find(index); own != g.number_formats.end()) {
            code = own->second;
        } else if (const auto builtin = tables::builtin_format(index)) {
            code = *builtin;
        }
        if (orlith_core::utf8::eq_ignore_ascii_case(code, "General")) {
            ids.push_back(0);
            continue;
        }
        orlith_model::style::Style style;
        style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(code));
        ids.push_back(workbook.styles.intern(std::move(style)));
    }
    return ids;
}

void defined_names(const Globals& g, const std::vector<std::optional<std::size_t>>& index_of, Workbook& workbook,
                   ReadReport& report) {
    for (const Lbl& lbl : g.labels) {
        std::optional<std::uint64_t> scope;
        if (lbl.sheet != 0) {
            const std::size_t bound = lbl.sheet - 1u;
            if (bound >= index_of.size() || !index_of[bound]) continue;
            scope = *index_of[bound];
        }
        if (lbl.formula.empty()) continue;
        const auto tree = name_formula(lbl, g.links);
        if (!tree) {
            report.warn("Some defined names use " + tree.error() + " and were skipped.");
            continue;
        }
        std::string text = orlith_formula::printer::print(*tree);
        if (!lbl.builtin) {
            if (lbl.macro) {
                report.warn("Macro names were skipped.");
                continue;
            }
            workbook.names.push_back({lbl.name, scope, std::move(text), {}, lbl.hidden});
            continue;
        }
        if (!scope) continue;
        auto& print = workbook.sheet_mut(*scope)->print;
        if (lbl.builtin_code == PRINT_AREA) {
            print.print_area = read::parse_print_area(text);
        } else if (lbl.builtin_code == PRINT_TITLES) {
            const read::PrintTitles titles = read::parse_print_titles(text);
            print.title_rows = titles.rows;
            print.title_cols = titles.cols;
        }
    }
}

Visibility visibility(std::uint8_t v) {
    return v == 0 ? Visibility::Visible : v == 1 ? Visibility::Hidden : Visibility::VeryHidden;
}

}  // namespace

orlith_core::Result<read::Imported, IoError> read_xls(std::span<const std::uint8_t> bytes) try {
    const cfb::Bytes stream = workbook_stream(bytes);
    Budget budget;
    budget.cells = orlith_core::CellBudget::for_file(bytes.size());
    read::Imported out{Workbook::make(), {}};
    ReadReport& report = out.report;
    Globals g = must(read_globals(stream, budget, report));
    name_worksheets(g, report);
    for (std::size_t i = 0; i < g.labels.size(); ++i) {
        g.links.names[i].failed = !g.labels[i].formula.empty() && !name_formula(g.labels[i], g.links);
    }

    Workbook& workbook = out.workbook;
    workbook.sheets.clear();
    if (g.date1904) workbook.date_system = orlith_core::date::DateSystem::D1904;
    const std::vector<StyleId> styles = cell_styles(g, workbook);

    std::vector<std::optional<std::size_t>> index_of(g.bound_sheets.size());
    for (std::size_t i = 0; i < g.bound_sheets.size(); ++i) {
        const BoundSheet& bound = g.bound_sheets[i];
        switch (bound.kind) {
            case 0: break;
            case 1: report.warn("Excel 4.0 macro sheets were skipped."); continue;
            case 2: report.warn("Chart sheets in .xls files are not imported yet and were skipped."); continue;
            default: report.warn("VBA modules and other non-worksheet sheets were skipped."); continue;
        }
        auto read = must(worksheet(stream, bound, g, styles, budget, report));
        if (!read) {
            report.warn("Dialog sheets and unreadable sheets were skipped.");
            continue;
        }
        read->sheet.visibility = visibility(bound.visibility);
        if (workbook.sheets.empty()) workbook.calc = read->calc;
        index_of[i] = workbook.sheets.size();
        workbook.sheets.emplace_back(std::move(read->sheet));
    }
    if (workbook.sheets.empty()) return invalid("the workbook has no worksheets Plenara Zarara can read");
    workbook.calc.precision_as_displayed = g.precision_as_displayed;

    defined_names(g, index_of, workbook, report);
    // The tokens' classes have made each area read as a value meet its cell already.
    array_formula::keep_legacy_meaning(workbook, {.dynamic = {}, .operands = false});

    workbook.active_sheet = 0;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        if (workbook.sheets[i]->visibility == Visibility::Visible) {
            workbook.active_sheet = i;
            break;
        }
    }
    report.insert_front(std::string(SUMMARY));
    if (budget.texts_cut > 0) report.warn(orlith_core::cell_text::cut_warning(budget.texts_cut));
    return out;
} catch (const Stop& stop) {
    return stop.error;
}

}  // namespace orlith_xlsx::xls
