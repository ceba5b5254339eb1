#include "orlith_engine/prefs_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orlith_engine {
namespace {

// A size that is not a finite float becomes the default rather than a file
// its own reader would refuse, which would cost every other preference.
struct FontSizeCodec {
    static void write(orlith_core::json::Sink& sink, float size) {
        sink.f32_plain(std::isfinite(size) ? size : DEFAULT_FONT_SIZE);
    }
    static void read(orlith_core::json::Source& source, float& size) {
        const double read = source.read_f64();
        // From halfway between the largest float and 2^128 on, narrowing gives infinity.
        constexpr double overflow = 0x1.ffffffp127;
        constexpr double largest = std::numeric_limits<float>::max();
        if (!(std::fabs(read) < overflow))
            size = DEFAULT_FONT_SIZE;
        else
            size = static_cast<float>(std::clamp(read, -largest, largest));
    }
};

}  // namespace
}  // namespace orlith_engine

namespace orlith_core::json {

using orlith_engine::Prefs;

template <>
struct Record<Prefs> {
    static constexpr std::string_view name = "Prefs";
    static constexpr FieldOps fields[] = {
        field<&Prefs::enter_direction>("enterDirection", Missing::Default),
        field<&Prefs::autocomplete>("autocomplete", Missing::Default),
        field<&Prefs::user_name>("userName", Missing::Default),
        field<&Prefs::default_font>("defaultFont", Missing::Default),
        field<&Prefs::default_font_size, orlith_engine::FontSizeCodec>("defaultFontSize", Missing::Default),
        field<&Prefs::sheets_in_new_workbook>("sheetsInNewWorkbook", Missing::Default),
        field<&Prefs::r1c1>("r1c1", Missing::Default),
        field<&Prefs::user_dictionary>("userDictionary", Missing::Default),
        field<&Prefs::formula_bar>("formulaBar", Missing::Default),
    };
};

void Codec<Prefs>::write(Sink& sink, const Prefs& prefs) { write_record(sink, Record<Prefs>::fields, &prefs); }

void Codec<Prefs>::read(Source& source, Prefs& prefs) {
    read_record(source, RecordName{"struct ", {}, Record<Prefs>::name}, Record<Prefs>::fields, &prefs);
}

}  // namespace orlith_core::json
