#pragma once

// The record engine. A record declares one field list; that list drives the
// document writer, the reader (object and array form) and the in-memory form.
//
//   template <> struct orlith_core::json::Record<Margins> {
//       static constexpr std::string_view name = "Margins";
//       static constexpr FieldOps fields[] = {
//           field<&Margins::left>("left"),
//           field<&Margins::header>("header", Missing::Default),
//       };
//   };
//
// Unit enums specialize Enum<E> with `tags` (in value order); tagged unions
// specialize Variant<T> with `name` and `alternatives`. Both tables are checked
// against the type when its codec is built: one tag per enumerator, one
// alternative per variant member.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_core/json/reader.h"
#include "orlith_core/json/sink.h"
#include "orlith_core/json/source.h"
#include "orlith_core/json/writer.h"
#include "orlith_core/result.h"
#include "orlith_core/shared_str.h"

namespace orlith_core::json {

// When a key may be missing. Required: in neither form. Absent: may be missing
// from the object form (the field keeps its start value, none for an optional),
// but the array form must hold it (null allowed). Default: may be missing from
// both forms and keeps the start value of a default-constructed record.
enum class Missing : std::uint8_t { Required, Absent, Default };

// When the writer emits a key: always, only when the optional holds a value, or
// only when the container is not empty.
enum class Emit : std::uint8_t { Always, OmitIfAbsent, OmitIfEmpty };

// How a type is written and read: static write(Sink&, const T&) and read(Source&, T&).
template <typename T, typename = void>
struct Codec;

// Specialize with `name` and `fields` to make T a record.
template <typename T>
struct Record {};
// Specialize with `tags`, one per enumerator from 0 up, to make an enum a unit enum
// (`tags` may also be a reference to a names table kept beside the enum).
template <typename T>
struct Enum {};
// Specialize with `name` and `alternatives` (one per std::variant alternative, in
// order) and `using Storage = std::variant<...>` (T itself or its base).
template <typename T>
struct Variant {};

struct FieldOps {
    std::string_view key;
    Missing missing;
    Emit emit;
    void (*read)(Source&, void* record);
    void (*write)(Sink&, const void* record);
    bool (*empty)(const void* record);
};

enum class AltKind : std::uint8_t { Unit, Newtype, Struct };

struct AltOps {
    std::string_view tag;
    AltKind kind;
    // Makes the alternative current and reads its payload (none for a unit);
    // `owner` is the variant's name, which a struct payload's messages carry.
    void (*read)(Source&, void* storage, std::string_view owner, std::string_view tag);
    void (*write)(Sink&, const void* storage);
};

// How a record is named in messages: "struct Sheet", "struct variant PasswordHash::Iterated".
struct RecordName {
    std::string_view kind;
    std::string_view owner;
    std::string_view name;
};

// The engine itself, type-erased.
void write_record(Sink& sink, std::span<const FieldOps> fields, const void* record);
void read_record(Source& source, const RecordName& name, std::span<const FieldOps> fields, void* record);
void write_tag(Sink& sink, std::string_view tag);
// An index past the tags (a value cast from outside the enumeration) throws WriteError.
void write_unit_enum(Sink& sink, std::span<const std::string_view> tags, std::size_t index);
std::size_t read_unit_enum(Source& source, std::span<const std::string_view> tags);
// An index past the alternatives (a valueless variant) throws WriteError.
void write_variant(Sink& sink, std::string_view name, std::span<const AltOps> alternatives, std::size_t index,
                   const void* storage);
void read_variant(Source& source, std::string_view name, std::span<const AltOps> alternatives, void* storage);

namespace detail {

template <typename M>
struct member_of;
template <typename C, typename M>
struct member_of<M C::*> {
    using record = C;
    using type = M;
};

template <typename T>
inline constexpr bool is_optional = false;
template <typename T>
inline constexpr bool is_optional<std::optional<T>> = true;

template <typename T>
bool is_empty(const T& value) {
    if constexpr (is_optional<T>)
        return !value.has_value();
    else
        return value.empty();
}

template <typename T>
concept HasRecord = requires { Record<T>::fields; };
template <typename T>
concept HasEnum = std::is_enum_v<T> && requires { Enum<T>::tags; };
template <typename T>
concept HasVariant = requires { Variant<T>::alternatives; };

// Whether V is a named enumerator. g++ and clang spell a value without a name
// as a cast, "(E)7"; a name never has ")" before its trailing digits ("Top10").
template <auto V>
constexpr bool is_enumerator() {
    constexpr std::string_view text = __PRETTY_FUNCTION__;
    const std::size_t end = text.rfind(']');
    std::size_t digits = end;
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') --digits;
    return digits == end || text[digits - 1] != ')';
}

// How many of E's values 0, 1, 2, ... are named, counting up to the first that is not.
template <typename E, std::size_t N = 0>
constexpr std::size_t enumerator_count() {
    if constexpr (N < 256) {
        if constexpr (is_enumerator<static_cast<E>(N)>()) return enumerator_count<E, N + 1>();
    }
    return N;
}

}  // namespace detail

// One entry of a record's field list; `C` overrides how the member is written and read.
template <auto Member, typename C = Codec<typename detail::member_of<decltype(Member)>::type>>
constexpr FieldOps field(std::string_view key, Missing missing = Missing::Required, Emit emit = Emit::Always) {
    using R = typename detail::member_of<decltype(Member)>::record;
    using M = typename detail::member_of<decltype(Member)>::type;
    FieldOps ops{key, missing, emit, nullptr, nullptr, nullptr};
    ops.read = [](Source& s, void* r) { C::read(s, static_cast<R*>(r)->*Member); };
    ops.write = [](Sink& s, const void* r) { C::write(s, static_cast<const R*>(r)->*Member); };
    if constexpr (detail::is_optional<M> || requires(const M& m) { m.empty(); })
        ops.empty = [](const void* r) { return detail::is_empty(static_cast<const R*>(r)->*Member); };
    return ops;
}

// Alternatives of a Variant<T>: a bare tag, a tag holding one value, or a tag
// holding a record (whose Record<> names its fields).
template <typename V, std::size_t I>
constexpr AltOps unit_alt(std::string_view tag) {
    return {tag, AltKind::Unit,
            [](Source&, void* v, std::string_view, std::string_view) { static_cast<V*>(v)->template emplace<I>(); },
            [](Sink&, const void*) {}};
}

template <typename V, std::size_t I, typename C = Codec<std::variant_alternative_t<I, V>>>
constexpr AltOps newtype_alt(std::string_view tag) {
    return {tag, AltKind::Newtype,
            [](Source& s, void* v, std::string_view, std::string_view) {
                C::read(s, static_cast<V*>(v)->template emplace<I>());
            },
            [](Sink& s, const void* v) { C::write(s, std::get<I>(*static_cast<const V*>(v))); }};
}

template <typename V, std::size_t I>
constexpr AltOps struct_alt(std::string_view tag) {
    using A = std::variant_alternative_t<I, V>;
    return {tag, AltKind::Struct,
            [](Source& s, void* v, std::string_view owner, std::string_view tag) {
                auto& value = static_cast<V*>(v)->template emplace<I>();
                read_record(s, RecordName{"struct variant ", owner, tag}, Record<A>::fields, &value);
            },
            [](Sink& s, const void* v) { write_record(s, Record<A>::fields, &std::get<I>(*static_cast<const V*>(v))); }};
}

// --- Codecs of the document's value kinds ---

template <>
struct Codec<bool> {
    static void write(Sink& s, bool v) { s.boolean(v); }
    static void read(Source& s, bool& v) { v = s.read_bool(); }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr std::string_view type_name() {
        constexpr std::string_view u[] = {"u8", "u16", "u32", "u64"};
        constexpr std::string_view i[] = {"i8", "i16", "i32", "i64"};
        constexpr std::size_t at = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
        return std::is_signed_v<T> ? i[at] : u[at];
    }
    static void write(Sink& s, T v) {
        if constexpr (std::is_signed_v<T>)
            s.sint(v);
        else
            s.uint(v);
    }
    static void read(Source& s, T& v) {
        if constexpr (std::is_signed_v<T>)
            v = static_cast<T>(s.read_sint(std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), type_name()));
        else
            v = static_cast<T>(s.read_uint(std::numeric_limits<T>::max(), type_name()));
    }
};

