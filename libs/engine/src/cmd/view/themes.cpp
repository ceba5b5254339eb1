#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::view {

namespace {

constexpr BuiltinTheme THEMES[] = {
    {"Kestro", {0xFFFFFF, 0x000000, 0xE8E8E8, 0x0E2841, 0x156082, 0xE97132, 0x196B24, 0x0F9ED5, 0xA02B93, 0x4EA72E,
                0x467886, 0x96607D}},
    {"Slate", {0xFFFFFF, 0x1F2328, 0xEEF1F4, 0x3B4652, 0x4F6D8A, 0x8AA1B8, 0xC27C4C, 0x6F9A72, 0x9D6C9B, 0xD3B25A,
               0x2F6FB0, 0x7A5C8F}},
    {"Meadow", {0xFFFFFF, 0x16241A, 0xEEF4EA, 0x2E4A33, 0x4D8B3F, 0x9BC53D, 0xE4B33A, 0x2E8C83, 0xC4643C, 0x7B6A9E,
                0x2B7A57, 0x6E7F3A}},
    {"Ember", {0xFFFFFF, 0x2A1A14, 0xF6EEE8, 0x5A2E1E, 0xD9532B, 0xF2994A, 0xF2C94C, 0x8C3B2E, 0x4A6FA5, 0x6F8F4E,
               0xB5472A, 0x8C6A5A}},
    {"Ocean", {0xFFFFFF, 0x0B1E2D, 0xE8F1F7, 0x123A5A, 0x1F78B4, 0x33A6CC, 0x52C7B8, 0x3B5BA5, 0xF2A65A, 0x8E6CB8,
               0x1A6FA8, 0x6A7FB0}},
    {"Orchid", {0xFFFFFF, 0x24152B, 0xF3EDF6, 0x4B2C5E, 0x8E44AD, 0xC56CF0, 0xF78FB3, 0x3DC1D3, 0xF5CD79, 0x63CDDA,
                0x7E3FA0, 0xB066B0}},
    {"Graphite", {0xFFFFFF, 0x111111, 0xEDEDED, 0x333333, 0x595959, 0x7F7F7F, 0xA5A5A5, 0x3C78D8, 0xCC4125, 0x6AA84F,
                  0x3C78D8, 0x8E7CC3}},
};

using nlohmann::json;
using Colors = std::array<std::uint32_t, 12>;

// "##0E2841" and "+ff" read; "0x0E2841", "red" and more than 32 bits do not.
std::optional<std::uint32_t> read_color(std::string_view text) {
    while (text.starts_with('#')) text.remove_prefix(1);
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const char upper = orlith_core::utf8::ascii_upper(c);
        std::uint64_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint64_t>(c - '0');
        else if (upper >= 'A' && upper <= 'F')
            digit = static_cast<std::uint64_t>(upper - 'A' + 10);
        else
            return std::nullopt;
        value = value * 16 + digit;
        if (value > 0xFFFF'FFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Exactly twelve readable entries make a palette; unreadable ones do not count.
std::optional<Colors> given_colors(const json& params) {
    const json* list = param_value(params, "colors");
    if (list == nullptr || !list->is_array()) return std::nullopt;
    std::vector<std::uint32_t> read;
    for (const json& entry : *list) {
        if (!entry.is_string()) continue;
        if (const auto color = read_color(entry.get_ref<const std::string&>())) read.push_back(*color);
    }
    if (read.size() != Colors{}.size()) return std::nullopt;
    Colors out{};
    std::copy(read.begin(), read.end(), out.begin());
    return out;
}

std::optional<Colors> builtin_colors(std::string_view name) {
    const auto found = std::find_if(std::begin(THEMES), std::end(THEMES), [&](const BuiltinTheme& theme) {
        return orlith_core::utf8::eq_ignore_ascii_case(theme.name, name);
    });
    if (found == std::end(THEMES)) return std::nullopt;
    return found->colors;
}

}  // namespace

std::span<const BuiltinTheme> themes() noexcept { return THEMES; }

orlith_core::Result<json, EngineError> theme(Session& session, const json& params) {
    const std::string_view name = str_param(params, "name").value_or(THEMES[0].name);
    auto colors = given_colors(params);
    if (!colors) colors = builtin_colors(name);
    if (!colors) return bad("pageLayout.theme", "unknown theme `" + std::string(name) + "`");
    const auto major = str_param(params, "majorFont");
    const auto minor = str_param(params, "minorFont");
    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<json, EngineError> {
        auto& theme = ctx.wb.theme;
        theme.name = name;
        theme.colors = *colors;
        if (major) theme.major_font = *major;
        if (minor) theme.minor_font = *minor;
        return json();
    });
}

}  // namespace orlith_engine::cmd::view
