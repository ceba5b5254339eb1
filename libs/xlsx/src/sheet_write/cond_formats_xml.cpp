/*
 * Ranks a sheet's conditional formats and writes their elements in model order. file_priorities
 * has to run first, because cond_formats_xml reads its result by the format's index and needs one
 * entry per format.
 */
#include <algorithm>
#include <cstdint>
#include <numeric>

#include "orlith_xlsx/sheet_write/cf_rule_xml.h"
#include "orlith_xlsx/sheet_write/ranges_xml.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

std::vector<std::uint32_t> file_priorities(const orlith_model::sheet::Sheet& sheet) {
    const auto& formats = sheet.cond_formats;
    std::vector<std::size_t> order(formats.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps model order among equal priorities and turns gaps into consecutive
    // numbers from 1: priorities 5, 2, 5 become 2, 1, 3.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return formats[a].priority < formats[b].priority; });
    std::vector<std::uint32_t> priorities(formats.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        priorities[order[p]] = std::uint32_t(std::min<std::size_t>(p + 1, UINT32_MAX));
    }
    return priorities;
}

void cond_formats_xml(std::string& out, const orlith_model::sheet::Sheet& sheet,
                      const std::vector<std::uint32_t>& priorities, write::Out& package) {
    const auto kept = kept_thresholds(sheet);
    for (std::size_t i = 0; i < sheet.cond_formats.size(); ++i) {
        const auto& format = sheet.cond_formats[i];
        // A format without ranges is left out but keeps its number, so the written priorities may
        // skip one.
        if (format.ranges.empty()) continue;
        out += "<conditionalFormatting sqref=\"" + sqref(format.ranges) + "\">";
        out += cf_rule_xml(format, priorities[i], package, kept[i]);
        out += "</conditionalFormatting>";
    }
}

}  // namespace orlith_xlsx::sheet_write
