#include <algorithm>
#include <array>
#include <utility>

#include "append.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/write.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_model::features::PrintSettings;

// Paper names and their file codes; Letter is the file's default and writes nothing.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 14> PAPERS = {{
    {"Letter", 1},
    {"Tabloid", 3},
    {"Ledger", 4},
    {"Legal", 5},
    {"Statement", 6},
    {"Executive", 7},
    {"A3", 8},
    {"A4", 9},
    {"A5", 11},
    {"B4", 12},
    {"B5", 13},
    {"Envelope #10", 20},
    {"Envelope DL", 27},
    {"Envelope B5", 34},
}};

void breaks(std::string& out, std::string_view name, const std::vector<std::uint32_t>& at, std::uint32_t max) {
    std::uint64_t count = 0;
    for (const std::uint32_t b : at) count += b == 0 ? 0 : 1;
    if (count == 0) return;
    out += '<';
    out += name;
    append_attr(out, "count", count);
    append_attr(out, "manualBreakCount", count);
    out += '>';
    for (const std::uint32_t b : at) {
        if (b == 0) continue;
        out += "<brk";
        append_attr(out, "id", b);
        append_attr(out, "max", max);
        out += " man=\"1\"/>";
    }
    out += "</";
    out += name;
    out += '>';
}

}  // namespace

void print_options_xml(std::string& out, const PrintSettings& print) {
    if (!print.gridlines && !print.headings && !print.center_h && !print.center_v) return;
    out += "<printOptions";
    if (print.center_h) out += " horizontalCentered=\"1\"";
    if (print.center_v) out += " verticalCentered=\"1\"";
    if (print.headings) out += " headings=\"1\"";
    if (print.gridlines) out += " gridLines=\"1\"";
    out += "/>";
}

void margins_xml(std::string& out, const PrintSettings& print) {
    constexpr std::string_view NAMES[] = {"left", "right", "top", "bottom", "header", "footer"};
    out += "<pageMargins";
    for (std::size_t i = 0; i < std::size(NAMES); ++i) {
        out += ' ';
        out += NAMES[i];
        out += "=\"";
        xml::append_num(out, print.margins[i]);
        out += '"';
    }
    out += "/>";
}

void page_setup_xml(std::string& out, const PrintSettings& print, const std::optional<std::string>& rel_id) {
    std::string attrs;
    const std::string_view paper = orlith_core::utf8::trim(print.paper);
    for (const auto& [name, code] : PAPERS) {
        if (code != 1 && orlith_core::utf8::eq_ignore_ascii_case(name, paper)) append_attr(attrs, "paperSize", code);
    }
    if (print.scale >= 10 && print.scale <= 400 && print.scale != 100) append_attr(attrs, "scale", print.scale);
    if (print.fit_to) {
        append_attr(attrs, "fitToWidth", print.fit_to->first);
        append_attr(attrs, "fitToHeight", print.fit_to->second);
    }
    const bool landscape = print.orientation == orlith_model::features::Orientation::Landscape;
    // A sheet at every default gets no element: other programs read one without a
    // paper size as Letter, but its absence as their own default paper.
    if (attrs.empty() && !landscape && !rel_id) return;
    out += "<pageSetup";
    out += attrs;
    append_attr(out, "orientation", landscape ? "landscape" : "portrait");
    if (rel_id) append_attr(out, "r:id", *rel_id);
    out += "/>";
}

void header_footer_xml(std::string& out, const PrintSettings& print) {
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"oddHeader", &print.header},       {"oddFooter", &print.footer},         {"evenHeader", &print.even_header},
        {"evenFooter", &print.even_footer}, {"firstHeader", &print.first_header}, {"firstFooter", &print.first_footer},
    };
    const bool any_text =
        std::any_of(std::begin(texts), std::end(texts), [](const auto& t) { return !t.second->empty(); });
    if (!any_text && !print.different_first && !print.different_odd_even && print.hf_scale_with_doc &&
        print.hf_align_with_margins) {
        return;
    }
    out += "<headerFooter";
    if (print.different_odd_even) out += " differentOddEven=\"1\"";
    if (print.different_first) out += " differentFirst=\"1\"";
    if (!print.hf_scale_with_doc) out += " scaleWithDoc=\"0\"";
    if (!print.hf_align_with_margins) out += " alignWithMargins=\"0\"";
    out += '>';
    for (const auto& [name, text] : texts) {
        if (text->empty()) continue;
        out += '<';
        out += name;
        out += '>';
        out += xml::esc_xstring(*text);
        out += "</";
        out += name;
        out += '>';
    }
    out += "</headerFooter>";
}

void breaks_xml(std::string& out, const PrintSettings& print) {
    breaks(out, "rowBreaks", print.row_breaks, 16383);
    breaks(out, "colBreaks", print.col_breaks, 1048575);
}

}  // namespace orlith_xlsx::sheet_write
