/*
 * Builds the three sample workbooks by name and compares them with fixed expectations: cell text
 * and numbers, conditional looks, tables, charts, borders and column widths. Small helpers read
 * one aspect of the first sheet each and turn it into text or a number, so a failed comparison
 * shows the whole difference. A process-wide logger collects the sample runner's warnings, and
 * tests empty it before they build, so that what it holds afterwards comes from their own build.
 * The last tests check that opening a sample leaves a single journal entry and no undo steps, and
 * that a script with a failing command yields no book.
 */
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/log.h"
#include "orlith_engine/cf/cf_cache.h"
#include "orlith_engine/display.h"
#include "orlith_engine/sample.h"
#include "orlith_engine/session.h"

namespace {

using namespace orlith_engine;

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::workbook::Workbook;

// The warnings of the sample runner since they were last taken.
class SampleLog final : public orlith_core::log::Logger {
public:
    // Both statics are set up on the first call, `log` before `once`, so the logger is registered
    // once however many tests call this. The object lives until the process ends, which matters
    // because the logging library is handed this very object.
    static SampleLog& installed() {
        static SampleLog log;
        static const bool once = [] {
            orlith_core::log::set_max_level(orlith_core::log::Level::Warn);
            return orlith_core::log::set_logger(log);
        }();
        (void)once;
        return log;
    }
    // Returns the lines and leaves the list empty. Tests call it once to drop what earlier tests
    // left behind and again to see their own warnings.
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

    // Accepts every record; the choice by level and target is made in log().
    bool enabled(orlith_core::log::Level, std::string_view) const override { return true; }
    void log(const orlith_core::log::Record& record) override {
        // The target must match exactly, so warnings from elsewhere in the engine cannot fail a
        // sample test.
        if (record.level == orlith_core::log::Level::Warn && record.target == "orlith_engine::sample")
            lines_.emplace_back(record.message);
    }
    void flush() override {}

private:
    std::vector<std::string> lines_;
};

// A cell as shown (null: not checked) and its number, if it holds one.
struct CellCase {
    const char* cell;
    const char* shown;
    // Left empty for text cells such as a grade "A", where the shown text is the whole check.
    std::optional<double> number;
};

// Compares the shown text and the stored number separately, so a wrong number format and a wrong
// formula fail in different ways. Cell names are parsed without a check and must be valid A1
// references.
void expect_cells(const Workbook& book, const std::vector<CellCase>& cases) {
    const auto& sheet = *book.sheet(0);
    for (const CellCase& c : cases) {
        const CellRef at = *CellRef::parse(c.cell);
        if (c.shown != nullptr) {
            EXPECT_EQ(display::value_text(book, sheet, at.row, at.col), c.shown) << c.cell;
        }
        const auto value = sheet.value(at.row, at.col);
        if (c.number) {
            ASSERT_TRUE(value.is_number()) << c.cell;
            // The tolerance allows for rounding in computed values such as 4382.2 / 4265.
            EXPECT_NEAR(value.as_number(), *c.number, 1e-9) << c.cell;
        }
    }
}

// Which conditional looks a cell gets: a style by its fill's RGB, "b" a bar, "i" an icon, "f" a scale fill.
std::string looks(const Workbook& book, std::string_view range) {
    const RangeRef r = *RangeRef::parse(range);
    // One cache serves the whole range, so rules that depend on several cells, like bars and
    // scales, are asked for through the same cache.
    cf::CfCache cache;
    std::string text;
    for (std::uint32_t row = r.start.row; row <= r.end.row; ++row)
        for (std::uint32_t col = r.start.col; col <= r.end.col; ++col) {
            const auto look = cache.look(book, 0, row, col);
            std::string cell;
            // The mask drops the top byte of the colour, so 0xFFC6EFCE prints as C6EFCE.
            if (look && look->style) cell += fmt::format("{:06X}", look->style->fill.fg.rgb() & 0xFFFFFFu);
            if (look && look->bar) cell += 'b';
            if (look && look->icon) cell += 'i';
            if (look && look->fill) cell += 'f';
            // Cells are joined row by row. A cell without any look still adds "-", so the text is
            // non-empty after the first cell and the position in the list tells the cell.
            text += (text.empty() ? "" : ",") + (cell.empty() ? "-" : cell);
        }
    return text;
}

// "b" when bold, the solid fill's RGB, and the sides with a border (L, R, T, B).
std::string box_look(const Workbook& book, std::string_view cell) {
    const CellRef at = *CellRef::parse(cell);
    const auto& style = book.styles.get(book.sheet(0)->style_id(at.row, at.col));
    std::string text = style.font.bold ? "b" : "-";
    // A pattern other than solid counts as no fill, whatever colour it carries.
    text += style.fill.pattern == orlith_model::style::PatternType::Solid
                ? " " + fmt::format("{:06X}", style.fill.fg.rgb() & 0xFFFFFFu)
                : std::string(" none");
    // The blank is added even when no side follows, which is why a plain cell reads "- none " with
    // a blank at its end.
    text += ' ';
    const auto side = [&](const orlith_model::style::BorderLine& line, char name) {
        if (line.style != orlith_model::style::BorderStyle::None) text += name;
    };
    side(style.borders.left, 'L');
    side(style.borders.right, 'R');
    side(style.borders.top, 'T');
    side(style.borders.bottom, 'B');
    return text;
}

// `col` counts from 0. A column without an entry, or whose entry has no size, gives -1, which no
// expected width equals.
float col_width(const Workbook& book, std::uint32_t col) {
    const auto& cols = book.sheet(0)->cols.get();
    const auto it = cols.find(col);
    return it != cols.end() && it->second.size ? *it->second.size : -1.0f;
}

void expect_single_sheet_at_a1(const Workbook& book, std::string_view name) {
    // Stops here when the count is wrong, before the first sheet is used.
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheet(0)->name, name);
    EXPECT_EQ(book.active_sheet, 0u);
    EXPECT_EQ(book.sheet(0)->view_active.a1(), "A1");
}

