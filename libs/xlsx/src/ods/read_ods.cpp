/*
 * Runs the ODS import as a sequence of gates: open the package, check the mimetype, vet the
 * manifest, then parse content.xml into a workbook. The first failure returns its error and
 * nothing partial comes out.
 */
#include "orlith_xlsx/ods/read_ods.h"

#include "orlith_core/cell_text.h"
#include "orlith_xlsx/ods/has_mimetype.h"
#include "orlith_xlsx/ods/import.h"
#include "orlith_xlsx/package/package.h"

namespace orlith_xlsx::ods {

using orlith_core::Result;

namespace {

constexpr std::uint64_t MAX_PART = 536'870'912;

}  // namespace

Result<read::Imported, IoError> read_ods(std::span<const std::uint8_t> bytes,
                                         std::optional<orlith_core::CellBudget> budget) {
    auto package = package::Package::open(bytes);
    if (!package) return package.error();
    if (!has_mimetype(bytes)) return IoError::invalid("missing or invalid ODS mimetype");
    auto manifest = package.value().read_limited("META-INF/manifest.xml", MAX_PART);
    if (!manifest) return manifest.error();
    // An absent manifest is tolerated, whereas an absent content.xml below is an error.
    if (manifest.value()) {
        if (auto r = check_manifest(*manifest.value()); !r) return r.error();
    }
    auto content = package.value().read_limited("content.xml", MAX_PART);
    if (!content) return content.error();
    if (!content.value()) return IoError::invalid("ODS content.xml is missing");
    // Without a caller's budget, the cell allowance is derived from the size of the whole package.
    Import import(budget.value_or(orlith_core::CellBudget::for_file(bytes.size())));
    if (auto r = import.parse(*content.value()); !r) return r.error();
    if (import.workbook.sheets.empty()) return IoError::invalid("ODS contains no worksheets");
    // The warning has to be added before the report is moved out below.
    if (import.texts_cut > 0) import.report.warn(orlith_core::cell_text::cut_warning(import.texts_cut));
    return read::Imported{std::move(import.workbook), std::move(import.report)};
}

}  // namespace orlith_xlsx::ods
