/*
 * Formats a value of whichever kind by reducing an array to its first element and then branching
 * on the kind. Finite numbers go through the number sections, text through the text section if the
 * format has one, and booleans and errors ignore the format.
 */
#include "orlith_numfmt/format_value.h"

#include <cmath>

namespace orlith_numfmt {

using orlith_core::value::Value;

Formatted format_value(const Value& value, const NumberFormat& format, orlith_core::date::DateSystem system) {
    const Value* v = &value;
    // Loops because the first element may itself be an array; an empty one gives an empty result.
    while (v->is_array()) {
        const auto& data = v->as_array().data;
        if (data.empty()) return {};
        v = &data.front();
    }
    Formatted r;
    switch (v->kind()) {
        case Value::Kind::Empty:
        case Value::Kind::Array: break;
        case Value::Kind::Number:
            // Infinities and NaN stop here, so the call below passes on finite values only.
            if (!std::isfinite(v->as_number())) {
                r.text = "#NUM!";
                break;
            }
            return format.format_number(v->as_number(), system).formatted;
        case Value::Kind::Text: {
            const Inner& in = format.inner();
            if (!in.text_section) {
                r.text = v->as_text().view();
                break;
            }
            const parse::Section& section = in.sections[*in.text_section];
            render::Out out = render::render_text(section, v->as_text().view());
            r.text = std::move(out.text);
            r.fill = out.fill;
            r.color = section.color;
            break;
        }
        case Value::Kind::Bool: r.text = v->as_bool() ? "TRUE" : "FALSE"; break;
        case Value::Kind::Error: r.text = v->as_error().literal(); break;
    }
    return r;
}

}  // namespace orlith_numfmt
