/*
 * Runs the outline commands on small sheets and compares the line records they leave. records
 * turns a compact text into a LineMap, session_with puts such maps into a workbook and opens it in
 * a session, and run executes a case's steps and turns the maps back into text with outline_text.
 * Expected states can therefore be written in the same notation as the starting ones. A separate
 * test checks how parameters and selection decide which lines a command acts on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "orlith_engine/cmd/data.h"

namespace {

using nlohmann::json;
using orlith_core::addr::MAX_ROW;
using orlith_engine::Session;
using orlith_model::features::LineMap;
namespace testing = orlith_engine::testing;

// Line records as text: "3:2h" is line 3 (one-based) at level 2, hidden; "6c"
// is line 6 marked collapsed. Records with nothing of these are left out.
std::string outline_text(const LineMap& map) {
    std::string out;
    for (const auto& [line, info] : map) {
        if (info.outline == 0 && !info.hidden && !info.collapsed) continue;
        if (!out.empty()) out += ",";
        // Widened before adding, so the largest 32-bit line number does not wrap to 0.
        out += std::to_string(std::uint64_t{line} + 1);
        if (info.outline > 0) out += ":" + std::to_string(info.outline);
        if (info.hidden) out += "h";
        if (info.collapsed) out += "c";
    }
    return out;
}

// The reverse of outline_text, without checks on the text: an item must start with a number of at
// least 1, and a flag other than "h" sets collapsed. Empty text gives an empty map.
LineMap records(std::string_view text) {
    LineMap map;
    std::stringstream in{std::string(text)};
    std::string item;
    while (std::getline(in, item, ',')) {
        std::size_t used = 0;
        auto& info = map[static_cast<std::uint32_t>(std::stoul(item, &used) - 1)];
        if (used < item.size() && item[used] == ':') {
            std::size_t more = 0;
            info.outline = static_cast<std::uint8_t>(std::stoul(item.substr(used + 1), &more));
            // Skips the colon and the level's digits. For "5:1hc", used goes from 1 to 3 and the
            // flags left are "hc".
            used += 1 + more;
        }
        for (const char flag : item.substr(used)) (flag == 'h' ? info.hidden : info.collapsed) = true;
    }
    return map;
}

// The maps are filled in before the book is moved into the session, because `sheet` refers into
// `book`.
Session session_with(std::string_view rows, std::string_view cols, std::string_view selection = "A1") {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.rows.make_mut() = records(rows);
    sheet.cols.make_mut() = records(cols);
    Session session = testing::session_at(std::move(book), "A1");
    session.active_doc()->sel.ranges = {testing::range(selection)};
    return session;
}

// The wanted lines are zero-based with both ends included, so rows "2:5" become first 1 and last
// 4.
struct LinesCase {
    std::string_view selection;
    json params;
    orlith_engine::cmd::data::Lines want;
};

// A `rows` or `cols` value that is not a range text is passed over, as 5 and "not a range" show.
// Without a usable key, whole columns such as B:D act on columns, while a block or the whole sheet
// acts on rows. A known `by` overrides that choice and an unknown one is ignored.
TEST(OutlineLines, FromTheKeysElseTheSelection) {
    const LinesCase cases[] = {
        {"A1", {{"rows", "2:5"}}, {1, true, 4}},
        {"A1", {{"cols", "B:C"}}, {1, false, 2}},
        {"B2:D4", {{"rows", 5}}, {1, true, 3}},
        {"B2:D4", {{"rows", "not a range"}, {"cols", "C3"}}, {2, false, 2}},
        {"B:D", json::object(), {1, false, 3}},
        {"A1:XFD1048576", json::object(), {0, true, MAX_ROW}},
        {"B2:D4", {{"by", "columns"}}, {1, false, 3}},
        {"B2:D4", {{"by", "cols"}}, {1, false, 3}},
        {"B:D", {{"by", "rows"}}, {0, true, MAX_ROW}},
        {"B:D", {{"by", "diagonal"}}, {1, false, 3}},
    };
    for (const LinesCase& c : cases) {
        const Session session = session_with("", "", c.selection);
        const auto got = orlith_engine::cmd::data::outline_lines(session, c.params);
        ASSERT_TRUE(got) << c.selection << " " << c.params;
        EXPECT_EQ(std::tie(got->first, got->rows, got->last), std::tie(c.want.first, c.want.rows, c.want.last))
            << c.selection << " " << c.params;
    }
}

struct Step {
    std::string_view id;
    json params;
};

// The last two fields have defaults, so a case that touches rows and succeeds can stop at
// `rows_after`. A successful command is expected to return "null".
struct OutlineCase {
    std::string_view name;
    std::string_view rows;
    std::string_view cols;
    std::vector<Step> steps;
    std::string_view rows_after;
    std::string_view cols_after = "";
    std::string_view result = "null";
};

void run(const OutlineCase& c) {
    Session session = session_with(c.rows, c.cols);
    std::string result;
    // The last step's result is the one compared; a failure in an earlier step shows up through
    // the final records.
    for (const Step& step : c.steps) result = testing::exec(session, step.id, step.params);
    const auto& sheet = testing::sheet_at(session);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(outline_text(*sheet.rows), c.rows_after) << c.name;
    EXPECT_EQ(outline_text(*sheet.cols), c.cols_after) << c.name;
}

const json ROWS_2_5 = {{"rows", "2:5"}};

TEST(OutlineGroup, GroupAndUngroup) {
    const OutlineCase cases[] = {
        {"twice", "", "", {{"data.group", ROWS_2_5}, {"data.group", ROWS_2_5}}, "2:2,3:2,4:2,5:2"},
        {"ungroup keeps hidden lines hidden while grouped", "2:2h,3:2h,4:2h,5:2h,6c", "",
         {{"data.ungroup", ROWS_2_5}}, "2:1h,3:1h,4:1h,5:1h,6c"},
        {"the last ungroup shows the lines and clears the mark", "2:1h,3:1h,4:1h,5:1h,6c", "",
         {{"data.ungroup", ROWS_2_5}}, ""},
        {"ungroup below level 0", "", "", {{"data.ungroup", ROWS_2_5}}, ""},
        {"inner of two groups ending together keeps the mark", "2:1,3:2,4:2,5:2,6c", "",
         {{"data.ungroup", {{"rows", "3:5"}}}}, "2:1,3:1,4:1,5:1,6c"},
        {"then the outer clears it", "2:1,3:1,4:1,5:1,6c", "", {{"data.ungroup", ROWS_2_5}}, ""},
        {"level 7 stays 7, a stored 9 reads as 7", "2:7,3:9", "", {{"data.group", {{"rows", "2:3"}}}}, "2:7,3:7"},
        {"a stored 9 ungroups to 6", "3:9", "", {{"data.ungroup", {{"rows", "3:3"}}}}, "3:6"},
        {"columns", "", "", {{"data.group", {{"cols", "B:C"}}}}, "", "2:1,3:1"},
        {"a group on the last rows makes no record past them", "", "",
         {{"data.group", {{"rows", "1048575:1048576"}}}, {"data.hideDetail", {{"rows", "1048575:1048575"}}}},
         "1048575:1h,1048576:1h"},
        {"showing it again", "1048575:1h,1048576:1h", "", {{"data.showDetail", {{"rows", "1048576:1048576"}}}},
         "1048575:1,1048576:1"},
    };
    for (const OutlineCase& c : cases) run(c);
}

TEST(OutlineGroup, HideAndShowDetail) {
    const OutlineCase cases[] = {
        {"hide marks the summary line", "2:1,3:1,4:1", "", {{"data.hideDetail", {{"rows", "3:3"}}}},
         "2:1h,3:1h,4:1h,5c"},
        {"show from the summary line keeps a collapsed nested group closed", "2:1h,3:2h,4:2h,5:1hc,6c", "",
         {{"data.showDetail", {{"rows", "6:6"}}}}, "2:1,3:2h,4:2h,5:1c"},
        {"without a level the innermost group", "2:1,3:2,4:2,5:1", "", {{"data.hideDetail", {{"rows", "3:3"}}}},
         "2:1,3:2h,4:2h,5:1c"},
        {"level 1 the outer", "2:1,3:2,4:2,5:1", "", {{"data.hideDetail", {{"rows", "3:3"}, {"level", 1}}}},
         "2:1h,3:2h,4:2h,5:1h,6c"},
        {"level 0 matches nothing", "2:1,3:2,4:2,5:1", "", {{"data.hideDetail", {{"rows", "3:3"}, {"level", 0}}}},
         "2:1,3:2,4:2,5:1"},
        {"a level that is no whole number is ignored", "2:1,3:2,4:2,5:1", "",
         {{"data.hideDetail", {{"rows", "3:3"}, {"level", "1"}}}}, "2:1,3:2h,4:2h,5:1c"},
        {"no group there", "2:1,3:1", "", {{"data.hideDetail", {{"rows", "9:9"}}}}, "2:1,3:1"},
        {"two groups of one level, the first's summary inside the second", "2:1,4:1", "",
         {{"data.hideDetail", {{"rows", "2:4"}}}}, "2:1h,3c,4:1h,5c"},
        {"columns", "", "2:1,3:1", {{"data.hideDetail", {{"cols", "C:C"}}}}, "", "2:1h,3:1h,4c"},
    };
    for (const OutlineCase& c : cases) run(c);
}

TEST(OutlineGroup, ShowLevels) {
    const std::string_view rows = "2:1,3:2,4:2,5:1,7:1";
    const OutlineCase cases[] = {
        {"top level only", rows, "", {{"data.showLevels", {{"rows", 1}}}}, "2:1h,3:2h,4:2h,5:1hc,6c,7:1h,8c"},
        {"0 counts as 1", rows, "", {{"data.showLevels", {{"rows", 0}}}}, "2:1h,3:2h,4:2h,5:1hc,6c,7:1h,8c"},
        {"level 2", rows, "", {{"data.showLevels", {{"rows", 2}}}}, "2:1,3:2h,4:2h,5:1c,7:1"},
        {"20 counts as 8", "2:1h,3:2h,4:2h,5:1hc,6c", "", {{"data.showLevels", {{"rows", 20}}}}, "2:1,3:2,4:2,5:1"},
        {"columns only", rows, "2:1", {{"data.showLevels", {{"cols", 1}}}}, rows, "2:1h,3c"},
        {"neither", rows, "", {{"data.showLevels", {{"rows", "1:1"}}}}, rows, "",
         "error: invalid parameters for `data.showLevels`: give `rows` or `cols`: the outline level to show (1 = "
         "top-level summaries only)"},
    };
    for (const OutlineCase& c : cases) run(c);
}

}  // namespace
