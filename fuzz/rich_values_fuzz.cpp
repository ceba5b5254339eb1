// libFuzzer target: the in-cell picture chain (value metadata, rich values, their
// structures and image references), over a one-sheet package whose sheet and those
// parts come from the input (split at 0x01 bytes), gives a workbook that keeps every
// importer's promises with pictures only of their type, and what it read, saved and
// read back, a second save keeps as it is.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cell_pictures.h"
#include "package_of.h"
#include "pieces.h"
#include "saved_twice.h"
#include "tiny_png.h"

namespace {

constexpr std::string_view WORKBOOK_RELS =
    "<Relationships><Relationship Id=\"rS\" Type=\"urn:t/worksheet\" Target=\"worksheets/s.xml\"/>"
    "<Relationship Id=\"rM\" Type=\"urn:t/sheetMetadata\" Target=\"metadata.xml\"/>"
    "<Relationship Id=\"rV\" Type=\"urn:t/rdRichValue\" Target=\"richData/rdrichvalue.xml\"/>"
    "<Relationship Id=\"rW\" Type=\"urn:t/rdRichValueStructure\" Target=\"richData/rdrichvaluestructure.xml\"/>"
    "<Relationship Id=\"rX\" Type=\"urn:t/richValueRel\" Target=\"richData/richValueRel.xml\"/></Relationships>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto pieces = orlith_fuzz::pieces(input, 5);
    const orlith_fuzz::PartText parts[] = {
        {"_rels/.rels", orlith_fuzz::PACKAGE_RELS},
        {"xl/workbook.xml", orlith_fuzz::ONE_SHEET_WORKBOOK},
        {"xl/_rels/workbook.xml.rels", WORKBOOK_RELS},
        {"xl/worksheets/s.xml", pieces[0]},
        {"xl/metadata.xml", pieces[1]},
        {"xl/richData/rdrichvalue.xml", pieces[2]},
        {"xl/richData/rdrichvaluestructure.xml", pieces[3]},
        {"xl/richData/richValueRel.xml", pieces[4]},
        {"xl/richData/_rels/richValueRel.xml.rels", orlith_fuzz::PICTURE_IMAGE_RELS},
        {"xl/media/image1.png", orlith_fuzz::TINY_PNG},
        {"xl/media/image2.gif", orlith_fuzz::GIF},
    };
    const auto bytes = orlith_fuzz::package_of(parts);
    if (!bytes) return 0;
    if (const auto book = orlith_fuzz::read_and_saved(*bytes, input)) orlith_fuzz::check_cell_pictures(*book, input);
    return 0;
}
