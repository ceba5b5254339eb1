#include "orlith_model/doc/sparkline.h"

#include "orlith_core/addr_json.h"
#include "orlith_model/doc/style.h"

namespace orlith_core::json {

using orlith_model::features::Sparkline;

template <>
struct Record<Sparkline> {
    static constexpr std::string_view name = "Sparkline";
    static constexpr FieldOps fields[] = {
        field<&Sparkline::cell>("cell"),
        field<&Sparkline::source>("source"),
        field<&Sparkline::kind>("kind"),
        field<&Sparkline::color>("color"),
        field<&Sparkline::markers>("markers"),
    };
};

void Codec<Sparkline>::write(Sink& sink, const Sparkline& sparkline) {
    write_record(sink, Record<Sparkline>::fields, &sparkline);
}

void Codec<Sparkline>::read(Source& source, Sparkline& sparkline) {
    read_record(source, RecordName{"struct ", {}, Record<Sparkline>::name}, Record<Sparkline>::fields, &sparkline);
}

}  // namespace orlith_core::json
