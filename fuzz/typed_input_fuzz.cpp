// libFuzzer target: whatever a user types reads as a value (never an array) or
// stays text, without a crash or sanitizer report.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fail.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"

namespace parse = orlith_core::parse;
using orlith_core::date::DateSystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const DateSystem system : {DateSystem::D1900, DateSystem::D1904}) {
        const parse::Parsed parsed = parse::parse_input(text, system);
        if (parsed.value.is_array()) orlith_fuzz::fail("typed input read as an array", text);
        (void)parse::parse_numeric(orlith_core::utf8::trim(text), system);
    }
    (void)parse::parse_number_text(text);
    return 0;
}
