#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_forms.h"
#include "orlith_model/features/slicer.h"
#include "orlith_model/doc/slicer.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* ANCHOR = R"({"cell": [1, 5], "dx": 0, "dy": 0, "width": 144, "height": 192})";

std::string slicer_text(const std::string& members) {
    return std::string(R"({"id": 7, "table": "Sales", "column": "Region", "caption": "", "anchor": )") + ANCHOR +
           members + "}";
}

TEST(SlicerJson, SelectedIsAbsentOrAPresentListEvenWhenEmpty) {
    auto absent = json::from_text<Slicer>(slicer_text(R"(, "columns": 0)"));
    ASSERT_TRUE(absent) << absent.error();
    EXPECT_FALSE(absent->selected);
    EXPECT_EQ(absent->columns, 0u);
    EXPECT_THAT(text_of(*absent), HasSubstr("\"selected\": null,"));

    auto empty = json::from_text<Slicer>(slicer_text(R"(, "selected": [], "columns": 11)"));
    ASSERT_TRUE(empty) << empty.error();
    ASSERT_TRUE(empty->selected);
    EXPECT_TRUE(empty->selected->empty());
    EXPECT_EQ(empty->columns, 11u);
    EXPECT_THAT(text_of(*empty), HasSubstr("\"selected\": [],"));

    auto by_position = json::from_text<Slicer>(std::string(R"([1, "T", "C", "Cap", )") + ANCHOR + R"(, null, 2])");
    ASSERT_TRUE(by_position) << by_position.error();
    EXPECT_FALSE(by_position->selected);
    EXPECT_EQ(by_position->caption, "Cap");
}

TEST(SlicerJson, ListsKeepOrderAndRepeatedIds) {
    Slicer east;
    east.id = 4294967295u;
    east.table = "Sales";
    east.column = "Region";
    east.caption = "Région";
    east.anchor.width = 144.0f;
    east.selected = std::vector<std::string>{"East", "north \"x\"", ""};
    east.columns = 3;
    Slicer twin = east;
    twin.selected.reset();
    const std::vector<Slicer> slicers = {east, twin};
    std::string text;
    ASSERT_TRUE(json::to_text(slicers, text));
    auto back = json::from_text<std::vector<Slicer>>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, slicers);

    text.clear();
    ASSERT_TRUE(json::to_text(std::vector<Slicer>{}, text));
    EXPECT_EQ(text, "[]");
}

TEST(SlicerJson, ReadFailures) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {slicer_text(R"(, "selected": null)"), "missing field `columns`"},
        {R"({"ID": 3, "table": "T", "column": "C", "caption": "", "anchor": [[0, 0], 0, 0, 1, 1], "columns": 1})",
         "missing field `id`"},
        {slicer_text(R"(, "selected": ["East", 5], "columns": 1)"), "invalid type: integer `5`, expected a string"},
        {slicer_text(R"(, "selected": "East", "columns": 1)"), "invalid type: string \"East\", expected a sequence"},
        {slicer_text(R"(, "columns": -1)"), "invalid value: integer `-1`, expected u32"},
        {slicer_text(R"(, "columns": 1.5)"), "invalid type: floating point `1.5`, expected u32"},
        {slicer_text(R"(, "columns": 4294967296)"), "invalid value: integer `4294967296`, expected u32"},
        {slicer_text(R"(, "columns": 1, "table": "T")"), "duplicate field `table`"},
        {std::string(R"([1, "T", "C", "Cap", )") + ANCHOR + R"(, null])",
         "invalid length 6, expected struct Slicer with 7 elements"},
        {R"(null)", "invalid type: null, expected struct Slicer"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<Slicer>(c.text), StartsWith(c.message)) << c.text;
    }
}

}  // namespace
