#include "memo.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_functions/util.h"

namespace orlith_functions::ets {
namespace {

using orlith_core::value::Value;

// Bit patterns of the cells; a prepared series holds only numbers and blanks,
// so any other cell makes a key that never matches.
struct Key {
    std::vector<std::uint64_t> values;
    std::vector<std::uint64_t> timeline;
    Options options;
    DateSystem date_system = DateSystem::D1900;
    bool ok = true;

    friend bool operator==(const Key&, const Key&) = default;
};

// Blanks share one pattern that no number has once tagged.
void append(std::vector<std::uint64_t>& out, const Value& v, bool& ok) {
    if (v.is_number()) {
        out.push_back(0);
        out.push_back(std::bit_cast<std::uint64_t>(v.as_number()));
    } else if (v.is_empty()) {
        out.push_back(1);
    } else {
        ok = false;
    }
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
    std::optional<Key> key;
    if (values_pos < args.size() && timeline_pos < args.size()) {
        key.emplace();
        key->options = options;
        key->date_system = ctx.date_system();
        const util::ArrayArg values = util::as_array(args[values_pos].value);
        const util::ArrayArg times = util::as_array(args[timeline_pos].value);
        if (values->data.size() <= MAX_POINTS && times->data.size() <= MAX_POINTS) {
            for (const Value& v : values->data) append(key->values, v, key->ok);
            for (const Value& v : times->data) append(key->timeline, v, key->ok);
        } else {
            key->ok = false;
        }
    }
    if (!key || !key->ok || !memo || !(memo->key == *key)) {
        ErrorOr<Prepared> prepared = prepare(args, ctx, values_pos, timeline_pos, options);
        if (!prepared) return prepared.error();
        // A series that prepares holds only numbers and blanks, so its key is whole.
        memo = Memo{std::move(*key), std::move(prepared).value(), std::nullopt};
    }
    if (with_fit && !memo->fit) {
        memo->fit = ets::fit(memo->prepared.values, memo->prepared.values.size(), memo->prepared.season);
    }
    return Model{&memo->prepared, with_fit ? &*memo->fit : nullptr};
}

}  // namespace orlith_functions::ets
