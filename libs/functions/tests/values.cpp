/*
 * Turns results into short text and runs registered functions by name for the tests. The show
 * overloads build on each other: arrays print their elements through the Value overload, which
 * prints numbers through the double one. run looks a function up and gives it a fresh context on
 * each call.
 */
#include "values.h"

#include <charconv>

#include "orlith_functions/registry.h"

namespace test {

// Without a precision to_chars writes the shortest text that reads back as the same double, so
// different doubles never print alike; 32 characters are enough for it.
std::string show(double x) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}

std::string show(std::int64_t x) { return std::to_string(x); }
std::string show(bool b) { return b ? "TRUE" : "FALSE"; }
std::string show(const orlith_core::SharedStr& s) { return '"' + s.str() + '"'; }

std::string show(const std::vector<double>& xs) {
    std::string out = "[";
    for (double x : xs) out += (out.size() > 1 ? " " : "") + show(x);
    return out + "]";
}

std::string show(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty: return "_";
    case Value::Kind::Number: return show(v.as_number());
    case Value::Kind::Text: return '"' + v.as_text().str() + '"';
    case Value::Kind::Bool: return v.as_bool() ? "TRUE" : "FALSE";
    case Value::Kind::Error: return std::string(v.as_error().literal());
    case Value::Kind::Array: {
        const Array& a = v.as_array();
        std::string out = "{";
        for (std::size_t i = 0; i < a.data.size(); ++i) {
            // A row ends before each index that is a multiple of cols: with two columns index 2
            // gets the semicolon, as in {1,2;3,4}.
            if (i > 0) out += i % a.cols == 0 ? ";" : ",";
            out += show(a.data[i]);
        }
        return out + "}";
    }
    }
    return "?";
}

Value run(std::string_view name, std::span<const Arg> args, bool direct) {
    const orlith_functions::FnSpec* spec = orlith_functions::lookup(name);
    if (!spec) return err(CellError::Name);
    Ctx ctx;
    return direct ? spec->func(args, ctx) : orlith_functions::call(*spec, args, ctx);
}

}  // namespace test
