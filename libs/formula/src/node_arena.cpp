#include "node_arena.h"

#include <algorithm>
#include <functional>

namespace orlith_formula::detail {

namespace {

constexpr std::size_t CHUNK_BYTES = std::size_t{256} << 10;
// What stays between uses: the trees of one formula of some 50,000 characters.
constexpr std::size_t KEPT_BYTES = std::size_t{1} << 20;

}  // namespace

void* NodeArena::allocate_in_next_chunk(std::size_t bytes) {
    // The next chunk when it has room, else a new one in its place: chunks past the
    // current one hold nothing.
    const std::size_t next = chunks_.empty() ? 0 : current_ + 1;
    if (next >= chunks_.size() || chunks_[next].size < bytes) {
        const std::size_t size = std::max(CHUNK_BYTES, bytes);
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(next),
                       Chunk{std::make_unique_for_overwrite<std::byte[]>(size), size});
    }
    current_ = next;
    used_ = bytes;
    return chunks_[current_].bytes.get();
}

bool NodeArena::holds(const void* p) const noexcept {
    const std::less<const void*> before;
    for (std::size_t i = 0; i < chunks_.size() && i <= current_; ++i) {
        const std::byte* start = chunks_[i].bytes.get();
        if (!before(p, start) && before(p, start + chunks_[i].size)) return true;
    }
    return false;
}

void NodeArena::rewind(Mark mark) noexcept {
    current_ = mark.chunk;
    used_ = mark.used;
    if (current_ != 0 || used_ != 0) return;
    std::size_t kept = 0;
    std::size_t i = 0;
    while (i < chunks_.size() && kept + chunks_[i].size <= KEPT_BYTES) kept += chunks_[i++].size;
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(i), chunks_.end());
}

NodeArena& NodeArena::of_thread() {
    thread_local NodeArena arena;
    return arena;
}

NodeArena*& NodeArena::building() {
    thread_local NodeArena* arena = nullptr;
    return arena;
}

}  // namespace orlith_formula::detail
