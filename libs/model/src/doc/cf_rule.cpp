/*
 * Reads and writes a conditional-format rule as a tagged variant: the tag names the kind, and the
 * object under it holds that kind's fields. Each alternative has a Record with a field table, and
 * rule_alternatives ties a tag to its index in the variant. The CfRule codec hands that table and
 * the storage to write_variant or read_variant. A style inside a rule passes through the RuleStyle
 * codec, which delegates to the codec of Style.
 */
#include "orlith_model/doc/cond_format.h"

namespace orlith_core::json {

using orlith_model::features::CfRule;
using orlith_model::features::RuleStyle;

// The rule's own style, read straight into its unshared box.
template <>
struct Codec<RuleStyle> {
    // Writes the boxed style itself with no wrapper around it, so it has the same form as a Style
    // stored elsewhere.
    static void write(Sink& sink, const RuleStyle& style) { Codec<orlith_model::style::Style>::write(sink, *style.value); }
    static void read(Source& source, RuleStyle& style) {
        Codec<orlith_model::style::Style>::read(source, style.value.make_mut());
    }
};

template <>
struct Record<CfRule::CellIs> {
    // Only b is marked as one that may be absent; op, a and style carry no Missing rule.
    static constexpr FieldOps fields[] = {
        field<&CfRule::CellIs::op>("op"),
        field<&CfRule::CellIs::a>("a"),
        field<&CfRule::CellIs::b>("b", Missing::Absent),
        field<&CfRule::CellIs::style>("style"),
    };
};

template <>
struct Record<CfRule::Expression> {
    static constexpr FieldOps fields[] = {
        field<&CfRule::Expression::formula>("formula"),
        field<&CfRule::Expression::style>("style"),
    };
};

// The four text tests share one form.
template <typename Test>
struct TextTestRecord {
    // The member pointers are taken from Test, so a kind can use this form only if it has members
    // called text and style.
    static constexpr FieldOps fields[] = {
        field<&Test::text>("text"),
        field<&Test::style>("style"),
    };
};
// The base is instantiated per kind, so each text test gets a table of its own: a member pointer
// of ContainsText would not fit a BeginsWith.
template <>
struct Record<CfRule::ContainsText> : TextTestRecord<CfRule::ContainsText> {};
template <>
struct Record<CfRule::NotContainsText> : TextTestRecord<CfRule::NotContainsText> {};
template <>
struct Record<CfRule::BeginsWith> : TextTestRecord<CfRule::BeginsWith> {};
template <>
struct Record<CfRule::EndsWith> : TextTestRecord<CfRule::EndsWith> {};

// The six kinds that carry only their style.
template <typename Test>
struct StyleOnlyRecord {
    // The style stays a named field even though it is alone, so a Blanks rule is stored as Blanks
    // holding an object with the key style, not as Blanks holding the style directly.
    static constexpr FieldOps fields[] = {
        field<&Test::style>("style"),
    };
};
template <>
struct Record<CfRule::Blanks> : StyleOnlyRecord<CfRule::Blanks> {};
template <>
struct Record<CfRule::NoBlanks> : StyleOnlyRecord<CfRule::NoBlanks> {};
template <>
struct Record<CfRule::Errors> : StyleOnlyRecord<CfRule::Errors> {};
template <>
struct Record<CfRule::NoErrors> : StyleOnlyRecord<CfRule::NoErrors> {};
template <>
struct Record<CfRule::Duplicate> : StyleOnlyRecord<CfRule::Duplicate> {};
template <>
struct Record<CfRule::Unique> : StyleOnlyRecord<CfRule::Unique> {};

template <>
struct Record<CfRule::Top10> {
    static constexpr FieldOps fields[] = {
        field<&CfRule::Top10::bottom>("bottom"),
        field<&CfRule::Top10::percent>("percent"),
        field<&CfRule::Top10::rank>("rank"),
        field<&CfRule::Top10::style>("style"),
    };
};

template <>
struct Record<CfRule::AboveAverage> {
    static constexpr FieldOps fields[] = {
        field<&CfRule::AboveAverage::below>("below"),
        field<&CfRule::AboveAverage::equal>("equal"),
        field<&CfRule::AboveAverage::std_dev>("std_dev"),
        field<&CfRule::AboveAverage::style>("style"),
    };
};

template <>
struct Record<CfRule::TimePeriod> {
    static constexpr FieldOps fields[] = {
        field<&CfRule::TimePeriod::period>("period"),
        field<&CfRule::TimePeriod::style>("style"),
    };
};

template <>
struct Record<CfRule::ColorScale> {
    // Unlike the kinds above, colour scales, data bars and icon sets have no style field; they
    // store their own drawing settings instead.
    static constexpr FieldOps fields[] = {
        field<&CfRule::ColorScale::stops>("stops"),
    };
};

template <>
struct Record<CfRule::DataBar> {
    static constexpr FieldOps fields[] = {
        field<&CfRule::DataBar::min>("min"),
        field<&CfRule::DataBar::max>("max"),
        field<&CfRule::DataBar::color>("color"),
        field<&CfRule::DataBar::gradient>("gradient"),
        field<&CfRule::DataBar::show_value>("show_value"),
    };
};

template <>
struct Record<CfRule::IconSet> {
    static constexpr FieldOps fields[] = {
        field<&CfRule::IconSet::set>("set"),
        field<&CfRule::IconSet::thresholds>("thresholds"),
        field<&CfRule::IconSet::reverse>("reverse"),
        field<&CfRule::IconSet::show_value>("show_value"),
    };
};

namespace {

using RuleStorage = CfRule::variant;

// Every kind carries fields, so a rule is always an object of one tag.
constexpr AltOps rule_alternatives[] = {
    struct_alt<RuleStorage, 0>("CellIs"),         struct_alt<RuleStorage, 1>("Expression"),
    struct_alt<RuleStorage, 2>("ContainsText"),   struct_alt<RuleStorage, 3>("NotContainsText"),
    struct_alt<RuleStorage, 4>("BeginsWith"),     struct_alt<RuleStorage, 5>("EndsWith"),
    struct_alt<RuleStorage, 6>("Blanks"),         struct_alt<RuleStorage, 7>("NoBlanks"),
    struct_alt<RuleStorage, 8>("Errors"),         struct_alt<RuleStorage, 9>("NoErrors"),
    struct_alt<RuleStorage, 10>("Duplicate"),     struct_alt<RuleStorage, 11>("Unique"),
    struct_alt<RuleStorage, 12>("Top10"),         struct_alt<RuleStorage, 13>("AboveAverage"),
    struct_alt<RuleStorage, 14>("TimePeriod"),    struct_alt<RuleStorage, 15>("ColorScale"),
    struct_alt<RuleStorage, 16>("DataBar"),       struct_alt<RuleStorage, 17>("IconSet"),
};
// Catches a kind added to the variant without a table entry, or the reverse. It compares counts
// only, so the order is up to the editor: a Top10 rule has index 12, and its entry must carry the
// number 12 and stand at position 12.
static_assert(std::size(rule_alternatives) == std::variant_size_v<RuleStorage>);

}  // namespace

void Codec<CfRule>::write(Sink& sink, const CfRule& rule) {
    // Binds to the variant inside the rule, since the table entries are built for RuleStorage; the
    // address handed on must be that of the variant.
    const RuleStorage& storage = rule;
    write_variant(sink, rule_alternatives, storage.index(), &storage);
}

void Codec<CfRule>::read(Source& source, CfRule& rule) {
    RuleStorage& storage = rule;
    read_variant(source, "CfRule", rule_alternatives, &storage);
}

}  // namespace orlith_core::json
