#pragma once

#include <functional>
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
    // Keeps `thing`, handles to what others may still share, until `shared` says nobody
    // else holds them, looking again now and then; then frees it as `drop` does, so that
    // whoever lets go first, the last of them is freed here and its pages go back.
    void drop_when_unshared(std::shared_ptr<void> thing, std::function<bool()> shared);

private:
    struct State;
    void stop() noexcept;

    std::unique_ptr<State> state_;
};

}  // namespace orlith_core
