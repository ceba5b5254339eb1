#include "orlith_engine/pivot/refs.h"

#include <unicode/uchar.h>

#include "orlith_core/utf8.h"
#include "orlith_formula/printer.h"

namespace orlith_engine::pivot {
namespace {

bool bare_char(char32_t cp) {
    return cp == '.' || cp == '_' || u_isalpha(static_cast<UChar32>(cp)) ||
           (U_GET_GC_MASK(static_cast<UChar32>(cp)) & U_GC_N_MASK) != 0;
}

bool reads_bare(std::string_view name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
    for (std::size_t pos = 0; pos < name.size();)
        if (!bare_char(orlith_core::utf8::decode(name, pos))) return false;
    // A bare name such as A1 or R1C1 would read back as a reference.
    return !orlith_formula::printer::needs_quotes(name);
}

}  // namespace

std::string quote_sheet(std::string_view name) {
    if (reads_bare(name)) return std::string(name);
    std::string out = "'";
    for (const char c : name) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

}  // namespace orlith_engine::pivot
