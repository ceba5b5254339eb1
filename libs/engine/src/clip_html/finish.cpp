#include <algorithm>

#include "collapse.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/clip_html.h"

namespace orlith_engine::clip_html {

namespace {

// A reference's ";" must lie among the 12 bytes from its "&".
constexpr std::size_t REFERENCE_WINDOW = 12;

int digit_value(char c, int base) noexcept {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

// "#65", "#x42", "#+67": a Unicode scalar value, else none.
std::optional<char32_t> numeric_reference(std::string_view body) noexcept {
    if (body.empty() || body[0] != '#') return std::nullopt;
    body.remove_prefix(1);
    int base = 10;
    if (!body.empty() && (body[0] == 'x' || body[0] == 'X')) {
        base = 16;
        body.remove_prefix(1);
    }
    if (!body.empty() && body[0] == '+') body.remove_prefix(1);
    if (body.empty()) return std::nullopt;
    std::uint32_t code = 0;
    for (const char c : body) {
        const int d = digit_value(c, base);
        if (d < 0) return std::nullopt;
        const auto shifted = orlith_core::num::checked_mul<std::uint32_t>(code, static_cast<std::uint32_t>(base));
        if (!shifted) return std::nullopt;
        const auto sum = orlith_core::num::checked_add<std::uint32_t>(*shifted, static_cast<std::uint32_t>(d));
        if (!sum) return std::nullopt;
        code = *sum;
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(code);
}

std::optional<char32_t> reference(std::string_view body) noexcept {
    if (body == "lt") return U'<';
    if (body == "gt") return U'>';
    if (body == "amp") return U'&';
    if (body == "quot") return U'"';
    if (body == "apos") return U'\'';
    if (body == "nbsp") return U'\u00A0';
    return numeric_reference(body);
}

std::string decode_references(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const std::size_t amp = raw.find('&', i);
        if (amp == std::string_view::npos) break;
        out.append(raw.substr(i, amp - i));
        const std::size_t semi = raw.substr(amp, REFERENCE_WINDOW).find(';');
        const auto c = semi == std::string_view::npos ? std::nullopt : reference(raw.substr(amp + 1, semi - 1));
        if (c) {
            orlith_core::utf8::encode(*c, out);
            i = amp + semi + 1;
        } else {
            out += '&';
            i = amp + 1;
        }
    }
    out.append(raw.substr(std::min(i, raw.size())));
    return out;
}

}  // namespace

std::size_t row_width(const std::vector<HtmlCell>& row) noexcept {
    return row.empty() ? 0 : std::size_t{row.back().col} + row.back().colspan;
}

const HtmlCell* cell_at(const HtmlRows& table, std::size_t row, std::size_t col) noexcept {
    if (row >= table.size()) return nullptr;
    const auto& cells = table[row];
    const auto it = std::lower_bound(cells.begin(), cells.end(), col,
                                     [](const HtmlCell& cell, std::size_t c) { return cell.col < c; });
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

void finish(HtmlRows& table, std::optional<PendingCell>& pending, std::size_t width) {
    if (!pending) return;
    PendingCell cell = std::move(*pending);
    pending.reset();
    if (table.empty()) table.emplace_back();
    auto& row = table.back();
    const std::size_t position = row_width(row);
    const std::size_t last = std::min<std::size_t>(width, MAX_ROW_CELLS);
    const std::size_t room = position + 1 < last ? last - 1 - position : 0;
    const std::size_t more = std::min<std::size_t>(cell.colspan > 0 ? cell.colspan - 1 : 0, room);
    row.push_back(HtmlCell{cell.num, collapse_white_space(decode_references(cell.raw), false),
                           static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(1 + more)});
}

}  // namespace orlith_engine::clip_html
