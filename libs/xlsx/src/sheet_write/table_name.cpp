#include "orlith_xlsx/sheet_write/table_name.h"

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/write/name_chars.h"

namespace orlith_xlsx::sheet_write {

namespace {

using write::is_name_alphabetic;
using write::is_name_numeric;

// Letters, digits and "." kept, a leading backslash kept, anything else "_".
std::string mapped(std::string_view name) {
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t from = at;
        const char32_t c = orlith_core::utf8::decode(name, at);
        if (is_name_alphabetic(c) || is_name_numeric(c) || c == '.' || (c == '\\' && from == 0)) {
            out.append(name.substr(from, at - from));
        } else {
            out += '_';
        }
    }
    return out;
}

bool usable(std::string_view name) {
    if (name.empty()) return false;
    std::size_t at = 0;
    const char32_t first = orlith_core::utf8::decode(name, at);
    if (!(is_name_alphabetic(first) || first == '_' || first == '\\')) return false;
    const auto cell = orlith_core::addr::parse_a1_prefix(name);
    return !(cell && cell->rest.empty());
}

}  // namespace

std::string table_name(std::string_view name, std::uint32_t id, write::Out& out) {
    std::string base = mapped(name);
    if (!usable(base)) base = "Table" + std::to_string(id);
    const std::string key = orlith_core::utf8::ascii_lowercase(base);
    if (out.table_names.insert(key).second) return base;
    // Numbers below the one remembered were all taken when it was stored.
    std::uint64_t& next = out.table_name_next.try_emplace(key, 2).first->second;
    for (;; ++next) {
        const std::string suffix = std::to_string(next);
        if (out.table_names.insert(key + suffix).second) {
            ++next;
            return base + suffix;
        }
    }
}

}  // namespace orlith_xlsx::sheet_write
