// libFuzzer target: the drawing part reader, over a one-sheet package whose drawing part,
// its relationships and the chart and extended chart parts it may name come from the
// input (split at 0x01 bytes), gives a workbook that keeps every importer's promises,
// and what it read, saved and read back, a second save keeps as it is.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "package_of.h"
#include "pieces.h"
#include "saved_twice.h"
#include "tiny_png.h"

namespace {

constexpr std::string_view DRAWING_RELS =
    "<Relationships><Relationship Id=\"rId1\" Type=\"urn:t/chart\" Target=\"../charts/chart1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"urn:t/chartEx\" Target=\"../charts/chartEx1.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"urn:t/image\" Target=\"../media/image1.png\"/></Relationships>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto pieces = orlith_fuzz::pieces(input, 4);
    const orlith_fuzz::PartText parts[] = {
        {"_rels/.rels", orlith_fuzz::PACKAGE_RELS},
        {"xl/workbook.xml", orlith_fuzz::ONE_SHEET_WORKBOOK},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rS\" Type=\"urn:t/worksheet\" Target=\"worksheets/s.xml\"/></Relationships>"},
        {"xl/worksheets/s.xml", "<worksheet xmlns:r=\"urn:r\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                                "<c r=\"B1\"><v>2</v></c></row></sheetData><drawing r:id=\"rD\"/></worksheet>"},
        {"xl/worksheets/_rels/s.xml.rels", "<Relationships><Relationship Id=\"rD\" Type=\"urn:t/drawing\" "
                                           "Target=\"../drawings/drawing1.xml\"/></Relationships>"},
        {"xl/drawings/drawing1.xml", pieces[0]},
        {"xl/drawings/_rels/drawing1.xml.rels", pieces[1].empty() ? DRAWING_RELS : pieces[1]},
        {"xl/charts/chart1.xml", pieces[2]},
        {"xl/charts/chartEx1.xml", pieces[3]},
        {"xl/media/image1.png", orlith_fuzz::TINY_PNG},
    };
    const auto bytes = orlith_fuzz::package_of(parts);
    if (!bytes) return 0;
    orlith_fuzz::read_and_saved(*bytes, input);
    return 0;
}
