/*
 * Formats a value as text under a format code, or returns a cell error. The format is checked and
 * fetched first; then the value, or the first element of an array, is reduced to text, which goes
 * through the text section, or to a number, which goes through format_number.
 */
#include "orlith_numfmt/text_function.h"

#include <cmath>

#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_numfmt/parse_cache.h"

namespace orlith_numfmt {

namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

constexpr std::size_t MAX_FORMAT_CHARS = 256;


// Without a text section the text is returned unchanged.
std::string shown_text(const NumberFormat& format, std::string_view text) {
    const Inner& in = format.inner();
    if (!in.text_section) return std::string(text);
    return render::render_text(in.sections[*in.text_section], text).text;
}

}  // namespace

ErrorOr<std::string> text_function(const Value& value, std::string_view format_text,
                                   orlith_core::date::DateSystem system) {
    // Comes before any look at the value, so an empty format gives empty text even for an error
    // value.
    if (format_text.empty()) return std::string();
    // Characters never outnumber bytes, so short codes skip the count. 255 characters pass and 256
    // fail.
    if (format_text.size() >= MAX_FORMAT_CHARS && orlith_core::utf8::count_chars(format_text) >= MAX_FORMAT_CHARS) {
        return CellError::Value;
    }
    const NumberFormat format = parse_cache::get(format_text);

    Value first = value;
    if (first.is_array()) {
        const auto& data = value.as_array().data;
        first = data.empty() ? Value::number(0) : data.front();
        if (first.is_array()) return CellError::Value;
    }
    double number = 0;
    switch (first.kind()) {
        case Value::Kind::Error: return first.as_error();
        case Value::Kind::Bool: return shown_text(format, first.as_bool() ? "TRUE" : "FALSE");
        case Value::Kind::Text: {
            const std::string_view text = first.as_text().view();
            // Number-like text is read the same way in every date system.
            const auto numeric = orlith_core::parse::parse_numeric(orlith_core::utf8::trim(text),
                                                                   orlith_core::date::DateSystem::D1900);
            // The untrimmed text is shown; trimming serves only the number test.
            if (!numeric) return shown_text(format, text);
            number = numeric->number;
            break;
        }
        case Value::Kind::Number: number = first.as_number(); break;
        case Value::Kind::Empty:
        // Empty keeps the number at 0, and arrays were unwrapped or rejected above.
        case Value::Kind::Array: break;
    }
    if (!std::isfinite(number)) return CellError::Num;
    FormattedNumber shown = format.format_number(number, system);
    if (shown.date_overflow) return CellError::Value;
    return std::move(shown.formatted.text);
}

}  // namespace orlith_numfmt
