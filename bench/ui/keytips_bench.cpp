/*
 * Times two parts of key-tip mode: stepping its state over a frame's events, and looking up the
 * badges of the Home tab. The step benchmark begins with tips active and "H" typed, and runs over
 * a prepared list of events. The badge benchmark asks for the same "H" prefix over fixed lists of
 * control ids, reading the allocation counter around each round of lookups.
 */
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "alloc_counter.h"
#include "orlith_ui/keytips/keytip_table.h"
#include "orlith_ui/keytips/keytips.h"

namespace keytips = orlith_ui::keytips;
namespace table = keytips::keytip_table;
namespace gui = orlith_ui::gui;

namespace {

// A busy frame in key-tip mode: pointer moves and letters that go nowhere, with their text.
std::vector<gui::Event> busy_frame() {
    // Comes to 20 events: 6 pointer moves, then 7 presses of Z, each followed by its text.
    std::vector<gui::Event> events;
    for (int i = 0; i < 6; ++i) events.emplace_back(gui::event::PointerMoved{float(i), float(i)});
    for (int i = 0; i < 7; ++i) {
        // The last flag is false for the first press and true for the six that follow.
        events.emplace_back(gui::event::KeyEvent{gui::Key::Z, true, i > 0, {}, {}});
        events.emplace_back(gui::event::Text{"z"});
    }
    return events;
}

void BM_KeyTipStep(benchmark::State& state) {
    const std::vector<gui::Event> frame = busy_frame();
    keytips::KeyTips tips;
    tips.active = true;
    tips.typed = "H";
    for (auto _ : state) {
        // The result goes into a new variable and is not assigned back to tips, so the outcome of
        // one step is not carried into the next by this loop.
        auto stepped = keytips::step(tips, frame, {true, true, false}, false);
        benchmark::DoNotOptimize(stepped);
    }
    state.counters["events"] = static_cast<double>(frame.size());
}
BENCHMARK(BM_KeyTipStep);

// The badges of the Home tab's controls after "H", as one frame asks for them.
const std::vector<std::string_view> HOME_CONTROLS = {
    "edit.paste", "edit.cut", "edit.copy", "edit.formatPainter", "home.fontName", "home.fontSize",
    "home.increaseFontSize", "home.decreaseFontSize", "home.bold", "home.italic", "home.underline",
    "home.strikethrough", "home.borders", "home.fillColor", "home.fontColor", "home.alignTop", "home.alignMiddle",
    "home.alignBottom", "home.orientation", "home.wrapText", "home.alignLeft", "home.alignCenter",
    "home.alignRight", "home.decreaseIndent", "home.increaseIndent", "home.mergeCenter", "home.mergeAcross",
    "home.mergeCells", "home.unmergeCells", "home.numberFormat", "home.accounting", "home.percent", "home.comma",
    "home.increaseDecimal", "home.decreaseDecimal", "home.conditionalFormat", "table.style", "home.newCellStyle",
    "home.insertRows", "home.insertColumns", "home.insertSheet", "dialog:insertCells", "home.deleteRows",
    "home.deleteColumns", "home.deleteSheet", "dialog:deleteCells", "home.autofitColumnWidth",
    "home.autofitRowHeight", "dialog:formatCells", "formulas.autoSum", "edit.fillDown", "edit.fillRight",
    "edit.clearAll", "edit.clearFormats", "data.sort", "data.filter", "dialog:find", "dialog:goTo",
    "home.addIns", "dialog:pasteSpecial"};
// This list and the two below are each passed whole to a single lookup, unlike the controls above,
// which are asked for one at a time. Some ids, such as home.borders, are in both.
const std::vector<std::string_view> BORDERS = {"home.borders", "home.drawBorder"};
const std::vector<std::string_view> RULES = {"home.conditionalFormat", "home.clearRules", "home.manageRules"};
const std::vector<std::string_view> PASTE = {"edit.paste", "dialog:pasteSpecial"};

void BM_HomeBadges(benchmark::State& state) {
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Taken inside the loop, so that each iteration counts its own round.
        const std::size_t before = orlith_bench::allocations();
        for (std::string_view target : HOME_CONTROLS) benchmark::DoNotOptimize(table::control_badge("H", target));
        benchmark::DoNotOptimize(table::anchor_badge("H", BORDERS));
        benchmark::DoNotOptimize(table::anchor_badge("H", RULES));
        benchmark::DoNotOptimize(table::group_extension("H", PASTE));
        // Assigned, not added up, so the counter reports the last iteration's allocations and
        // needs no division.
        allocations = orlith_bench::allocations() - before;
    }
    // The 3 stands for the lookups that take a whole list: 60 single controls and 3 lists give 63.
    state.counters["controls"] = static_cast<double>(HOME_CONTROLS.size() + 3);
    state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_HomeBadges);

}  // namespace
