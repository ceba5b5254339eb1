#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "../../apps/orlith/tests/line_client.h"
#include "control_server/server.h"

namespace {

using nlohmann::json;
using orlith_ui::control::ControlRequest;

// A server on the product's limits whose interface answers every request with
// {"ok":true,"result":null} from its own thread.
struct AnsweringServer {
    std::uint16_t port = free_port();
    std::jthread ui;

    AnsweringServer() {
        auto inbox = orlith::control_server::start(
            port, orlith_ui::gui::RepaintHandle(std::make_shared<orlith_ui::gui::Repaint>()));
        if (!inbox) throw std::runtime_error(inbox.error());
        ui = std::jthread([inbox = std::move(inbox).value()](std::stop_token stop) mutable {
            while (!stop.stop_requested())
                if (auto request = inbox.recv_for(std::chrono::milliseconds(5)))
                    request->reply.send(json{{"ok", true}, {"result", nullptr}});
        });
    }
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
    auto client = LineClient::connect(server.port);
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
    auto client = LineClient::connect(server.port);
    const std::string frame = R"({"id":1,"method":"m","params":{"text":""}})";
    const std::string line =
        R"({"id":1,"method":"m","params":{"text":")" + std::string(67'108'864 - frame.size(), 'p') + "\"}}\n";
    for (auto _ : state) {
        client->send(line);
        if (client->read_line() != "{\"id\":1,\"ok\":true,\"result\":null}\n") state.SkipWithError("unexpected reply");
    }
}
BENCHMARK(BM_LargestRequestLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sequential round trips of small requests over one connection, transport only.
void BM_ThousandRoundTrips(benchmark::State& state) {
    AnsweringServer server;
    auto client = LineClient::connect(server.port);
    const std::string request = "{\"id\":1,\"method\":\"cell.get\",\"params\":{\"cell\":\"A1\"}}\n";
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            client->send(request);
            benchmark::DoNotOptimize(client->read_line());
        }
    }
}
BENCHMARK(BM_ThousandRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace
