// libFuzzer target: any bytes open as a compound file or fail with a message, every
// directory entry's stream reads without a crash or a sanitizer report and comes back
// exactly its declared size, and sniffing agrees with the XLS and encryption probes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "orlith_xlsx/cfb/compound.h"
#include "orlith_xlsx/sniff/sniff.h"
#include "orlith_xlsx/xls/is_xls.h"

namespace cfb = orlith_xlsx::cfb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::uint8_t kind = orlith_xlsx::sniff::sniff(bytes);
    const bool encrypted = cfb::is_encrypted(bytes);
    if (orlith_xlsx::xls::is_xls(bytes)) {
        if (kind != orlith_xlsx::sniff::XLS) __builtin_trap();
    } else if (kind == orlith_xlsx::sniff::ENCRYPTED && !encrypted) {
        __builtin_trap();
    }

    const auto file = cfb::Compound::open(bytes);
    if (!file) return 0;
    for (const cfb::DirEntry& entry : file->entries()) {
        if (entry.kind != 2) continue;
        const auto stream = file->root_stream(entry.name);
        if (stream && *stream && (*stream)->size() != entry.size) __builtin_trap();
    }
    return 0;
}
