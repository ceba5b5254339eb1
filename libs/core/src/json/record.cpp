/*
 * Reads and writes records, enums and variants from tables that hold a key or tag and function
 * pointers for each field or alternative. The functions here handle the JSON shape, the lookup and
 * the error messages, while the table entries move the values to and from untyped storage. Index
 * order matters: a field's place in its table is its place in the array form, and an alternative's
 * place is its variant index.
 */
#include "orlith_core/json/record.h"

#include <string>

namespace orlith_core::json {
namespace {

// Adds no space after kind, so kind must bring its own.
std::string full_name(const RecordName& name) {
    std::string out(name.kind);
    if (!name.owner.empty()) {
        out += name.owner;
        out += "::";
    }
    out += name.name;
    return out;
}

// The wording follows the count: `a` for one, `a` or `b` for two, one of `a`, `b`, `c` from three
// on. tag_at lets plain tag lists and alternative tables share it.
template <typename TagAt>
std::string unknown_variant(std::string_view tag, std::size_t count, TagAt tag_at) {
    std::string out = "unknown variant `" + std::string(tag) + "`, ";
    if (count == 0) return out + "there are no variants";
    out += "expected ";
    if (count >= 3) out += "one of ";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += count == 2 ? " or " : ", ";
        out += '`';
        out += tag_at(i);
        out += '`';
    }
    return out;
}

}  // namespace

void write_record(Sink& sink, std::span<const FieldOps> fields, const void* record) {
    sink.begin_object();
    for (const FieldOps& f : fields) {
        // A field is left out only if its emit mode allows it, it has an empty test and that test
        // holds.
        if (f.emit != Emit::Always && f.empty && f.empty(record)) continue;
        sink.key(f.key);
        f.write(sink, record);
    }
    sink.end_object();
}

// Accepts an object with keys in any order or an array in table order. Fields that are absent
// without an error keep what the record already held.
void read_record(Source& source, const RecordName& name, std::span<const FieldOps> fields, void* record) {
    const Kind kind = source.peek();
    if (kind == Kind::Object) {
        source.begin_object();
        // One bit per field index, so a table may have at most 64 fields.
        std::uint64_t seen = 0;
        std::string_view key;
        while (source.next_key(key)) {
            std::size_t i = 0;
            while (i < fields.size() && fields[i].key != key) ++i;
            if (i == fields.size()) {
                // The unknown key's value must still be consumed, or the next next_key would start
                // in the middle of it.
                source.skip();
                continue;
            }
            if (seen & (std::uint64_t{1} << i)) source.fail("duplicate field `" + std::string(key) + "`");
            seen |= std::uint64_t{1} << i;
            fields[i].read(source, record);
        }
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (!(seen & (std::uint64_t{1} << i)) && fields[i].missing == Missing::Required)
                source.fail("missing field `" + std::string(fields[i].key) + "`");
        return;
    }
    if (kind != Kind::Array) source.invalid_type(full_name(name));
    source.begin_array();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (source.next_element()) {
            fields[i].read(source, record);
            continue;
        }
        // The array ended early, which is fine only if each remaining field is Default; the object
        // form refuses just Required ones. With three fields, one element and only the second
        // Default, the error names length 2.
        for (std::size_t j = i; j < fields.size(); ++j)
            if (fields[j].missing != Missing::Default)
                source.fail("invalid length " + std::to_string(j) + ", expected " + full_name(name) + " with " +
                            std::to_string(fields.size()) + (fields.size() == 1 ? " element" : " elements"));
        // next_element has already taken the closing bracket, so end_exact_array must not run
        // here.
        return;
    }
    source.end_exact_array();
}

// Turns a WriteError into a failed result; what body sent to the sink before it is not undone
// here.
Result<void> write_to(Sink& sink, const std::function<void(Sink&)>& body) {
    try {
        body(sink);
        return {};
    } catch (const WriteError& e) {
        return fail(e.message);
    }
}

void write_tag(Sink& sink, std::string_view tag) { sink.string(tag); }

void write_unit_enum(Sink& sink, std::span<const std::string_view> tags, std::size_t index) {
    if (index >= tags.size()) throw WriteError{"enumerator " + std::to_string(index) + " has no tag"};
    sink.string(tags[index]);
}

// Takes a tag either bare or as the key of an object whose value is null.
std::size_t read_unit_enum(Source& source, std::span<const std::string_view> tags) {
    const Source::Tag tag = source.begin_enum();
    std::size_t i = 0;
    while (i < tags.size() && tags[i] != tag.name) ++i;
    if (i == tags.size())
        source.fail(unknown_variant(tag.name, tags.size(), [&](std::size_t k) { return tags[k]; }));
    if (!tag.bare) {
        if (!source.read_null()) source.invalid_type("unit");
        source.end_enum();
    }
    return i;
}

void write_variant(Sink& sink, std::string_view name, std::span<const AltOps> alternatives, std::size_t index,
                   const void* storage) {
    // Also catches std::variant_npos, the index of a valueless variant, as it is the largest
    // size_t.
    if (index >= alternatives.size()) throw WriteError{"variant `" + std::string(name) + "` holds no value"};
    const AltOps& alt = alternatives[index];
    if (alt.kind == AltKind::Unit) {
        sink.string(alt.tag);
        return;
    }
    sink.begin_object();
    sink.key(alt.tag);
    alt.write(sink, storage);
    sink.end_object();
}

void read_variant(Source& source, std::string_view name, std::span<const AltOps> alternatives, void* storage) {
    const Source::Tag tag = source.begin_enum();
    // The tag is resolved to an index before the payload is read, because its view may lie in a
    // buffer the payload overwrites; alt.tag is used from then on.
    std::size_t i = 0;
    while (i < alternatives.size() && alternatives[i].tag != tag.name) ++i;
    if (i == alternatives.size())
        source.fail(unknown_variant(tag.name, alternatives.size(), [&](std::size_t k) { return alternatives[k].tag; }));
    const AltOps& alt = alternatives[i];
    if (tag.bare) {
        if (alt.kind != AltKind::Unit)
            source.fail("invalid type: " + describe_string(tag.name) + ", expected " +
                        (alt.kind == AltKind::Newtype ? "newtype variant" : "struct variant"));
        alt.read(source, storage, name, alt.tag);
        return;
    }
    // The null is consumed here, and a bare tag has no payload, so for a Unit alternative alt.read
    // finds nothing left to read in either form.
    if (alt.kind == AltKind::Unit && !source.read_null()) source.invalid_type("unit");
    alt.read(source, storage, name, alt.tag);
    source.end_enum();
}

// Leaves the source at the first element. The caller reads it, then calls read_pair_second before
// reading the other.
void read_pair_start(Source& s) {
    if (s.peek() != Kind::Array) s.invalid_type("a tuple of size 2");
    s.begin_array();
    if (!s.next_element()) s.fail("invalid length 0, expected a tuple of size 2");
}

void read_pair_second(Source& s) {
    if (!s.next_element()) s.fail("invalid length 1, expected a tuple of size 2");
}

}  // namespace orlith_core::json
