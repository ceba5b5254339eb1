#include "sheet_name_check.h"

#include <unordered_set>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/write/name_chars.h"

namespace orlith_xlsx::write {

namespace {

std::size_t scalar_count(std::string_view text) noexcept {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::optional<std::string_view> reason(std::string_view name, std::unordered_set<std::string>& seen) {
    if (name.empty()) return "is blank";
    if (scalar_count(name) > SHEET_NAME_CHARS) return "is longer than 31 characters";
    if (name.find_first_of("*/:?[\\]") != std::string_view::npos) return "contains one of : \\ / ? * [ ]";
    // Only ASCII letters fold: names differing in a non-ASCII letter's case both pass.
    if (!seen.insert(orlith_core::utf8::ascii_lowercase(name)).second) return "is used by another sheet";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> sheet_name_refusal(const orlith_model::workbook::Workbook& book) {
    std::unordered_set<std::string> seen;
    for (const auto& sheet : book.sheets) {
        if (const auto why = reason(sheet->name, seen)) {
            return "sheet name \"" + sheet->name + "\" " + std::string(*why) + "; rename the sheet before saving as XLSX";
        }
    }
    return std::nullopt;
}

}  // namespace orlith_xlsx::write