template <>
struct Codec<double> {
    static void write(Sink& s, double v) { s.f64(v); }
    static void read(Source& s, double& v) { v = s.read_f64(); }
};

template <>
struct Codec<float> {
    static void write(Sink& s, float v) { s.f32(v); }
    static void read(Source& s, float& v) { v = s.read_f32(); }
};

template <>
struct Codec<std::string> {
    static void write(Sink& s, const std::string& v) { s.string(v); }
    static void read(Source& s, std::string& v) { v = s.read_string(); }
};

template <>
struct Codec<SharedStr> {
    static void write(Sink& s, const SharedStr& v) { s.string(v.view()); }
    static void read(Source& s, SharedStr& v) { v = SharedStr(s.read_string()); }
};

template <typename T>
struct Codec<std::optional<T>> {
    static void write(Sink& s, const std::optional<T>& v) {
        if (v)
            Codec<T>::write(s, *v);
        else
            s.null();
    }
    static void read(Source& s, std::optional<T>& v) {
        if (s.read_null())
            v.reset();
        else
            Codec<T>::read(s, v.emplace());
    }
};

template <typename T>
struct Codec<std::vector<T>> {
    static void write(Sink& s, const std::vector<T>& v) {
        s.begin_array();
        for (const T& item : v) Codec<T>::write(s, item);
        s.end_array();
    }
    static void read(Source& s, std::vector<T>& v) {
        if (s.peek() != Kind::Array) s.invalid_type("a sequence");
        v.clear();
        s.begin_array();
        while (s.next_element()) Codec<T>::read(s, v.emplace_back());
    }
};

