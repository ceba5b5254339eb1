/*
 * Keeps the most recent prepared series of each thread, with its fit once somebody has asked for
 * it. A call compares its options, date system and cells with the stored key; on a match it reuses
 * the stored results, otherwise it prepares the series anew and replaces the whole entry. The
 * pointers handed out lead into that entry, so they hold until a later call on the same thread
 * replaces it.
 */
#include "memo.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_functions/util.h"

namespace orlith_functions::ets {
namespace {

using orlith_core::value::Value;

// Bit patterns of the cells, each number tagged 0 and each blank written 1: a
// prepared series holds nothing else.
struct Key {
    std::vector<std::uint64_t> values;
    std::vector<std::uint64_t> timeline;
    Options options;
    DateSystem date_system = DateSystem::D1900;
};

// A number takes two words and a blank one, so 5 followed by a blank becomes 0, bits of 5, 1. The
// tag keeps a number from being mistaken for a blank.
void append(std::vector<std::uint64_t>& out, const Value& v) {
    if (v.is_number()) {
        out.push_back(0);
        out.push_back(std::bit_cast<std::uint64_t>(v.as_number()));
    } else {
        out.push_back(1);
    }
}

// Whether the cells are the ones a key was made from, walked without copying.
bool same_cells(const std::vector<std::uint64_t>& key, const std::vector<Value>& cells) {
    // Comparing bits makes 0.0 and -0.0 differ, which at worst costs a new preparation. A cell
    // that is neither number nor blank cannot match.
    std::size_t i = 0;
    for (const Value& v : cells) {
        if (v.is_number()) {
            if (i + 1 >= key.size() || key[i] != 0 || key[i + 1] != std::bit_cast<std::uint64_t>(v.as_number())) {
                return false;
            }
            i += 2;
        } else if (v.is_empty()) {
            if (i >= key.size() || key[i] != 1) return false;
            ++i;
        } else {
            return false;
        }
    }
    // Words left over mean that the key came from a longer range.
    return i == key.size();
}

struct Memo {
    Key key;
    Prepared prepared;
    std::optional<Fit> fit;
};

}  // namespace

ErrorOr<Model> model(std::span<const Arg> args, Ctx& ctx, std::size_t values_pos, std::size_t timeline_pos,
                     const Options& options, bool with_fit) {
    thread_local std::optional<Memo> memo;
    if (values_pos >= args.size() || timeline_pos >= args.size()) {
        // prepare() makes the same position test first, so it is certain to hold an error here.
        return prepare(args, ctx, values_pos, timeline_pos, options).error();
    }
    const util::ArrayArg values = util::as_array(args[values_pos].value);
    const util::ArrayArg times = util::as_array(args[timeline_pos].value);
    const DateSystem system = ctx.date_system();
    // The cheap comparisons come first, so the cells are walked only when options and date system
    // agree.
    const bool hit = memo && memo->key.options == options && memo->key.date_system == system &&
                     same_cells(memo->key.values, values->data) && same_cells(memo->key.timeline, times->data);
    if (!hit) {
        ErrorOr<Prepared> prepared = prepare(args, ctx, values_pos, timeline_pos, options);
        if (!prepared) return prepared.error();
        // A series that prepares holds only numbers and blanks, so its key is whole.
        Key key;
        key.options = options;
        key.date_system = system;
        for (const Value& v : values->data) append(key.values, v);
        for (const Value& v : times->data) append(key.timeline, v);
        // Replacing the entry whole drops the old fit along with its series. A failed preparation
        // returns earlier and leaves the previous entry in place.
        memo = Memo{std::move(key), std::move(prepared).value(), std::nullopt};
    }
    // The fit is added to the entry on first request, so a call without it followed by one with it
    // prepares the series once.
    if (with_fit && !memo->fit) {
        memo->fit = ets::fit(memo->prepared.values, memo->prepared.values.size(), memo->prepared.season);
    }
    return Model{&memo->prepared, with_fit ? &*memo->fit : nullptr};
}

}  // namespace orlith_functions::ets
