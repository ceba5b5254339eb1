/*
 * Reads and writes values as JSON objects with a tag "t" and a payload "v"; the reader also takes
 * a two-element list of tag and payload. read_value() picks the form, the form settles the tag,
 * and read_payload() reads what that tag calls for, coming back to read_value() for array
 * elements. A payload met before its tag is captured and replayed with `kept` set, and the flag is
 * handed down through nested arrays. Tags become enum values by position, so VALUE_TAGS must stay
 * in step with Value::Kind. A failed read leaves through fail() or one of the invalid_ calls,
 * which do not return.
 */
#include "orlith_core/value_json.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orlith_core/num.h"

namespace orlith_core::json {
namespace {

using value::Array;
using value::CellError;
using value::Value;

// In Value::Kind order.
constexpr std::string_view VALUE_TAGS[] = {"Empty", "Number", "Text", "Bool", "Error", "Array"};

// Built once, on the first call, with each name at the index of its CellError::Kind. That lets an
// index from find_tag() be cast straight back to a Kind.
std::span<const std::string_view> error_tags() {
    static const auto tags = [] {
        std::array<std::string_view, CellError::COUNT> names;
        for (int i = 0; i < CellError::COUNT; ++i) names[i] = CellError(static_cast<CellError::Kind>(i)).name();
        return names;
    }();
    return tags;
}

// How far an array may be padded to fit its shape; anything larger is refused
// rather than allocated.
constexpr std::size_t MAX_PADDING = std::size_t{1} << 20;

// A payload given before its tag is kept and read again once the tag is known.
// Read that way (`kept`), tags are looser: a tag object's unit may be {} as well
// as null, and a list form's tag may be its variant index. A replay carries on
// the text reader's depth limit; in-memory objects list "t" before "v", so their
// payloads are never kept.
void read_value(Source& s, Value& out, bool kept);

// The match is exact, including case. There is no return after the loop because fail() does not
// come back.
std::size_t find_tag(const Source& s, std::string_view name, std::span<const std::string_view> tags) {
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i] == name) return i;
    std::string message = "unknown variant `" + std::string(name) + "`, expected one of ";
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) message += ", ";
        message += '`';
        message += tags[i];
        message += '`';
    }
    s.fail(std::move(message));
}

void read_kept_unit(Source& s) {
    if (s.read_null()) return;
    if (s.peek() != Kind::Object) s.invalid_type("unit");
    s.begin_object();
    std::string_view key;
    // Any key at all is refused, so {} passes and {"x": 1} does not.
    if (s.next_key(key)) s.fail("invalid type: map, expected unit");
}

// Takes a tag either as a plain string or as an object with the tag as its single key: "Text" and
// {"Text": null} both give index 2 among VALUE_TAGS.
std::size_t read_kept_enum(Source& s, std::span<const std::string_view> tags) {
    switch (s.peek()) {
        case Kind::String: return find_tag(s, s.string(), tags);
        case Kind::Object: {
            constexpr std::string_view not_single = "invalid value: map, expected map with a single key";
            s.begin_object();
            std::string_view key;
            if (!s.next_key(key)) s.fail(std::string(not_single));
            // Copied because the next_key() call below writes to `key` again while the name is
            // still needed.
            const std::string name(key);
            // Held back so that a second key or an unknown tag is reported before a bad unit:
            // {"Text": 5, "x": 1} fails for its two keys, not for the 5.
            const Captured unit = s.capture();
            if (s.next_key(key)) s.fail(std::string(not_single));
            const std::size_t index = find_tag(s, name, tags);
            read_kept_unit(*s.replay(unit));
            return index;
        }
        default: s.invalid_type("string or map");
    }
}

std::size_t read_list_tag(Source& s, bool kept) {
    const Kind kind = s.peek();
    if (kind == Kind::String) return find_tag(s, s.string(), VALUE_TAGS);
    // A replayed tag may be a number: 3 selects Bool, while 6, -1 and 1.0 are refused.
    if (kept && kind == Kind::Number) {
        const Number n = s.number();
        if (n.type != Number::PosInt) s.fail("invalid type: " + describe(n) + ", expected variant identifier");
        if (n.u >= std::size(VALUE_TAGS)) s.invalid_value(n, "variant index 0 <= i < 6");
        return static_cast<std::size_t>(n.u);
    }
    s.invalid_type("variant identifier");
}

