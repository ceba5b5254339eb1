#include "deflate_parts.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "deflate_join.h"
#include "libdeflate_handles.h"
#include "orlith_core/thread.h"

namespace orlith_xlsx::package {
namespace {

// Below this a part deflates in about a millisecond: not worth a thread.
constexpr std::size_t LARGE_PART = 256 * 1024;
// A large part deflates in pieces of this size, each on its own, so one part
// uses several threads; the pieces never depend on the thread count.
constexpr std::size_t PIECE = 128 * 1024;
constexpr std::size_t MAX_THREADS = 4;

// A final block holding nothing: fixed codes, then the end-of-block code.
constexpr std::uint8_t EMPTY_FINAL_BLOCK[] = {0x03, 0x00};

std::size_t processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// One stretch of a part, deflated as a stream of its own.
struct Piece {
    DeflatedPart* part;
    std::size_t from;
    std::size_t size;
    bool last;  // of its part
    std::vector<std::uint8_t> data;
    bool joinable = true;
};

// True when the piece's stream, ended by an empty final block, gives back its bytes:
// a piece another follows is joined only once it is known to decode.
bool decodes(libdeflate_decompressor* decompressor, const Piece& piece, std::string_view raw) {
    std::vector<std::uint8_t> stream(piece.data);
    stream.insert(stream.end(), std::begin(EMPTY_FINAL_BLOCK), std::end(EMPTY_FINAL_BLOCK));
    std::string out(raw.size(), '\0');
    std::size_t size = 0;
    return libdeflate_deflate_decompress(decompressor, stream.data(), stream.size(), out.data(), out.size(), &size) ==
               LIBDEFLATE_SUCCESS &&
           size == raw.size() && out == raw;
}

void deflate(libdeflate_compressor* compressor, libdeflate_decompressor* decompressor, Piece& piece) {
    const std::string_view raw = piece.part->raw.substr(piece.from, piece.size);
    piece.data.resize(libdeflate_deflate_compress_bound(compressor, raw.size()));
    const std::size_t size =
        libdeflate_deflate_compress(compressor, raw.data(), raw.size(), piece.data.data(), piece.data.size());
    piece.data.resize(size);  // the bound always fits, so size is never 0 here
    if (!piece.last) piece.joinable = continue_after(piece.data) && decodes(decompressor, piece, raw);
    piece.data.shrink_to_fit();  // the bound reserved is about four times what text needs
}

// Takes pieces in order until none is left; false when memory ran out.
bool drain(std::vector<Piece>& pieces, std::atomic<std::size_t>& next, int level) {
    const Compressor compressor(libdeflate_alloc_compressor(level));
    const Decompressor decompressor(libdeflate_alloc_decompressor());
    if (!compressor || !decompressor) return false;
    try {
        for (std::size_t i = next++; i < pieces.size(); i = next++)
            deflate(compressor.get(), decompressor.get(), pieces[i]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The pieces of every part, those of the largest parts first, so a big part
// never starts last on a lone thread.
std::vector<Piece> pieces_of(std::deque<DeflatedPart>& parts) {
    std::vector<DeflatedPart*> order;
    for (DeflatedPart& part : parts) order.push_back(&part);
    std::stable_sort(order.begin(), order.end(),
                     [](const DeflatedPart* a, const DeflatedPart* b) { return a->raw.size() > b->raw.size(); });
    std::vector<Piece> pieces;
    for (DeflatedPart* part : order) {
        const std::size_t size = part->raw.size();
        const std::size_t step = size >= LARGE_PART ? PIECE : std::max<std::size_t>(size, 1);
        for (std::size_t from = 0; from == 0 || from < size; from += step)
            pieces.push_back(Piece{part, from, std::min(step, size - from), from + step >= size, {}});
    }
    return pieces;
}

// Puts each part's pieces together; a part with a piece that could not be joined is deflated whole.
bool join(std::vector<Piece>& pieces, int level) {
    Compressor whole;
    for (std::size_t i = 0; i < pieces.size();) {
        DeflatedPart& part = *pieces[i].part;
        std::size_t end = i;
        bool joinable = true;
        std::size_t bytes = 0;
        for (; end < pieces.size() && pieces[end].part == &part; ++end) {
            joinable = joinable && pieces[end].joinable;
            bytes += pieces[end].data.size();
        }
        part.crc = libdeflate_crc32(0, part.raw.data(), part.raw.size());
        if (end == i + 1) {
            part.data = std::move(pieces[i].data);
        } else if (joinable) {
            part.data.reserve(bytes);
            for (std::size_t p = i; p < end; ++p) {
                part.data.insert(part.data.end(), pieces[p].data.begin(), pieces[p].data.end());
                pieces[p].data = {};
            }
        } else {
            if (!whole) whole.reset(libdeflate_alloc_compressor(level));
            if (!whole) return false;
            Piece all{&part, 0, part.raw.size(), true, {}};
            deflate(whole.get(), nullptr, all);
            part.data = std::move(all.data);
        }
        i = end;
    }
    return true;
}

}  // namespace

bool deflate_parts(std::deque<DeflatedPart>& parts, int level) {
    std::vector<Piece> pieces;
    try {
        pieces = pieces_of(parts);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto large = static_cast<std::size_t>(
        std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.part->raw.size() >= LARGE_PART; }));
    const std::size_t helpers = large > 1 ? std::min({large, MAX_THREADS, processors()}) - 1 : 0;

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            threads.push_back(orlith_core::thread::spawn("deflate", [&] {
                if (!drain(pieces, next, level)) failed = true;
            }));
        } catch (const std::system_error&) {
            break;  // the threads already started and this one share the rest
        }
    }
    if (!drain(pieces, next, level)) failed = true;
    for (std::thread& t : threads) t.join();
    if (failed) return false;
    try {
        return join(pieces, level);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace orlith_xlsx::package
