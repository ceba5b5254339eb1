#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "json_forms.h"
#include "orlith_core/json/value.h"
#include "orlith_model/doc/print_settings.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;

// The sixteen keys a document must give.
std::string required_keys(const std::string& margins = "[0.7, 0.7, 0.75, 0.75, 0.3, 0.3]",
                          const std::string& scale = "100") {
    return R"("orientation": "Portrait", "paper": "Letter", "margins": )" + margins +
           R"(, "print_area": null, "title_rows": null, "title_cols": null, "scale": )" + scale +
           R"(, "fit_to": null, "gridlines": false, "headings": false, "center_h": false, "center_v": false,
              "header": "", "footer": "", "row_breaks": [], "col_breaks": [])";
}

TEST(PrintSettingsJson, TheDefaultIsWrittenInFullWithShortFloatMargins) {
    const std::string text = text_of(PrintSettings{});
    EXPECT_EQ(text,
              "{\n  \"orientation\": \"Portrait\",\n  \"paper\": \"Letter\",\n  \"margins\": [\n    0.7,\n    0.7,\n"
              "    0.75,\n    0.75,\n    0.3,\n    0.3\n  ],\n  \"print_area\": null,\n  \"title_rows\": null,\n"
              "  \"title_cols\": null,\n  \"scale\": 100,\n  \"fit_to\": null,\n  \"gridlines\": false,\n"
              "  \"headings\": false,\n  \"center_h\": false,\n  \"center_v\": false,\n  \"header\": \"\",\n"
              "  \"footer\": \"\",\n  \"row_breaks\": [],\n  \"col_breaks\": [],\n  \"different_first\": false,\n"
              "  \"different_odd_even\": false,\n  \"first_header\": \"\",\n  \"first_footer\": \"\",\n"
              "  \"even_header\": \"\",\n  \"even_footer\": \"\",\n  \"hf_scale_with_doc\": true,\n"
              "  \"hf_align_with_margins\": true\n}");
    auto back = json::from_text<PrintSettings>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, PrintSettings{});
}

TEST(PrintSettingsJson, EveryFieldRoundTrips) {
    PrintSettings settings;
    settings.orientation = Orientation::Landscape;
    settings.paper = "A4";
    settings.margins = {0.1, 1.0 / 3.0, 2.5, 0.0, 20.0, 1e-7};
    settings.print_area = RangeRef{CellRef{0, 0}, CellRef{99, 7}};
    settings.more_print_areas = {RangeRef{CellRef{149, 0}, CellRef{199, 7}}};
    settings.title_rows = {{0, 1}};
    settings.title_cols = {{3, 2}};
    settings.scale = 65535;
    settings.fit_to = {{1, 0}};
    settings.gridlines = settings.center_v = settings.different_first = settings.different_odd_even = true;
    settings.header = "&CPage &P of &N";
    settings.row_breaks = {10, 5, 5, 0};
    settings.col_breaks = {4294967295u};
    settings.even_footer = "é\t\"";
    settings.hf_scale_with_doc = false;
    auto back = json::from_text<PrintSettings>(text_of(settings));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, settings);
}

TEST(PrintSettingsJson, TheLastEightKeysTakeTheirDefaults) {
    auto settings = json::from_text<PrintSettings>(R"({"orientation": {"Landscape": null}, "paper": "Legal",
        "margins": [1, 1, 1, 1, 0, 0], "scale": 100, "fit_to": [1, 0], "gridlines": false, "headings": false,
        "center_h": false, "center_v": false, "header": "", "footer": "", "row_breaks": [10, 5, 5],
        "col_breaks": []})");
    ASSERT_TRUE(settings) << settings.error();
    PrintSettings expected;
    expected.orientation = Orientation::Landscape;
    expected.paper = "Legal";
    expected.margins = {1, 1, 1, 1, 0, 0};
    expected.fit_to = {{1, 0}};
    expected.row_breaks = {10, 5, 5};
    EXPECT_EQ(*settings, expected);

    auto array = json::from_text<PrintSettings>(
        R"(["Portrait", "Letter", [0.7, 0.7, 0.75, 0.75, 0.3, 0.3], null, null, null, 100, null, false, false,
            false, false, "", "", [], []])");
    ASSERT_TRUE(array) << array.error();
    EXPECT_EQ(*array, PrintSettings{});
}

