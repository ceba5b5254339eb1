// The grid in the real window: orlith with its window host, software OpenGL and
// the million-cell workbook, driven and read through the control channel.
// Needs an X display: run under xvfb-run -a.
//
// A synthetic drag in the vertical scroll bar's track drives the frames: one
// pointer step a frame, back to back, each frame painting a new position. A
// "ui.inspect" sent after each reply is answered at the start of the next frame
// and reads the frame before: its drawing time ("frameMs"), its grid time
// ("gridMs"), the smoothed rate and the scroll offset. The offset tells which
// samples belong to following frames; for two of them the rate's rule
// (fps ← 0.9 × fps + 100 ÷ d) gives d, the time from one frame's end of drawing
// to the next one's: a whole frame, its OpenGL rendering and buffer swap included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "agent.h"
#include "controlled.h"
#include "million_cells.h"
#include "orlith_core/value.h"
#include "orlith_model/doc/file.h"
#include "orlith_ui/control/synthetic_input.h"
#include "orlith_ui/gui/response.h"

using namespace std::chrono_literals;

namespace {

using nlohmann::json;
using orlith_e2e::Agent;

constexpr int FRAMES = 200;

bool has_display(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') return true;
    state.SkipWithError("no X display: run under xvfb-run -a");
    return false;
}

// The benchmark's documents, written once per process into a folder of their own.
class Documents {
public:
    static const Documents& get() {
        static const Documents documents;
        return documents;
    }
    ~Documents() { std::filesystem::remove_all(dir_); }

    // The million-cell sheet; with `to_last_row`, also a number in row 1,048,576.
    std::optional<std::filesystem::path> million(bool to_last_row) const {
        return to_last_row ? to_last_row_ : million_;
    }

private:
    Documents()
        : dir_(std::filesystem::temp_directory_path() / ("orlith-grid-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        auto book = orlith_model::workbook::Workbook::make();
        orlith_bench::fill_million_cells(book);
        million_ = write(book, "million.json");
        book.sheet_mut(0)->set_value(1048575, 0, orlith_core::value::Value::number(1));
        to_last_row_ = write(book, "million-to-last-row.json");
    }

    std::optional<std::filesystem::path> write(const orlith_model::workbook::Workbook& book, const char* name) const {
        auto path = dir_ / name;
        if (!orlith_model::doc::save_file(book, path)) return std::nullopt;
        return path;
    }

    std::filesystem::path dir_;
    std::optional<std::filesystem::path> million_, to_last_row_;
};

// orlith showing a document at its 1440 × 900 window, once the grid is drawn.
struct Shown {
    orlith_e2e::Controlled orlith;
    std::optional<Agent> agent;
    json seen;  // the inspection once drawn

    explicit Shown(const std::filesystem::path& document) : orlith({document.string()}) {
        auto client = orlith.client();
        if (!orlith.listening() || !client) return;
        agent.emplace(std::move(*client));
        agent->ask("ui.focus");
        seen = agent->inspect_until([](const json& s) {
            return s["grid"].is_array() && s["perf"]["frameMs"].is_number() && s["perf"]["frameMs"] > 0;
        });
    }

    std::optional<std::string> failure() {
        if (!agent) return "no control channel: " + orlith.process().stderr_text();
        if (!seen["grid"].is_array()) return "the grid was not drawn: " + seen.dump();
        if (seen["window"] != json::array({1440.0, 900.0})) return "the window is not 1440 x 900: " + seen.dump();
        return std::nullopt;
    }
};

// What one inspection says of the frame before it.
struct Sample {
    double frame_ms = 0, grid_ms = 0, fps = 0, scroll_y = 0;

