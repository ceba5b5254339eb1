/*
 * Carries a Validation rule to and from JSON by way of one field table. The write side walks the
 * table over a const rule and the read side walks the same table into a rule the caller supplies,
 * so a member left out of it takes part in neither direction.
 */
#include "orlith_model/doc/validation.h"

#include "orlith_core/addr_json.h"

namespace orlith_core::json {

using orlith_model::features::Validation;

template <>
struct Record<Validation> {
    static constexpr std::string_view name = "Validation";
    static constexpr FieldOps fields[] = {
        field<&Validation::ranges>("ranges"),
        field<&Validation::kind>("kind"),
        field<&Validation::op>("op"),
        field<&Validation::f1>("f1"),
        field<&Validation::f2>("f2", Missing::Absent),
        field<&Validation::allow_blank>("allow_blank"),
        field<&Validation::in_cell_dropdown>("in_cell_dropdown"),
        field<&Validation::input_title>("input_title"),
        field<&Validation::input_message>("input_message"),
        field<&Validation::show_input>("show_input"),
        field<&Validation::error_title>("error_title"),
        field<&Validation::error_message>("error_message"),
        field<&Validation::error_style>("error_style"),
        field<&Validation::show_error>("show_error"),
    };
};

void Codec<Validation>::write(Sink& sink, const Validation& rule) {
    write_record(sink, Record<Validation>::fields, &rule);
}

void Codec<Validation>::read(Source& source, Validation& rule) {
    // Reading also passes on the record's name, which the write call does without.
    read_record(source, RecordName{"struct ", {}, Record<Validation>::name}, Record<Validation>::fields, &rule);
}

}  // namespace orlith_core::json
