#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_forms.h"
#include "orlith_model/features/sparkline.h"
#include "orlith_model/doc/sparkline.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::read_failure;
using style::Color;
using ::testing::StartsWith;

TEST(SparklineJson, ListsRoundTripInOrderWithTwoInOneCell) {
    Sparkline line{{1, 13}, "B2:M2", SparklineKind::Line, Color::Theme(4, 0), true};
    Sparkline win_loss{{1, 13}, "'Other Sheet'!B3:M3", SparklineKind::WinLoss, Color::Auto(), false};
    Sparkline column{{0, 0}, "A2:A9", SparklineKind::Column, Color::Rgb(0x00FF00), false};
    // Group settings a file gave are kept through the document too.
    Sparkline kept = column;
    kept.kept = {.group = 2,
                 .attrs = {{"lineWeight", "2.25"}, {"displayEmptyCellsAs", "span"}},
                 .colors = {{"colorHigh", Color::Rgb(0xFF0000)}},
                 .dates = "A3:A9"};
    const std::vector<Sparkline> sparklines = {line, win_loss, column, kept};
    std::string text;
    ASSERT_TRUE(json::to_text(sparklines, text));
    auto back = json::from_text<std::vector<Sparkline>>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, sparklines);

    text.clear();
    ASSERT_TRUE(json::to_text(std::vector<Sparkline>{}, text));
    EXPECT_EQ(text, "[]");
    auto empty = json::from_text<std::vector<Sparkline>>(text);
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_TRUE(empty->empty());
}

TEST(SparklineJson, KindsReadAsTagsOrUnitObjects) {
    auto column = json::from_text<Sparkline>(
        R"({"markers": false, "color": "Auto", "kind": {"Column": null}, "source": "A1:A3", "cell": [2, 3]})");
    ASSERT_TRUE(column) << column.error();
    EXPECT_EQ(column->kind, SparklineKind::Column);
    EXPECT_EQ(column->cell, (orlith_core::addr::CellRef{2, 3}));

    auto win_loss = json::from_text<Sparkline>(R"([[0, 0], "A1:A3", "WinLoss", {"Rgb": 255}, true])");
    ASSERT_TRUE(win_loss) << win_loss.error();
    EXPECT_EQ(win_loss->kind, SparklineKind::WinLoss);
    EXPECT_TRUE(win_loss->markers);
}

TEST(SparklineJson, ReadFailures) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"cell": [0, 0], "source": "A1:A3", "kind": "Line", "color": "Auto"})", "missing field `markers`"},
        {R"({"markers": true})", "missing field `cell`"},
        {R"({"cell": [0, 0], "source": "A1", "kind": "line", "color": "Auto", "markers": true})",
         "unknown variant `line`, expected one of `Line`, `Column`, `WinLoss`"},
        {R"({"cell": [0, 0], "source": "A1", "kind": "winLoss", "color": "Auto", "markers": true})",
         "unknown variant `winLoss`"},
        {R"({"cell": [0, 0], "source": "A1", "kind": 1, "color": "Auto", "markers": true})", "expected value"},
        {R"({"cell": [0, 0], "source": "A1", "source": "A2"})", "duplicate field `source`"},
        {R"({"cell": [0, 0], "source": "A1", "kind": "Line", "color": null, "markers": true})", "expected value"},
        {R"([[0, 0], "A1", "Line", "Auto"])", "invalid length 4, expected struct Sparkline with 5 elements"},
        {R"([[0, 0], "A1", "Line", "Auto", true, 1])", "trailing characters"},
        {R"("A1")", "invalid type: string \"A1\", expected struct Sparkline"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<Sparkline>(c.text), StartsWith(c.message)) << c.text;
    }
    auto list = json::from_text<std::vector<Sparkline>>(R"({"cell": [0, 0]})");
    ASSERT_FALSE(list);
    EXPECT_THAT(list.error(), StartsWith("invalid type: map, expected a sequence"));
}

}  // namespace
