#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orlith_model::workbook {
class Workbook;
}

// Page header and footer code texts ("&LConfidential&RPage &P of &N"): their
// expansion for one page, and the editors' split, join and field conversions.
// None of these fails; expansion, splitting and fields_to_codes read only the
// first 10,000 characters of their input.
namespace orlith_pages {

// One expanded section. Bold, italic and size hold for the whole section.
struct HfSection {
    std::string text;
    std::optional<float> size;  // points, from the last size code
    bool bold = false;
    bool italic = false;
    std::optional<std::uint32_t> color;  // 0xRRGGBB, from the last colour code of six hex digits

    bool operator==(const HfSection&) const = default;
};

// What fields expand to on one page.
struct HfContext {
    std::string sheet;  // &A
    std::string file;   // &F
    std::string path;   // &Z
    std::string date;   // &D
    std::string time;   // &T
    std::size_t page = 0;   // &P
    std::size_t pages = 0;  // &N
};

// Left, centre and right.
using HfSections = std::array<HfSection, 3>;
using HfTexts = std::array<std::string, 3>;

HfSections expand_header_footer(std::string_view codes, const HfContext& context);

// Today's date and the time on the local wall clock, as "m/d/yyyy" and
// "h:mm AM/PM" in the workbook's date system: the same clock TODAY reads.
std::pair<std::string, std::string> hf_date_time(const orlith_model::workbook::Workbook& book);

// The three sections, each still in codes; every code but the section codes is kept.
HfTexts split_header_footer(std::string_view codes);
// "&L", "&C" and "&R" before each section that is not empty; a section whose font code
// has no closing quote goes last, so that the sections after it are not read as font text.
std::string join_header_footer(const HfTexts& sections);

// "&P" (any case) as "&[Page]" and so on; other codes are kept.
std::string codes_to_fields(std::string_view text);
// "&[Page]" (exact case) as "&P" and so on; a final lone "&" becomes "&&".
std::string fields_to_codes(std::string_view text);

}  // namespace orlith_pages
