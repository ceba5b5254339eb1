#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/wildcard.h"

namespace orlith_functions::criteria {

// A condition such as ">=10", "<>apple" or "a*c": an operator and an operand,
// parsed once and tested against many values.
class Criterion {
public:
    enum class Op : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };
    enum class Kind : std::uint8_t { Number, Bool, Error, Text, LongText, Blank };

    // The longest criterion text, in UTF-16 code units.
    static constexpr std::size_t MAX_UNITS = 255;

    // An optional operator, then a number (read like typed input), TRUE or FALSE,
    // an error literal, nothing, or a text pattern.
    static Criterion parse_text(std::string_view text);
    // A criterion argument: an array stands for its top-left value, a blank for 0;
    // a text over MAX_UNITS is #VALUE!.
    static orlith_core::value::ErrorOr<Criterion> parse_arg(const orlith_core::value::Value& value);
    // The same, reading only the first MAX_UNITS of a longer text.
    static Criterion parse_arg_truncated(const orlith_core::value::Value& value);

    bool matches(const orlith_core::value::Value& value) const;

    // The operand of a criterion that is nothing but equality to a number, a
    // boolean or a text without wildcards; none for any other.
    struct Equality {
        Kind kind = Kind::Number;
        double number = 0;
        bool boolean = false;
        std::string_view text;
    };
    std::optional<Equality> equality() const noexcept;

    Op op() const noexcept { return op_; }
    Kind kind() const noexcept { return kind_; }

    friend bool operator==(const Criterion&, const Criterion&) = default;

private:
    Criterion(Op op, Kind kind) noexcept : op_(op), kind_(kind) {}
    static Criterion of_value(const orlith_core::value::Value& value);

    bool matches_text(std::string_view value) const;

    Op op_;
    Kind kind_;
    bool empty_ = false;  // the criterion text itself was ""
    double number_ = 0;
    bool bool_ = false;
    orlith_core::value::CellError error_;
    std::string text_;  // Text: the pattern; LongText: the prefix
    std::vector<Tok> tokens_;
};

}  // namespace orlith_functions::criteria
