/*
 * Fills pass.sheet.print from the page layout elements, with one reader for each element. Values
 * out of range are clamped or left out, and nothing here fails or warns. Fitting to pages is the
 * one setting that depends on another element: read_page_setup asks fit_switch, which may look
 * ahead in the tree for sheetPr.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/xml/xstring.h"
#include "pass.h"

// printOptions, pageMargins, pageSetup, headerFooter, rowBreaks and colBreaks.
namespace orlith_xlsx::sheet_read {
namespace {

struct Paper {
    std::uint32_t code;
    std::string_view name;
};

// Pairs paperSize codes with the model's names. A code that is not listed leaves the sheet's paper
// unchanged.
constexpr std::array<Paper, 14> PAPERS = {{
    {1, "Letter"},
    {3, "Tabloid"},
    {4, "Ledger"},
    {5, "Legal"},
    {6, "Statement"},
    {7, "Executive"},
    {8, "A3"},
    {9, "A4"},
    {11, "A5"},
    {12, "B4"},
    {13, "B5"},
    {20, "Envelope #10"},
    {27, "Envelope DL"},
    {34, "Envelope B5"},
}};

inline constexpr std::size_t HEADER_CHARS = 255;
inline constexpr std::uint32_t MAX_FIT_PAGES = 32'767;
// One less than the number of rows, since a break after the last row would divide nothing; the
// column limit follows the same rule.
inline constexpr std::uint32_t LAST_ROW_BREAK = 1'048'575;
inline constexpr std::uint32_t LAST_COL_BREAK = 16'383;

// The first 255 code points after the "_xHHHH_" escapes, never a cut through one.
std::string header_text(const xml::El* el) {
    if (el == nullptr) return {};
    std::string text = xml::decode_xstring(el->text);
    std::size_t pos = 0;
    // decode moves pos past one whole code point, so pos ends as the byte length to keep, which
    // may well exceed 255.
    for (std::size_t n = 0; n < HEADER_CHARS && pos < text.size(); ++n) orlith_core::utf8::decode(text, pos);
    text.resize(pos);
    return text;
}

bool fit_switch(const Pass& pass) {
    // A flag already set settles it, and without a tree there is nowhere else to look.
    if (pass.fit_to_page || pass.root == nullptr) return pass.fit_to_page;
    // pageSetup may come before sheetPr.
    const xml::El* setup = pass.root->path({"sheetPr", "pageSetUpPr"});
    return setup != nullptr && setup->attr_bool("fitToPage") == true;
}

std::vector<std::uint32_t> breaks(const xml::El& el, std::uint32_t last) {
    std::vector<std::uint32_t> ids;
    for (const xml::El& brk : el.kids("brk")) {
        const auto id = brk.attr_u32("id");
        // Ids outside 1 to last are dropped singly; the others keep their file order.
        if (id && *id >= 1 && *id <= last) ids.push_back(*id);
    }
    return ids;
}

}  // namespace

void read_print_options(Pass& pass, const xml::El& el) {
    auto& print = pass.sheet.print;
    print.gridlines = el.attr_bool("gridLines") == true;
    print.headings = el.attr_bool("headings") == true;
    print.center_h = el.attr_bool("horizontalCentered") == true;
    print.center_v = el.attr_bool("verticalCentered") == true;
}

void read_page_margins(Pass& pass, const xml::El& el) {
    // The order must match the indexes of the margins array, because the loop uses i for both.
    constexpr std::array<std::string_view, 6> NAMES = {"left", "right", "top", "bottom", "header", "footer"};
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        // An absent margin keeps the value it already has.
        if (const auto inches = el.attr_f64(NAMES[i])) {
            pass.sheet.print.margins.at(i) = std::clamp(*inches, 0.0, 50.0);
        }
    }
}

void read_page_setup(Pass& pass, const xml::El& el) {
    auto& print = pass.sheet.print;
    if (el.attr("orientation") == "landscape") print.orientation = orlith_model::features::Orientation::Landscape;
    if (const auto code = el.attr_u32("paperSize")) {
        const auto paper = std::find_if(PAPERS.begin(), PAPERS.end(), [&](const Paper& p) { return p.code == *code; });
        if (paper != PAPERS.end()) print.paper = std::string(paper->name);
    }
    // Clamped before narrowing to sixteen bits, so 70000 becomes 400 and does not wrap to 4464.
    if (const auto scale = el.attr_u32("scale")) print.scale = static_cast<std::uint16_t>(std::clamp(*scale, 10u, 400u));
    if (fit_switch(pass)) {
        const auto pages = [&](std::string_view name) {
            // An absent count means 1 page, while a 0 in the file stays 0. The cap keeps the value
            // within sixteen bits.
            return static_cast<std::uint16_t>(std::min(el.attr_u32(name).value_or(1), MAX_FIT_PAGES));
        };
        print.fit_to = std::pair{pages("fitToWidth"), pages("fitToHeight")};
    }
}

void read_header_footer(Pass& pass, const xml::El& el) {
    auto& print = pass.sheet.print;
    print.header = header_text(el.child("oddHeader"));
    print.footer = header_text(el.child("oddFooter"));
    print.even_header = header_text(el.child("evenHeader"));
    print.even_footer = header_text(el.child("evenFooter"));
    print.first_header = header_text(el.child("firstHeader"));
    print.first_footer = header_text(el.child("firstFooter"));
    print.different_first = el.attr_bool("differentFirst") == true;
    print.different_odd_even = el.attr_bool("differentOddEven") == true;
    // These two count as true when absent, unlike the two flags above.
    print.hf_scale_with_doc = el.attr_bool("scaleWithDoc") != false;
    print.hf_align_with_margins = el.attr_bool("alignWithMargins") != false;
}

void read_row_breaks(Pass& pass, const xml::El& el) { pass.sheet.print.row_breaks = breaks(el, LAST_ROW_BREAK); }

void read_col_breaks(Pass& pass, const xml::El& el) { pass.sheet.print.col_breaks = breaks(el, LAST_COL_BREAK); }

}  // namespace orlith_xlsx::sheet_read
