#include "host/draw_hash.h"

#include <imgui.h>


namespace orlith::host {
namespace {

// FNV-1a over raw bytes.
class Hasher {
public:
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
    }
    template <typename T>
    void pod(const T& value) {
        bytes(&value, sizeof value);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t draw_hash(const ImDrawData& data) {
    Hasher h;
    h.pod(data.DisplaySize.x);
    h.pod(data.DisplaySize.y);
    h.pod(data.FramebufferScale.x);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        h.bytes(list.VtxBuffer.Data, std::size_t(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        h.bytes(list.IdxBuffer.Data, std::size_t(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            h.pod(cmd.ClipRect);
            h.pod(cmd.TextureId);
            h.pod(cmd.VtxOffset);
            h.pod(cmd.IdxOffset);
            h.pod(cmd.ElemCount);
        }
    }
    return h.value();
}

}  // namespace orlith::host
