/*
 * Answers exact lookups in a line of values with the first and last position equal to a key. build
 * hashes the values a key can equal and returns nullptr when unequal values share a hash. find
 * then needs to compare the key with only one cell of a run. It must be given the same line that
 * was indexed.
 */
#include <cmath>

#include "index/key_hash.h"
#include "orlith_functions/lookup_family.h"
#include "orlith_functions/lookup_index.h"
#include "orlith_functions/wildcard.h"

namespace orlith_functions {
namespace {

using orlith_core::value::Value;

// The hash of a value a lookup key can equal; none for blanks, errors and arrays.
std::optional<std::uint64_t> lookup_hash(const Value& v) noexcept {
    switch (v.kind()) {
    case Value::Kind::Number: return key_hash::number(v.as_number());
    case Value::Kind::Text: return key_hash::lookup_text(v.as_text().view());
    case Value::Kind::Bool: return key_hash::boolean(v.as_bool());
    default: return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<const LineIndex> LineIndex::build(const lookup_family::Line& line) {
    if (line.size() >= UINT32_MAX) return nullptr;
    std::vector<HashedPositions::Entry> entries;
    entries.reserve(line.size());
    std::optional<Span> numbers;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Value& v = line[i];
        const auto hash = lookup_hash(v);
        // Skipped values still count in i, so stored positions remain positions in the line.
        if (!hash) continue;
        const auto at = static_cast<std::uint32_t>(i);
        if (v.is_number()) {
            if (std::isnan(v.as_number())) return nullptr;
            // The first number fixes the start of the span and each later one moves its end.
            if (!numbers) numbers = Span{at, at};
            numbers->last = at;
        }
        entries.push_back({*hash, at, 0});
    }
    std::shared_ptr<LineIndex> index(new LineIndex(entries));
    index->numbers_ = numbers;
    const bool alike = HashedPositions::runs_alike(entries, [&](const auto& a, const auto& b) {
        return criteria::lookup_equal(line[a.position], line[b.position], false);
    });
    return alike ? index : nullptr;
}

std::optional<LineIndex::Span> LineIndex::find(const Value& key, const lookup_family::Line& line) const {
    if (key.is_number() && std::isnan(key.as_number())) return numbers_;
    const auto hash = lookup_hash(key);
    if (!hash) return std::nullopt;
    const std::span<const std::uint32_t> run = cells_.find(*hash);
    // A hash the line's values do not share may still be the key's.
    if (run.empty() || !criteria::lookup_equal(key, line[run.front()], false)) return std::nullopt;
    return Span{run.front(), run.back()};
}

std::size_t LineIndex::bytes() const noexcept { return sizeof(LineIndex) + cells_.bytes(); }

}  // namespace orlith_functions
