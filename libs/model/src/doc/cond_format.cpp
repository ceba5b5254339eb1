#include "orlith_model/doc/cond_format.h"

#include <charconv>
#include <cmath>
#include <string>

#include "orlith_core/addr_json.h"

namespace orlith_model::doc {

double read_finite_threshold(orlith_core::json::Source& source) {
    const double value = source.read_f64();
    if (std::isfinite(value)) return value;
    char buf[8];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    source.fail("invalid value: floating point `" + std::string(buf, end) + "`, expected a finite f64");
}

}  // namespace orlith_model::doc

namespace orlith_core::json {

using orlith_model::features::CondFormat;

template <>
struct Record<CondFormat> {
    static constexpr std::string_view name = "CondFormat";
    static constexpr FieldOps fields[] = {
        field<&CondFormat::ranges>("ranges"),
        field<&CondFormat::rule>("rule"),
        field<&CondFormat::priority>("priority"),
        field<&CondFormat::stop_if_true>("stop_if_true"),
    };
};

void Codec<CondFormat>::write(Sink& sink, const CondFormat& format) {
    write_record(sink, Record<CondFormat>::fields, &format);
}

void Codec<CondFormat>::read(Source& source, CondFormat& format) {
    read_record(source, RecordName{"struct ", {}, Record<CondFormat>::name}, Record<CondFormat>::fields, &format);
}

}  // namespace orlith_core::json
