#pragma once

// Maps keyed by cell (comments, hyperlinks) in JSON: an object keyed by A1 text
// ("C4"), written in row-major order.

#include <map>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/json/record.h"

namespace orlith_model::cellmap {

using orlith_core::addr::CellRef;

// The key text of a cell: column letters and one-based row, no $ ("C4").
std::string key_text(CellRef cell);
// The cell a key names: one A1 cell in either letter case, $ allowed, nothing around it.
// Fails the read with "invalid cell reference `<key>`" otherwise.
CellRef cell_of_key(orlith_core::json::Source& source, std::string_view key);

template <typename V, typename C = orlith_core::json::Codec<V>>
void serialize(const std::map<CellRef, V>& map, orlith_core::json::Sink& sink) {
    sink.begin_object();
    for (const auto& [cell, value] : map) {
        sink.key(key_text(cell));
        C::write(sink, value);
    }
    sink.end_object();
}

// Reads the whole object first; keys are then taken in byte order, so the bad key
// reported is the first in that order, and of keys naming one cell the last wins.
template <typename V, typename C = orlith_core::json::Codec<V>>
std::map<CellRef, V> deserialize(orlith_core::json::Source& source) {
    namespace oj = orlith_core::json;
    if (source.peek() != oj::Kind::Object) source.invalid_type("a map");
    std::map<std::string, V, std::less<>> by_text;
    source.begin_object();
    std::string_view key;
    while (source.next_key(key)) {
        std::string text(key);
        V value{};
        C::read(source, value);
        by_text.insert_or_assign(std::move(text), std::move(value));
    }
    std::map<CellRef, V> map;
    for (auto& [text, value] : by_text) map.insert_or_assign(cell_of_key(source, text), std::move(value));
    return map;
}

// For field lists: field<&Sheet::comments, cellmap::Codec<Comment>>("comments").
template <typename V, typename C = orlith_core::json::Codec<V>>
struct Codec {
    static void write(orlith_core::json::Sink& sink, const std::map<CellRef, V>& map) { serialize<V, C>(map, sink); }
    static void read(orlith_core::json::Source& source, std::map<CellRef, V>& map) {
        map = deserialize<V, C>(source);
    }
};

}  // namespace orlith_model::cellmap
