#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace orlith_core {

// The failure half of a Result: a message meant for the user.
struct Failure {
    std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

namespace detail {

// A Failure is read as its message; any other error type as itself.
template <typename E>
const auto& error_of(const E& error) {
    if constexpr (std::is_same_v<E, Failure>) {
        return error.message;
    } else {
        return error;
    }
}

}  // namespace detail

// A value, or the error that stopped it (by default a Failure with the user's message).
template <typename T, typename E = Failure>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(state_); }
    const T& value() const& { assert(ok()); return std::get<0>(state_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const auto& error() const { assert(!ok()); return detail::error_of(std::get<1>(state_)); }

private:
    std::variant<T, E> state_;
};

// A Result with no value: success, or the error.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : error_(std::move(error)) {}
    bool ok() const noexcept { return !error_.has_value(); }
    explicit operator bool() const noexcept { return ok(); }
    const auto& error() const { assert(!ok()); return detail::error_of(*error_); }

private:
    std::optional<E> error_;
};

}  // namespace orlith_core
