#pragma once

// Maps keyed by cell (comments, hyperlinks) in JSON: an object keyed by A1 text
// ("C4"), written in row-major order.

#include <map>
#include <optional>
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
// reported is the first in that order, and of keys naming one cell the last in that
// order wins (of equal keys, the later one). Keys are parsed once as they come; only
// keys not in canonical form ("b2", "$B$2") keep their text for that comparison.
template <typename V, typename C = orlith_core::json::Codec<V>>
std::map<CellRef, V> deserialize(orlith_core::json::Source& source) {
    namespace oj = orlith_core::json;
    if (source.peek() != oj::Kind::Object) source.invalid_type("a map");
    struct Entry {
        V value;
        std::string odd_key;  // empty when the key was the canonical text
    };
    std::map<CellRef, Entry> by_cell;
    std::optional<std::string> first_bad;
    source.begin_object();
    std::string_view key;
    while (source.next_key(key)) {
        const auto cell = CellRef::parse(key);
        std::string odd_key;
        if (cell && key != key_text(*cell)) odd_key = key;
        if (!cell && (!first_bad || key < *first_bad)) first_bad = std::string(key);
        V value{};
        C::read(source, value);
        if (!cell) continue;
        auto [it, fresh] = by_cell.try_emplace(*cell);
        if (!fresh) {
            const auto text_of = [&](const std::string& odd) { return odd.empty() ? key_text(*cell) : odd; };
            if (text_of(odd_key) < text_of(it->second.odd_key)) continue;
        }
        it->second = Entry{std::move(value), std::move(odd_key)};
    }
    if (first_bad) cell_of_key(source, *first_bad);
    std::map<CellRef, V> map;
    for (auto& [cell, entry] : by_cell) map.emplace_hint(map.end(), cell, std::move(entry.value));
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
