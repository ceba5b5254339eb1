/*
 * Turns the bytes of an XLSB package into a workbook of values plus a report of warnings. Control
 * runs from the package relationships to the single workbook part, whose records give the sheet
 * list and date system, then to the shared strings, then to the sheets in list order. Shared
 * strings come before sheets because cells refer to them by index. One budget and one report pass
 * through the whole import, so limits add up across parts. An error ends the import with no
 * workbook, while known but unsupported kinds of sheet are skipped with a warning.
 */
#include "orlith_xlsx/xlsb/read_xlsb.h"

#include <algorithm>

#include "orlith_core/cell_text.h"
#include "orlith_xlsx/read/sheet_names.h"
#include "orlith_xlsx/xlsb/metadata.h"
#include "orlith_xlsx/xlsb/shared_strings.h"
#include "orlith_xlsx/xlsb/workbook_part.h"
#include "orlith_xlsx/xlsb/worksheet.h"

namespace orlith_xlsx::xlsb {

using orlith_core::Result;
using orlith_core::SharedStr;
using orlith_model::sheet::Visibility;
using orlith_model::workbook::Workbook;

namespace {

// The span only views the string's bytes, so the string must outlive the span and whatever record
// payloads are cut from it.
Span span_of(const std::string& bytes) { return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}; }

// Scans to the end even after a match, so that a second workbook relationship is refused rather
// than ignored. The result points into rels, which the caller must keep alive and unchanged while
// using it.
Result<const package::Rel*, IoError> workbook_rel(const std::vector<package::Rel>& rels) {
    const package::Rel* found = nullptr;
    for (const package::Rel& rel : rels) {
        if (rel.kind != "officeDocument") continue;
        if (found != nullptr) return invalid("expected one workbook relationship");
        found = &rel;
    }
    if (found == nullptr) return invalid("expected one workbook relationship");
    if (found->external) return invalid("external workbook relationship");
    return found;
}

Result<std::vector<SharedStr>, IoError> read_shared_strings(package::Package& package,
                                                            const std::vector<Entry>& types,
                                                            const std::vector<package::Rel>& rels, Budget& budget,
                                                            ReadReport& report) {
    const package::Rel* found = nullptr;
    for (const package::Rel& rel : rels) {
        if (rel.kind != "sharedStrings") continue;
        if (found != nullptr) return invalid("multiple shared-string relationships");
        found = &rel;
    }
    // The table is optional. With an empty one, a cell that refers to a shared string fails the
    // index check when its sheet is read.
    if (found == nullptr) return std::vector<SharedStr>();
    if (found->external) return invalid("external shared-string relationship");
    if (auto r = check_type(types, found->target, SHARED_STRINGS_TYPE); !r) return r.error();
    auto part = required(package, found->target);
    if (!part) return part.error();
    return shared_strings(span_of(*part), budget, report);
}

// These kinds are recognised but not imported. The caller skips them with a warning, whereas a
// kind that is neither here nor "worksheet" fails the import.
bool is_other_sheet(std::string_view kind) {
    return kind == "chartsheet" || kind == "dialogsheet" || kind == "xlMacrosheet" || kind == "xlIntlMacrosheet";
}

// The name the sheet gets: made unique and usable rather than refused, since nothing in
// a values-only import refers to sheets by name.
std::string final_name(const Workbook& book, read::SheetNames& names, const std::string& read, ReadReport& report) {
    std::string name = read::unique_name(names, read, book.sheets.size());
    if (!book.check_sheet_name(name)) {
        // The replacement comes from the book and not from names, so it has to be added there by
        // hand for later sheets to avoid it.
        name = book.next_sheet_name();
        names.add(name);
    }
    if (name != read) report.warn("The sheet name \"" + read + "\" can't be used; the sheet was renamed \"" + name + "\".");
    return name;
}

}  // namespace

