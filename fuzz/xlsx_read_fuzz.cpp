// libFuzzer target: the workbook package reader over packages whose workbook, workbook
// relationships, sheet, styles and shared-strings parts come from the input (split at
// 0x01 bytes) turns any of them into a workbook or an IoError, and the workbook keeps
// every importer's promises (imported.h) and the package reader's own: zoom
// within 10 to 400, columns on the sheet, at most 10,000 hyperlink cells a sheet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fail.h"
#include "imported.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace {

constexpr std::string_view DEFAULT_RELS =
    "<Relationships><Relationship Id=\"rS\" Type=\"urn:t/worksheet\" Target=\"worksheets/s.xml\"/>"
    "<Relationship Id=\"rT\" Type=\"urn:t/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rU\" Type=\"urn:t/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";

// Small, so that budgets run out within one input.
constexpr orlith_xlsx::package::Limits LIMITS{.entries = 64, .part = 1 << 16, .package = 1 << 20, .reserve = 1 << 12};

void check(const orlith_model::workbook::Workbook& book, std::string_view input) {
    orlith_fuzz::check_imported(book, input);
    for (const auto& sheet : book.sheets) {
        if (sheet->zoom < 10 || sheet->zoom > 400) orlith_fuzz::fail("zoom out of range", input);
        if (!sheet->cols->empty() && sheet->cols->rbegin()->first >= orlith_model::sheet::COL_COUNT) {
            orlith_fuzz::fail("a column past the sheet", input);
        }
        if (sheet->hyperlinks->size() > 10'000) orlith_fuzz::fail("more hyperlink cells than the cap", input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0; pieces.size() < 5;) {
        const std::size_t cut = std::min(input.find('\x01', from), input.size());
        pieces.push_back(input.substr(from, cut - from));
        if (cut == input.size()) break;
        from = cut + 1;
    }
    pieces.resize(5);

    auto zip = orlith_xlsx::package::ZipOut::make();
    const std::pair<std::string_view, std::string_view> parts[] = {
        {"_rels/.rels", "<Relationships><Relationship Id=\"r1\" Type=\"urn:t/officeDocument\" "
                        "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", pieces[0]},
        {"xl/_rels/workbook.xml.rels", pieces[1].empty() ? DEFAULT_RELS : pieces[1]},
        {"xl/worksheets/s.xml", pieces[2]},
        {"xl/styles.xml", pieces[3]},
        {"xl/sharedStrings.xml", pieces[4]},
    };
    for (const auto& [name, text] : parts) {
        if (!zip.add(name, text)) return 0;
    }
    auto bytes = std::move(zip).finish();
    if (!bytes) return 0;
    if (auto read = orlith_xlsx::read::read_xlsx(*bytes, LIMITS)) check(read->workbook, input);
    return 0;
}
