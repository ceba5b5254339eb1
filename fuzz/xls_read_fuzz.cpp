// libFuzzer target: the Excel 97-2003 importer turns any Workbook stream (the input, put
// into a compound file) or any whole compound file (an input that starts with the
// compound signature) into a workbook that keeps the importers' promises, or an IoError.
// Seeds: the Workbook streams of the .xls files of the import tests.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cfb_builder.h"
#include "imported.h"
#include "orlith_xlsx/xls/read_xls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view SIGNATURE("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const auto read = [&](std::span<const std::uint8_t> bytes) {
        if (auto imported = orlith_xlsx::xls::read_xls(bytes)) orlith_fuzz::check_imported(imported->workbook, input);
    };
    if (input.starts_with(SIGNATURE)) {
        read({data, size});
        return 0;
    }
    orlith_xlsx::testing::CfbSpec spec;
    spec.root.push_back({.name = "Workbook", .data = std::string(input)});
    read(orlith_xlsx::testing::build_cfb(spec).bytes);
    return 0;
}
