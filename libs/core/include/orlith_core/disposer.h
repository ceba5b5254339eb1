#pragma once

#include <memory>

namespace orlith_core {

// Frees what it is given on a thread of its own: a closed document with millions of
// cells takes as long to free as to read, which the interface thread should not wait
// for. Freed pages go back to the system. Destruction waits until everything given
// has been freed.
class Disposer {
public:
    Disposer() noexcept;
    ~Disposer();
    Disposer(Disposer&& other) noexcept;
    Disposer& operator=(Disposer&& other) noexcept;

    // Frees `thing` soon, on the disposer's thread; in place when no thread can start.
    void drop(std::shared_ptr<void> thing);

private:
    struct State;
    void stop() noexcept;

    std::unique_ptr<State> state_;
};

}  // namespace orlith_core
