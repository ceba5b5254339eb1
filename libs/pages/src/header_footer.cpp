#include "orlith_pages/header_footer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "orlith_core/clock.h"
#include "orlith_core/utf8.h"
#include "orlith_core/value.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_numfmt/format_value.h"

namespace orlith_pages {

namespace {

using orlith_core::utf8::ascii_upper;

constexpr std::size_t READ_CHARS = 10'000;  // characters
constexpr std::size_t MAX_OFFSET_DIGITS = 6;
constexpr std::size_t MAX_SIZE_DIGITS = 3;
constexpr std::size_t COLOUR_CHARS = 6;
constexpr int MIN_SIZE = 1;
constexpr int MAX_SIZE = 409;
// Days from 1899-12-30 to 1904-01-01.
constexpr double DAYS_1904 = 1462;

struct Field {
    std::string_view name;
    char code;
};

// Tried in this order, so "&[Page]" is tested before "&[Pages]".
constexpr Field FIELDS[] = {
    {"&[Page]", 'P'}, {"&[Pages]", 'N'}, {"&[Date]", 'D'}, {"&[Time]", 'T'},
    {"&[Path]", 'Z'}, {"&[File]", 'F'},  {"&[Tab]", 'A'},  {"&[Picture]", 'G'},
};

const Field* field_of_code(char code) {
    const char upper = ascii_upper(code);
    for (const Field& field : FIELDS)
        if (field.code == upper) return &field;
    return nullptr;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Appends the text from `pos` up to the next "&" (or the end) and moves past it.
void copy_run(std::string_view text, std::size_t& pos, std::string& out) {
    const std::size_t amp = std::min(text.find('&', pos), text.size());
    out.append(text.substr(pos, amp - pos));
    pos = amp;
}

// The first READ_CHARS characters; a text of no more bytes than that is whole.
std::string_view read_part(std::string_view text) {
    return text.size() <= READ_CHARS ? text : orlith_core::utf8::first_chars(text, READ_CHARS);
}

// The position after the code point at `pos`.
std::size_t skip_char(std::string_view text, std::size_t pos) {
    orlith_core::utf8::decode(text, pos);
    return pos;
}

// "&P", or "&P+n" / "&P-n" with one to six digits; `pos` is just after the "P".
std::string page_text(std::string_view text, std::size_t& pos, std::size_t page) {
    const bool has_offset =
        pos + 1 < text.size() && (text[pos] == '+' || text[pos] == '-') && is_digit(text[pos + 1]);
    if (!has_offset) return std::to_string(page);
    const bool minus = text[pos] == '-';
    ++pos;
    std::int64_t offset = 0;
    for (std::size_t n = 0; n < MAX_OFFSET_DIGITS && pos < text.size() && is_digit(text[pos]); ++n, ++pos)
        offset = offset * 10 + (text[pos] - '0');
    // Keeps the sum inside 64 bits for any page number.
    constexpr auto top = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max() - 999'999);
    const auto base = static_cast<std::int64_t>(std::min(page, top));
    return std::to_string(minus ? base - offset : base + offset);
}

// A font code: `pos` is just after the opening quote.
void apply_font(std::string_view text, std::size_t& pos, HfSection& section) {
    const std::size_t close = text.find('"', pos);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    const std::string font = orlith_core::utf8::ascii_lowercase(text.substr(pos, end - pos));
    pos = close == std::string_view::npos ? text.size() : close + 1;
    if (font.find("bold") != std::string::npos) section.bold = true;
    if (font.find("italic") != std::string::npos || font.find("oblique") != std::string::npos) section.italic = true;
}

// A size code: `pos` is at its first digit.
void apply_size(std::string_view text, std::size_t& pos, HfSection& section) {
    int size = 0;
    for (std::size_t n = 0; n < MAX_SIZE_DIGITS && pos < text.size() && is_digit(text[pos]); ++n, ++pos)
        size = size * 10 + (text[pos] - '0');
    section.size = static_cast<float>(std::clamp(size, MIN_SIZE, MAX_SIZE));
}

// A colour code: `pos` is just after the "K". Six hex digits give the section's colour;
// another form (a theme colour and its tint) is skipped. A colour ends at an "&": a short
// one must not hide the code after it, which split reads as a code too.
void apply_colour(std::string_view text, std::size_t& pos, HfSection& section) {
    const std::size_t start = pos;
    for (std::size_t n = 0; n < COLOUR_CHARS && pos < text.size() && text[pos] != '&'; ++n) pos = skip_char(text, pos);
    const std::string_view digits = text.substr(start, pos - start);
    std::uint32_t rgb = 0;
    if (digits.size() != COLOUR_CHARS) return;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
    if (error == std::errc() && end == digits.data() + digits.size()) section.color = rgb;
}

// Whether a font code in the text has no closing quote, reading the codes as split does.
bool leaves_font_open(std::string_view text) {
    std::size_t pos = text.find('&');
    while (pos != std::string_view::npos && pos + 1 < text.size()) {
        if (text[pos + 1] != '"') {
            pos = text.find('&', pos + 2);
            continue;
        }
        const std::size_t close = text.find('"', pos + 2);
        if (close == std::string_view::npos) return true;
        pos = text.find('&', close + 1);
    }
    return false;
}

}  // namespace

HfSections expand_header_footer(std::string_view codes, const HfContext& context) {
    const std::string_view text = read_part(codes);
    HfSections sections{};
    HfSection* current = &sections[1];
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '&') {
            copy_run(text, pos, current->text);
            continue;
        }
        if (pos + 1 == text.size()) break;  // a lone "&" at the end
        const char code = text[pos + 1];
        if (is_digit(code)) {
            pos += 1;
            apply_size(text, pos, *current);
            continue;
        }
        pos = skip_char(text, pos + 1);
        switch (ascii_upper(code)) {
            case 'L': current = &sections[0]; break;
            case 'C': current = &sections[1]; break;
            case 'R': current = &sections[2]; break;
            case '&': current->text += '&'; break;
            case 'A': current->text += context.sheet; break;
            case 'F': current->text += context.file; break;
            case 'Z': current->text += context.path; break;
            case 'D': current->text += context.date; break;
            case 'T': current->text += context.time; break;
            case 'N': current->text += std::to_string(context.pages); break;
            case 'P': current->text += page_text(text, pos, context.page); break;
            case 'B': current->bold = !current->bold; break;
            case 'I': current->italic = !current->italic; break;
            case '"': apply_font(text, pos, *current); break;
            case 'K': apply_colour(text, pos, *current); break;
            default: break;  // unknown codes print nothing
        }
    }
    return sections;
}

