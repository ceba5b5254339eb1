#include "run_xml.h"

#include <cmath>

#include "../styles/words.h"
#include "orlith_model/features/run_properties.h"
#include "orlith_xlsx/styles/elements_xml.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::write {
namespace {

using orlith_model::features::RunProperty;
using orlith_model::features::TextRun;

void append_parsed(std::string& out, const std::vector<RunProperty>& children) {
    if (children.empty()) {
        out += "<rPr/>";
        return;
    }
    out += "<rPr>";
    for (const RunProperty& child : children) {
        out += '<';
        out += child.name;
        for (const auto& [name, value] : child.attributes) out += " " + name + "=\"" + xml::esc_attr(value) + "\"";
        out += "/>";
    }
    out += "</rPr>";
}

std::string flag_el(std::string_view name, bool on) {
    return "<" + std::string(name) + (on ? "/>" : " val=\"0\"/>");
}

// What the run's fields set, for a run made without properties.
void append_fields(std::string& out, const TextRun& run) {
    std::string children;
    if (run.bold) children += flag_el("b", *run.bold);
    if (run.italic) children += flag_el("i", *run.italic);
    if (run.strike) children += flag_el("strike", *run.strike);
    if (run.underline) {
        children += "<u val=\"";
        children += orlith_xlsx::styles::words::of(orlith_xlsx::styles::words::UNDERLINE, *run.underline);
        children += "\"/>";
    }
    if (run.size && std::isfinite(*run.size) && *run.size > 0)
        children += "<sz val=\"" + xml::num(static_cast<double>(*run.size)) + "\"/>";
    if (run.color) children += "<color " + styles::color_attrs(*run.color) + "/>";
    if (!run.font.empty()) children += "<rFont val=\"" + xml::esc_attr(run.font) + "\"/>";
    if (!children.empty()) out += "<rPr>" + children + "</rPr>";
}

}  // namespace

std::string runs_xml(std::string_view text, std::span<const TextRun> runs) {
    if (!orlith_model::features::runs_fit(text, runs)) return xml::t_el(text);
    std::string out;
    std::size_t at = 0;
    for (const TextRun& run : runs) {
        out += "<r>";
        if (const auto parsed = orlith_model::features::parse_run_properties(run.properties)) {
            append_parsed(out, *parsed);
        } else {
            append_fields(out, run);
        }
        out += xml::t_el(text.substr(at, run.length));
        out += "</r>";
        at += run.length;
    }
    return out;
}

}  // namespace orlith_xlsx::write
