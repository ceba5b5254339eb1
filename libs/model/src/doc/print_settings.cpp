#include "orlith_model/doc/print_settings.h"

#include <string>

#include "doc/value_form.h"
#include "orlith_core/addr_json.h"
#include "orlith_model/doc/codecs.h"

namespace orlith_core::json {

using orlith_model::features::PrintSettings;

namespace {

using FiniteMargin = orlith_model::doc::FiniteOrZero<double>;

// Exactly six margins. A non-finite one (only code can make it) is written as
// 0.0, since null would not read back.
struct MarginsCodec {
    using Margins = decltype(PrintSettings::margins);
    static constexpr std::string_view expected = "an array of length 6";

    static void write(Sink& sink, const Margins& margins) {
        sink.begin_array();
        for (const double margin : margins) FiniteMargin::write(sink, margin);
        sink.end_array();
    }

    static void read(Source& source, Margins& margins) {
        if (source.peek() != Kind::Array) source.invalid_type(expected);
        source.begin_array();
        for (std::size_t i = 0; i < margins.size(); ++i) {
            if (!source.next_element())
                source.fail("invalid length " + std::to_string(i) + ", expected " + std::string(expected));
            margins[i] = source.read_f64();
        }
        source.end_exact_array();
    }
};

}  // namespace

template <>
struct Record<PrintSettings> {
    static constexpr std::string_view name = "PrintSettings";
    static constexpr FieldOps fields[] = {
        field<&PrintSettings::orientation>("orientation"),
        field<&PrintSettings::paper>("paper"),
        field<&PrintSettings::margins, MarginsCodec>("margins"),
        field<&PrintSettings::print_area>("print_area", Missing::Absent),
        field<&PrintSettings::title_rows>("title_rows", Missing::Absent),
        field<&PrintSettings::title_cols>("title_cols", Missing::Absent),
        field<&PrintSettings::scale>("scale"),
        field<&PrintSettings::fit_to>("fit_to", Missing::Absent),
        field<&PrintSettings::gridlines>("gridlines"),
        field<&PrintSettings::headings>("headings"),
        field<&PrintSettings::center_h>("center_h"),
        field<&PrintSettings::center_v>("center_v"),
        field<&PrintSettings::header>("header"),
        field<&PrintSettings::footer>("footer"),
        field<&PrintSettings::row_breaks>("row_breaks"),
        field<&PrintSettings::col_breaks>("col_breaks"),
        field<&PrintSettings::different_first>("different_first", Missing::Default),
        field<&PrintSettings::different_odd_even>("different_odd_even", Missing::Default),
        field<&PrintSettings::first_header>("first_header", Missing::Default),
        field<&PrintSettings::first_footer>("first_footer", Missing::Default),
        field<&PrintSettings::even_header>("even_header", Missing::Default),
        field<&PrintSettings::even_footer>("even_footer", Missing::Default),
        field<&PrintSettings::hf_scale_with_doc>("hf_scale_with_doc", Missing::Default),
        field<&PrintSettings::hf_align_with_margins>("hf_align_with_margins", Missing::Default),
        field<&PrintSettings::more_print_areas>("more_print_areas", Missing::Default, Emit::OmitIfEmpty),
    };
};

void Codec<PrintSettings>::write(Sink& sink, const PrintSettings& settings) {
    write_record(sink, Record<PrintSettings>::fields, &settings);
}

void Codec<PrintSettings>::read(Source& source, PrintSettings& settings) {
    read_record(source, RecordName{"struct ", {}, Record<PrintSettings>::name}, Record<PrintSettings>::fields,
                &settings);
}

}  // namespace orlith_core::json

namespace orlith_model::doc {

orlith_core::Result<nlohmann::json> serialize(const features::PrintSettings& settings) {
    return value_form(settings);
}

}  // namespace orlith_model::doc
