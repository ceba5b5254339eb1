#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace orlith_formula::parser {

// Why a formula did not read: an English message and a byte offset into the
// formula text without its leading "=". Its display text is the message alone.
struct ParseError {
    std::string message;
    std::size_t pos = 0;

    friend bool operator==(const ParseError&, const ParseError&) = default;
};

// A value, or the ParseError that stopped reading.
template <typename T>
class [[nodiscard]] Parsed {
public:
    Parsed(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Parsed(ParseError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(state_); }
    const T& value() const& { assert(ok()); return std::get<0>(state_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const ParseError& error() const { assert(!ok()); return std::get<1>(state_); }

private:
    std::variant<T, ParseError> state_;
};

}  // namespace orlith_formula::parser
