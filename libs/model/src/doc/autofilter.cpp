#include "doc/codecs.h"
#include "orlith_core/addr_json.h"
#include "orlith_model/doc/features.h"
#include "orlith_model/doc/style.h"

namespace orlith_core::json {

using orlith_model::features::AutoFilter;
using orlith_model::features::FilterCriterion;
namespace json_codecs = orlith_model::features::json_codecs;

template <>
struct Record<FilterCriterion::Values> {
    static constexpr std::string_view name = "Values";
    static constexpr FieldOps fields[] = {
        field<&FilterCriterion::Values::values>("values"),
        field<&FilterCriterion::Values::blanks>("blanks"),
    };
};

template <>
struct Record<FilterCriterion::Custom> {
    static constexpr std::string_view name = "Custom";
    static constexpr FieldOps fields[] = {
        field<&FilterCriterion::Custom::a>("a"),
        field<&FilterCriterion::Custom::b>("b", Missing::Absent),
        field<&FilterCriterion::Custom::and_>("and"),
    };
};

template <>
struct Record<FilterCriterion::Top10> {
    static constexpr std::string_view name = "Top10";
    static constexpr FieldOps fields[] = {
        field<&FilterCriterion::Top10::bottom>("bottom"),
        field<&FilterCriterion::Top10::percent>("percent"),
        field<&FilterCriterion::Top10::count>("count"),
    };
};

template <>
struct Record<FilterCriterion::Icon> {
    static constexpr std::string_view name = "Icon";
    static constexpr FieldOps fields[] = {
        field<&FilterCriterion::Icon::set>("set"),
        field<&FilterCriterion::Icon::id>("id", Missing::Absent),
    };
};

namespace {

using CriterionStorage = FilterCriterion::variant;

// Every variant carries data, so a criterion is always an object of one tag.
constexpr AltOps criterion_alternatives[] = {
    struct_alt<CriterionStorage, 0>("Values"),
    struct_alt<CriterionStorage, 1>("Custom"),
    struct_alt<CriterionStorage, 2>("Top10"),
    newtype_alt<CriterionStorage, 3, json_codecs::Unwrapped<&FilterCriterion::AboveAverage::above>>("AboveAverage"),
    newtype_alt<CriterionStorage, 4, json_codecs::Unwrapped<&FilterCriterion::FillColor::color>>("FillColor"),
    newtype_alt<CriterionStorage, 5, json_codecs::Unwrapped<&FilterCriterion::FontColor::color>>("FontColor"),
    struct_alt<CriterionStorage, 6>("Icon"),
};

}  // namespace

void Codec<FilterCriterion>::write(Sink& sink, const FilterCriterion& criterion) {
    const CriterionStorage& storage = criterion;
    write_variant(sink, criterion_alternatives, storage.index(), &storage);
}

void Codec<FilterCriterion>::read(Source& source, FilterCriterion& criterion) {
    CriterionStorage& storage = criterion;
    read_variant(source, "FilterCriterion", criterion_alternatives, &storage);
}

template <>
struct Record<AutoFilter> {
    static constexpr std::string_view name = "AutoFilter";
    static constexpr FieldOps fields[] = {
        field<&AutoFilter::range>("range"),
        field<&AutoFilter::criteria>("criteria"),
    };
};

void Codec<AutoFilter>::write(Sink& sink, const AutoFilter& filter) {
    write_record(sink, Record<AutoFilter>::fields, &filter);
}

void Codec<AutoFilter>::read(Source& source, AutoFilter& filter) {
    read_record(source, RecordName{"struct ", {}, Record<AutoFilter>::name}, Record<AutoFilter>::fields, &filter);
}

}  // namespace orlith_core::json
