#include "orlith_functions/dynamic/row_key.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "orlith_core/compare.h"
#include "orlith_core/lower_cursor.h"
#include "orlith_functions/util.h"

namespace orlith_functions::dynamic {
namespace {

using orlith_core::value::Value;

constexpr char END = '\x01';

std::uint64_t number_bits(double x) noexcept { return std::bit_cast<std::uint64_t>(x == 0 ? 0.0 : x); }

// Feeds `sink` the bytes of one element's piece of the key text.
template <typename Sink>
void write_piece(const Value& element, Sink& sink) {
    const Value& v = util::top_left(element);
    switch (v.kind()) {
    case Value::Kind::Number: {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number_bits(v.as_number())).ptr;
        sink('n');
        for (const char* p = digits; p < end; ++p) sink(*p);
        break;
    }
    case Value::Kind::Text: {
        sink('t');
        const std::string_view text = v.as_text().view();
        orlith_core::LowerCursor cursor(text, 0);
        while (!cursor.done()) {
            const char32_t cp = cursor.next();
            if (cp < 0x80) {
                sink(static_cast<char>(cp));
                continue;
            }
            std::string bytes;
            orlith_core::utf8::encode(cp, bytes);
            for (const char b : bytes) sink(b);
        }
        break;
    }
    case Value::Kind::Bool:
        sink('b');
        for (const char c : std::string_view(v.as_bool() ? "true" : "false")) sink(c);
        break;
    case Value::Kind::Error: {
        sink('x');
        char digits[4];
        const auto end = std::to_chars(digits, digits + sizeof digits, v.as_error().code()).ptr;
        for (const char* p = digits; p < end; ++p) sink(*p);
        break;
    }
    case Value::Kind::Empty:
    case Value::Kind::Array: sink('e'); break;
    }
    sink(END);
}

// A text holding the end byte can run into the next piece, so only the key
// texts themselves can tell such lines apart.
bool holds_end_byte(std::span<const Value> values) noexcept {
    for (const Value& element : values) {
        const Value& v = util::top_left(element);
        if (v.is_text() && std::memchr(v.as_text().view().data(), END, v.as_text().view().size())) return true;
    }
    return false;
}

bool same_element(const Value& element_a, const Value& element_b) noexcept {
    const Value& a = util::top_left(element_a);
    const Value& b = util::top_left(element_b);
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Value::Kind::Number: return number_bits(a.as_number()) == number_bits(b.as_number());
    case Value::Kind::Text:
        return orlith_core::value::compare_text(a.as_text().view(), b.as_text().view()) ==
               orlith_core::value::Ordering::Equal;
    case Value::Kind::Bool: return a.as_bool() == b.as_bool();
    case Value::Kind::Error: return a.as_error().code() == b.as_error().code();
    case Value::Kind::Empty:
    case Value::Kind::Array: return true;
    }
    return false;
}

}  // namespace

std::string row_key(std::span<const Value> values) {
    std::string key;
    auto append = [&key](char c) { key.push_back(c); };
    for (const Value& v : values) write_piece(v, append);
    return key;
}

std::uint64_t key_hash(std::span<const Value> values) noexcept {
    // FNV-1a over the key text's bytes, then a final mix so low bits serve as a slot.
    std::uint64_t h = 0xcbf29ce484222325;
    auto feed = [&h](char c) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3;
    };
    for (const Value& v : values) write_piece(v, feed);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccd;
    h ^= h >> 33;
    return h;
}

bool same_key(std::span<const Value> a, std::span<const Value> b) {
    if (holds_end_byte(a) || holds_end_byte(b)) return row_key(a) == row_key(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_element(a[i], b[i])) return false;
    return true;
}

namespace {

// A slot holds the key's number + 1 in its low half (0: empty) and the top
// half of the key's hash in its high half, so most mismatches need no key.
std::uint64_t slot_of(std::size_t id, std::uint64_t hash) noexcept {
    return (hash & 0xffffffff00000000ULL) | static_cast<std::uint32_t>(id + 1);
}

// Starts small: a table sized for every line would miss the cache on lines
// that mostly repeat a few keys.
constexpr std::size_t FIRST_SLOTS = 1024;

}  // namespace

KeyIndex::KeyIndex(std::size_t expected) {
    firsts_.reserve(std::min(expected, FIRST_SLOTS));
    hashes_.reserve(std::min(expected, FIRST_SLOTS));
    slots_.assign(FIRST_SLOTS, 0);
}

std::size_t KeyIndex::add(std::span<const Value> key) {
    if ((firsts_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t h = key_hash(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = h & mask;; at = (at + 1) & mask) {
        const std::uint64_t slot = slots_[at];
        if (slot == 0) {
            slots_[at] = slot_of(firsts_.size(), h);
            firsts_.push_back(key);
            hashes_.push_back(h);
            return firsts_.size() - 1;
        }
        const std::size_t id = static_cast<std::uint32_t>(slot) - 1;
        if (slot == slot_of(id, h) && hashes_[id] == h && same_key(firsts_[id], key)) return id;
    }
}

void KeyIndex::grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t id = 0; id < hashes_.size(); ++id) {
        std::size_t at = hashes_[id] & mask;
        while (slots_[at] != 0) at = (at + 1) & mask;
        slots_[at] = slot_of(id, hashes_[id]);
    }
}

}  // namespace orlith_functions::dynamic
