/*
 * Parses a comma-separated filter text and answers which level a target may log at. A bare level
 * sets the default, name=level adds a rule, and a bare name lets that target log everything.
 * Parsing orders the rules once, so level_for() can stop at the first match. An item with an empty
 * name or an unknown level after the equals sign is skipped, and the rest still counts.
 */
#include "logging/filter.h"

#include <algorithm>
#include <array>

#include "orlith_core/utf8.h"

namespace orlith::logging {
namespace {

namespace utf8 = orlith_core::utf8;

bool valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // Text that really contains U+FFFD decodes to the same value as a malformed sequence, so
        // the bytes consumed tell them apart.
        if (utf8::decode(text, pos) == utf8::REPLACEMENT &&
            text.substr(start, pos - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// Without a star a rule matches whole path segments: "net" takes "net" and "net::tcp" but not
// "network", while "net*" takes all three.
bool matches(std::string_view rule, std::string_view target) {
    if (!rule.empty() && rule.back() == '*') return target.starts_with(rule.substr(0, rule.size() - 1));
    if (!target.starts_with(rule)) return false;
    const std::string_view rest = target.substr(rule.size());
    return rest.empty() || rest.starts_with("::");
}

}  // namespace

std::optional<Level> parse_level(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Level>, 6> names{{
        {"off", Level::Off},
        {"error", Level::Error},
        {"warn", Level::Warn},
        {"info", Level::Info},
        {"debug", Level::Debug},
        {"trace", Level::Trace},
    }};
    for (const auto& [text, level] : names)
        if (utf8::eq_ignore_ascii_case(name, text)) return level;
    return std::nullopt;
}

Filter Filter::parse(std::string_view text) {
    Filter filter;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = utf8::trim(text.substr(0, comma));
        if (!item.empty()) {
            if (const std::size_t eq = item.find('='); eq != std::string_view::npos) {
                const std::string_view name = utf8::trim(item.substr(0, eq));
                const std::optional<Level> level = parse_level(utf8::trim(item.substr(eq + 1)));
                if (!name.empty() && level) filter.rules.emplace_back(name, *level);
            } else if (const std::optional<Level> level = parse_level(item)) {
                filter.default_level = *level;
            } else {
                // A misspelt level such as "wran" also lands here and becomes a rule for a target
                // of that name.
                filter.rules.emplace_back(item, Level::Trace);
            }
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // Reversing first lets the stable sort keep the later of equally long names ahead:
    // "net=info,net=debug" gives debug. The star counts towards the length, so "net*" is tried
    // before "net".
    std::reverse(filter.rules.begin(), filter.rules.end());
    std::stable_sort(filter.rules.begin(), filter.rules.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return filter;
}

Filter Filter::from_environment(const char* value) {
    if (value != nullptr && valid_utf8(value) && !utf8::trim(value).empty()) return parse(value);
    return parse(DEFAULT_FILTER);
}

Level Filter::level_for(std::string_view target) const {
    for (const auto& [name, level] : rules)
        if (matches(name, target)) return level;
    return default_level;
}

Level Filter::max_level() const {
    Level highest = default_level;
    for (const auto& rule : rules) highest = std::max(highest, rule.second);
    return highest;
}

}  // namespace orlith::logging
