// The two system steps of every frame with nothing waiting: the menu bar's
// channel and the system events' queue. Counter allocs: heap allocations a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "app/app.h"
#include "native_menu/native_menu.h"
#include "system_events/events.h"

namespace {

namespace nm = orlith::native_menu;

// A service that builds nothing and keeps every mark where it is.
class NullService final : public nm::MenuService {
public:
    Handle menu_bar() override { return 0; }
    Handle submenu(std::string_view) override { return 0; }
    void append_submenu(Handle, Handle) override {}
    void append_item(Handle, std::string_view, std::string_view, std::string_view, bool) override {}
    Handle append_check_item(Handle, std::string_view, std::string_view) override { return next_++; }
    bool checked(Handle item) const override { return item == 0; }
    void set_checked(Handle, bool) override {}
    void append_separator(Handle) override {}
    void append_predefined(Handle, nm::Predefined) override {}
    void set_main_menu(Handle) override {}
    void set_window_menu(Handle) override {}
    void set_handler(Handler) override {}

private:
    Handle next_ = 0;
};

void BM_EmptySystemPoll(benchmark::State& state) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.state.system_theme = true;
    orlith_ui::gui::Context ctx;
    auto menu = nm::NativeMenu::install(std::make_unique<NullService>(), ctx);
    orlith::system_events::Events events;
    const auto before = orlith_bench::allocations();
    for (auto _ : state) {
        menu->poll(app, ctx);
        orlith::system_events::poll(events, app, ctx);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(orlith_bench::allocations() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmptySystemPoll);

// Linux's menu step of every frame: the variable looked up and no service found.
void BM_NoMenuServiceStep(benchmark::State& state) {
    const orlith::AppSystem system;
    const auto before = orlith_bench::allocations();
    for (auto _ : state) {
        const bool tried = !system.menu_unwanted() && system.menu_service() != nullptr;
        benchmark::DoNotOptimize(tried);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(orlith_bench::allocations() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NoMenuServiceStep);

}  // namespace
