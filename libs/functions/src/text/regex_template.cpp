/*
 * Expands "$" references in replacement text. rewrite_replacement runs once per call to put
 * numbered references into braces, and expand_replacement then runs for each replaced match,
 * copying literal text and looking up every reference through group. A reference to an unknown
 * group expands to nothing, while a "$" that starts no reference stays as it is.
 */
#include "orlith_functions/text/regex_template.h"

#include <charconv>

#include "orlith_functions/text/helpers.h"

namespace orlith_functions::text {
namespace {

bool is_name_char(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The group a reference names: an all-digit name is a number. Empty when there is no such group.
std::string_view group(std::string_view name, std::span<const std::string_view> groups,
                       const std::map<std::string, int>& names) {
    std::size_t index = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
    // The whole name must be digits to count as an index: "0" is the whole match, and "7" with
    // three slots is empty. "1a" stops early and is looked up as a name.
    if (!name.empty() && ec == std::errc() && end == name.data() + name.size())
        return index < groups.size() ? groups[index] : std::string_view();
    if (ec == std::errc::result_out_of_range) return {};
    const auto found = names.find(std::string(name));
    if (found == names.end() || found->second < 0) return {};
    const auto at = static_cast<std::size_t>(found->second);
    return at < groups.size() ? groups[at] : std::string_view();
}

}  // namespace

std::string rewrite_replacement(std::string_view replacement) {
    std::string out;
    out.reserve(replacement.size());
    for (std::size_t i = 0; i < replacement.size();) {
        if (replacement[i] == '$' && i + 1 < replacement.size() && is_ascii_digit(replacement[i + 1])) {
            std::size_t end = i + 1;
            while (end < replacement.size() && is_ascii_digit(replacement[end])) ++end;
            // The braces end the number where its digits end. Without them "$1st" would be read as
            // the name "1st", because expansion takes the longest run of name characters; as
            // "${1}st" it is group 1 followed by "st".
            out.append("${").append(replacement.substr(i + 1, end - i - 1)).append("}");
            i = end;
        } else {
            out += replacement[i++];
        }
    }
    return out;
}

// Appends to out and returns false once it passes MAX_JOIN_BYTES. The text is then only partly
// expanded, so the caller must discard it.
bool expand_replacement(std::string_view tmpl, std::span<const std::string_view> groups,
                        const std::map<std::string, int>& names, std::string& out) {
    std::size_t i = 0;
    while (i < tmpl.size()) {
        const std::size_t dollar = tmpl.find('$', i);
        // With no "$" left, dollar is npos and the length runs past the end, so substr takes the
        // whole remainder.
        out.append(tmpl.substr(i, dollar - i));
        if (out.size() > MAX_JOIN_BYTES) return false;
        if (dollar == std::string_view::npos) break;
        i = dollar + 1;
        if (i < tmpl.size() && tmpl[i] == '$') {
            out += '$';
            ++i;
            continue;
        }
        std::string_view name;
        if (i < tmpl.size() && tmpl[i] == '{') {
            const std::size_t close = tmpl.find('}', i + 1);
            if (close != std::string_view::npos) {
                // Everything up to the brace is the name, whatever characters it holds.
                name = tmpl.substr(i + 1, close - i - 1);
                i = close + 1;
                out.append(group(name, groups, names));
                if (out.size() > MAX_JOIN_BYTES) return false;
                continue;
            }
        } else {
            // The longest run wins: "$name_x" asks for "name_x", even if only "name" exists.
            std::size_t end = i;
            while (end < tmpl.size() && is_name_char(tmpl[end])) ++end;
            if (end > i) {
                out.append(group(tmpl.substr(i, end - i), groups, names));
                i = end;
                if (out.size() > MAX_JOIN_BYTES) return false;
                continue;
            }
        }
        // Reached by a "$" at the end, before a character that cannot begin a name, or before a
        // "{" that is never closed. Since i is already past the "$", the text after it is copied
        // on the next round.
        out += '$';  // starts no reference
    }
    return out.size() <= MAX_JOIN_BYTES;
}

}  // namespace orlith_functions::text
