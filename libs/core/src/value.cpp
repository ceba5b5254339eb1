/*
 * Compares values and converts them to booleans and text. to_bool() and to_text() first let
 * first_non_array() step into arrays, then call the scalar_ function on what it finds. Those
 * scalar functions therefore expect a non-array and answer CellError::Value if given one. An array
 * with nothing at its front counts as blank, and a stored error comes back as the failure of the
 * ErrorOr, not as text.
 */
#include "orlith_core/value.h"

#include "orlith_core/number_text.h"
#include "orlith_core/utf8.h"

namespace orlith_core::value {

const Value* Value::first_non_array() const noexcept {
    // A loop, not recursion: nesting read from a document may be deep.
    const Value* v = this;
    while (v->is_array()) {
        const Array& a = *v->array_;
        // Only front elements are followed: an array holding an empty array and then 5 gives null,
        // which callers treat as blank.
        if (a.data.empty()) return nullptr;
        v = &a.data.front();
    }
    return v;
}

bool operator==(const Value& a, const Value& b) noexcept {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
    case Value::Kind::Empty: return true;
    case Value::Kind::Number: return a.number_ == b.number_;
    case Value::Kind::Text: return a.text_ == b.text_;
    case Value::Kind::Bool: return a.bool_ == b.bool_;
    case Value::Kind::Error: return a.error_ == b.error_;
    case Value::Kind::Array: return *a.array_ == *b.array_;
    }
    return false;
}

ErrorOr<bool> Value::to_bool() const {
    const Value* v = first_non_array();
    if (!v) return false;
    return v->scalar_to_bool();
}

ErrorOr<bool> Value::scalar_to_bool() const {
    switch (kind_) {
    case Kind::Empty: return false;
    case Kind::Number: return number_ != 0;
    case Kind::Bool: return bool_;
    case Kind::Error: return error_;
    case Kind::Text: {
        std::string_view t = text_.view();
        if (utf8::eq_ignore_ascii_case(t, "true")) return true;
        if (utf8::eq_ignore_ascii_case(t, "false")) return false;
        return CellError::Value;
    }
    case Kind::Array: break;
    }
    return CellError::Value;
}

ErrorOr<std::string> Value::to_text() const {
    const Value* v = first_non_array();
    if (!v) return std::string();
    return v->scalar_to_text();
}

ErrorOr<std::string> Value::scalar_to_text() const {
    switch (kind_) {
    case Kind::Empty: return std::string();
    case Kind::Number: return number_to_text(number_);
    case Kind::Text: return text_.str();
    case Kind::Bool: return std::string(bool_ ? "TRUE" : "FALSE");
    case Kind::Error: return error_;
    case Kind::Array: break;
    }
    return CellError::Value;
}

std::string Value::display() const {
    // Tested before to_text(), which reports an error as a failure and would come out blank here.
    if (kind_ == Kind::Error) return std::string(error_.literal());
    ErrorOr<std::string> text = to_text();
    return text ? std::move(text).value() : std::string();
}

Value Value::scalar() const {
    // Goes down one level only, so the result may itself be an array.
    if (kind_ != Kind::Array) return *this;
    const Array& a = *array_;
    return a.data.empty() ? Value() : a.data.front();
}

}  // namespace orlith_core::value
