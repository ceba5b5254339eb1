#pragma once

#include <memory>
#include <vector>

#include <imgui.h>

namespace orlith::host {

// A copy of the last frame drawn, which the window can show again while a
// calculation holds the interface thread and the toolkit's own draw data is gone.
class KeptFrame {
public:
    void keep(const ImDrawData& data);
    // Null until a frame was kept, and after forget.
    ImDrawData* data() noexcept { return kept_ ? &data_ : nullptr; }
    // The frame names a texture that is gone (the font atlas was rebuilt).
    void forget() noexcept { kept_ = false; }

private:
    struct Free {
        void operator()(ImDrawList* list) const { IM_DELETE(list); }
    };
    std::vector<std::unique_ptr<ImDrawList, Free>> lists_;  // reused from frame to frame
    std::vector<ImDrawList*> pointers_;
    ImDrawData data_;
    bool kept_ = false;
};

}  // namespace orlith::host