TEST(SampleNames, OnlyExactNamesAreSamples) {
    SampleLog::installed().take();
    // Near misses: another case, a trailing blank, no text and a cut-off name. None is trimmed or
    // completed, and each gets the general title.
    for (const char* name : {"Sales", "sales ", "", "grade"}) {
        EXPECT_FALSE(sample::build(name)) << '"' << name << '"';
        EXPECT_EQ(sample::title(name), "Sample");
    }
    // An unknown name is an ordinary answer, not a failed command, so nothing is logged.
    EXPECT_TRUE(SampleLog::installed().take().empty());
    EXPECT_EQ(sample::title("grades"), "Gradebook");
    EXPECT_EQ(sample::title("budget"), "Household Budget");
    EXPECT_EQ(sample::title("sales"), "Quarterly Sales Dashboard");
}

TEST(SampleBooks, GradebookAveragesGradesAndFormats) {
    SampleLog::installed().take();
    const auto book = sample::build("grades");
    ASSERT_TRUE(book);
    // A command that fails in a sample script logs a warning, so an empty list means they all went
    // through.
    EXPECT_TRUE(SampleLog::installed().take().empty());
    expect_single_sheet_at_a1(*book, "Grades");
    // The averages keep two decimals in the cell and show one: 89.75 is displayed as 89.8 and
    // 72.25 as 72.3.
    expect_cells(*book, {
                            {"A6", "Elif Yılmaz", {}},
                            {"F2", "91.5", 91.5},   {"F3", "78.5", 78.5},   {"F4", "89.8", 89.75},
                            {"F5", "72.3", 72.25},  {"F6", "97.3", 97.25},  {"F7", "72.8", 72.75},
                            {"F8", "87.0", 87},     {"F9", "63.8", 63.75},  {"G2", "A", {}},
                            {"G3", "C", {}},        {"G4", "B", {}},        {"G5", "C", {}},
                            {"G6", "A", {}},        {"G7", "C", {}},        {"G8", "B", {}},
                            {"G9", "D", {}},
                        });
    // The coloured places are the second and sixth, G2 and G6, the two cells with an "A". The
    // first place is the header, which no rule touches.
    EXPECT_EQ(looks(*book, "G1:G9"), "-,C6EFCE,-,-,-,C6EFCE,-,-,-");
    EXPECT_EQ(looks(*book, "F1:F9"), "-,b,b,b,b,b,b,b,b");
    const auto& sheet = *book->sheet(0);
    ASSERT_EQ(sheet.tables.size(), 1u);
    EXPECT_EQ(sheet.tables[0].name, "Grades");
    EXPECT_EQ(sheet.tables[0].range.a1(), "A1:G9");
    EXPECT_EQ(sheet.tables[0].style, "TableStyleLight9");
    EXPECT_FALSE(sheet.tables[0].totals_row);
    EXPECT_EQ(col_width(*book, 0), 120.0f);
    // Room for a header's text beside its filter button.
    for (std::uint32_t col = 1; col <= 6; ++col) EXPECT_EQ(col_width(*book, col), 84.0f) << col;
    EXPECT_TRUE(sheet.charts.empty());
}

