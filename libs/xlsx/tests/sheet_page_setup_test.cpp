/*
 * Checks how page setup, print options, headers, page breaks, sheet protection and editable ranges
 * are read from a worksheet. A body is packed into a one-sheet package and read into a sheet,
 * whose settings are then compared either field by field or as a compact text. The cases
 * concentrate on defaults, on limits and on unreadable attributes, which fall back instead of
 * failing the read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/sheet_read/read_sheet.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_model::sheet::Sheet;

namespace {

// Gives back a fresh sheet when opening or reading fails, after recording the error, so callers
// can go on without a check of their own.
Sheet sheet_of(std::string_view body) {
    const auto bytes = package_of({{"s.xml", worksheet(body)}});
    auto package = package::Package::open(bytes);
    if (!package) {
        ADD_FAILURE() << package.error().display();
        return Sheet::make("S");
    }
    read::Ctx ctx(std::move(*package));
    auto sheet = sheet_read::read_sheet(ctx, "s.xml", "S");
    if (!sheet) {
        ADD_FAILURE() << sheet.error().display();
        return Sheet::make("S");
    }
    return std::move(*sheet);
}

// Trims the fixed six decimals of std::to_string: 0.75 prints as "0.750000" and becomes "0.75",
// while 50 becomes "50." and then "50".
std::string fmt(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// "orientation paper scale fit margins".
std::string show_setup(const orlith_model::features::PrintSettings& print) {
    std::string out = print.orientation == orlith_model::features::Orientation::Landscape ? "landscape" : "portrait";
    out += " " + print.paper + " " + std::to_string(print.scale);
    // The pair is width, then height, in pages. "1x0" comes from fitToHeight="0" with the width
    // left at its default of 1.
    out += print.fit_to ? " fit " + std::to_string(print.fit_to->first) + "x" + std::to_string(print.fit_to->second)
                        : " nofit";
    // The stored order is left, right, top, bottom, header, footer, so the default text reads 0.7
    // 0.7 0.75 0.75 0.3 0.3.
    for (const double margin : print.margins) out += " " + fmt(margin);
    return out;
}

std::string join(const std::vector<std::uint32_t>& ids) {
    std::string out;
    for (const auto id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
    return out;
}

}  // namespace

TEST(SheetPageSetup, PaperScaleFitAndMargins) {
    // Scale is held between 10 and 400, so 5 becomes 10 and 1000 becomes 400. Page counts stop at
    // 32767, and they are ignored unless fitToPage is switched on. Margins are held between 0 and
    // 50: left 60 and header 1e3 become 50, top -1 becomes 0, and the unreadable bottom keeps its
    // default of 0.75.
    const struct {
        std::string_view body;
        std::string expected;
    } cases[] = {
        {"", "portrait Letter 100 nofit 0.7 0.7 0.75 0.75 0.3 0.3"},
        {R"(<pageSetup paperSize="9" orientation="landscape"/>)", "landscape A4 100 nofit 0.7 0.7 0.75 0.75 0.3 0.3"},
        {R"(<pageSetup paperSize="2" orientation="portrait"/>)", "portrait Letter 100 nofit 0.7 0.7 0.75 0.75 0.3 0.3"},
        {R"(<pageSetup paperSize="20" scale="5"/>)", "portrait Envelope #10 10 nofit 0.7 0.7 0.75 0.75 0.3 0.3"},
        {R"(<pageSetup scale="1000"/>)", "portrait Letter 400 nofit 0.7 0.7 0.75 0.75 0.3 0.3"},
        {R"(<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr><pageSetup fitToHeight="0"/>)",
         "portrait Letter 100 fit 1x0 0.7 0.7 0.75 0.75 0.3 0.3"},
        // The switch is found whichever comes first.
        {R"(<pageSetup fitToHeight="0" fitToWidth="99999"/><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>)",
         "portrait Letter 100 fit 32767x0 0.7 0.7 0.75 0.75 0.3 0.3"},
        {R"(<sheetPr/><pageSetup fitToHeight="0"/>)", "portrait Letter 100 nofit 0.7 0.7 0.75 0.75 0.3 0.3"},
        {R"(<pageMargins left="60" right=" 0.5 " top="-1" bottom="x" header="1e3"/>)",
         "portrait Letter 100 nofit 50 0.5 0 0.75 50 0.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(show_setup(sheet_of(c.body).print), c.expected) << c.body;
}

// Another program's 0.8 is the double 0.8, so that it is written back as "0.8".
TEST(SheetPageSetup, MarginsKeepTheFilesDigits) {
    // Binding the reference to a member of the returned temporary keeps the whole temporary sheet
    // alive until the end of the test.
    const auto& print =
        sheet_of(R"(<pageMargins left="0.8" right="0.7" top="0.75" bottom="0.1" header="0.3" footer="0.3"/>)").print;
    // Compares the doubles exactly. Going through the text helper would hide a small conversion
    // error, since it shows six decimals.
    EXPECT_EQ(print.margins, (std::array<double, 6>{0.8, 0.7, 0.75, 0.1, 0.3, 0.3}));
}

TEST(SheetPageSetup, OptionsHeadersAndBreaks) {
    // Unreadable flags take the default of their own attribute: headings="x" ends up false, but
    // alignWithMargins="x" ends up true.
    const Sheet sheet = sheet_of(
        R"(<printOptions gridLines="1" headings="x" horizontalCentered="true"/>)"
        R"(<headerFooter differentFirst="1" scaleWithDoc="0" alignWithMargins="x"><oddHeader>&amp;C)" +
        std::string(300, 'h') + R"(</oddHeader><firstFooter>)" + std::string(254, 'f') +
        "\xC3\xA9\xC3\xA9" R"(</firstFooter></headerFooter>)"
        R"(<rowBreaks><brk id="9"/></rowBreaks><rowBreaks><brk id="5"/><brk id="0"/><brk id="2000000"/><brk id="5"/></rowBreaks>)"
        R"(<colBreaks><brk id="16383"/><brk id="16384"/><brk id="x"/></colBreaks>)");
    const auto& print = sheet.print;
    EXPECT_TRUE(print.gridlines);
    EXPECT_FALSE(print.headings);
    EXPECT_TRUE(print.center_h);
    EXPECT_FALSE(print.center_v);
    // Header text is cut at 255 characters: the two of "&C" leave room for 253 of the 300 letters.
    EXPECT_EQ(print.header, "&C" + std::string(253, 'h'));
    // The limit counts characters, not bytes. After 254 letters one two-byte é still fits, giving
    // 255 characters in 256 bytes, and the cut does not split the second é.
    EXPECT_EQ(print.first_footer, std::string(254, 'f') + "\xC3\xA9");
    EXPECT_EQ(print.footer, "");
    EXPECT_TRUE(print.different_first);
    EXPECT_FALSE(print.different_odd_even);
    EXPECT_FALSE(print.hf_scale_with_doc);
    EXPECT_TRUE(print.hf_align_with_margins);
    // The second rowBreaks element replaces the first, so 9 is gone. Ids 0 and 2000000 are out of
    // range and are dropped, while the repeated 5 is kept twice.
    EXPECT_EQ(join(print.row_breaks), "5,5");
    // 16383 is the highest column break accepted; 16384 and the unreadable id are skipped.
    EXPECT_EQ(join(print.col_breaks), "16383");
}

TEST(SheetProtection, LockedAttributesBecomeAllowedFlags) {
    // Writes one digit per permission in a fixed order, with 1 for allowed. The attributes in the
    // file say the opposite, that an action is locked, so formatCells="0" turns the third digit
    // into 1.
    const auto flags = [](const orlith_model::features::SheetProtection& p) {
        std::string out;
        for (const bool flag : {p.select_locked, p.select_unlocked, p.format_cells, p.format_columns, p.format_rows,
                                p.insert_columns, p.insert_rows, p.delete_columns, p.delete_rows, p.sort, p.autofilter,
                                p.edit_objects, p.edit_scenarios}) {
            out += flag ? '1' : '0';
        }
        return out;
    };
    // Without sheet="1" or "true" there is no protection, whatever else is written. The unreadable
    // deleteRows="x" keeps its locked default, and selectLockedCells="1" takes away a permission
    // that is otherwise granted.
    const struct {
        std::string_view attrs;
        std::string expected;  // the thirteen flags, or "none"
    } cases[] = {
        {"", "none"},
        {R"(sheet="0" formatCells="0")", "none"},
        // Absent, drawings and scenarios stay free: LibreOffice and Gnumeric leave them out.
        {R"(sheet="1")", "1100000000011"},
        {R"(sheet="true" formatCells="0")", "1110000000011"},
        {R"(sheet="1" selectLockedCells="1" sort="false" autoFilter="0" deleteRows="x")", "0100000001111"},
        {R"(sheet="1" objects="0" scenarios="false")", "1100000000011"},
        {R"(sheet="1" objects="1" scenarios="1")", "1100000000000"},
    };
    for (const auto& c : cases) {
        const Sheet sheet = sheet_of("<sheetProtection " + std::string(c.attrs) + "/>");
        EXPECT_EQ(sheet.protection ? flags(*sheet.protection) : "none", c.expected) << c.attrs;
    }
    const Sheet sheet = sheet_of(R"(<sheetProtection sheet="1" password=" c0de "/>)");
    ASSERT_TRUE(sheet.protection && sheet.protection->password);
    // The password attribute is read as a hexadecimal hash, with spaces trimmed and lower case
    // accepted, so " c0de " is 0xC0DE.
    EXPECT_EQ(*sheet.protection->password, orlith_model::password::PasswordHash(std::uint16_t(0xC0DE)));
}

TEST(SheetProtection, EditRanges) {
    const Sheet sheet = sheet_of(
        R"(<protectedRanges><protectedRange sqref="x y" name="bad"/>)"
        R"(<protectedRange sqref=" A1:B2  zz C3 " name="Inputs" password="1234" securityDescriptor="O:WD"/>)"
        R"(<protectedRange sqref="D4"/></protectedRanges>)");
    // The first range element has no readable reference and is dropped, name and all. In the
    // second, just "zz" is lost, which leaves A1:B2 and C3.
    ASSERT_EQ(sheet.edit_ranges.size(), 2u);
    const auto& first = sheet.edit_ranges[0];
    EXPECT_EQ(first.title, "Inputs");
    ASSERT_EQ(first.ranges.size(), 2u);
    EXPECT_EQ(first.ranges[1], *orlith_core::addr::RangeRef::parse("C3"));
    EXPECT_EQ(first.password, orlith_model::password::PasswordHash(std::uint16_t(0x1234)));
    EXPECT_EQ(first.security_descriptor, "O:WD");
    EXPECT_EQ(sheet.edit_ranges[1].title, "");
    // Missing password and descriptor stay unset, whereas the missing name above becomes an empty
    // title.
    EXPECT_FALSE(sheet.edit_ranges[1].password);
    EXPECT_FALSE(sheet.edit_ranges[1].security_descriptor);
}
