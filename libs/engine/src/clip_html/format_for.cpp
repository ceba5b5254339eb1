#include <algorithm>
#include <cmath>

#include "orlith_engine/clip_html.h"
#include "orlith_numfmt/text_function.h"

namespace orlith_engine::clip_html {

namespace {

constexpr std::size_t MAX_DECIMALS = 30;

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// An affix as a quoted literal, its own double quotes dropped.
std::string quoted(std::string_view affix) {
    if (affix.empty()) return {};
    std::string out = "\"";
    for (const char c : affix)
        if (c != '"') out += c;
    return out + "\"";
}

}  // namespace

std::optional<std::string> format_for(std::string_view text, double number) {
    const std::string shown = normalized(text);
    const std::string_view t = shown;
    const auto first = std::find_if(t.begin(), t.end(), is_digit);
    if (first == t.end()) return std::nullopt;
    const auto last = std::find_if(t.rbegin(), t.rend(), is_digit).base();
    const std::string_view core(first, last);
    std::string_view prefix(t.begin(), first);
    const std::string_view suffix(last, t.end());
    if (core.find_first_not_of("0123456789,.") != std::string_view::npos) return std::nullopt;
    if (number < 0) {
        if (!prefix.starts_with('-')) return std::nullopt;
        prefix.remove_prefix(1);
    }
    const std::size_t point = core.find('.');
    const std::size_t decimals = point == std::string_view::npos ? 0 : core.size() - point - 1;

    std::string code = quoted(prefix);
    code += core.find(',') != std::string_view::npos ? "#,##0" : "0";
    if (decimals > 0) code.append(".").append(std::min(decimals, MAX_DECIMALS), '0');
    code += quoted(suffix);

    using orlith_core::value::Value;
    const Value value = !std::isfinite(number) ? Value::error(orlith_core::value::CellError::Num)
                                               : Value::number(number == 0 ? 0.0 : number);
    const auto check = orlith_numfmt::text_function(value, code, orlith_core::date::DateSystem::D1900);
    if (!check.ok() || normalized(check.value()) != shown) return std::nullopt;
    return code;
}

}  // namespace orlith_engine::clip_html
