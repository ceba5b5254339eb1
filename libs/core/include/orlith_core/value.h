#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_core/cell_error.h"
#include "orlith_core/shared.h"
#include "orlith_core/shared_str.h"

namespace orlith_core::date {
enum class DateSystem : std::uint8_t;
}

namespace orlith_core::value {

struct Array;

// A T, or the error value that takes its place (the result of a coercion).
template <typename T>
class ErrorOr {
public:
    ErrorOr(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    ErrorOr(CellError error) : state_(std::in_place_index<1>, error) {}
    ErrorOr(CellError::Kind error) : ErrorOr(CellError(error)) {}

    bool ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }
    const T& value() const& { assert(ok()); return std::get<0>(state_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(state_)); }
    CellError error() const { assert(!ok()); return std::get<1>(state_); }

    friend bool operator==(const ErrorOr& a, const ErrorOr& b) = default;

private:
    std::variant<T, CellError> state_;
};

// The one value type: a tag and an 8-byte payload. Text and array payloads are
// shared through atomic counts, so copying never allocates.
class Value {
public:
    // Declaration order is the variant index.
    enum class Kind : std::uint8_t { Empty, Number, Text, Bool, Error, Array };

    Value() noexcept : number_(0), kind_(Kind::Empty) {}
    static Value number(double x) noexcept { return Value(x); }
    static Value boolean(bool b) noexcept { return Value(b); }
    static Value error(CellError e) noexcept { return Value(e); }
    // A Text value holding a new shared copy of the characters.
    static Value from(std::string_view text) { return Value(SharedStr(text)); }
    static Value from(const char* text) { return from(std::string_view(text)); }
    static Value from(const std::string& text) { return from(std::string_view(text)); }
    // A Text value sharing an existing text.
    static Value from(SharedStr text) noexcept { return Value(std::move(text)); }
    static Value from(Array array);
    // An Array value sharing an existing array.
    static Value from(Shared<Array> array) noexcept { return Value(std::move(array)); }

    Value(const Value& other) noexcept;
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other) noexcept;
    Value& operator=(Value&& other) noexcept;
    ~Value() { destroy(); }

    Kind kind() const noexcept { return kind_; }
    bool is_empty() const noexcept { return kind_ == Kind::Empty; }
    bool is_number() const noexcept { return kind_ == Kind::Number; }
    bool is_text() const noexcept { return kind_ == Kind::Text; }
    bool is_bool() const noexcept { return kind_ == Kind::Bool; }
    bool is_error() const noexcept { return kind_ == Kind::Error; }
    bool is_array() const noexcept { return kind_ == Kind::Array; }

    // Payload access; the value must hold that variant.
    double as_number() const noexcept { assert(is_number()); return number_; }
    bool as_bool() const noexcept { assert(is_bool()); return bool_; }
    CellError as_error() const noexcept { assert(is_error()); return error_; }
    const SharedStr& as_text() const noexcept { assert(is_text()); return text_; }
    const Array& as_array() const noexcept { assert(is_array()); return *array_; }

    // Coercions: an error operand passes through; unreadable text gives #VALUE!.
    // Text is trimmed and read like typed input, under D1900 unless a system is
    // given; a reading that is not finite (the word nan in a time) gives #NUM!.
    ErrorOr<double> to_number() const;
    ErrorOr<double> to_number_in(date::DateSystem system) const;
    ErrorOr<std::string> to_text() const;
    ErrorOr<bool> to_bool() const;
    // The first element of an array (not reduced further), else a copy.
    Value scalar() const;
    // The text shown when no number format applies; errors show their literal.
    std::string display() const;

    // Exact equality: same variant, IEEE numbers, byte-equal texts, arrays element by element.
    friend bool operator==(const Value& a, const Value& b) noexcept;

private:
    explicit Value(double x) noexcept : number_(x), kind_(Kind::Number) {}
    explicit Value(bool b) noexcept : bool_(b), kind_(Kind::Bool) {}
    explicit Value(CellError e) noexcept : error_(e), kind_(Kind::Error) {}
    explicit Value(SharedStr text) noexcept : text_(std::move(text)), kind_(Kind::Text) {}
    explicit Value(Shared<Array> array) noexcept : array_(std::move(array)), kind_(Kind::Array) {}

    // Follows first elements through nested arrays; null at an array with no data.
    const Value* first_non_array() const noexcept;
    ErrorOr<double> scalar_to_number(date::DateSystem system) const;
    ErrorOr<bool> scalar_to_bool() const;
    ErrorOr<std::string> scalar_to_text() const;

    void destroy() noexcept;
    void copy_from(const Value& other) noexcept;
    void move_from(Value& other) noexcept;

    union {
        double number_;
        bool bool_;
        CellError error_;
        SharedStr text_;
        Shared<Array> array_;
    };
    Kind kind_;
};

static_assert(sizeof(Value) == 16, "a value is a tag and an 8-byte payload");

// A rectangular block of values, row by row: element (r, c) is data[r * cols + c].
// Every constructor here keeps rows >= 1, cols >= 1 and rows * cols == data.size();
// an array read from a document may not, so readers bounds-check against data.
struct Array {
    std::size_t rows = 1;
    std::size_t cols = 1;
    std::vector<Value> data;

    // None unless rows and cols are positive and rows * cols equals data.size().
    static std::optional<Array> make(std::size_t rows, std::size_t cols, std::vector<Value> data);
    // 1 x n and n x 1; no values give a 1 x 1 #CALC! array.
    static Array row(std::vector<Value> data);
    static Array column(std::vector<Value> data);
    // Positions missing from a malformed source read as Empty.
    Array transpose() const;

    // The element at (r, c), or null past the end of data.
    const Value* at(std::size_t r, std::size_t c) const noexcept;

    friend bool operator==(const Array& a, const Array& b) noexcept {
        return a.rows == b.rows && a.cols == b.cols && a.data == b.data;
    }
};

inline Value Value::from(Array array) { return Value(Shared<Array>(std::move(array))); }

inline void Value::destroy() noexcept {
    if (kind_ == Kind::Text) text_.~SharedStr();
    else if (kind_ == Kind::Array) array_.~Shared<Array>();
    kind_ = Kind::Empty;
}

inline void Value::copy_from(const Value& other) noexcept {
    switch (other.kind_) {
    case Kind::Empty: number_ = 0; break;
    case Kind::Number: number_ = other.number_; break;
    case Kind::Bool: bool_ = other.bool_; break;
    case Kind::Error: error_ = other.error_; break;
    case Kind::Text: new (&text_) SharedStr(other.text_); break;
    case Kind::Array: new (&array_) Shared<Array>(other.array_); break;
    }
    kind_ = other.kind_;
}

inline void Value::move_from(Value& other) noexcept {
    switch (other.kind_) {
    case Kind::Text: new (&text_) SharedStr(std::move(other.text_)); break;
    case Kind::Array: new (&array_) Shared<Array>(std::move(other.array_)); break;
    default: copy_from(other); return;
    }
    kind_ = other.kind_;
    other.destroy();
}

inline Value::Value(const Value& other) noexcept : number_(0), kind_(Kind::Empty) { copy_from(other); }
inline Value::Value(Value&& other) noexcept : number_(0), kind_(Kind::Empty) { move_from(other); }

inline Value& Value::operator=(const Value& other) noexcept {
    if (this != &other) {
        Value copy(other);
        destroy();
        move_from(copy);
    }
    return *this;
}

inline Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        destroy();
        move_from(other);
    }
    return *this;
}

}  // namespace orlith_core::value
