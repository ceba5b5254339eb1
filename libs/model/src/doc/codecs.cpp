#include "orlith_model/doc/codecs.h"

#include <cmath>
#include <limits>

namespace orlith_model::doc {

namespace json = orlith_core::json;

void OptionalF32NullIfNonFinite::write(json::Sink& sink, const std::optional<float>& value) {
    if (value)
        sink.f32(*value);  // the sink writes a non-finite float as null
    else
        sink.null();
}

void OptionalF32NullIfNonFinite::read(json::Source& source, std::optional<float>& value) {
    if (source.read_null()) {
        value.reset();
        return;
    }
    const double number = source.read_f64();
    // From halfway between the largest float and 2^128 on, narrowing gives infinity.
    if (std::fabs(number) >= 0x1.ffffffp127) {
        value.reset();
        return;
    }
    constexpr float largest = std::numeric_limits<float>::max();
    value = std::fabs(number) > largest ? (std::signbit(number) ? -largest : largest) : static_cast<float>(number);
}

}  // namespace orlith_model::doc
