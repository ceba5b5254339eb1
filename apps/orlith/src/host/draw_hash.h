#pragma once

#include <cstdint>

struct ImDrawData;

namespace orlith::host {

// A hash of everything a frame would draw: equal hashes need no new render.
std::uint64_t draw_hash(const ImDrawData& data);

}  // namespace orlith::host