// The array object's fields as read, before its shape is checked.
struct Elements {
    std::vector<Value> values;
    // Travels with the data because a field codec's read() gets just the source and the field,
    // with no argument for the flag. read_array() must set it before the record is read.
    bool kept = false;
};

struct ArrayBody {
    std::size_t rows = 0;
    std::size_t cols = 0;
    Elements data;
};

void write_values(Sink& s, std::span<const Value> values) {
    s.begin_array();
    for (const Value& v : values) Codec<Value>::write(s, v);
    s.end_array();
}

struct ElementsCodec {
    static void write(Sink& s, const Elements& e) { write_values(s, e.values); }
    static void read(Source& s, Elements& e) {
        if (s.peek() != Kind::Array) s.invalid_type("a sequence");
        s.begin_array();
        while (s.next_element()) read_value(s, e.values.emplace_back(), e.kept);
    }
};

constexpr FieldOps ARRAY_FIELDS[] = {
    field<&ArrayBody::rows>("rows"),
    field<&ArrayBody::cols>("cols"),
    field<&ArrayBody::data, ElementsCodec>("data"),
};

// A shape that disagrees with its data is padded with blanks or cut when that
// stays small; a zero side with data, an overflowing or a far larger shape fails.
Array fit_shape(const Source& s, ArrayBody& body) {
    std::vector<Value>& values = body.data.values;
    const auto cells = num::checked_mul(body.rows, body.cols);
    // An empty array may have a zero side: 0 × 3 with no data gives 0 cells and passes. With a
    // shape of 2 × 3, four values are padded to six; with 2 × 2, five values are cut to four.
    if (!cells || *cells != values.size()) {
        // The `<` test comes first so that the unsigned subtraction runs only when there are at
        // least as many cells as values and cannot wrap.
        const bool repairable = cells && body.rows >= 1 && body.cols >= 1 &&
                                (*cells < values.size() || *cells - values.size() <= MAX_PADDING);
        if (!repairable)
            s.fail("invalid value: " + std::to_string(body.rows) + " × " + std::to_string(body.cols) +
                   " array with " + std::to_string(values.size()) +
                   " elements, expected an array whose rows × cols matches its data");
        // Added elements are default-constructed values, which are blank.
        values.resize(*cells);
    }
    Array array;
    array.rows = body.rows;
    array.cols = body.cols;
    array.data = std::move(values);
    return array;
}

Array read_array(Source& s, bool kept) {
    ArrayBody body;
    body.data.kept = kept;
    read_record(s, RecordName{"struct ", {}, "Array"}, ARRAY_FIELDS, &body);
    return fit_shape(s, body);
}

Value read_payload(Source& s, Value::Kind kind, bool kept) {
    switch (kind) {
        case Value::Kind::Empty:
            // An Empty tag may come without a payload in the object form, but a payload that is
            // present must be null.
            if (!s.read_null()) s.invalid_type("unit variant Value::Empty");
            return Value();
        case Value::Kind::Number: return Value::number(s.read_f64());
        case Value::Kind::Text: return Value::from(s.read_string());
        case Value::Kind::Bool: return Value::boolean(s.read_bool());
        case Value::Kind::Error: {
            // Only a replayed payload gets the looser enum reading; otherwise the error goes
            // through its own codec, which wants a plain unit tag.
            if (!kept) {
                CellError error;
                Codec<CellError>::read(s, error);
                return Value::error(error);
            }
            return Value::error(CellError(static_cast<CellError::Kind>(read_kept_enum(s, error_tags()))));
        }
        case Value::Kind::Array: return Value::from(read_array(s, kept));
    }
    return Value();
}

// A kept payload's failure is reported where the tag ended, as if read there.
Value read_kept_payload(Source& s, const Captured& payload, Value::Kind kind) {
    const auto replayed = s.replay(payload);
    try {
        // Passes true so that values nested inside a replayed array are read by the looser rules
        // too.
        return read_payload(*replayed, kind, true);
    } catch (ReadError& e) {
        s.fail(std::move(e.message));
    }
}

