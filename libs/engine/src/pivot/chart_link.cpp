#include "orlith_engine/pivot/chart_link.h"

#include "orlith_core/utf8.h"

namespace orlith_engine::pivot {

std::optional<ChartLink> parse_chart_link(std::string_view text) {
    using orlith_core::utf8::trim;
    text = trim(text);
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        text.remove_prefix(close == std::string_view::npos ? 1 : close + 1);
    }
    const std::size_t bang = text.rfind('!');
    if (bang == std::string_view::npos) return std::nullopt;
    std::string_view sheet = trim(text.substr(0, bang));
    const std::string_view pivot = trim(text.substr(bang + 1));
    ChartLink link{.sheet = {}, .pivot = std::string(pivot)};
    // A lone "'" is a name of its own, not an empty quoted one.
    if (sheet.size() > 1 && sheet.front() == '\'' && sheet.back() == '\'') {
        sheet = sheet.substr(1, sheet.size() - 2);
        for (std::size_t i = 0; i < sheet.size(); ++i) {
            link.sheet += sheet[i];
            if (sheet[i] == '\'' && i + 1 < sheet.size() && sheet[i + 1] == '\'') ++i;
        }
    } else {
        link.sheet = std::string(sheet);
    }
    if (link.sheet.empty() || link.pivot.empty()) return std::nullopt;
    return link;
}

}  // namespace orlith_engine::pivot
