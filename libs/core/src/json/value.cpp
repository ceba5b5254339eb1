/*
 * Lets code written against Source and Sink work on nlohmann::json values in memory, with no JSON
 * text in between. Reading follows a pointer to the pending value and a stack of iterators over
 * the open containers. Writing keeps a stack of open containers and the last key, which together
 * decide where the next value goes. The two functions at the end wrap this in a Result, so a read
 * or write error reaches the caller as a failed result.
 */
#include "orlith_core/json/value.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <vector>

#include "orlith_core/json/reader.h"

namespace orlith_core::json {
namespace {

using nlohmann::json;

// Walks an in-memory value with the same protocol as the text reader.
class ValueReader final : public Source {
public:
    explicit ValueReader(const json& root) : next_(&root) {}

    Kind peek() override {
        if (!next_) return Kind::End;
        switch (next_->type()) {
            case json::value_t::null: return Kind::Null;
            case json::value_t::boolean: return Kind::Bool;
            case json::value_t::number_integer:
            case json::value_t::number_unsigned:
            case json::value_t::number_float: return Kind::Number;
            case json::value_t::string: return Kind::String;
            case json::value_t::array: return Kind::Array;
            case json::value_t::object: return Kind::Object;
            // Binary and discarded values have no counterpart in JSON text.
            default: return Kind::Invalid;
        }
    }

    void begin_object() override { enter(); }
    void begin_array() override { enter(); }

    bool next_key(std::string_view& key) override {
        Frame& f = stack_.back();
        // Running out of members also closes the object, so the frame is gone once this returns
        // false and the next call works on the enclosing container.
        if (f.it == f.node->cend()) {
            stack_.pop_back();
            return false;
        }
        // The key has to be taken before the iterator moves on. It is a view into the document, so
        // it stays valid while the document is unchanged.
        key = f.it.key();
        next_ = &f.it.value();
        ++f.it;
        return true;
    }

    bool next_element() override {
        Frame& f = stack_.back();
        if (f.it == f.node->cend()) {
            stack_.pop_back();
            return false;
        }
        next_ = &*f.it;
        ++f.it;
        return true;
    }

    void end_exact_array() override {
        const Frame& f = stack_.back();
        // Closes an array whose elements were read by count, without a last next_element call, so
        // the frame is popped here. If two elements of a three-element array were read, this fails
        // and reports length 3.
        if (f.it != f.node->cend())
            fail("invalid length " + std::to_string(f.node->size()) + ", expected fewer elements in array");
        stack_.pop_back();
    }

    bool next_number_key(std::uint64_t max, std::string_view type, std::uint64_t& key) override {
        std::string_view text;
        if (!next_key(text)) return false;
        // The emptiness test comes first because the others look at text[0]. By now next_key has
        // already made the member's value the pending one.
        if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9')))
            fail("invalid value: expected key to be a number in quotes");
        Number n{Number::PosInt};
        const char* end = text.data() + text.size();
        std::from_chars_result res;
        if (text[0] == '-') {
            n.type = Number::NegInt;
            res = std::from_chars(text.data(), end, n.i);
        } else {
            res = std::from_chars(text.data(), end, n.u);
        }
        // The whole key must be consumed: "12a" stops early, "-" has no digits and a key beyond 64
        // bits is out of range, so all three fail. "-5" does parse, and check_uint then refuses it
        // as negative.
        if (res.ec != std::errc() || res.ptr != end) fail("expected `\"`");
        key = check_uint(n, max, type);
        return true;
    }

    std::string_view string() override { return take().get_ref<const std::string&>(); }

    Number number() override {
        const json& v = take();
        Number n{Number::Float};
        // The unsigned test must come first, since is_number_integer is also true for unsigned
        // values and those above the int64 maximum do not fit the signed read.
        if (v.is_number_unsigned()) {
            n.type = Number::PosInt;
            n.u = v.get<std::uint64_t>();
        } else if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            // nlohmann stores a plain int such as 5 as a signed integer. It has to be reported as
            // PosInt, because check_uint refuses every NegInt.
            n.type = i < 0 ? Number::NegInt : Number::PosInt;
            n.i = i;
            n.u = static_cast<std::uint64_t>(i);
        } else {
            n.f = v.get<double>();
        }
        return n;
    }

    bool boolean() override { return take().get<bool>(); }
    void null() override { take(); }

