/*
 * Stores a threshold as a variant keyed by name: Min and Max are bare tags, the numeric kinds hold
 * a number, and Formula holds its text. Numbers pass through FiniteThreshold, which is lenient
 * when writing and strict when reading.
 */
#include <charconv>
#include <cmath>
#include <string>

#include "doc/codecs.h"
#include "orlith_model/doc/cond_format.h"

namespace orlith_core::json {

using orlith_model::features::CfValueKind;

namespace {

// A threshold number: written as 0.0 when not finite, since the null the writer
// would give reads back as nothing; refused when an in-memory value holds one.
template <typename Kind>
struct FiniteThreshold {
    static void write(Sink& sink, const Kind& threshold) {
        orlith_model::features::json_codecs::FiniteOrZero<double>::write(sink, threshold.value);
    }
    static void read(Source& source, Kind& threshold) {
        // The number is stored before it is checked, so a refused read leaves the non-finite value
        // in threshold.
        threshold.value = source.read_f64();
        if (std::isfinite(threshold.value)) return;
        char buf[8];
        // to_chars adds no terminating zero, so the end pointer bounds the text; only an infinity
        // or a NaN gets this far.
        const auto end = std::to_chars(buf, buf + sizeof buf, threshold.value).ptr;
        source.fail("invalid value: floating point `" + std::string(buf, end) + "`, expected a finite f64");
    }
};

using ThresholdStorage = CfValueKind::variant;

// The order must follow the variant, because write passes storage.index() along with this table: a
// Percentile has index 4.
constexpr AltOps threshold_alternatives[] = {
    unit_alt<ThresholdStorage, 0>("Min"),
    unit_alt<ThresholdStorage, 1>("Max"),
    newtype_alt<ThresholdStorage, 2, FiniteThreshold<CfValueKind::Number>>("Number"),
    newtype_alt<ThresholdStorage, 3, FiniteThreshold<CfValueKind::Percent>>("Percent"),
    newtype_alt<ThresholdStorage, 4, FiniteThreshold<CfValueKind::Percentile>>("Percentile"),
    newtype_alt<ThresholdStorage, 5, orlith_model::features::json_codecs::Unwrapped<&CfValueKind::Formula::text>>(
        "Formula"),
};

}  // namespace

void Codec<CfValueKind>::write(Sink& sink, const CfValueKind& threshold) {
    const ThresholdStorage& storage = threshold;
    write_variant(sink, threshold_alternatives, storage.index(), &storage);
}

void Codec<CfValueKind>::read(Source& source, CfValueKind& threshold) {
    ThresholdStorage& storage = threshold;
    read_variant(source, "CfValueKind", threshold_alternatives, &storage);
}

}  // namespace orlith_core::json