TEST(SampleBooks, BudgetTotalsSharesAndLayout) {
    SampleLog::installed().take();
    const auto book = sample::build("budget");
    ASSERT_TRUE(book);
    EXPECT_TRUE(SampleLog::installed().take().empty());
    expect_single_sheet_at_a1(*book, "Budget");
    // A null text leaves the format of C15 and D15 unchecked. The rest follows from their numbers:
    // 4265 - 4382.2 is -117.2 in E15, and 4382.2 / 4265 is about 1.0275, shown as 103%.
    expect_cells(*book, {
                            {"B2", "Monthly Budget — October 2026", {}},
                            {"B15", "Total", {}},
                            {"C5", " $ 1,850.00 ", 1850},
                            {"C15", nullptr, 4265},
                            {"D15", nullptr, 4382.2},
                            {"E15", " $ (117.20)", -117.2},
                            {"F15", "103%", 4382.2 / 4265},
                            {"F12", "74%", 88.25 / 120},
                            {"F11", "133%", 1.3295},
                        });
    // E15 is negative as well but has no colour, so the rule must end at E14, above the total row.
    EXPECT_EQ(looks(*book, "E5:E15"), "-,FFC7CE,-,FFC7CE,-,-,FFC7CE,-,-,FFC7CE,-");
    // The scale likewise covers F5 to F14 and leaves out the header and the total, whose ratio
    // would otherwise shift the colours.
    EXPECT_EQ(looks(*book, "F4:F15"), "-,f,f,f,f,f,f,f,f,f,f,-");
    const auto& sheet = *book->sheet(0);
    EXPECT_EQ(sheet.freeze, std::make_pair(4u, 0u));
    ASSERT_EQ(sheet.charts.size(), 1u);
    EXPECT_EQ(sheet.charts[0].title, "Budget vs Actual");
    EXPECT_EQ(sheet.charts[0].anchor.cell.a1(), "H3");
    EXPECT_TRUE(sheet.tables.empty());
    EXPECT_EQ(col_width(*book, 1), 130.0f);
    EXPECT_EQ(col_width(*book, 4), 90.0f);
}

