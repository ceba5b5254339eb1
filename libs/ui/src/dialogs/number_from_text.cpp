#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui::dialogs {

namespace {

bool equals_folded(std::string_view text, std::string_view lower) {
    return std::ranges::equal(text, lower, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::size_t digits(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at;
}

// True when `text` is digits with an optional point and fraction (one digit at
// least), then an optional exponent.
bool decimal(std::string_view text) {
    std::size_t at = digits(text, 0);
    std::size_t count = at;
    if (at < text.size() && text[at] == '.') {
        const std::size_t end = digits(text, at + 1);
        count += end - at - 1;
        at = end;
    }
    if (count == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t end = digits(text, at);
        if (end == at) return false;
        at = end;
    }
    return at == text.size();
}

}  // namespace

// The grammar is checked by hand: from_chars refuses "+" and takes "nan(…)" and hexadecimal forms.
std::optional<double> number_from_text(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    if (equals_folded(body, "inf") || equals_folded(body, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (equals_folded(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
    if (!decimal(body)) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Past the double's range: infinite, or zero when too small.
        const bool tiny = body.find_first_of("eE") != std::string_view::npos &&
                          body[body.find_first_of("eE") + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc() || end != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace orlith_ui::dialogs
