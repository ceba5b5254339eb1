#include <benchmark/benchmark.h>

#include <cstdlib>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "control_server/server.h"
#include "controlled.h"

namespace {

using nlohmann::json;
using orlith_ui::control::ControlRequest;

const std::string TOKEN(64, '7');

// A server on the product's limits whose interface answers every request with
// {"ok":true,"result":null} from its own thread.
struct AnsweringServer {
    std::uint16_t port = free_port();
    std::jthread ui;

    AnsweringServer() {
        auto inbox = orlith::control_server::start(
            port, orlith_ui::gui::RepaintHandle(std::make_shared<orlith_ui::gui::Repaint>()), TOKEN);
        if (!inbox) throw std::runtime_error(inbox.error());
        ui = std::jthread([inbox = std::move(inbox).value()](std::stop_token stop) mutable {
            while (!stop.stop_requested())
                if (auto request = inbox.recv_for(std::chrono::milliseconds(5)))
                    request->reply.send(json{{"ok", true}, {"result", nullptr}});
        });
    }

    // A connection past its "auth" request.
    std::optional<LineClient> client() const { return orlith_e2e::authenticated_client(port, TOKEN); }
};

// The process's peak resident memory in kB since the last reset.
long peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return 0;
}

void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// 1 GiB without a line feed, then the line feed: the server holds at most the
// limit of it. `peak_growth_MB` is the process's peak over its resident memory before.
void BM_EndlessLine(benchmark::State& state) {
    AnsweringServer server;
    auto client = server.client();
    const std::string chunk(1 << 20, 'x');
    long growth_kb = 0;
    for (auto _ : state) {
        reset_peak_rss();
        const long before = peak_rss_kb();
        for (int i = 0; i < 1024; ++i) client->send(chunk);
        client->send("\n");
        if (client->read_line() != "{\"error\":\"request too large\",\"ok\":false}\n")
            state.SkipWithError("unexpected reply");
        growth_kb = std::max(growth_kb, peak_rss_kb() - before);
    }
    state.counters["peak_growth_MB"] = double(growth_kb) / 1024;
}
BENCHMARK(BM_EndlessLine)->Unit(benchmark::kMillisecond)->Iterations(1);

// A request line of exactly the 64 MiB limit, sent, parsed and answered.
void BM_LargestRequestLine(benchmark::State& state) {
    AnsweringServer server;
    auto client = server.client();
    const std::string frame = R"({"id":1,"method":"m","params":{"text":""}})";
    const std::string line =
        R"({"id":1,"method":"m","params":{"text":")" + std::string(67'108'864 - frame.size(), 'p') + "\"}}\n";
    for (auto _ : state) {
        client->send(line);
        if (client->read_line() != "{\"id\":1,\"ok\":true,\"result\":null}\n") state.SkipWithError("unexpected reply");
    }
}
BENCHMARK(BM_LargestRequestLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sequential round trips of small requests over one authenticated connection, transport only.
void BM_ThousandRoundTrips(benchmark::State& state) {
    AnsweringServer server;
    auto client = server.client();
    const std::string request = "{\"id\":1,\"method\":\"cell.get\",\"params\":{\"cell\":\"A1\"}}\n";
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            client->send(request);
            benchmark::DoNotOptimize(client->read_line());
        }
    }
}
BENCHMARK(BM_ThousandRoundTrips)->Unit(benchmark::kMillisecond);

// A hundred connections, each authenticated and asked one request, one after the other.
void BM_HundredAuthenticatedConnections(benchmark::State& state) {
    AnsweringServer server;
    const std::string request = "{\"id\":1,\"method\":\"cell.get\",\"params\":{\"cell\":\"A1\"}}\n";
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            auto client = server.client();
            if (!client) {
                state.SkipWithError("not authenticated");
                return;
            }
            client->send(request);
            benchmark::DoNotOptimize(client->read_line());
        }
    }
}
BENCHMARK(BM_HundredAuthenticatedConnections)->Unit(benchmark::kMillisecond)->UseRealTime();

bool has_display(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') return true;
    state.SkipWithError("no X display: run under xvfb-run -a");
    return false;
}

// 1,000 sequential "cell.get" round trips to the real application, each
// answered in a frame of the interface; with range 1, a 100,000 x 10 workbook
// is shown first.
void BM_ThousandCellGetsFromTheApplication(benchmark::State& state) {
    if (!has_display(state)) return;
    orlith_e2e::Controlled orlith;
    auto client = orlith.client();
    if (!orlith.listening() || !client) {
        state.SkipWithError("no control channel");
        return;
    }
    if (state.range(0) == 1) {
        std::string rows;
        for (int r = 0; r < 100'000; ++r) rows += (r ? ",[" : "[") + std::string("1,2,3,4,5,6,7,8,9,10]");
        client->send(R"({"method":"range.setValues","params":{"range":"A1:J100000","values":[)" + rows + "]}}\n");
        if (!client->read_line()) state.SkipWithError("the workbook was not filled");
    }
    const std::string request = R"({"id":1,"method":"cell.get","params":{"cell":"B2"}})" "\n";
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            client->send(request);
            if (!client->read_line()) state.SkipWithError("no answer");
        }
    }
}
BENCHMARK(BM_ThousandCellGetsFromTheApplication)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From a "ui.screenshot" request to its inline PNG answer.
void BM_ScreenshotFromTheApplication(benchmark::State& state) {
    if (!has_display(state)) return;
    orlith_e2e::Controlled orlith;
    auto client = orlith.client();
    if (!orlith.listening() || !client) {
        state.SkipWithError("no control channel");
        return;
    }
    for (auto _ : state) {
        client->send(R"({"id":1,"method":"ui.screenshot"})" "\n");
        const auto reply = client->read_line();
        if (!reply || !reply->starts_with(R"({"id":1,"ok":true)")) state.SkipWithError("no screenshot");
    }
}
BENCHMARK(BM_ScreenshotFromTheApplication)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