Result<read::Imported, IoError> read_xlsb(std::span<const std::uint8_t> bytes) {
    auto package = package::Package::open(bytes);
    if (!package) return package.error();
    const auto types = content_types(*package);
    if (!types) return types.error();
    const auto package_rels = relationships(*package, "");
    if (!package_rels) return package_rels.error();
    const auto book_rel = workbook_rel(*package_rels);
    if (!book_rel) return book_rel.error();
    const std::string& book_part = (*book_rel)->target;
    if (auto r = check_type(*types, book_part, WORKBOOK_TYPE); !r) return r.error();
    const auto book_bytes = required(*package, book_part);
    if (!book_bytes) return book_bytes.error();

    Workbook book = Workbook::make();
    // The book must hold just the file's sheets, because the count of sheets feeds the naming and
    // the emptiness check at the end.
    book.sheets.clear();
    ReadReport report;
    report.warn(std::string(DATA_ONLY_WARNING));
    const auto sheets = workbook(span_of(*book_bytes), book, report);
    if (!sheets) return sheets.error();

    // Sheet relationship IDs belong to the workbook part, so they are looked up in its
    // relationships and not in the package's.
    const auto rels = relationships(*package, book_part);
    if (!rels) return rels.error();
    // Shared strings and all worksheets draw on this one budget; a new one for each sheet would
    // let a file with many sheets multiply its limits.
    Budget budget;
    budget.cells = orlith_core::CellBudget::for_file(bytes.size());
    const auto shared = read_shared_strings(*package, *types, *rels, budget, report);
    if (!shared) return shared.error();

    read::SheetNames names;
    for (const SheetInfo& info : *sheets) {
        // An entry without a relationship has no part to read. It is tolerated only with
        // visibility 2, the highest value the workbook reader accepts; with 0 or 1 the import
        // fails.
        if (!info.rel_id) {
            if (info.visibility != 2) return invalid("worksheet relationship is null");
            report.warn(std::string(MODULE_SHEETS_WARNING));
            continue;
        }
        const auto rel = std::find_if(rels->begin(), rels->end(), [&](const package::Rel& r) { return r.id == *info.rel_id; });
        if (rel == rels->end()) return invalid("worksheet relationship is missing");
        if (rel->external) return invalid("external sheet relationship");
        if (is_other_sheet(rel->kind)) {
            report.warn(std::string(OTHER_SHEETS_WARNING));
            continue;
        }
        if (rel->kind != "worksheet") return invalid("unknown sheet relationship type");
        if (auto r = check_type(*types, rel->target, WORKSHEET_TYPE); !r) return r.error();
        // Named only once the sheet is known to be a worksheet, so skipped sheets take no name. It
        // must also precede the push below, since the name is checked against the sheets already
        // in the book.
        std::string name = final_name(book, names, info.name, report);
        const auto part = required(*package, rel->target);
        if (!part) return part.error();
        auto sheet = worksheet(span_of(*part), std::move(name), *shared, budget, report);
        if (!sheet) return sheet.error();
        // The cast relies on the workbook reader having refused values above 2.
        sheet->visibility = static_cast<Visibility>(info.visibility);
        book.sheets.push_back(orlith_model::workbook::SheetHandle(std::move(*sheet)));
    }
    if (book.sheets.empty()) return invalid("no supported worksheets");
    // Picks the first visible sheet: if the first sheet is hidden and the second visible, the
    // index is 1. With no visible sheet it falls back to 0, which is valid because the book isn't
    // empty here.
    const auto visible = std::find_if(book.sheets.begin(), book.sheets.end(),
                                      [](const auto& sheet) { return sheet->visibility == Visibility::Visible; });
    book.active_sheet = visible == book.sheets.end() ? 0 : std::uint64_t(visible - book.sheets.begin());
    // The count is complete only after the last sheet, so a single warning covers the whole file.
    if (budget.texts_cut > 0) report.warn(orlith_core::cell_text::cut_warning(budget.texts_cut));
    return read::Imported{std::move(book), std::move(report)};
}

}  // namespace orlith_xlsx::xlsb
