#include "orlith_xlsx/sheet_write/ranges_xml.h"

#include "append.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/sheet_write/password_attrs.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::sheet_write {

std::string sqref(std::span<const orlith_core::addr::RangeRef> ranges) {
    std::string out;
    for (const auto& range : ranges) {
        if (!out.empty()) out += ' ';
        out += range.a1();
    }
    return out;
}

std::string protected_ranges_xml(std::span<const orlith_model::features::EditRange> ranges) {
    std::string body;
    for (const auto& range : ranges) {
        if (range.ranges.empty()) continue;
        body += "<protectedRange name=\"" + xml::esc_attr(range.title) + "\" sqref=\"" + sqref(range.ranges) + "\"";
        if (range.password) body += password_attrs(*range.password, "");
        if (range.security_descriptor) {
            body += " securityDescriptor=\"" + xml::esc_attr(*range.security_descriptor) + "\"";
        }
        body += "/>";
    }
    if (body.empty()) return body;
    return "<protectedRanges>" + body + "</protectedRanges>";
}

std::string validation_formula(std::string_view text) {
    std::string_view trimmed = orlith_core::utf8::trim(text);
    if (trimmed.starts_with('"')) return xml::esc(trimmed);
    if (trimmed.starts_with('=')) trimmed.remove_prefix(1);
    return xml::esc(fmla::text_to_file(trimmed));
}

}  // namespace orlith_xlsx::sheet_write
