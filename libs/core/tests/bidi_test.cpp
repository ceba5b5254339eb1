#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/bidi.h"
#include "orlith_core/utf8.h"

namespace {

using namespace orlith_core;
using bidi::Direction;

// "level:text|level:text…", each run's text as stored.
std::string runs_text(std::string_view text) {
    std::string out;
    for (const bidi::VisualRun& run : bidi::visual_runs(text)) {
        if (!out.empty()) out += '|';
        out += std::to_string(run.level) + ':' + std::string(run.text);
        EXPECT_EQ(run.direction == Direction::Rtl, run.level % 2 == 1) << text;
    }
    return out;
}

// The runs read left to right, right-to-left ones character by character from their end.
std::string reordered(std::string_view text) {
    std::string out;
    for (const bidi::VisualRun& run : bidi::visual_runs(text)) {
        if (run.direction == Direction::Ltr) {
            out += run.text;
            continue;
        }
        std::vector<char32_t> chars;
        for (std::size_t pos = 0; pos < run.text.size();) chars.push_back(utf8::decode(run.text, pos));
        for (auto c = chars.rbegin(); c != chars.rend(); ++c) utf8::encode(*c, out);
    }
    return out;
}

TEST(BidiVisualRuns, MixedLinesComeInReadingOrder) {
    struct Case {
        std::string_view text;
        std::string_view runs;
        std::string_view visual;
    };
    static constexpr Case CASES[] = {
        {"Total", "0:Total", "Total"},
        {"", "", ""},
        {"אני יכול", "1:אני יכול", "לוכי ינא"},
        // Numbers and Latin keep their own order inside a right-to-left run.
        {"Total סה״כ 120", "0:Total |2:120|1:סה״כ ", "Total 120 כ״הס"},
        {"120 ש״ח", "1: ש״ח|2:120", "ח״ש 120"},
        {"שלום (world)", "1:)|2:world|1:שלום (", ")world( םולש"},
        {"مرحبا 2024", "2:2024|1:مرحبا ", "2024 ابحرم"},
        // A character beyond the 16-bit plane keeps its bytes whole.
        {"שלום 😀", "1:שלום 😀", "😀 םולש"},
        {"a\xFF" "ב", "0:a\xFF|1:ב", "a\xFF" "ב"},
    };
    for (const Case& c : CASES) {
        EXPECT_EQ(runs_text(c.text), c.runs) << c.text;
        EXPECT_EQ(reordered(c.text), c.visual) << c.text;
    }
}

TEST(BidiParagraph, TakesTheFirstStrongCharacter) {
    struct Case {
        std::string_view text;
        Direction direction;
        bool rtl;
    };
    static constexpr Case CASES[] = {
        {"", Direction::Ltr, false},
        {"12 (3)", Direction::Ltr, false},
        {"abc אב", Direction::Ltr, true},
        {"12 אב abc", Direction::Rtl, true},
        {"١٢٣ عربي", Direction::Rtl, true},  // Arabic-Indic digits are not strong
        {"é ü", Direction::Ltr, false},
        {"\u202Eabc", Direction::Ltr, true},  // an override is right-to-left, not a strong letter
    };
    for (const Case& c : CASES) {
        EXPECT_EQ(bidi::paragraph_direction(c.text), c.direction) << c.text;
        EXPECT_EQ(bidi::has_rtl(c.text), c.rtl) << c.text;
    }
}

TEST(BidiVisualText, JoinsArabicReordersAndMirrors) {
    struct Case {
        std::string_view text;
        std::string_view visual;
    };
    static constexpr Case CASES[] = {
        {"Total (1)", "Total (1)"},
        {"אני יכול", "לוכי ינא"},
        {"שלום (world)", "(world) םולש"},
        // Seen initial, lam-alef final ligature, meem isolated, drawn from the right.
        {"سلام", "\uFEE1\uFEFC\uFEB3"},
        {"Total סה״כ 120", "Total 120 כ״הס"},
        {"\u202Bab\u202C", "ab"},
    };
    for (const Case& c : CASES) EXPECT_EQ(bidi::visual_text(c.text), c.visual) << c.text;
}

}  // namespace
