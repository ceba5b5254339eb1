#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_numfmt/format_kind.h"

namespace orlith_numfmt::parse {

// A date or time part of a code. `count` is the number of letters written, capped
// at 255 (for SubSecond the number of zeros); AP keeps its two letters as written.
struct DatePart {
    enum Unit : std::uint8_t {
        Year, Month, Minute, Day, Hour, Second, SubSecond,
        ElapsedHours, ElapsedMinutes, ElapsedSeconds, AmPm, AP
    };
    Unit unit = Year;
    std::uint8_t count = 0;
    char am = 0;
    char pm = 0;

    friend bool operator==(const DatePart& a, const DatePart& b) noexcept;
};

// One token of a section. Only the payload fields of its kind are meaningful.
struct Tok {
    enum Kind : std::uint8_t { Lit, Digit, Point, Comma, Percent, Exp, Slash, Denom, Fill, At, General, Date };
    Kind kind = Lit;
    std::string text;   // Lit, Denom
    char32_t ch = 0;    // Digit ('0', '#' or '?'), Fill
    bool upper = false; // Exp
    bool plus = false;  // Exp
    DatePart date;      // Date

    static Tok lit(std::string text);
    static Tok digit(char c);
    static Tok exp(bool upper, bool plus);
    static Tok denom(std::string digits);
    static Tok fill(char32_t c);
    static Tok date_part(DatePart part);
    static Tok of(Kind kind);  // a kind without payload

    // The text the token stands for when taken literally; empty for Fill, At,
    // General and Date.
    std::string literal_text() const;
    void append_literal_text(std::string& out) const;

    friend bool operator==(const Tok& a, const Tok& b) noexcept;
};

enum class CmpOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

struct Condition {
    CmpOp op = CmpOp::Eq;
    double threshold = 0;  // always finite

    bool holds(double x) const noexcept;
    friend bool operator==(const Condition&, const Condition&) = default;
};

// A section's colour; the library gives no RGB values.
struct FmtColor {
    enum Name : std::uint8_t { Black, Blue, Cyan, Green, Magenta, Red, White, Yellow, Indexed };
    Name name = Black;
    std::uint8_t index = 0;  // 1..56 for Indexed, else 0

    static FmtColor indexed(std::uint8_t n) noexcept { return {Indexed, n}; }
    friend bool operator==(const FmtColor&, const FmtColor&) = default;
};

// One section as tokenized, before analysis.
struct Raw {
    std::vector<Tok> toks;
    std::optional<Condition> cond;
    std::optional<FmtColor> color;
    bool currency = false;
};

enum class SectionKind : std::uint8_t { Number, Date, Text, General };

// One analysed section, what the renderers work from.
struct Section {
    std::vector<Tok> toks;
    std::optional<Condition> cond;
    std::int32_t scale = 0;    // scaling commas: divide by 1,000 each
    std::int32_t percent = 0;  // percent signs: multiply by 100 each
    std::optional<FmtColor> color;
    bool grouping = false;
    bool has_text = false;
    bool has_digits = false;
    bool exponent = false;
    bool fraction = false;
    bool currency = false;
    bool fill = false;
    SectionKind kind = SectionKind::Number;

    friend bool operator==(const Section&, const Section&) = default;
};

// Splits a code (untrimmed) into one to four sections and analyses each. Never fails.
std::vector<Section> parse_sections(std::string_view code);
Raw tokenize(std::string_view section_text);
Section analyze(Raw raw);

// Appends literal text, merging it into a trailing Lit; empty text adds nothing.
void push_lit(std::vector<Tok>& toks, std::string_view text);

// The category of an analysed section.
FormatKind category(const Section& section) noexcept;

}  // namespace orlith_numfmt::parse
