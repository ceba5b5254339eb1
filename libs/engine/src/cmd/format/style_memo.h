#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "orlith_engine/cmd/format.h"
#include "orlith_model/style/table.h"

namespace orlith_engine::cmd::format {

// Old style id to the id of its changed style, for one command run: each
// distinct old id is derived once. Runs of cells share a style, so the last
// answer is kept in front of an open-addressing table.
class StyleMemo {
public:
    using StyleId = orlith_model::style::StyleId;

    StyleMemo(orlith_model::style::StyleTable& table, const StyleChange& change) : table_(table), change_(change) {}

    StyleId operator()(StyleId old) {
        if (has_last_ && old == last_old_) return last_new_;
        last_new_ = lookup(old);
        last_old_ = old;
        has_last_ = true;
        return last_new_;
    }

private:
    // Keys are stored plus one, so 0 marks a free slot and every 32-bit id fits.
    struct Slot {
        std::uint64_t key = 0;
        StyleId value = 0;
    };

    StyleId lookup(StyleId old);
    void grow();

    orlith_model::style::StyleTable& table_;
    const StyleChange& change_;
    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t used_ = 0;
    bool has_last_ = false;
    StyleId last_old_ = 0;
    StyleId last_new_ = 0;
};

}  // namespace orlith_engine::cmd::format
