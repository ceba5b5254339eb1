#include "orlith_xlsx/passthrough/kept_out.h"

#include <array>
#include <limits>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"

namespace orlith_xlsx::passthrough {

namespace {

constexpr std::array<std::string_view, 12> WELL_KNOWN = {
    "customxml/",         "customui/",        "docprops/custom.xml", "xl/externallinks/",
    "xl/connections.xml", "xl/xmlmaps.xml",   "xl/querytables/",     "xl/ctrlprops/",
    "xl/embeddings/",     "xl/activex/",      "xl/webextensions/",   "xl/printersettings/",
};

// A name shaped like a relationships part would clash with the one generated for its
// owner, so it is never kept as it came.
bool names_rels_part(std::string_view lower) {
    if (lower.ends_with(".rels")) return true;
    const auto [folder, file] = package::split_dir(lower);
    const auto slash = folder.rfind('/');
    return (slash == std::string_view::npos ? folder : folder.substr(slash + 1)) == "_rels";
}

bool well_known(std::string_view lower) {
    for (const auto prefix : WELL_KNOWN) {
        if (lower.starts_with(prefix)) return !names_rels_part(lower);
    }
    return false;
}

}  // namespace

std::string KeptOut::claim(std::string_view name) {
    const std::string lower = orlith_core::utf8::ascii_lowercase(name);
    const bool known = well_known(lower);
    if (known && claimed.insert(lower).second) return std::string(name);

    const auto [folder, file] = package::split_dir(name);
    const auto dot = file.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot);
    const std::string base = known ? std::string(file.substr(0, dot)) + "_" : std::string("kept");
    for (;;) {
        if (counter < std::numeric_limits<std::uint32_t>::max()) ++counter;
        std::string candidate;
        if (!folder.empty()) candidate.append(folder).push_back('/');
        candidate += base + std::to_string(counter);
        candidate.append(extension);
        const bool fresh = claimed.insert(orlith_core::utf8::ascii_lowercase(candidate)).second;
        if (fresh || counter == std::numeric_limits<std::uint32_t>::max()) return candidate;
    }
}

}  // namespace orlith_xlsx::passthrough
