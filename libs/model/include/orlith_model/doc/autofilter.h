#pragma once

// The document forms of autofilters and their criteria, for the document
// (json::to_text, json::from_text) and for in-memory values (orlith_core/json/value.h).

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/doc/codecs.h"
#include "orlith_model/doc/style.h"
#include "orlith_model/features/autofilter.h"

namespace orlith_core::json {

template <>
struct Record<orlith_model::features::FilterCriterion::Values> {
    using V = orlith_model::features::FilterCriterion::Values;
    static constexpr std::string_view name = "Values";
    static constexpr FieldOps fields[] = {
        field<&V::values>("values"),
        field<&V::blanks>("blanks"),
    };
};

template <>
struct Record<orlith_model::features::FilterCriterion::Custom> {
    using C = orlith_model::features::FilterCriterion::Custom;
    static constexpr std::string_view name = "Custom";
    static constexpr FieldOps fields[] = {
        field<&C::a>("a"),
        field<&C::b>("b", Missing::Absent),
        field<&C::and_>("and"),
    };
};

template <>
struct Record<orlith_model::features::FilterCriterion::Top10> {
    using T = orlith_model::features::FilterCriterion::Top10;
    static constexpr std::string_view name = "Top10";
    static constexpr FieldOps fields[] = {
        field<&T::bottom>("bottom"),
        field<&T::percent>("percent"),
        field<&T::count>("count"),
    };
};

template <>
struct Record<orlith_model::features::FilterCriterion::Icon> {
    using I = orlith_model::features::FilterCriterion::Icon;
    static constexpr std::string_view name = "Icon";
    static constexpr FieldOps fields[] = {
        field<&I::set>("set"),
        field<&I::id>("id", Missing::Absent),
    };
};

// Every variant carries data, so a criterion is always an object of one tag.
template <>
struct Variant<orlith_model::features::FilterCriterion> {
    using F = orlith_model::features::FilterCriterion;
    using Storage = F::variant;
    static constexpr std::string_view name = "FilterCriterion";
    static constexpr AltOps alternatives[] = {
        struct_alt<Storage, 0>("Values"),
        struct_alt<Storage, 1>("Custom"),
        struct_alt<Storage, 2>("Top10"),
        newtype_alt<Storage, 3, orlith_model::doc::Unwrapped<&F::AboveAverage::above>>("AboveAverage"),
        newtype_alt<Storage, 4, orlith_model::doc::Unwrapped<&F::FillColor::color>>("FillColor"),
        newtype_alt<Storage, 5, orlith_model::doc::Unwrapped<&F::FontColor::color>>("FontColor"),
        struct_alt<Storage, 6>("Icon"),
    };
};

template <>
struct Codec<orlith_model::features::AutoFilter> {
    static void write(Sink& sink, const orlith_model::features::AutoFilter& filter);
    static void read(Source& source, orlith_model::features::AutoFilter& filter);
};

}  // namespace orlith_core::json
