#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace orlith_formula::detail {

// Node blocks bumped off chunks this thread keeps, given back together by rewinding
// to a mark: trees that live for one use build without the allocator, end without
// freeing node by node, and may nest (a tree parsed while another is in use).
class NodeArena {
public:
    struct Mark {
        std::size_t chunk = 0;
        std::size_t used = 0;
    };

    // `bytes` rounded up to a multiple of 8; never null.
    void* allocate(std::size_t bytes) {
        bytes = (bytes + 7) & ~std::size_t{7};
        if (!chunks_.empty() && chunks_[current_].size - used_ >= bytes) {
            void* p = chunks_[current_].bytes.get() + used_;
            used_ += bytes;
            return p;
        }
        return allocate_in_next_chunk(bytes);
    }
    bool holds(const void* p) const noexcept;
    Mark mark() const noexcept { return {current_, used_}; }
    // Drops every block allocated since the mark; back at the start, memory beyond
    // what one long formula takes goes back to the system.
    void rewind(Mark mark) noexcept;

    // Whether a node built since this was cleared holds something outside the arena
    // (a text, a name, a sheet's name) that ending its tree must release.
    bool holds_payloads = false;

    // The arena of this thread, and the one new node blocks come from (none outside a scratch parse).
    static NodeArena& of_thread();
    static NodeArena*& building();

private:
    void* allocate_in_next_chunk(std::size_t bytes);

    struct Chunk {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size;
    };
    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;  // the chunk being filled
    std::size_t used_ = 0;     // its bytes taken
};

}  // namespace orlith_formula::detail