    // The same frame's figures: both inspections were answered by one frame.
    bool same_frame(const Sample& other) const { return fps == other.fps && frame_ms == other.frame_ms; }
};

std::optional<Sample> sample(Agent& agent) {
    const json seen = agent.ask("ui.inspect")["result"];
    if (!seen.is_object()) return std::nullopt;
    const json& perf = seen["perf"];
    if (!perf["frameMs"].is_number() || !perf["gridMs"].is_number() || !perf["fps"].is_number() ||
        !seen["scroll"][1].is_number())
        return std::nullopt;
    return Sample{perf["frameMs"], perf["gridMs"], perf["fps"], seen["scroll"][1]};
}

// The inspection of the next frame. A frame answers every request that arrives
// while it polls, so this one goes out a moment after the last reply, once that
// poll has ended.
std::optional<Sample> next_sample(Agent& agent) {
    std::this_thread::sleep_for(200us);
    return sample(agent);
}

// The vertical scroll bar's track, right of the cell area: x and its top and bottom.
struct Track {
    double x = 0, top = 0, bottom = 0;
};

Track track_of(const json& seen) {
    const json& grid = seen["grid"];
    const double left = grid[0], top = grid[1], width = grid[2], height = grid[3];
    return {left + width + 7, top, top + height};
}

// Drags down the track from its middle by `per_step` points a frame for `steps`
// frames, and samples every frame until the drag has ended.
std::vector<Sample> drag_samples(Agent& agent, const Track& track, double per_step, std::uint64_t steps) {
    const double from = (track.top + track.bottom) / 2;
    const json dragged = agent.ask("ui.drag", {{"x", track.x},
                                               {"y", from},
                                               {"toX", track.x},
                                               {"toY", from + per_step * static_cast<double>(steps)},
                                               {"steps", steps}});
    std::vector<Sample> samples;
    if (dragged["ok"] != true) return samples;
    bool moved = false;
    int unchanged = 0;
    for (std::uint64_t asked = 0; asked < 4 * steps && samples.size() < steps + 16; ++asked) {
        const auto next = next_sample(agent);
        if (!next) break;
        if (!samples.empty() && next->same_frame(samples.back())) continue;
        if (!samples.empty()) {
            const bool same = next->scroll_y == samples.back().scroll_y;
            moved = moved || !same;
            unchanged = same ? unchanged + 1 : 0;
        }
        samples.push_back(*next);
        if (moved && unchanged == 8) break;  // the drag is over
    }
    return samples;
}

double median(std::vector<double> values) {
    if (values.empty()) return std::nan("");
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The scroll offset's increases from sample to sample.
std::vector<double> moves(const std::vector<Sample>& samples) {
    std::vector<double> result;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double moved = samples[i].scroll_y - samples[i - 1].scroll_y;
        if (moved > 0) result.push_back(moved);
    }
    return result;
}

// One frame of the drag, read from two samples of following frames.
struct Frame {
    double period_ms, frame_ms, grid_ms, scrolled;
};

// The frames whose scroll step, and those of the two frames before, are `step`
// within a fifth: the frame before then drew a new picture, so its rendering is
// in the period. A sample missed between two others shows as a double step.
std::vector<Frame> frames_of(const std::vector<Sample>& samples, double step) {
    const auto stepped = [&](std::size_t i) {
        return std::abs(samples[i].scroll_y - samples[i - 1].scroll_y - step) <= step / 5;
    };
    std::vector<Frame> frames;
    for (std::size_t i = 3; i < samples.size(); ++i) {
        const double rate = samples[i].fps - 0.9 * samples[i - 1].fps;  // 100 ÷ the period
        if (!stepped(i - 2) || !stepped(i - 1) || !stepped(i) || !(rate > 0)) continue;
        frames.push_back({100 / rate, samples[i].frame_ms, samples[i].grid_ms,
                          samples[i].scroll_y - samples[i - 1].scroll_y});
    }
    return frames;
}

// The million-cell document, or none once the benchmark is skipped for want of
// a display or of the document.
std::optional<std::filesystem::path> million_document(benchmark::State& state, bool to_last_row) {
    if (!has_display(state)) return std::nullopt;
    auto document = Documents::get().million(to_last_row);
    if (!document) state.SkipWithError("the workbook could not be written");
    return document;
}

// Whether the window came up showing the grid; skips the benchmark when not.
bool came_up(benchmark::State& state, Shown& shown) {
    const auto failure = shown.failure();
    if (failure) state.SkipWithError(failure->c_str());
    return !failure;
}

// Scrolls `pages` of the grid's page a frame for 200 frames and reports the
// median frame: its whole period as the time, the drawing of the interface
// ("frameMs") and of the grid ("gridMs") beside it.
void scroll_frames(benchmark::State& state, bool to_last_row, double pages) {
    const auto document = million_document(state, to_last_row);
    if (!document) return;
    for (auto _ : state) {
        Shown shown(*document);
        if (!came_up(state, shown)) return;
        Agent& agent = *shown.agent;
        const Track track = track_of(shown.seen);
        // One page: what a click in the track below the thumb scrolls.
        const double top = shown.seen["scroll"][1];
        agent.ask("ui.click", {{"x", track.x}, {"y", track.bottom - 2}});
        const json paged = agent.inspect_until([&](const json& s) { return s["scroll"][1] != top; });
        const double page = paged["scroll"][1].get<double>() - top;
        // Sheet units a point of drag moves, from a short drag of half a point a frame.
        const double per_point = median(moves(drag_samples(agent, track, 0.5, 32))) / 0.5;
        if (!(page > 0) || !(per_point > 0)) {
            state.SkipWithError("the scroll bar did not scroll");
            return;
        }
        const double step = page * pages;
        const double per_step = step / per_point;
        // The pointer moves a click's distance before the press becomes a drag.
        const auto before_drag =
            static_cast<std::uint64_t>(std::ceil(orlith_ui::gui::Response::CLICK_DISTANCE / per_step));
        const std::uint64_t steps = before_drag + FRAMES + FRAMES / 5;
        if (steps > orlith_ui::control::MAX_DRAG_STEPS) {
            state.SkipWithError("the drag would need too many steps");
            return;
        }
        auto frames = frames_of(drag_samples(agent, track, per_step, steps), step);
        if (frames.size() < FRAMES) {
            state.SkipWithError(("only " + std::to_string(frames.size()) + " frames followed each other").c_str());
            return;
        }
        frames.resize(FRAMES);
        std::vector<double> period, frame, grid, scrolled;
        for (const Frame& f : frames) {
            period.push_back(f.period_ms);
            frame.push_back(f.frame_ms);
            grid.push_back(f.grid_ms);
            scrolled.push_back(f.scrolled / page);
        }
        state.SetIterationTime(median(period) / 1000);
        state.counters["frameMs"] = median(frame);
        state.counters["gridMs"] = median(grid);
        state.counters["pages_per_frame"] = median(scrolled);
        state.counters["frames"] = static_cast<double>(frames.size());
        agent.ask("app.quit");
    }
}

// A frame of the million-cell sheet, scrolling by an eighth of a page a frame.
void BM_WindowGridFrame(benchmark::State& state) { scroll_frames(state, false, 0.125); }
BENCHMARK(BM_WindowGridFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A sheet used to row 1,048,576, one page a frame.
void BM_WindowGridScrollPage(benchmark::State& state) { scroll_frames(state, true, 1); }
BENCHMARK(BM_WindowGridScrollPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// How often the process's main thread, the interface thread, has slept and been
// woken. The window host sleeps until a frame is due, so no wakeup means no
// frame; a frame may cost several (it also waits for the rendering threads).
std::optional<long> wakeups(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(24));
    return std::nullopt;
}

// The grid shown and no input for three seconds after a settle second: the
// interface thread must not wake, so no frame comes.
void BM_WindowGridIdle(benchmark::State& state) {
    const auto document = million_document(state, false);
    if (!document) return;
    for (auto _ : state) {
        Shown shown(*document);
        if (!came_up(state, shown)) return;
        const auto& process = shown.orlith.process();
        std::this_thread::sleep_for(1s);
        const auto before = wakeups(process.pid());
        const double cpu_before = process.cpu_seconds();
        std::this_thread::sleep_for(3s);
        const auto after = wakeups(process.pid());
        if (!before || !after) {
            state.SkipWithError("the interface thread's wakeups are not readable");
            return;
        }
        state.counters["wakeups"] = static_cast<double>(*after - *before);
        state.counters["idle_cpu_ms"] = (process.cpu_seconds() - cpu_before) * 1000;
        if (*after != *before) {
            state.SkipWithError(("frames keep coming: the interface thread woke " + std::to_string(*after - *before) +
                                 " times in three quiet seconds")
                                    .c_str());
            return;
        }
        state.counters["frames_after_settle"] = 0;
        shown.agent->ask("app.quit");
    }
}
BENCHMARK(BM_WindowGridIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
