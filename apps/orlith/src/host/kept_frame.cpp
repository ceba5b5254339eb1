#include "host/kept_frame.h"

namespace orlith::host {

void KeptFrame::keep(const ImDrawData& data) {
    pointers_.clear();
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& from = *data.CmdLists[i];
        if (lists_.size() <= static_cast<std::size_t>(i)) lists_.emplace_back(IM_NEW(ImDrawList)(from._Data));
        ImDrawList& to = *lists_[static_cast<std::size_t>(i)];
        to.CmdBuffer = from.CmdBuffer;
        to.IdxBuffer = from.IdxBuffer;
        to.VtxBuffer = from.VtxBuffer;
        to.Flags = from.Flags;
        pointers_.push_back(&to);
    }
    data_ = data;
    data_.CmdLists = pointers_.data();
    kept_ = true;
}

}  // namespace orlith::host
