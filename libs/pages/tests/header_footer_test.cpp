/*
 * Checks header and footer codes from several sides: expanding them into styled text, splitting
 * and joining the raw sections, swapping codes for field names, and reading the date and time.
 * Sections stand in the order left, centre, right, and text before any section code belongs to the
 * centre. Most tests walk a table of cases and print the failing input, with `plain` and `page_of`
 * building the expected sections and the page context.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/clock.h"
#include "orlith_pages/header_footer.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using namespace orlith_pages;

// Names only the styles that are set, so a failed comparison shows more than the text.
std::string describe(const HfSection& s) {
    std::string out = "\"" + s.text + "\"";
    if (s.bold) out += " bold";
    if (s.italic) out += " italic";
    if (s.size) out += " size " + std::to_string(*s.size);
    if (s.color) out += " colour " + std::to_string(*s.color);
    return out;
}

HfSection plain(std::string text) { return {std::move(text), std::nullopt, false, false, std::nullopt}; }

// Names, date and time are fixed, so a case varies only by page: "Page &P of &N" on page 3 gives
// "Page 3 of 7".
HfContext page_of(std::size_t page, std::size_t pages = 7) {
    return {"Sales", "Book1.xlsx", "/home/ann/Book1.xlsx", "3/5/2024", "3:04 PM", page, pages};
}

TEST(HeaderFooterCodes, ExpandIntoThreeStyledSections) {
    struct Case {
        std::string_view codes;
        std::size_t page;
        HfSections expected;
    };
    // Sizes are held between 1 and 409 and take at most three digits, so "&1000" is size 100
    // followed by the text "0". A repeated "&B" turns bold off again, while a second size replaces
    // the first. In the seven-digit case 3 + 123456 gives 123459, and the left-over 7 prints right
    // after it.
    const Case cases[] = {
        {"&LConfidential&RPage &P of &N", 3, {{plain("Confidential"), plain(""), plain("Page 3 of 7")}}},
        {"Page &P+1", 1, {{plain(""), plain("Page 2"), plain("")}}},
        {"&P-5", 2, {{plain(""), plain("-3"), plain("")}}},
        {"&P+", 4, {{plain(""), plain("4+"), plain("")}}},
        // Six digits at most; the seventh is text.
        {"&p+1234567", 3, {{plain(""), plain("1234597"), plain("")}}},
        {"&B&BText", 3, {{plain(""), plain("Text"), plain("")}}},
        {"&\"Arial,Bold Italic\"Title", 3, {{plain(""), {"Title", std::nullopt, true, true, std::nullopt}, plain("")}}},
        {"&\"Times,Oblique\"&I&\"Times,Regular\"x", 3, {{plain(""), plain("x"), plain("")}}},
        {"&\"Arial,Bold", 3, {{plain(""), {"", std::nullopt, true, false, std::nullopt}, plain("")}}},
        {"&14&12x", 3, {{plain(""), {"x", 12.0f, false, false, std::nullopt}, plain("")}}},
        {"&999", 3, {{plain(""), {"", 409.0f, false, false, std::nullopt}, plain("")}}},
        {"&0", 3, {{plain(""), {"", 1.0f, false, false, std::nullopt}, plain("")}}},
        {"&1000", 3, {{plain(""), {"0", 100.0f, false, false, std::nullopt}, plain("")}}},
        {"&KFF0000Red", 3, {{plain(""), {"Red", std::nullopt, false, false, 0xFF0000}, plain("")}}},
        {"x&k12", 3, {{plain(""), plain("x"), plain("")}}},
        // A theme colour with its tint is skipped.
        {"&K01+000Ink", 3, {{plain(""), plain("Ink"), plain("")}}},
        // A colour cut short leaves the next code alone.
        {"&K12&Rx&k0000ff&d", 3, {{plain(""), plain(""), {"x3/5/2024", std::nullopt, false, false, 0x0000FF}}}},
        {"AT&&T", 3, {{plain(""), plain("AT&T"), plain("")}}},
        {"AT&T", 3, {{plain(""), plain("AT3:04 PM"), plain("")}}},
        {"abc&", 3, {{plain(""), plain("abc"), plain("")}}},
        {"&a|&f|&z|&d|&n", 3, {{plain(""), plain("Sales|Book1.xlsx|/home/ann/Book1.xlsx|3/5/2024|7"), plain("")}}},
        // Unknown codes print nothing, a multi-byte one included.
        {"&G&S&U&[Page]é&éok", 3, {{plain(""), plain("Page]éok"), plain("")}}},
        {"Tom & Jerry &&", 3, {{plain(""), plain("Tom Jerry &"), plain("")}}},
        // Style belongs to the section it was set in, whatever comes after.
        {"&Bmid&Lleft&I&8&Cmore", 3, {{{"left", 8.0f, false, true, std::nullopt}, {"midmore", std::nullopt, true, false, std::nullopt}, plain("")}}},
    };
    for (const Case& c : cases) {
        const HfSections got = expand_header_footer(c.codes, page_of(c.page));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(got[i], c.expected[i]) << c.codes << " section " << i << ": " << describe(got[i]);
    }
}

TEST(HeaderFooterCodes, PageArithmeticStaysInSixtyFourBits) {
    const auto huge = static_cast<std::size_t>(-1);
    // Without arithmetic the largest page number prints in full. Once an offset is added, the
    // result stops at the largest signed 64-bit value instead of wrapping.
    EXPECT_EQ(expand_header_footer("&P", page_of(huge))[1].text, std::to_string(huge));
    EXPECT_EQ(expand_header_footer("&P+999999", page_of(huge))[1].text, "9223372036854775807");
}

TEST(HeaderFooterCodes, SplitAndJoinKeepEveryOtherCode) {
    struct Case {
        std::string_view codes;
        HfTexts split;
        std::string_view joined;
    };
    // Only section codes are acted on, in either letter case; other codes pass through as written.
    // "&&L" is an escaped ampersand and a letter, so it starts no section. A lone "&" at the very
    // end is dropped, and joining writes no code for an empty section.
    const Case cases[] = {
        {"&Cmid&Lleft&Rright", {"left", "mid", "right"}, "&Lleft&Cmid&Rright"},
        {"&\"Arial,Bold\"&LName", {"Name", "&\"Arial,Bold\"", ""}, "&LName&C&\"Arial,Bold\""},
        // A section code inside a font text is part of the font code.
        {"&\"A&Lb\"x&r&&L&B&Q&", {"", "&\"A&Lb\"x", "&&L&B&Q"}, "&C&\"A&Lb\"x&R&&L&B&Q"},
        {"&\"open&R", {"", "&\"open&R", ""}, "&C&\"open&R"},
        {"&l&c&r", {"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        const HfTexts texts = split_header_footer(c.codes);
        EXPECT_EQ(texts, c.split) << c.codes;
        EXPECT_EQ(join_header_footer(texts), c.joined) << c.codes;
    }
}

// The editors join what split gave, or an edited section with the others.
TEST(HeaderFooterCodes, JoinKeepsEverySectionAfterAnOpenFontCode) {
    struct Case {
        HfTexts sections;
        std::string_view joined;
        HfTexts split_again;
    };
    // An open font code swallows whatever follows, section codes included, so its section is
    // written last. When two are open only one can be last: the left one gets a closing quote, and
    // splitting again returns it closed.
    const Case cases[] = {
        {{"", "&\"Da", "Right"}, "&RRight&C&\"Da", {"", "&\"Da", "Right"}},
        {{"&\"Arial,Bold", "Mid", ""}, "&CMid&L&\"Arial,Bold", {"&\"Arial,Bold", "Mid", ""}},
        // A closed font code and one in a font text do not count as open.
        {{"&\"A\"&\"B\"x", "&&\"y", "z"}, "&L&\"A\"&\"B\"x&C&&\"y&Rz", {"&\"A\"&\"B\"x", "&&\"y", "z"}},
        {{"&\"A", "&\"B", "c"}, "&Rc&L&\"A\"&C&\"B", {"&\"A\"", "&\"B", "c"}},
    };
    for (const Case& c : cases) {
        const std::string joined = join_header_footer(c.sections);
        EXPECT_EQ(joined, c.joined);
        EXPECT_EQ(split_header_footer(joined), c.split_again) << joined;
    }
}

TEST(HeaderFooterCodes, ConvertBetweenCodesAndFieldNames) {
    struct Case {
        std::string_view codes;
        std::string_view fields;
    };
    // Both directions.
    const Case round_trips[] = {
        {"Page &P of &N", "Page &[Page] of &[Pages]"},
        {"&D &T &Z &F &A &G", "&[Date] &[Time] &[Path] &[File] &[Tab] &[Picture]"},
        {"&B&&&\"Arial,Bold\"&12x", "&B&&&\"Arial,Bold\"&12x"},
    };
    for (const Case& c : round_trips) {
        EXPECT_EQ(codes_to_fields(c.codes), c.fields) << c.codes;
        EXPECT_EQ(fields_to_codes(c.fields), c.codes) << c.fields;
    }
    // This works in one direction only: the fields would turn back into "&P" and "&N", without the
    // final "&".
    EXPECT_EQ(codes_to_fields("Page &p of &n&"), "Page &[Page] of &[Pages]");

    // Here `codes` holds the text to convert and `fields` the codes expected from it. A field name
    // needs its exact letter case and its closing bracket. In "&&[Page]" the ampersand is escaped,
    // so the bracketed word stays text. Only a lone "&" at the end is doubled.
    const Case to_codes[] = {
        {"&[page]", "&[page]"},
        {"Tom & Jerry &", "Tom & Jerry &&"},
        {"&&[Page]", "&&[Page]"},
        {"&[Pages]&[Page", "&N&[Page"},
        {"&B&[Tab]&P", "&B&A&P"},
    };
    for (const Case& c : to_codes) EXPECT_EQ(fields_to_codes(c.codes), c.fields) << c.codes;

    // Shown as fields and turned back, codes print as before, letter case and lone "&"s
    // after a short colour included.
    for (const std::string_view codes : {"&KxCx2p&dL", "&K&\"&-d&&&"}) {
        // The printed sections are compared, not the code strings, since those may differ: "&p"
        // comes back as "&P".
        EXPECT_EQ(expand_header_footer(fields_to_codes(codes_to_fields(codes)), page_of(3)),
                  expand_header_footer(codes, page_of(3)))
            << codes;
    }
}

// The cut counts characters, not bytes: here every character is two bytes.
TEST(HeaderFooterCodes, ReadOnlyTheFirstTenThousandCharacters) {
    std::string text;
    // These take 19,998 bytes, so a cut at 10,000 bytes would fall among them and shorten `head`.
    for (int i = 0; i < 9'999; ++i) text += "é";
    const std::string head = text;
    text += "&";  // the 10,000th character: a lone "&" at the end of what is read
    for (int i = 0; i < 2'000; ++i) text += "R";

    // If one more character were read, "&R" would open the right section. With the cut in place
    // the "&" ends the text and prints nothing.
    EXPECT_EQ(expand_header_footer(text, page_of(1)), (HfSections{plain(""), plain(head), plain("")}));
    EXPECT_EQ(split_header_footer(text), (HfTexts{"", head, ""}));
    EXPECT_EQ(fields_to_codes(text), head + "&&");
}

TEST(HeaderFooterDateTime, ReadsTheLocalWallClockInEitherDateSystem) {
    using namespace std::chrono;
    struct Case {
        sys_seconds utc;
        hours offset;
    };
    // Each is 2024-03-05 15:04 on the local clock; in UTC the first is already
    // the 6th and the second still the 5th.
    const Case cases[] = {
        {sys_days(year(2024) / March / 6) + hours(1) + minutes(4), hours(-10)},
        {sys_days(year(2024) / March / 5) + hours(2) + minutes(4), hours(13)},
        {sys_days(year(2024) / March / 5) + hours(15) + minutes(4), hours(0)},
    };
    // The two systems number the same day 1,462 apart, so reading a serial in the wrong one would
    // move the date by four years and a day.
    for (const auto system : {orlith_core::date::DateSystem::D1900, orlith_core::date::DateSystem::D1904}) {
        orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
        book.date_system = system;
        for (const Case& c : cases) {
            // The clock has to be in place before `hf_date_time`, which is given no time of its
            // own. In the first case 01:04 on the 6th less ten hours is 15:04 on the 5th.
            const orlith_core::date::ScopedClock clock(c.utc, c.offset);
            const auto [date, time] = hf_date_time(book);
            EXPECT_EQ(date, "3/5/2024") << c.offset.count();
            EXPECT_EQ(time, "3:04 PM") << c.offset.count();
        }
    }
}

}  // namespace