// Takes the members in either order and skips unknown keys. For {"v": 5, "t": "Number"} the 5 is
// captured first, then read as a number when the tag arrives; with the tag first it is read
// directly.
Value read_object_form(Source& s, bool kept) {
    s.begin_object();
    std::optional<Value::Kind> tag;
    std::optional<Captured> early_payload;
    // Kept apart from early_payload, which stays empty when the payload is read directly, so a
    // second "v" is caught in both orders.
    bool has_payload = false;
    Value result;
    std::string_view key;
    while (s.next_key(key)) {
        if (key == "t") {
            if (tag) s.fail("duplicate field `t`");
            tag = static_cast<Value::Kind>(kept ? read_kept_enum(s, VALUE_TAGS) : read_unit_enum(s, VALUE_TAGS));
            if (early_payload) result = read_kept_payload(s, *early_payload, *tag);
        } else if (key == "v") {
            if (has_payload) s.fail("duplicate field `v`");
            has_payload = true;
            if (tag)
                result = read_payload(s, *tag, kept);
            else
                early_payload = s.capture();
        } else {
            s.skip();
        }
    }
    if (!tag) s.fail("missing field `t`");
    if (!has_payload && *tag != Value::Kind::Empty) s.fail("missing field `v`");
    return result;
}

// The tag comes first here, so nothing needs capturing. Both elements are required even for a
// blank: ["Empty", null] reads, ["Empty"] fails with length 1.
Value read_list_form(Source& s, bool kept) {
    constexpr std::string_view expected = ", expected adjacently tagged enum Value";
    s.begin_array();
    if (!s.next_element()) s.fail("invalid length 0" + std::string(expected));
    const auto tag = static_cast<Value::Kind>(read_list_tag(s, kept));
    if (!s.next_element()) s.fail("invalid length 1" + std::string(expected));
    Value result = read_payload(s, tag, kept);
    s.end_exact_array();
    return result;
}

void read_value(Source& s, Value& out, bool kept) {
    switch (s.peek()) {
        case Kind::Object: out = read_object_form(s, kept); return;
        case Kind::Array: out = read_list_form(s, kept); return;
        default: s.invalid_type("adjacently tagged enum Value");
    }
}

void write_array(Sink& s, const Array& array) {
    s.begin_object();
    s.key("rows");
    s.uint(array.rows);
    s.key("cols");
    s.uint(array.cols);
    s.key("data");
    write_values(s, array.data);
    s.end_object();
}

}  // namespace

void Codec<CellError>::write(Sink& sink, CellError error) { write_tag(sink, error.name()); }

void Codec<CellError>::read(Source& source, CellError& error) {
    error = CellError(static_cast<CellError::Kind>(read_unit_enum(source, error_tags())));
}

void Codec<Value>::write(Sink& s, const Value& v) {
    // The reader takes no null for a number: a non-finite one goes out as #NUM!.
    if (v.is_number() && !std::isfinite(v.as_number())) {
        write(s, Value::error(CellError::Num));
        return;
    }
    s.begin_object();
    s.key("t");
    // Indexing by kind relies on the table following the enum's order.
    s.string(VALUE_TAGS[static_cast<std::size_t>(v.kind())]);
    // A blank is written as its tag alone, which read_object_form() accepts without "v".
    if (!v.is_empty()) s.key("v");
    switch (v.kind()) {
        case Value::Kind::Empty: break;
        case Value::Kind::Number: s.f64(v.as_number()); break;
        case Value::Kind::Text: s.string(v.as_text().view()); break;
        case Value::Kind::Bool: s.boolean(v.as_bool()); break;
        case Value::Kind::Error: Codec<CellError>::write(s, v.as_error()); break;
        case Value::Kind::Array: write_array(s, v.as_array()); break;
    }
    s.end_object();
}

void Codec<Value>::read(Source& source, Value& value) { read_value(source, value, false); }

}  // namespace orlith_core::json
