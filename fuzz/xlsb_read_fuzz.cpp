// libFuzzer target: the Excel binary workbook importer turns packages whose workbook,
// shared-strings and three worksheet parts come from the input (split at PART) into a
// workbook that keeps the importers' promises, or an IoError. Seeds: the binary parts of
// the .xlsb files of the import tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "imported.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/xlsb/read_xlsb.h"

namespace {

// A piece may hold any byte, 0x01 included, so the separator is a run of eight characters that
// binary records are unlikely to hold by chance.
constexpr std::string_view PART = "--part--";

// Worksheets take their type from the bin extension; the workbook and shared strings share that
// extension and so need an override each.
constexpr std::string_view CONTENT_TYPES =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-excel.worksheet\"/>"
    "<Override PartName=\"/xl/workbook.bin\" ContentType=\"application/vnd.ms-excel.sheet.binary.macroEnabled.main\"/>"
    "<Override PartName=\"/xl/sharedStrings.bin\" ContentType=\"application/vnd.ms-excel.sharedStrings\"/></Types>";

constexpr std::string_view PACKAGE_RELS =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.bin\"/></Relationships>";

// The sheet ids are fixed as rId1 to rId3, so a workbook piece reaches a sheet part only by naming
// one of them.
std::string workbook_rels(bool shared_strings) {
    std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const char n : {'1', '2', '3'}) {
        rels += std::string("<Relationship Id=\"rId") + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" + n + ".bin\"/>";
    }
    if (shared_strings) {
        rels += "<Relationship Id=\"rIdS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/sharedStrings\" Target=\"sharedStrings.bin\"/>";
    }
    return rels + "</Relationships>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    // With "ab--part--c" the first cut is 2 and gives "ab", the next search starts at 10, finds
    // nothing and takes "c" up to the end. A separator at the very end gives one more empty piece.
    // Whatever follows a fifth separator is dropped.
    for (std::size_t from = 0; pieces.size() < 5;) {
        const std::size_t cut = std::min(input.find(PART, from), input.size());
        pieces.push_back(input.substr(from, cut - from));
        if (cut == input.size()) break;
        from = cut + PART.size();
    }
    // Pieces the input lacks become empty views, so the indexes below hold for short inputs too.
    pieces.resize(5);

    // An empty second piece leaves out the relationship, though the empty part is still packed.
    // The string needs a name because the parts below only view it.
    const std::string rels = workbook_rels(!pieces[1].empty());
    auto zip = orlith_xlsx::package::ZipOut::make(orlith_xlsx::package::ZipOut::Entries::Stored);
    const std::pair<std::string_view, std::string_view> parts[] = {
        {"[Content_Types].xml", CONTENT_TYPES},
        {"_rels/.rels", PACKAGE_RELS},
        {"xl/_rels/workbook.bin.rels", rels},
        {"xl/workbook.bin", pieces[0]},
        {"xl/sharedStrings.bin", pieces[1]},
        {"xl/worksheets/sheet1.bin", pieces[2]},
        {"xl/worksheets/sheet2.bin", pieces[3]},
        {"xl/worksheets/sheet3.bin", pieces[4]},
    };
    for (const auto& [name, bytes] : parts) {
        // A package that cannot be built says nothing about the importer, so the run ends quietly.
        if (!zip.add(name, bytes)) return 0;
    }
    auto bytes = std::move(zip).finish();
    if (!bytes) return 0;
    // An error from the importer is an accepted outcome; only a workbook has promises to check.
    if (auto imported = orlith_xlsx::xlsb::read_xlsb(*bytes)) orlith_fuzz::check_imported(imported->workbook, input);
    return 0;
}
