#include "append.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/write.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_core::utf8::eq_ignore_ascii_case;

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() && eq_ignore_ascii_case(text.substr(0, prefix.size()), prefix);
}

bool is_external(const orlith_model::features::Hyperlink& link, std::string_view target) noexcept {
    return link.external || target.find("://") != std::string_view::npos ||
           starts_with_ignoring_case(target, "mailto:") || starts_with_ignoring_case(target, "file:") ||
           target.starts_with("\\\\");
}

}  // namespace

void hyperlinks_xml(std::string& out, const orlith_model::sheet::Sheet& sheet, write::Rels& rels) {
    std::string body;
    for (const auto& [cell, link] : *sheet.hyperlinks) {
        std::string_view target = orlith_core::utf8::trim(link.target);
        if (target.empty()) continue;
        body += "<hyperlink ref=\"";
        append_cell(body, cell.row, cell.col);
        body += '"';
        if (is_external(link, target)) {
            const auto hash = target.find('#', 1);
            const std::string_view address = hash == std::string_view::npos ? target : target.substr(0, hash);
            append_attr(body, "r:id", rels.add_external("hyperlink", address));
            if (hash != std::string_view::npos) {
                body += " location=\"" + xml::esc_attr(target.substr(hash + 1)) + "\"";
            }
        } else {
            const auto first = target.find_first_not_of('#');
            const std::string place = xml::esc_attr(first == std::string_view::npos ? "" : target.substr(first));
            body += " location=\"" + place + "\"";
            if (!link.display) body += " display=\"" + place + "\"";
        }
        if (link.display) body += " display=\"" + xml::esc_attr(*link.display) + "\"";
        if (link.tooltip) body += " tooltip=\"" + xml::esc_attr(*link.tooltip) + "\"";
        body += "/>";
    }
    if (!body.empty()) out += "<hyperlinks>" + body + "</hyperlinks>";
}

}  // namespace orlith_xlsx::sheet_write
