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
    std::shared_ptr<LineIndex> index(new LineIndex(line.size()));
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Value& v = line[i];
        const auto hash = lookup_hash(v);
        if (!hash) continue;
        const auto at = static_cast<std::uint32_t>(i);
        if (v.is_number()) {
            if (std::isnan(v.as_number())) return nullptr;
            if (!index->numbers_) index->numbers_ = Span{at, at};
            index->numbers_->last = at;
        }
        bool added = false;
        const std::uint32_t c = index->classes_.insert(*hash, added);
        if (added) {
            index->spans_.push_back(Span{at, at});
            continue;
        }
        if (!criteria::lookup_equal(line[index->spans_[c].first], v, false)) return nullptr;
        index->spans_[c].last = at;
    }
    return index;
}

std::optional<LineIndex::Span> LineIndex::find(const Value& key, const lookup_family::Line& line) const {
    if (key.is_number() && std::isnan(key.as_number())) return numbers_;
    const auto hash = lookup_hash(key);
    if (!hash) return std::nullopt;
    const std::uint32_t c = classes_.find(*hash);
    if (c == HashClasses::NONE) return std::nullopt;
    // Another class may share the key's hash: the build only saw the line's classes.
    if (!criteria::lookup_equal(key, line[spans_[c].first], false)) return std::nullopt;
    return spans_[c];
}

std::size_t LineIndex::bytes() const noexcept { return sizeof(LineIndex) + classes_.bytes() + spans_.capacity() * sizeof(Span); }

}  // namespace orlith_functions