TEST(SampleBooks, SalesTableChartsAndSummary) {
    SampleLog::installed().take();
    const auto book = sample::build("sales");
    ASSERT_TRUE(book);
    EXPECT_TRUE(SampleLog::installed().take().empty());
    expect_single_sheet_at_a1(*book, "Sales");
    // Summary cells are checked against the totals they come from: 1381540 / 24 is about 57564.17
    // and shows as $57,564, and 396210 / 304820 - 1 is about 0.2998 and shows as 30.0%. The empty
    // text for I11 is a real check that nothing is displayed, unlike a null.
    expect_cells(*book, {
                            {"B3", "Fiscal year 2026 · all figures in USD", {}},
                            {"G5", "$217,420", 217420},
                            {"H10", "55.8%", 112840.0 / 72410 - 1},
                            {"C11", "$304,820", 304820},
                            {"F11", "$396,210", 396210},
                            {"G11", "$1,381,540", 1381540},
                            {"H11", "27.7%", 0.2774347737396865},
                            {"I11", "", {}},
                            {"C14", "Online", {}},
                            {"C15", "$57,564", 1381540.0 / 24},
                            {"C16", "26.2%", 362100.0 / 1381540},
                            {"C17", "30.0%", 396210.0 / 304820 - 1},
                        });
    EXPECT_EQ(looks(*book, "G4:G11"), "-,b,b,b,b,b,b,-");
    EXPECT_EQ(looks(*book, "H4:H11"), "-,i,i,i,i,i,i,-");
    const auto& sheet = *book->sheet(0);
    ASSERT_EQ(sheet.tables.size(), 1u);
    EXPECT_EQ(sheet.tables[0].name, "Sales");
    EXPECT_EQ(sheet.tables[0].range.a1(), "B4:I11");
    EXPECT_EQ(sheet.tables[0].style, "TableStyleMedium2");
    EXPECT_TRUE(sheet.tables[0].totals_row);
    ASSERT_EQ(sheet.charts.size(), 2u);
    EXPECT_EQ(sheet.charts[0].title, "Revenue by Region");
    EXPECT_EQ(sheet.charts[1].title, "Share of Annual Total");
    ASSERT_EQ(sheet.charts[1].series.size(), 1u);
    EXPECT_EQ(sheet.charts[1].series[0].name, "Sales!$G$4");
    EXPECT_EQ(sheet.charts[1].series[0].categories, "Sales!$B$5:$B$10");
    EXPECT_EQ(sheet.charts[1].series[0].values, "Sales!$G$5:$G$10");
    // One line for each region row: entry i sits in row 5 + i, so they run from I5 to I10 and the
    // total row has none.
    ASSERT_EQ(sheet.sparklines.size(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sheet.sparklines[i].cell.a1(), "I" + std::to_string(5 + i));
        EXPECT_EQ(sheet.sparklines[i].kind, orlith_model::features::SparklineKind::Line);
        EXPECT_TRUE(sheet.sparklines[i].markers);
    }
    // The box B14:C17 is outlined only at its edge: column B has the left sides, column C the
    // right, row 14 the top and row 17 the bottom. B16 lies between the corners and has just its
    // left side, while D15 is outside and stays plain.
    for (const auto& [cell, look] : std::vector<std::pair<const char*, const char*>>{
             {"B14", "b F2F7FC LT"}, {"C14", "- F2F7FC RT"}, {"B16", "b F2F7FC L"},
             {"B17", "b F2F7FC LB"}, {"C17", "- F2F7FC RB"}, {"D15", "- none "}})
        EXPECT_EQ(box_look(*book, cell), look) << cell;
    ASSERT_EQ(sheet.comments->size(), 1u);
    EXPECT_EQ(sheet.comments->begin()->first.a1(), "H4");
    EXPECT_EQ(col_width(*book, 1), 132.0f);
    EXPECT_EQ(col_width(*book, 8), 76.0f);
}

TEST(SampleBooks, NewSampleLeavesNoHistoryBehind) {
    Session session;
    session.new_workbook();
    ASSERT_TRUE(session.execute("file.new", {{"sample", "budget"}}));
    // Neither new_workbook() nor the commands that fill the sample may show up here; the one entry
    // is the command the user gave.
    ASSERT_EQ(session.journal.size(), 1u);
    EXPECT_EQ(session.journal[0].first, "file.new");
    const DocState& doc = session.docs.at(session.active);
    EXPECT_EQ(doc.title, "Household Budget");
    // With both stacks empty, an undo cannot take the finished sample apart step by step.
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_TRUE(doc.redo.empty());
}

// The sales script's total row without the table it belongs to.
bool script_without_table(Session& session) {
    using nlohmann::json;
    const json header = json::array({json::array({"Region", "Q1"})});
    bool ok = sample::run(session, "range.setValues", {{"range", "B4"}, {"values", header}});
    // Fails because no table was made. `&=` evaluates its right side even when `ok` is already
    // false, so the next command still runs; `&&` would skip it.
    ok &= sample::run(session, "table.totalRow", {{"table", "Sales"}, {"on", true}});
    ok &= sample::run(session, "cell.set", {{"cell", "C5"}, {"input", "7"}});
    return ok;
}

TEST(SampleBooks, OneFailedCommandLogsItRunsTheRestAndMakesNoBook) {
    SampleLog::installed().take();
    Session session;
    session.new_workbook();
    EXPECT_FALSE(script_without_table(session));
    // Row 4 and column 2 count from 0, so this is C5, written after the failed command.
    EXPECT_EQ(display::value_text(*session.docs[0].wb, *session.docs[0].wb->sheet(0), 4, 2), "7");
    const auto expect_one_warning = [] {
        const auto warnings = SampleLog::installed().take();
        ASSERT_EQ(warnings.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the wording of the reason open.
        EXPECT_EQ(warnings[0].rfind("sample: table.totalRow failed: ", 0), 0u) << warnings[0];
    };
    expect_one_warning();
    // The same script through build_from: one failure is enough to withhold the book, although the
    // other cells were written. The earlier take() emptied the log, so the warning counted next is
    // from this run.
    EXPECT_FALSE(sample::build_from("Sales", "Quarterly Sales Dashboard", script_without_table));
    expect_one_warning();
}

}  // namespace
