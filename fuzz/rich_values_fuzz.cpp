// libFuzzer target: the in-cell picture chain (value metadata, rich values, their
// structures and image references), over a one-sheet package whose sheet and those
// parts come from the input (split at 0x01 bytes), gives a workbook that keeps every
// importer's promises with pictures only of their type, and what it read, saved and
// read back, a second save keeps as it is.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fail.h"
#include "imported.h"
#include "package_of.h"
#include "pieces.h"
#include "saved_twice.h"
#include "tiny_png.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/richdata/image_type.h"

namespace {

constexpr std::string_view WORKBOOK_RELS =
    "<Relationships><Relationship Id=\"rS\" Type=\"urn:t/worksheet\" Target=\"worksheets/s.xml\"/>"
    "<Relationship Id=\"rM\" Type=\"urn:t/sheetMetadata\" Target=\"metadata.xml\"/>"
    "<Relationship Id=\"rV\" Type=\"urn:t/rdRichValue\" Target=\"richData/rdrichvalue.xml\"/>"
    "<Relationship Id=\"rW\" Type=\"urn:t/rdRichValueStructure\" Target=\"richData/rdrichvaluestructure.xml\"/>"
    "<Relationship Id=\"rX\" Type=\"urn:t/richValueRel\" Target=\"richData/richValueRel.xml\"/></Relationships>";
constexpr std::string_view IMAGE_RELS =
    "<Relationships><Relationship Id=\"rI1\" Type=\"urn:t/image\" Target=\"../media/image1.png\"/>"
    "<Relationship Id=\"rI2\" Type=\"urn:t/image\" Target=\"../media/image2.gif\"/></Relationships>";

constexpr orlith_xlsx::package::Limits LIMITS{.entries = 64, .part = 1 << 16, .package = 1 << 20, .reserve = 1 << 12};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto pieces = orlith_fuzz::pieces(input, 5);
    const orlith_fuzz::PartText parts[] = {
        {"_rels/.rels", "<Relationships><Relationship Id=\"r1\" Type=\"urn:t/officeDocument\" "
                        "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"S\" r:id=\"rS\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", WORKBOOK_RELS},
        {"xl/worksheets/s.xml", pieces[0]},
        {"xl/metadata.xml", pieces[1]},
        {"xl/richData/rdrichvalue.xml", pieces[2]},
        {"xl/richData/rdrichvaluestructure.xml", pieces[3]},
        {"xl/richData/richValueRel.xml", pieces[4]},
        {"xl/richData/_rels/richValueRel.xml.rels", IMAGE_RELS},
        {"xl/media/image1.png", orlith_fuzz::TINY_PNG},
        {"xl/media/image2.gif", "GIF89a"},
    };
    const auto bytes = orlith_fuzz::package_of(parts);
    if (!bytes) return 0;
    const auto read = orlith_xlsx::read::read_xlsx(*bytes, LIMITS);
    if (!read) return 0;
    orlith_fuzz::check_imported(read->workbook, input);
    for (const auto& sheet : read->workbook.sheets) {
        for (const auto& [at, picture] : *sheet->cell_pictures) {
            const auto type = orlith_xlsx::richdata::image_type(picture->data);
            if (!type || type->mime != picture->mime) orlith_fuzz::fail("a cell picture not of its type", input);
        }
    }
    orlith_fuzz::check_saved_twice(read->workbook, input);
    return 0;
}
