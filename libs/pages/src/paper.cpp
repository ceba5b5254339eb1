#include <string>

#include "orlith_core/utf8.h"
#include "orlith_pages/layout.h"

namespace orlith_pages {

namespace {

struct Paper {
    std::string_view name;  // lower case, no blanks, "-" or "_"
    float width;
    float height;
};

// Ledger is tabloid on its side, so landscape turns it upright again.
constexpr Paper PAPERS[] = {
    {"letter", 612, 792},        {"usletter", 612, 792},  {"legal", 612, 1008},   {"uslegal", 612, 1008},
    {"a4", 595.28f, 841.89f},    {"a3", 841.89f, 1190.55f}, {"a5", 419.53f, 595.28f}, {"b4", 708.66f, 1000.63f},
    {"b5", 498.9f, 708.66f},     {"tabloid", 792, 1224},  {"11x17", 792, 1224},   {"ledger", 1224, 792},
    {"executive", 522, 756},
};

}  // namespace

std::optional<std::pair<float, float>> known_paper(std::string_view name) {
    std::string key;
    for (char c : orlith_core::utf8::trim(name))
        if (c != ' ' && c != '-' && c != '_') key += orlith_core::utf8::ascii_lower(c);
    for (const Paper& p : PAPERS)
        if (p.name == key) return std::pair{p.width, p.height};
    return std::nullopt;
}

}  // namespace orlith_pages
