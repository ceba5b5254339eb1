/*
 * Answers questions about a fixed table of key sequences by scanning rows() in order: which row a
 * sequence selects, whether longer sequences continue it, and which badge to draw on a control or
 * on an anchor that stands for several targets. The badge functions share for_each_ahead, which
 * passes on the sequences that reach a target and extend what was typed. Lengths are counted in
 * chars, so one letter on means one char longer. No state is kept between calls.
 */
#include "orlith_ui/keytips/keytip_table.h"

#include <algorithm>

namespace orlith_ui::keytips::keytip_table {

namespace {

constexpr std::string_view DIALOG_PREFIX = "dialog:";

// Tab and Group rows never match here; tab_sequence finds tabs by its own scan. A dialog row needs
// the prefix on the target: "dialog:sort" matches a row whose target is "sort", while plain "sort"
// does not.
bool leads_to(const Row& row, std::string_view target) {
    switch (row.kind) {
    case Kind::Tab:
    case Kind::Group:
        return false;
    case Kind::Dialog:
        return target.starts_with(DIALOG_PREFIX) && target.substr(DIALOG_PREFIX.size()) == row.target;
    default:
        return row.target == target;
    }
}

// The sequences of `target` that still lie ahead of `typed`, in table order.
template <class Fn>
void for_each_ahead(std::string_view typed, std::string_view target, Fn&& fn) {
    // The size test is strict, so a sequence equal to `typed` counts as finished, not as ahead.
    for (const Row& row : rows())
        if (leads_to(row, target) && row.sequence.size() > typed.size() && row.sequence.starts_with(typed))
            fn(row.sequence);
}

template <class Fn>
void for_each_ahead(std::string_view typed, std::span<const std::string_view> targets, Fn&& fn) {
    for (std::string_view target : targets) for_each_ahead(typed, target, fn);
}

// The result is a view into `a`, so it lives only as long as the characters of `a`. "HFC" and
// "HFS" give "HF".
std::string_view common_prefix(std::string_view a, std::string_view b) {
    const auto end = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
    return a.substr(0, static_cast<std::size_t>(end - a.begin()));
}

}  // namespace

std::optional<Row> lookup(std::string_view sequence) {
    for (const Row& row : rows())
        if (row.sequence == sequence) return row;
    return std::nullopt;
}

bool has_deeper(std::string_view prefix) {
    return std::ranges::any_of(rows(), [&](const Row& row) {
        return row.sequence.size() > prefix.size() && row.sequence.starts_with(prefix);
    });
}

// An exact row decides first: a command row is no group level even if longer sequences extend it.
// Only a prefix without a row of its own falls back to has_deeper.
bool is_group_level(std::string_view sequence) {
    if (const auto row = lookup(sequence)) return row->kind == Kind::Group;
    return has_deeper(sequence);
}

std::vector<std::string_view> sequences_for(std::string_view target) {
    std::vector<std::string_view> found;
    for (const Row& row : rows())
        if (leads_to(row, target)) found.push_back(row.sequence);
    return found;
}

std::optional<std::string_view> tab_sequence(std::string_view tab) {
    for (const Row& row : rows())
        if (row.kind == Kind::Tab && row.target == tab) return row.sequence;
    return std::nullopt;
}

// Narrows all sequences ahead to their common prefix. With "H" typed, "HFC" and "HFS" give the
// badge "HF", and a lone "HFC" gives "HFC" whole.
std::optional<std::string_view> control_badge(std::string_view typed, std::string_view target) {
    if (typed.empty()) return std::nullopt;
    std::optional<std::string_view> shared;
    for_each_ahead(typed, target, [&](std::string_view sequence) {
        shared = shared ? common_prefix(*shared, sequence) : sequence;
    });
    // Several sequences that part right after `typed` have no single badge.
    if (!shared || shared->size() <= typed.size()) return std::nullopt;
    return shared;
}

// Picks the candidate that most of the sequences ahead start with. With "H" typed and "HFA", "HFB"
// and "HGA" ahead, where "HF" and "HG" are group levels, "HF" counts 2 and "HG" counts 1, so "HF"
// is returned.
std::optional<std::string> anchor_badge(std::string_view typed, std::span<const std::string_view> targets) {
    if (typed.empty()) return std::nullopt;
    const std::size_t next = typed.size() + 1;
    bool one_letter_on = false;
    // This needs a full pass of its own, because candidate_of judges even the first sequence by
    // whether a direct one exists anywhere.
    for_each_ahead(typed, targets, [&](std::string_view sequence) { one_letter_on |= sequence.size() == next; });
    // A candidate is a sequence one letter on, or else the group one letter on that a sequence passes through.
    const auto candidate_of = [&](std::string_view sequence) -> std::optional<std::string_view> {
        if (one_letter_on) return sequence.size() == next ? std::optional(sequence) : std::nullopt;
        const std::string_view prefix = sequence.substr(0, next);
        return is_group_level(prefix) ? std::optional(prefix) : std::nullopt;
    };
    std::optional<std::string_view> best;
    int best_count = 0;
    for_each_ahead(typed, targets, [&](std::string_view sequence) {
        const auto candidate = candidate_of(sequence);
        if (!candidate) return;
        int count = 0;
        for_each_ahead(typed, targets, [&](std::string_view other) { count += other.starts_with(*candidate) ? 1 : 0; });
        // A strict comparison keeps the earliest candidate on a tie, in the order of `targets` and
        // then of the table.
        if (count > best_count) {
            best = candidate;
            best_count = count;
        }
    });
    if (!best) return std::nullopt;
    return std::string(*best);
}

std::vector<std::string> group_extension(std::string_view typed, std::span<const std::string_view> targets) {
    std::vector<std::string> groups;
    for_each_ahead(typed, targets, [&](std::string_view sequence) {
        // At least two letters must remain, one for the group and one beyond it. With "H" typed,
        // "HF" is skipped and "HFA" yields "HF".
        if (sequence.size() < typed.size() + 2) return;
        const std::string_view prefix = sequence.substr(0, typed.size() + 1);
        if (is_group_level(prefix) && std::ranges::find(groups, prefix) == groups.end()) groups.emplace_back(prefix);
    });
    return groups;
}

}  // namespace orlith_ui::keytips::keytip_table