TEST(PrintSettingsJson, ReadFailures) {
    struct Case {
        std::string text;
        std::string message;
    };
    std::string no_paper = "{" + required_keys() + "}";
    no_paper.erase(no_paper.find(R"("paper": "Letter", )"), 19);
    const Case cases[] = {
        {no_paper, "missing field `paper`"},
        {R"({"orientation": "Portrait", "paper": "Letter"})", "missing field `margins`"},
        {"{" + required_keys() + R"(, "orientation": "Portrait"})", "duplicate field `orientation`"},
        {R"({"orientation": "landscape"})", "unknown variant `landscape`, expected `Portrait` or `Landscape`"},
        {R"({"orientation": 1})", "expected value"},
        {"{" + required_keys("[0.7, 0.7, 0.75, 0.75, 0.3, 0.3]", "100.5") + "}",
         "invalid type: floating point `100.5`, expected u16"},
        {"{" + required_keys("[0.7, 0.7, 0.75, 0.75, 0.3, 0.3]", "70000") + "}",
         "invalid value: integer `70000`, expected u16"},
        {"{" + required_keys("[0.7, 0.7, 0.75, 0.75, 0.3, 0.3]", "-1") + "}",
         "invalid value: integer `-1`, expected u16"},
        {"{" + required_keys("[1, 1, 1, 1, 1]") + "}", "invalid length 5, expected an array of length 6"},
        {"{" + required_keys("[1, 1, 1, 1, 1, 1, 1]") + "}", "trailing characters"},
        {"{" + required_keys("0.7") + "}", "invalid type: floating point `0.7`, expected an array of length 6"},
        {"{" + required_keys("[1, 1, 1, 1, 1, \"1\"]") + "}", "invalid type: string \"1\", expected f64"},
        // Read as a double this would be infinite, and written back as null.
        {"{" + required_keys("[1, 1, 1, 1, 1, -1e400]") + "}", "number out of range"},
        {R"({"title_rows": [1]})", "invalid length 1, expected a tuple of size 2"},
        {R"({"fit_to": [1, 70000]})", "invalid value: integer `70000`, expected u16"},
        {R"({"row_breaks": [-1]})", "invalid value: integer `-1`, expected u32"},
        {R"(["Portrait", "Letter", [0.7, 0.7, 0.75, 0.75, 0.3, 0.3], null, null, null, 100, null, false, false,
             false, false, "", "", []])",
         "invalid length 15, expected struct PrintSettings with 25 elements"},
        {"null", "invalid type: null, expected struct PrintSettings"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_failure<PrintSettings>(c.text), c.message) << c.text;
}

TEST(PrintSettingsJson, MarginsKeepTheDigitsWrittenAndStayFinite) {
    auto settings = json::from_text<PrintSettings>(
        "{" + required_keys("[1.7976931348623157e308, 0.8, 1e-50, -0.0, 0.7, 1]") + "}");
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_EQ(settings->margins[0], std::numeric_limits<double>::max());
    EXPECT_EQ(settings->margins[1], 0.8);
    EXPECT_EQ(settings->margins[2], 1e-50);
    auto back = json::from_text<PrintSettings>(text_of(*settings));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, *settings);
}

TEST(PrintSettingsJson, ANonFiniteMarginIsWrittenAsZero) {
    PrintSettings settings;
    settings.margins[0] = std::numeric_limits<float>::infinity();
    settings.margins[1] = std::numeric_limits<float>::quiet_NaN();
    auto back = json::from_text<PrintSettings>(text_of(settings));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->margins[0], 0.0f);
    EXPECT_EQ(back->margins[1], 0.0f);
    EXPECT_EQ(back->margins[2], 0.75f);
}

TEST(PrintSettingsJson, InMemoryValueWidensTheMargins) {
    const auto serialized = orlith_model::doc::serialize(PrintSettings{});
    ASSERT_TRUE(serialized) << serialized.error();
    const nlohmann::json& value = *serialized;
    EXPECT_EQ(value.size(), 24u);
    EXPECT_EQ(value.begin().key(), "center_h");
    EXPECT_EQ(value["scale"], 100);
    EXPECT_EQ(value["orientation"], "Portrait");
    EXPECT_TRUE(value["print_area"].is_null());
    EXPECT_EQ(value["margins"][0].get<double>(), 0.7);
    EXPECT_EQ(value["margins"][5].get<double>(), 0.3);

    auto back = json::from_value<PrintSettings>(value);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, PrintSettings{});
}

}  // namespace
