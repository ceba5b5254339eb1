// libFuzzer target: the text the printer writes for a parsed formula, typed in
// either input form, must parse again and print the same, or a saved workbook
// cannot be reopened as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fail.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

using orlith_formula::parser::parse_syntax;
using orlith_formula::printer::print;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool locale : {false, true}) {
        const auto tree = parse_syntax(text, locale);
        if (!tree) continue;
        const std::string printed = print(*tree);
        const auto again = parse_syntax(printed);
        if (!again) orlith_fuzz::fail("printed formula does not parse: " + again.error().message, printed);
        const std::string reprinted = print(*again);
        if (reprinted != printed) orlith_fuzz::fail("printed formula prints differently: " + printed, reprinted);
    }
    return 0;
}
