// libFuzzer target: the workbook package reader over packages whose workbook, workbook
// relationships, sheet, styles and shared-strings parts, and the metadata, rich-value,
// structure and image-reference parts of cell pictures, come from the input (split at
// 0x01 bytes) turns any of them into a workbook or an IoError, and the workbook keeps
// every importer's promises (imported.h) and the package reader's own: zoom
// within 10 to 400, columns on the sheet, at most 10,000 hyperlink cells a sheet, and
// cell pictures only of PNG or JPEG within their bounds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cell_pictures.h"
#include "fail.h"
#include "imported.h"
#include "package_of.h"
#include "pieces.h"
#include "tiny_png.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace {

constexpr std::string_view DEFAULT_RELS =
    "<Relationships><Relationship Id=\"rS\" Type=\"urn:t/worksheet\" Target=\"worksheets/s.xml\"/>"
    "<Relationship Id=\"rT\" Type=\"urn:t/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rU\" Type=\"urn:t/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rM\" Type=\"urn:t/sheetMetadata\" Target=\"metadata.xml\"/>"
    "<Relationship Id=\"rV\" Type=\"urn:t/rdRichValue\" Target=\"richData/rdrichvalue.xml\"/>"
    "<Relationship Id=\"rW\" Type=\"urn:t/rdRichValueStructure\" Target=\"richData/rdrichvaluestructure.xml\"/>"
    "<Relationship Id=\"rX\" Type=\"urn:t/richValueRel\" Target=\"richData/richValueRel.xml\"/></Relationships>";


void check(const orlith_model::workbook::Workbook& book, std::string_view input) {
    orlith_fuzz::check_imported(book, input);
    for (const auto& sheet : book.sheets) {
        if (sheet->zoom < 10 || sheet->zoom > 400) orlith_fuzz::fail("zoom out of range", input);
        if (!sheet->cols->empty() && sheet->cols->rbegin()->first >= orlith_model::sheet::COL_COUNT) {
            orlith_fuzz::fail("a column past the sheet", input);
        }
        if (sheet->hyperlinks->size() > 10'000) orlith_fuzz::fail("more hyperlink cells than the cap", input);
    }
    orlith_fuzz::check_cell_pictures(book, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto pieces = orlith_fuzz::pieces(input, 9);
    const orlith_fuzz::PartText parts[] = {
        {"_rels/.rels", orlith_fuzz::PACKAGE_RELS},
        {"xl/workbook.xml", pieces[0]},
        {"xl/_rels/workbook.xml.rels", pieces[1].empty() ? DEFAULT_RELS : pieces[1]},
        {"xl/worksheets/s.xml", pieces[2]},
        {"xl/styles.xml", pieces[3]},
        {"xl/sharedStrings.xml", pieces[4]},
        {"xl/metadata.xml", pieces[5]},
        {"xl/richData/rdrichvalue.xml", pieces[6]},
        {"xl/richData/rdrichvaluestructure.xml", pieces[7]},
        {"xl/richData/richValueRel.xml", pieces[8]},
        {"xl/richData/_rels/richValueRel.xml.rels", orlith_fuzz::PICTURE_IMAGE_RELS},
        {"xl/media/image1.png", orlith_fuzz::TINY_PNG},
        {"xl/media/image2.gif", orlith_fuzz::GIF},
    };
    const auto bytes = orlith_fuzz::package_of(parts);
    if (!bytes) return 0;
    if (auto read = orlith_xlsx::read::read_xlsx(*bytes, orlith_fuzz::SMALL_LIMITS)) check(read->workbook, input);
    return 0;
}
