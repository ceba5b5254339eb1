/*
 * Turns a cell value into the forms a pivot cache works with: running statistics over a column, a
 * hashable key that tells distinct items apart, a display label and the XML of one item. Each of
 * these first reduces the cell through first_scalar, so an array counts as its first element and
 * an empty array as blank. The functions share no state; only Stats accumulates, one add per cell.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <type_traits>
#include <variant>

#include "first_scalar.h"
#include "orlith_core/case_map.h"
#include "orlith_core/number_text.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/pivot/cache.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::pivot {

namespace {

constexpr std::size_t LONG_TEXT_CHARS = 255;

}  // namespace

// The number flag doubles as the seed test for min and max, so it is set only after both are
// updated. Adding 3 and then -1 first gives min = max = 3, then min -1 and max 3.
void Stats::add(const Value& cell) {
    const Value& value = first_scalar(cell);
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Array: blank = true; break;
    case Value::Kind::Number: {
        const double x = value.as_number();
        min = number ? std::min(min, x) : x;
        max = number ? std::max(max, x) : x;
        number = true;
        // Once set, fraction stays set, so a single 2.5 among whole numbers marks the whole
        // column.
        if (x - std::trunc(x) != 0) fraction = true;
        break;
    }
    case Value::Kind::Text:
        text = true;
        // The limit counts characters, not UTF-8 bytes: 255 accented letters are not long text,
        // 256 are.
        if (orlith_core::utf8::count_chars(value.as_text().view()) > LONG_TEXT_CHARS) long_text = true;
        break;
    case Value::Kind::Bool: boolean = true; break;
    case Value::Kind::Error: error = true; break;
    }
}

// Mixing in key.index() keeps equal payload hashes of different kinds apart, such as a text and an
// error with the same characters.
std::size_t KeyHash::operator()(const Key& key) const noexcept {
    const std::size_t alternative = std::visit(
        [](const auto& v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return 0;
            else if constexpr (std::is_same_v<T, ErrorText>) return std::hash<std::string>()(v.text);
            else return std::hash<T>()(v);
        },
        key);
    return alternative * 31 + key.index();
}

// Text is lower-cased, so "North" and "NORTH" share one key, while label keeps the spelling of the
// cell it is given. Errors are wrapped in ErrorText so that they never equal a text of the same
// characters.
Key key(const Value& cell) {
    const Value& value = first_scalar(cell);
    switch (value.kind()) {
    case Value::Kind::Number: {
        const double x = value.as_number();
        // Negative zero also passes this test, so both zeros give the same key.
        return x == 0 ? 0.0 : x;
    }
    case Value::Kind::Text: return orlith_core::case_map::lower(value.as_text().view());
    case Value::Kind::Bool: return value.as_bool();
    case Value::Kind::Error: return ErrorText{std::string(value.as_error().literal())};
    case Value::Kind::Empty:
    case Value::Kind::Array: break;
    }
    return std::monostate{};
}

std::string label(const Value& cell) {
    const Value& value = first_scalar(cell);
    switch (value.kind()) {
    case Value::Kind::Number: return orlith_core::value::number_to_text(value.as_number());
    case Value::Kind::Text: return value.as_text().str();
    case Value::Kind::Bool: return value.as_bool() ? "TRUE" : "FALSE";
    case Value::Kind::Error: return std::string(value.as_error().literal());
    case Value::Kind::Empty:
    case Value::Kind::Array: break;
    }
    return "(blank)";
}

std::optional<std::string> datetime_text(orlith_core::date::DateSystem system, double serial) {
    const auto dt = orlith_core::date::datetime_from_serial(system, serial);
    if (!dt) return std::nullopt;
    // Six ints of at most 11 characters, five separators and the terminator need 72 bytes, so even
    // extreme values are not cut off.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", dt->year, dt->month, dt->day, dt->hour,
                  dt->minute, dt->second);
    return std::string(text);
}

void append_item_xml(std::string& out, const Value& cell, orlith_core::date::DateSystem system, bool as_date) {
    const Value& value = first_scalar(cell);
    switch (value.kind()) {
    case Value::Kind::Number:
        if (as_date) {
            // A serial with no calendar date falls through to the plain number form, so the item
            // is still written.
            if (const auto text = datetime_text(system, value.as_number())) {
                out += "<d v=\"";
                out += *text;
                out += "\"/>";
                return;
            }
        }
        out += "<n v=\"";
        xml::append_num(out, value.as_number());
        out += "\"/>";
        return;
    case Value::Kind::Text:
        out += "<s v=\"";
        out += xml::esc_attr(value.as_text().view());
        out += "\"/>";
        return;
    case Value::Kind::Bool: out += value.as_bool() ? "<b v=\"1\"/>" : "<b v=\"0\"/>"; return;
    case Value::Kind::Error:
        out += "<e v=\"";
        out += xml::esc_attr(value.as_error().literal());
        out += "\"/>";
        return;
    case Value::Kind::Empty:
    case Value::Kind::Array: break;
    }
    out += "<m/>";
}

std::string item_xml(const Value& value, orlith_core::date::DateSystem system, bool as_date) {
    std::string out;
    append_item_xml(out, value, system, as_date);
    return out;
}

}  // namespace orlith_xlsx::pivot