std::pair<std::string, std::string> hf_date_time(const orlith_model::workbook::Workbook& book) {
    double serial = orlith_core::date::now_serial();
    if (book.date_system == orlith_core::date::DateSystem::D1904) serial -= DAYS_1904;
    using orlith_core::value::Value;
    std::string date =
        orlith_numfmt::format_value(Value::number(std::floor(serial)), orlith_numfmt::NumberFormat::parse("m/d/yyyy"), book.date_system)
            .text;
    std::string time =
        orlith_numfmt::format_value(Value::number(serial), orlith_numfmt::NumberFormat::parse("h:mm AM/PM"), book.date_system).text;
    return {std::move(date), std::move(time)};
}

HfTexts split_header_footer(std::string_view codes) {
    const std::string_view text = read_part(codes);
    HfTexts texts;
    std::string* current = &texts[1];
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '&') {
            copy_run(text, pos, *current);
            continue;
        }
        if (pos + 1 == text.size()) break;  // a lone "&" at the end
        const char code = text[pos + 1];
        const char upper = ascii_upper(code);
        if (upper == 'L' || upper == 'C' || upper == 'R') {
            current = &texts[upper == 'L' ? 0 : upper == 'C' ? 1 : 2];
            pos += 2;
            continue;
        }
        std::size_t end = pos + 2;
        if (code == '"') {
            // The font text may hold "&L" and the like; it moves as one piece.
            const std::size_t close = text.find('"', end);
            end = close == std::string_view::npos ? text.size() : close + 1;
        }
        current->append(text.substr(pos, end - pos));
        pos = end;
    }
    return texts;
}

std::string join_header_footer(const HfTexts& sections) {
    static constexpr std::string_view CODES[] = {"&L", "&C", "&R"};
    // A font code left open reads to the end of the text, so its section goes last; any
    // other open one gets its closing quote.
    std::array<bool, 3> open{};
    for (std::size_t i = 0; i < sections.size(); ++i) open[i] = leaves_font_open(sections[i]);
    std::array<std::size_t, 3> order{0, 1, 2};
    std::stable_partition(order.begin(), order.end(), [&](std::size_t i) { return !open[i]; });
    std::size_t last_open = sections.size();
    for (const std::size_t i : order)
        if (open[i]) last_open = i;
    std::string out;
    for (const std::size_t i : order) {
        if (sections[i].empty()) continue;
        out += CODES[i];
        out += sections[i];
        if (open[i] && i != last_open) out += '"';
    }
    return out;
}

std::string codes_to_fields(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '&') {
            copy_run(text, pos, out);
            continue;
        }
        if (pos + 1 == text.size()) break;  // a lone "&" at the end
        if (const Field* field = field_of_code(text[pos + 1]))
            out += field->name;
        else
            out.append(text.substr(pos, 2));
        pos += 2;
    }
    return out;
}

std::string fields_to_codes(std::string_view codes) {
    const std::string_view text = read_part(codes);
    std::string out;
    out.reserve(text.size() + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '&') {
            copy_run(text, pos, out);
            continue;
        }
        if (text.substr(pos, 2) == "&&") {
            out += "&&";
            pos += 2;
            continue;
        }
        const auto* field = std::find_if(std::begin(FIELDS), std::end(FIELDS),
                                         [&](const Field& f) { return text.substr(pos).starts_with(f.name); });
        if (field != std::end(FIELDS)) {
            out += '&';
            out += field->code;
            pos += field->name.size();
            continue;
        }
        // A final lone "&" would be dropped as an unfinished code; doubled it prints.
        out += pos + 1 == text.size() ? "&&" : "&";
        ++pos;
    }
    return out;
}

}  // namespace orlith_pages
