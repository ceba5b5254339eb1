#pragma once

// The JSON forms of conditional formats, their rules, operators and thresholds,
// for the document (json::to_text, json::from_text) and for in-memory values
// (json::to_value, json::from_value in orlith_core/json/value.h). Stops, lists
// of thresholds and lists of conditional formats go through the engine's pair
// and list codecs.

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/doc/cf_operator.h"
#include "orlith_model/doc/codecs.h"
#include "orlith_model/doc/style.h"
#include "orlith_model/features/cf_rule.h"
#include "orlith_model/features/cf_value.h"
#include "orlith_model/features/cond_format.h"

namespace orlith_model::doc {

// A threshold number: written as 0.0 when not finite, since the null the writer
// would give reads back as nothing; refused when an in-memory value holds one.
double read_finite_threshold(orlith_core::json::Source& source);
template <typename Kind>
struct FiniteThreshold {
    static void write(orlith_core::json::Sink& sink, const Kind& threshold) {
        FiniteOrZero<double>::write(sink, threshold.value);
    }
    static void read(orlith_core::json::Source& source, Kind& threshold) {
        threshold.value = read_finite_threshold(source);
    }
};

// The four text tests share one form.
template <typename Test>
struct TextTestFields {
    static constexpr orlith_core::json::FieldOps fields[] = {
        orlith_core::json::field<&Test::text>("text"),
        orlith_core::json::field<&Test::style>("style"),
    };
};

// The six kinds that carry only their style.
template <typename Test>
struct StyleOnlyFields {
    static constexpr orlith_core::json::FieldOps fields[] = {
        orlith_core::json::field<&Test::style>("style"),
    };
};

}  // namespace orlith_model::doc

