#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "orlith_core/value.h"

// When two lines count as the same: numbers bit for bit (-0 as 0), texts after
// full Unicode lower-casing, booleans, errors by code, blanks; a nested array
// stands for its top-left element, an empty one for a blank.
namespace orlith_functions::dynamic {

// The key text of a line: per element a tag letter and its content, each ended
// by the byte 0x01.
std::string row_key(std::span<const orlith_core::value::Value> values);

// A hash of the bytes row_key would write, without building them.
std::uint64_t key_hash(std::span<const orlith_core::value::Value> values) noexcept;

// Whether the two lines have equal key texts.
bool same_key(std::span<const orlith_core::value::Value> a, std::span<const orlith_core::value::Value> b);

// The distinct keys of lines, numbered from 0 in the order first met. The keys
// are spans into arrays that must outlive the index.
class KeyIndex {
public:
    // `expected`: how many lines will be added, at most.
    explicit KeyIndex(std::size_t expected);

    // The number of this key, a new one when it is first met.
    std::size_t add(std::span<const orlith_core::value::Value> key);
    // The first line met with key number `id`.
    std::span<const orlith_core::value::Value> key(std::size_t id) const noexcept { return firsts_[id]; }
    std::size_t size() const noexcept { return firsts_.size(); }

private:
    void grow();

    std::vector<std::span<const orlith_core::value::Value>> firsts_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint64_t> slots_;
};

}  // namespace orlith_functions::dynamic
