// libFuzzer target: the pivot cache and pivot table readers, over a two-sheet package
// whose cache definition, table definition and source sheet come from the input (split
// at 0x01 bytes), give a workbook that keeps every importer's promises, and what they
// read, saved and read back, a second save keeps as it is.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "package_of.h"
#include "pieces.h"
#include "saved_twice.h"

namespace {

// Region, Item, Amount over A1:C4.
constexpr std::string_view DATA_SHEET =
    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Region</t></is></c>"
    "<c r=\"B1\" t=\"inlineStr\"><is><t>Item</t></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>Amount</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>East</t></is></c><c r=\"B2\" t=\"inlineStr\"><is><t>Pen</t></is></c>"
    "<c r=\"C2\"><v>3</v></c></row><row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>West</t></is></c>"
    "<c r=\"B3\" t=\"inlineStr\"><is><t>Pen</t></is></c><c r=\"C3\"><v>5</v></c></row>"
    "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>East</t></is></c><c r=\"B4\" t=\"inlineStr\"><is><t>Ink</t></is></c>"
    "<c r=\"C4\"><v>7</v></c></row></sheetData></worksheet>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto pieces = orlith_fuzz::pieces(input, 3);
    const orlith_fuzz::PartText parts[] = {
        {"_rels/.rels", orlith_fuzz::PACKAGE_RELS},
        {"xl/workbook.xml", "<workbook xmlns:r=\"urn:r\"><sheets><sheet name=\"Data\" r:id=\"rS1\"/>"
                            "<sheet name=\"P\" r:id=\"rS2\"/></sheets><pivotCaches><pivotCache cacheId=\"1\" "
                            "r:id=\"rC\"/></pivotCaches></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rS1\" Type=\"urn:t/worksheet\" Target=\"worksheets/s1.xml\"/>"
         "<Relationship Id=\"rS2\" Type=\"urn:t/worksheet\" Target=\"worksheets/s2.xml\"/>"
         "<Relationship Id=\"rC\" Type=\"urn:t/pivotCacheDefinition\" Target=\"pivotCache/c.xml\"/></Relationships>"},
        {"xl/worksheets/s1.xml", pieces[2].empty() ? DATA_SHEET : pieces[2]},
        {"xl/worksheets/s2.xml", "<worksheet><sheetData/></worksheet>"},
        {"xl/worksheets/_rels/s2.xml.rels", "<Relationships><Relationship Id=\"rP\" Type=\"urn:t/pivotTable\" "
                                            "Target=\"../pivotTables/t.xml\"/></Relationships>"},
        {"xl/pivotTables/t.xml", pieces[1]},
        {"xl/pivotTables/_rels/t.xml.rels", "<Relationships><Relationship Id=\"rC\" Type=\"urn:t/pivotCacheDefinition\" "
                                            "Target=\"../pivotCache/c.xml\"/></Relationships>"},
        {"xl/pivotCache/c.xml", pieces[0]},
    };
    const auto bytes = orlith_fuzz::package_of(parts);
    if (!bytes) return 0;
    orlith_fuzz::read_and_saved(*bytes, input);
    return 0;
}