namespace orlith_core::json {

// "Min", "Max", or {"Number": x}, {"Percent": x}, {"Percentile": x}, {"Formula": text}.
template <>
struct Variant<orlith_model::features::CfValueKind> {
    using K = orlith_model::features::CfValueKind;
    using Storage = K::variant;
    static constexpr std::string_view name = "CfValueKind";
    static constexpr AltOps alternatives[] = {
        unit_alt<Storage, 0>("Min"),
        unit_alt<Storage, 1>("Max"),
        newtype_alt<Storage, 2, orlith_model::doc::FiniteThreshold<K::Number>>("Number"),
        newtype_alt<Storage, 3, orlith_model::doc::FiniteThreshold<K::Percent>>("Percent"),
        newtype_alt<Storage, 4, orlith_model::doc::FiniteThreshold<K::Percentile>>("Percentile"),
        newtype_alt<Storage, 5, orlith_model::doc::Unwrapped<&K::Formula::text>>("Formula"),
    };
};

// The rule's own style, read straight into its unshared box.
template <>
struct Codec<orlith_model::features::RuleStyle> {
    static void write(Sink& sink, const orlith_model::features::RuleStyle& style) {
        Codec<orlith_model::style::Style>::write(sink, *style.value);
    }
    static void read(Source& source, orlith_model::features::RuleStyle& style) {
        Codec<orlith_model::style::Style>::read(source, style.value.make_mut());
    }
};

template <>
struct Record<orlith_model::features::CfRule::CellIs> {
    using R = orlith_model::features::CfRule::CellIs;
    static constexpr FieldOps fields[] = {
        field<&R::op>("op"),
        field<&R::a>("a"),
        field<&R::b>("b", Missing::Absent),
        field<&R::style>("style"),
    };
};

template <>
struct Record<orlith_model::features::CfRule::Expression> {
    using R = orlith_model::features::CfRule::Expression;
    static constexpr FieldOps fields[] = {
        field<&R::formula>("formula"),
        field<&R::style>("style"),
    };
};

template <>
struct Record<orlith_model::features::CfRule::ContainsText>
    : orlith_model::doc::TextTestFields<orlith_model::features::CfRule::ContainsText> {};
template <>
struct Record<orlith_model::features::CfRule::NotContainsText>
    : orlith_model::doc::TextTestFields<orlith_model::features::CfRule::NotContainsText> {};
template <>
struct Record<orlith_model::features::CfRule::BeginsWith>
    : orlith_model::doc::TextTestFields<orlith_model::features::CfRule::BeginsWith> {};
template <>
struct Record<orlith_model::features::CfRule::EndsWith>
    : orlith_model::doc::TextTestFields<orlith_model::features::CfRule::EndsWith> {};

template <>
struct Record<orlith_model::features::CfRule::Blanks>
    : orlith_model::doc::StyleOnlyFields<orlith_model::features::CfRule::Blanks> {};
template <>
struct Record<orlith_model::features::CfRule::NoBlanks>
    : orlith_model::doc::StyleOnlyFields<orlith_model::features::CfRule::NoBlanks> {};
template <>
struct Record<orlith_model::features::CfRule::Errors>
    : orlith_model::doc::StyleOnlyFields<orlith_model::features::CfRule::Errors> {};
template <>
struct Record<orlith_model::features::CfRule::NoErrors>
    : orlith_model::doc::StyleOnlyFields<orlith_model::features::CfRule::NoErrors> {};
template <>
struct Record<orlith_model::features::CfRule::Duplicate>
    : orlith_model::doc::StyleOnlyFields<orlith_model::features::CfRule::Duplicate> {};
template <>
struct Record<orlith_model::features::CfRule::Unique>
    : orlith_model::doc::StyleOnlyFields<orlith_model::features::CfRule::Unique> {};

template <>
struct Record<orlith_model::features::CfRule::Top10> {
    using R = orlith_model::features::CfRule::Top10;
    static constexpr FieldOps fields[] = {
        field<&R::bottom>("bottom"),
        field<&R::percent>("percent"),
        field<&R::rank>("rank"),
        field<&R::style>("style"),
    };
};

template <>
struct Record<orlith_model::features::CfRule::AboveAverage> {
    using R = orlith_model::features::CfRule::AboveAverage;
    static constexpr FieldOps fields[] = {
        field<&R::below>("below"),
        field<&R::equal>("equal"),
        field<&R::std_dev>("std_dev"),
        field<&R::style>("style"),
    };
};

template <>
struct Record<orlith_model::features::CfRule::TimePeriod> {
    using R = orlith_model::features::CfRule::TimePeriod;
    static constexpr FieldOps fields[] = {
        field<&R::period>("period"),
        field<&R::style>("style"),
    };
};

template <>
struct Record<orlith_model::features::CfRule::ColorScale> {
    using R = orlith_model::features::CfRule::ColorScale;
    static constexpr FieldOps fields[] = {
        field<&R::stops>("stops"),
    };
};

template <>
struct Record<orlith_model::features::CfRule::DataBar> {
    using R = orlith_model::features::CfRule::DataBar;
    static constexpr FieldOps fields[] = {
        field<&R::min>("min"),
        field<&R::max>("max"),
        field<&R::color>("color"),
        field<&R::gradient>("gradient"),
        field<&R::show_value>("show_value"),
    };
};

template <>
struct Record<orlith_model::features::CfRule::IconSet> {
    using R = orlith_model::features::CfRule::IconSet;
    static constexpr FieldOps fields[] = {
        field<&R::set>("set"),
        field<&R::thresholds>("thresholds"),
        field<&R::reverse>("reverse"),
        field<&R::show_value>("show_value"),
        field<&R::exceed>("exceed", Missing::Default, Emit::OmitIfEmpty),
    };
};

// One member named by the kind, whose value holds the kind's fields. Every kind
// carries fields, so a rule is always an object of one tag.
template <>
struct Variant<orlith_model::features::CfRule> {
    using Storage = orlith_model::features::CfRule::variant;
    static constexpr std::string_view name = "CfRule";
    static constexpr AltOps alternatives[] = {
        struct_alt<Storage, 0>("CellIs"),         struct_alt<Storage, 1>("Expression"),
        struct_alt<Storage, 2>("ContainsText"),   struct_alt<Storage, 3>("NotContainsText"),
        struct_alt<Storage, 4>("BeginsWith"),     struct_alt<Storage, 5>("EndsWith"),
        struct_alt<Storage, 6>("Blanks"),         struct_alt<Storage, 7>("NoBlanks"),
        struct_alt<Storage, 8>("Errors"),         struct_alt<Storage, 9>("NoErrors"),
        struct_alt<Storage, 10>("Duplicate"),     struct_alt<Storage, 11>("Unique"),
        struct_alt<Storage, 12>("Top10"),         struct_alt<Storage, 13>("AboveAverage"),
        struct_alt<Storage, 14>("TimePeriod"),    struct_alt<Storage, 15>("ColorScale"),
        struct_alt<Storage, 16>("DataBar"),       struct_alt<Storage, 17>("IconSet"),
    };
};

template <>
struct Codec<orlith_model::features::CondFormat> {
    static void write(Sink& sink, const orlith_model::features::CondFormat& format);
    static void read(Source& source, orlith_model::features::CondFormat& format);
};

}  // namespace orlith_core::json