// A pair: a list of exactly two items.
void read_pair_start(Source& s);
void read_pair_second(Source& s);
template <typename A, typename B>
struct Codec<std::pair<A, B>> {
    static void write(Sink& s, const std::pair<A, B>& v) {
        s.begin_array();
        Codec<A>::write(s, v.first);
        Codec<B>::write(s, v.second);
        s.end_array();
    }
    static void read(Source& s, std::pair<A, B>& v) {
        read_pair_start(s);
        Codec<A>::read(s, v.first);
        read_pair_second(s);
        Codec<B>::read(s, v.second);
        s.end_exact_array();
    }
};

namespace detail {
// An ordered map keyed by unsigned integers, such as a std::map.
template <typename M>
concept IndexMap = std::is_unsigned_v<typename M::key_type> &&
                   requires(M& m, typename M::key_type k, typename M::mapped_type v) {
                       m.insert_or_assign(k, std::move(v));
                       m.lower_bound(k);
                       m.clear();
                   };
}  // namespace detail

// A map keyed by unsigned integers: decimal-text keys in ascending order; a key
// given twice keeps the later value.
template <detail::IndexMap M>
struct Codec<M> {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static void write(Sink& s, const M& m) {
        char buf[24];
        s.begin_object();
        for (const auto& [k, v] : m) {
            s.key(std::string_view(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, k).ptr - buf)));
            Codec<V>::write(s, v);
        }
        s.end_object();
    }
    static void read(Source& s, M& m) {
        if (s.peek() != Kind::Object) s.invalid_type("a map");
        m.clear();
        s.begin_object();
        std::uint64_t key = 0;
        while (s.next_number_key(std::numeric_limits<K>::max(), Codec<K>::type_name(), key)) {
            V value{};
            Codec<V>::read(s, value);
            m.insert_or_assign(static_cast<K>(key), std::move(value));
        }
    }
};

template <detail::HasEnum T>
struct Codec<T> {
    static_assert(std::size(Enum<T>::tags) == detail::enumerator_count<T>(), "one tag per enumerator, in value order");
    static void write(Sink& s, T v) { write_unit_enum(s, Enum<T>::tags, static_cast<std::size_t>(v)); }
    static void read(Source& s, T& v) { v = static_cast<T>(read_unit_enum(s, Enum<T>::tags)); }
};

template <detail::HasRecord T>
struct Codec<T> {
    static_assert(std::size(Record<T>::fields) <= 64, "the reader tracks seen keys in 64 bits");
    static void write(Sink& s, const T& v) { write_record(s, Record<T>::fields, &v); }
    static void read(Source& s, T& v) { read_record(s, RecordName{"struct ", {}, Record<T>::name}, Record<T>::fields, &v); }
};

template <detail::HasVariant T>
struct Codec<T> {
    using Storage = typename Variant<T>::Storage;
    static_assert(std::size(Variant<T>::alternatives) == std::variant_size_v<Storage>,
                  "one alternative per variant member, in order");
    static void write(Sink& s, const T& v) {
        const Storage& storage = v;
        write_variant(s, Variant<T>::name, Variant<T>::alternatives, storage.index(), &storage);
    }
    static void read(Source& s, T& v) {
        Storage& storage = v;
        read_variant(s, Variant<T>::name, Variant<T>::alternatives, &storage);
    }
};

// --- Entry points ---

// Appends the value's text to `out`; a failure leaves `out` as it was.
template <typename T>
Result<void> to_text(const T& value, std::string& out) {
    const std::size_t start = out.size();
    Writer writer(out);
    auto written = write_to(writer, [&](Sink& s) { Codec<T>::write(s, value); });
    if (!written) out.resize(start);
    return written;
}

// The same text as to_text, handed to `out` a buffer at a time. A failure stops
// the text short: the caller discards what `out` received.
template <typename T>
Result<void> to_stream(const T& value, ByteSink& out) {
    Writer writer(out);
    auto written = write_to(writer, [&](Sink& s) { Codec<T>::write(s, value); });
    if (written) writer.flush();
    return written;
}

template <typename T>
Result<T> from_text(std::string_view text, const Progress& progress = {}) {
    T value{};
    auto read = read_text(text, [&](Source& s) { Codec<T>::read(s, value); }, progress);
    if (!read) return fail(read.error());
    return value;
}

}  // namespace orlith_core::json
