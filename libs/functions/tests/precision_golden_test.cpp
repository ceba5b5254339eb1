#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "golden_file.h"
#include "rows.h"

using namespace test;

namespace {

// Rows the functions do not yet meet, by function and reference, each with
// the reason; a listed row that starts to pass fails too, so the list only shrinks.
struct KnownShort {
    std::string_view fn, want, why;
};
constexpr std::array<KnownShort, 0> KNOWN_SHORT{};

// A printed text result without its quotes.
std::string unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

std::optional<double> number(std::string_view text) {
    double x = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return x;
}

// A result's real and imaginary parts, read back through IMREAL and IMAGINARY.
struct Parts {
    double re = 0, im = 0;
};
std::optional<Parts> parts(const std::string& text) {
    if (const auto x = number(text)) return Parts{*x, 0};
    const auto re = number(call_written("IMREAL", {Value::from(text)}));
    const auto im = number(call_written("IMAGINARY", {Value::from(text)}));
    // A text that does not read as a complex number is an error, not a value.
    if (!re || !im) return std::nullopt;
    return Parts{*re, *im};
}

// The relative error of `got` against `want`, measured on the modulus for complex numbers.
std::optional<double> relative_error(const std::string& got, const std::string& want) {
    const auto g = parts(got);
    const auto w = parts(want);
    if (!g || !w) return std::nullopt;
    const double size = std::hypot(w->re, w->im);
    const double off = std::hypot(g->re - w->re, g->im - w->im);
    return size == 0 ? off : off / size;
}

}  // namespace

// References from mpmath at 50 digits and NIST StRD (tools/precision_golden.py).
TEST(PrecisionGolden, ThirteenCorrectDigitsOnHardInputs) {
    const std::vector<golden::Row> rows = golden::read("golden/precision.jsonl");
    ASSERT_FALSE(rows.empty());
    for (const golden::Row& row : rows) {
        const std::string fn = row.text("fn");
        const std::string want = row.text("want");
        const std::string got = unquoted(call_named(fn, row.args("args")));
        const std::optional<double> error = relative_error(got, want);
        const bool exact = row.flag("exact");
        const bool meets = error && (exact ? *error == 0 : *error <= 1e-13);
        const KnownShort* known = nullptr;
        for (const auto& k : KNOWN_SHORT)
            if (k.fn == fn && k.want == want) known = &k;
        if (known) {
            EXPECT_FALSE(meets) << fn << " at " << row.where() << " now meets the bound: take it off the list ("
                                << known->why << ")";
            continue;
        }
        EXPECT_TRUE(meets) << fn << " at " << row.where() << ": got " << got << ", reference " << want
                           << (error ? ", relative error " + std::to_string(*error) : std::string());
    }
}
