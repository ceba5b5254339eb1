/*
 * Saves workbooks holding one list rule each to xlsx bytes, then checks the rule text inside the
 * package and how the rule behaves once the bytes are opened again. `first_sheet_xml` and
 * `formula1_of` dig the written text out of the package, while `check_validation` runs on the
 * reopened workbook. A mistake made alike in writing and reading would pass the second check but
 * not the first.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/io/open.h"
#include "orlith_engine/io/save.h"
#include "orlith_xlsx/package/package.h"

namespace {

namespace data = orlith_engine::cmd::data;
namespace io = orlith_engine::io;
namespace t = orlith_engine::testing;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;
using orlith_model::workbook::Workbook;

std::string first_sheet_xml(const std::vector<std::uint8_t>& package) {
    auto opened = orlith_xlsx::package::Package::open(package);
    if (!opened) return "not a package";
    // The read is limited to 1 MiB. A failed read and an absent part give the same text, which
    // then shows up in the failed comparison.
    auto part = opened->read_limited("xl/worksheets/sheet1.xml", 1 << 20);
    return part && *part ? **part : "no sheet part";
}

std::string formula1_of(const std::string& xml) {
    const auto start = xml.find("<formula1>");
    if (start == std::string::npos) return "no formula1";
    const auto from = start + std::string_view("<formula1>").size();
    return xml.substr(from, xml.find("</formula1>") - from);
}

// A list rule saved and opened again still takes the entries it took before.
TEST(ValidationFile, ListRulesKeepTheirItemsThroughAFile) {
    struct Case {
        std::string_view source;
        std::string_view written;
        std::string_view accepted;
        std::string_view refused;
    };
    // Typed items are written as one quoted string with inner quotes doubled; a reference is
    // written bare, without its leading `=`.
    const Case cases[] = {
        {"East,West", R"("East,West")", "East", "North"},
        {R"(say "hi", West)", R"("say ""hi"", West")", R"(say "hi")", "hi"},
        {"$C$1:$C$2", "$C$1:$C$2", "Down", "East"},
        {"=Sheet1!$C$1:$C$2", "Sheet1!$C$1:$C$2", "Up", "West"},
    };
    for (const Case& c : cases) {
        Workbook wb = Workbook::make();
        t::column(*wb.sheet_mut(0), "C1", {"Up", "Down"});
        Validation rule;
        rule.ranges = {t::range("A1:A5")};
        rule.kind = ValidationKind::List;
        rule.f1 = std::string(c.source);
        rule.show_error = true;
        wb.sheet_mut(0)->validations.push_back(rule);

        const auto bytes = io::save_bytes(wb, "lists.xlsx");
        ASSERT_TRUE(bytes.ok()) << c.source;
        EXPECT_EQ(formula1_of(first_sheet_xml(*bytes)), c.written) << c.source;
        const auto opened = io::open_plain("lists.xlsx", *bytes);
        ASSERT_TRUE(opened.ok()) << c.source;
        const Workbook& back = opened->workbook;
        // Row 1, column 0 is A2, inside A1:A5. A result that tests true means the entry is
        // refused.
        EXPECT_FALSE(data::check_validation(back, 0, 1, 0, c.accepted)) << c.source;
        EXPECT_TRUE(data::check_validation(back, 0, 1, 0, c.refused)) << c.source;
    }
}

}  // namespace
