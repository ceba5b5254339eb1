#include "deflate_parts.h"

#include <libdeflate.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "orlith_core/thread.h"

namespace orlith_xlsx::package {
namespace {

// Below this a part deflates in well under a millisecond: not worth a thread.
constexpr std::size_t LARGE_PART = 256 * 1024;
constexpr std::size_t MAX_THREADS = 4;

struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, FreeCompressor>;

std::size_t processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

void deflate(libdeflate_compressor* compressor, DeflatedPart& part) {
    part.crc = libdeflate_crc32(0, part.raw.data(), part.raw.size());
    part.data.resize(libdeflate_deflate_compress_bound(compressor, part.raw.size()));
    const std::size_t size =
        libdeflate_deflate_compress(compressor, part.raw.data(), part.raw.size(), part.data.data(), part.data.size());
    part.data.resize(size);  // the bound always fits, so size is never 0 here
}

// Takes parts in the given order until none is left; false when memory ran out.
bool drain(std::deque<DeflatedPart>& parts, const std::vector<std::size_t>& order, std::atomic<std::size_t>& next,
           int level) {
    const Compressor compressor(libdeflate_alloc_compressor(level));
    if (!compressor) return false;
    try {
        for (std::size_t i = next++; i < order.size(); i = next++) deflate(compressor.get(), parts[order[i]]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

bool deflate_parts(std::deque<DeflatedPart>& parts, int level) {
    const auto large = static_cast<std::size_t>(
        std::count_if(parts.begin(), parts.end(), [](const DeflatedPart& p) { return p.raw.size() >= LARGE_PART; }));
    const std::size_t helpers = large > 1 ? std::min({large, MAX_THREADS, processors()}) - 1 : 0;

    // Largest first, so a big part never starts last on a lone thread.
    std::vector<std::size_t> order(parts.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (helpers > 0)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return parts[a].raw.size() > parts[b].raw.size(); });

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            threads.push_back(orlith_core::thread::spawn("deflate", [&] {
                if (!drain(parts, order, next, level)) failed = true;
            }));
        } catch (const std::system_error&) {
            break;  // the threads already started and this one share the rest
        }
    }
    if (!drain(parts, order, next, level)) failed = true;
    for (std::thread& t : threads) t.join();
    return !failed;
}

}  // namespace orlith_xlsx::package
