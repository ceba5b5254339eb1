// libFuzzer target: the OpenDocument importer turns packages whose content.xml (and,
// after a 0x01 byte, META-INF/manifest.xml) come from the input into a workbook that
// keeps the importers' promises, or an IoError. Seeds: the content parts of the .ods
// files of the import tests.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "imported.h"
#include "orlith_xlsx/ods/read_ods.h"
#include "orlith_xlsx/package/zip_out.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\x01');
    auto zip = orlith_xlsx::package::ZipOut::make(orlith_xlsx::package::ZipOut::Entries::Stored);
    if (!zip.add("mimetype", "application/vnd.oasis.opendocument.spreadsheet")) return 0;
    if (!zip.add("content.xml", input.substr(0, cut))) return 0;
    if (cut != std::string_view::npos && !zip.add("META-INF/manifest.xml", input.substr(cut + 1))) return 0;
    auto bytes = std::move(zip).finish();
    if (!bytes) return 0;
    if (auto imported = orlith_xlsx::ods::read_ods(*bytes)) orlith_fuzz::check_imported(imported->workbook, input);
    return 0;
}
