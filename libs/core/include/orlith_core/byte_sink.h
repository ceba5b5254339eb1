#pragma once

#include <string_view>

namespace orlith_core {

// Where streamed bytes go, a chunk at a time. A sink that fails keeps its first
// error, ignores what follows and reports it when its owner asks at the end.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

}  // namespace orlith_core
