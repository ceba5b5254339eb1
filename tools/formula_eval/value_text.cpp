#include "value_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

using orlith_core::value::Value;

std::string number_text(double x) {
    if (x == 0) return "0";
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, x);
    std::string out(buf, written.ptr);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace

std::string value_text(const Value& value) {
    if (value.is_number()) return number_text(value.as_number());
    if (value.is_text()) return quoted(value.as_text().view());
    if (value.is_bool()) return value.as_bool() ? "TRUE" : "FALSE";
    if (value.is_error()) return std::string(value.as_error().literal());
    if (!value.is_array()) return {};
    const auto& array = value.as_array();
    std::string out = "{";
    for (std::size_t r = 0; r < array.rows; ++r) {
        if (r > 0) out += ';';
        for (std::size_t c = 0; c < array.cols; ++c) {
            if (c > 0) out += ',';
            if (const Value* element = array.at(r, c)) out += value_text(*element);
        }
    }
    return out + '}';
}
