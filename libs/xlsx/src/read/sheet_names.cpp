#include "orlith_xlsx/read/sheet_names.h"

#include "orlith_core/utf8.h"

namespace orlith_xlsx::read {
namespace {

namespace utf8 = orlith_core::utf8;

constexpr std::size_t MAX_CHARS = 31;
constexpr std::size_t BASE_CHARS = 25;

bool forbidden(char c) {
    switch (c) {
    case '*': case '/': case ':': case '?': case '[': case ']': case '\\': return true;
    default: return false;
    }
}

}  // namespace

const std::string* SheetNames::find(std::string_view name) const {
    const auto found = given_.find(utf8::ascii_lowercase(name));
    return found == given_.end() ? nullptr : &found->second;
}

void SheetNames::add(std::string_view name) { given_.try_emplace(utf8::ascii_lowercase(name), name); }

std::string unique_name(SheetNames& names, std::string_view name, std::size_t position) {
    std::string kept;
    for (const char c : name) {
        if (!forbidden(c)) kept += c;
    }
    std::string chosen(utf8::first_chars(kept, MAX_CHARS));
    if (utf8::trim(chosen).empty()) chosen = "Sheet" + std::to_string(position + 1);

    // Data and data give Data and Data (2): the number goes after the sheet already there.
    if (const std::string* clash = names.find(chosen)) {
        const std::string base(utf8::first_chars(*clash, BASE_CHARS));
        std::uint64_t& n = names.next_n_.try_emplace(utf8::ascii_lowercase(base), 2).first->second;
        std::string candidate;
        do {
            candidate = base + " (" + std::to_string(n++) + ")";
        } while (names.find(candidate) != nullptr);
        chosen = std::move(candidate);
    }
    names.add(chosen);
    return chosen;
}

}  // namespace orlith_xlsx::read
