// libFuzzer target: the document reader must turn any bytes into a value or a
// failure message, never a crash, sanitizer report or stack overflow.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/b64.h"
#include "orlith_core/json/record.h"

namespace oj = orlith_core::json;

namespace {

// Runs the JSON reader over the raw input in four ways: skipping the value, capturing it and
// skipping the replay, reading it as a typed document, and decoding the same bytes as base64. The
// types here exist to give the typed reader varied work: an enum, narrow integers, optionals, a
// tagged variant, nested lists and a map with integer keys. The specializations after them bind
// the members to their JSON names and say what a missing one does. A document that reads must also
// write, and the result must read again, or the target traps.
enum class Mode { Automatic, Manual, Off };

struct Leaf {
    std::uint8_t small = 0;
    std::int16_t tint = 0;
    float size = 0;
    std::optional<std::string> note;
};

using ShapeStorage = std::variant<std::monostate, std::uint32_t, Leaf>;
// A type of its own rather than an alias, so the codec can be specialized for it by name; the
// inherited constructors let an alternative be stored directly.
struct Shape : ShapeStorage {
    using ShapeStorage::ShapeStorage;
};

struct Doc {
    std::string name;
    Mode mode = Mode::Automatic;
    std::vector<Leaf> leaves;
    std::map<std::uint32_t, std::vector<Shape>> rows;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;
    std::optional<orlith_core::b64::Bytes> data;
    double width = 0;
    std::uint64_t count = 0;
};

}  // namespace

template <>
struct oj::Enum<Mode> {
    // Listed in the order of the enumerators, so keep the two in step.
    static constexpr std::string_view tags[] = {"Automatic", "Manual", "Off"};
};
template <>
struct oj::Record<Leaf> {
    static constexpr std::string_view name = "Leaf";
    static constexpr FieldOps fields[] = {
        field<&Leaf::small>("small"), field<&Leaf::tint>("tint", Missing::Default),
        field<&Leaf::size>("size", Missing::Default), field<&Leaf::note>("note", Missing::Absent, Emit::OmitIfAbsent)};
};
template <>
struct oj::Variant<Shape> {
    using Storage = ShapeStorage;
    static constexpr std::string_view name = "Shape";
    // The indexes follow the order of ShapeStorage: 0 is the empty state, 1 the integer, 2 the
    // Leaf. Reordering the variant means renumbering these.
    static constexpr AltOps alternatives[] = {unit_alt<Storage, 0>("None"), newtype_alt<Storage, 1>("Rgb"),
                                              struct_alt<Storage, 2>("Leaf")};
};
template <>
struct oj::Record<Doc> {
    static constexpr std::string_view name = "Doc";
    static constexpr FieldOps fields[] = {
        field<&Doc::name>("name"),
        field<&Doc::mode>("mode"),
        field<&Doc::leaves>("leaves", Missing::Default),
        field<&Doc::rows>("rows", Missing::Default),
        field<&Doc::freeze>("freeze", Missing::Absent),
        field<&Doc::data, orlith_core::b64::opt::Codec>("data", Missing::Absent),
        field<&Doc::width>("width", Missing::Default),
        field<&Doc::count>("count", Missing::Default),
    };
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)oj::read_text(text, [](oj::Source& s) { s.skip(); });
    // A value read again after capture, as tagged values do.
    (void)oj::read_text(text, [](oj::Source& s) {
        const oj::Captured c = s.capture();
        s.replay(c)->skip();
    });
    // A failed read is a normal outcome for fuzzed bytes. The two documents are not compared, so a
    // value that changes on the way does not trap.
    if (auto doc = oj::from_text<Doc>(text)) {
        std::string again;
        // What was read writes, and what the writer writes must read back.
        if (!oj::to_text(*doc, again) || !oj::from_text<Doc>(again)) __builtin_trap();
    }
    (void)orlith_core::b64::decode(text);
    return 0;
}