    Tag begin_enum() override {
        switch (peek()) {
            case Kind::String: return {string(), true};
            case Kind::Object: {
                const json& v = *next_;
                if (v.size() != 1) fail("invalid value: map, expected map with a single key");
                // The single member's value becomes the pending one and no frame is pushed, which
                // is why end_enum has nothing to close. For {"a": 1} the tag is "a" and 1 is read
                // next.
                next_ = &v.begin().value();
                return {v.begin().key(), false};
            }
            default: invalid_type("variant identifier");
        }
    }
    void end_enum() override {}

    // Containers get a frame only when they are entered, so dropping the pointer skips a whole
    // subtree.
    void skip() override { next_ = nullptr; }

    Captured capture() override {
        Captured c;
        // Only the address is kept, so the document must outlive the capture and stay unchanged
        // until replay has been used.
        c.node = next_;
        next_ = nullptr;
        return c;
    }

    std::unique_ptr<Source> replay(const Captured& captured) const override {
        return std::make_unique<ValueReader>(*static_cast<const json*>(captured.node));
    }

    ReadError error(std::string message, bool) const override { return ReadError{std::move(message), std::nullopt}; }

private:
    struct Frame {
        const json* node;
        // The next member to hand out, not the one being read.
        json::const_iterator it;
    };

    void enter() {
        // Nesting is held to the same depth as in the text reader. The next value must be a
        // container, because its iterator is taken without a check.
        if (stack_.size() >= Reader::MAX_DEPTH) fail("recursion limit exceeded");
        const json* node = next_;
        // Clearing the pointer makes peek report End until next_key or next_element selects a
        // member.
        next_ = nullptr;
        stack_.push_back({node, node->cbegin()});
    }

    const json& take() {
        const json* v = next_;
        next_ = nullptr;
        return *v;
    }

    std::vector<Frame> stack_;
    // The value waiting to be read, or null once it has been taken.
    const json* next_;
};

// Builds an in-memory value; objects are std::map based, so keys come out sorted.
class ValueBuilder final : public Sink {
public:
    explicit ValueBuilder(json& root) : root_(root) {}

    void begin_object() override { open(json::object()); }
    void end_object() override { stack_.pop_back(); }
    void begin_array() override { open(json::array()); }
    void end_array() override { stack_.pop_back(); }
    void key(std::string_view key) override { key_.assign(key); }
    void string(std::string_view text) override { slot() = std::string(text); }
    void uint(std::uint64_t value) override { slot() = value; }
    void sint(std::int64_t value) override { slot() = value; }
    // JSON has no notation for infinity or NaN, so both are stored as null.
    void f64(double value) override { slot() = std::isfinite(value) ? json(value) : json(nullptr); }
    // Widening keeps the exact float, so 0.1f is stored as 0.10000000149011612.
    void f32(float value) override { f64(value); }
    void boolean(bool value) override { slot() = value; }
    void null() override { slot() = nullptr; }

private:
    json& slot() {
        if (stack_.empty()) return root_;
        json& top = *stack_.back();
        // A repeated key finds the existing member, so the later value replaces the earlier one.
        if (top.is_object()) return top[key_];
        top.push_back(nullptr);
        return top.back();
    }
    void open(json empty) {
        json& s = slot();
        s = std::move(empty);
        stack_.push_back(&s);
    }

    json& root_;
    // The open containers, innermost last. Only the innermost one grows, and by then its children
    // are closed, so an array that reallocates cannot leave a dangling pointer here.
    std::vector<json*> stack_;
    // One string is enough for all levels: opening a nested container uses up the key before an
    // inner key overwrites it.
    std::string key_;
};

}  // namespace

Result<void> read_value(const json& value, const std::function<void(Source&)>& body) {
    try {
        ValueReader reader(value);
        body(reader);
        // Reached when body returns normally. Only ReadError turns into a failed result; other
        // exceptions pass through to the caller.
        return {};
    } catch (const ReadError& e) {
        return fail(e.message);
    }
}

Result<void> write_value(json& out, const std::function<void(Sink&)>& body) {
    json built;
    ValueBuilder builder(built);
    auto written = write_to(builder, body);
    // The value is built aside, so out keeps its old content when writing fails.
    if (written) out = std::move(built);
    return written;
}

}  // namespace orlith_core::json
