/*
 * Times a round trip of conditional formats through JSON text. cond_formats builds a repeating mix
 * of rules, with styled supplying the formatting for four of the six kinds. The loop writes the
 * list, reads it back and compares the counts.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_model/doc/cond_format.h"

namespace {

namespace json = orlith_core::json;
using orlith_model::features::CfOperator;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::features::CondFormat;
using orlith_model::features::RuleStyle;
namespace style = orlith_model::style;

RuleStyle styled(std::uint32_t i) {
    style::Style s;
    // Both the weight and the theme colour follow from i, so styles repeat every 12 steps: 13
    // gives a plain font and theme colour 1, just as 1 does.
    s.font.bold = i % 2 == 0;
    s.font.color = style::Color::Rgb(0x9C0006);
    s.fill.pattern = style::PatternType::Solid;
    s.fill.fg = style::Color::Theme(static_cast<std::uint8_t>(i % 12), -250);
    return RuleStyle{orlith_core::Shared<style::Style>(s)};
}

// Mostly styled rules, as sheets hold them, with a scale and a bar now and then.
std::vector<CondFormat> cond_formats(std::uint32_t count) {
    std::vector<CondFormat> formats;
    formats.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CfRule rule;
        // Of six successive formats, four carry a style, one is a colour scale and one a data bar.
        switch (i % 6) {
            case 0: rule = CfRule::CellIs{CfOperator::Between, "1", "100", styled(i)}; break;
            case 1: rule = CfRule::Expression{"MOD(ROW(),2)=0", styled(i)}; break;
            case 2: rule = CfRule::ContainsText{"overdue", styled(i)}; break;
            case 3: rule = CfRule::Top10{false, true, 10, styled(i)}; break;
            case 4:
                rule = CfRule::ColorScale{{{CfValueKind::Min{}, style::Color::Rgb(0xF8696B)},
                                           {CfValueKind::Percentile{50}, style::Color::Rgb(0xFFEB84)},
                                           {CfValueKind::Max{}, style::Color::Rgb(0x63BE7B)}}};
                break;
            default:
                rule = CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Max{}, style::Color::Rgb(0x638EC6), true, true};
        }
        // Successive ranges start one row apart and so overlap. The flag is set at multiples of 7,
        // which shares no factor with 6, so over 42 formats it falls once on each kind of rule.
        formats.push_back(CondFormat{{{{i, 0}, {i + 20, 3}}}, std::move(rule), i + 1, i % 7 == 0});
    }
    return formats;
}

// A sheet's 10,000 conditional formats written to the document text and read back.
void BM_CondFormatsWriteAndRead(benchmark::State& state) {
    const std::vector<CondFormat> formats = cond_formats(10'000);
    std::string text;
    for (auto _ : state) {
        // Clearing first leaves one copy of the list in the text, which the size counter below
        // relies on.
        text.clear();
        if (!json::to_text(formats, text)) state.SkipWithError("the formats did not write");
        auto back = json::from_text<std::vector<CondFormat>>(text);
        // The result is tested before its size is used. A read that fails or loses formats marks
        // the run as an error instead of passing as a quick one.
        if (!back || back->size() != formats.size()) state.SkipWithError("the formats did not read back");
        benchmark::DoNotOptimize(back);
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_CondFormatsWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
