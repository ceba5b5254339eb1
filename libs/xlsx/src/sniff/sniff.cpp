#include "orlith_xlsx/sniff/sniff.h"

#include <algorithm>

#include "../cfb/header.h"
#include "orlith_xlsx/cfb/compound.h"
#include "orlith_xlsx/le.h"
#include "orlith_xlsx/ods/has_mimetype.h"
#include "orlith_xlsx/xls/is_xls.h"
#include "orlith_xlsx/xlsb/metadata.h"

namespace orlith_xlsx::sniff {

namespace {

constexpr std::size_t TEXT_SAMPLE = 4'096;

bool is_control(std::uint8_t b) noexcept { return b <= 0x08 || (b >= 0x0E && b <= 0x1F) || b == 0x7F; }

// Text when at most one byte in twenty of the sample is a control byte and none is NUL.
std::uint8_t scan_text(std::span<const std::uint8_t> bytes) noexcept {
    const auto sample = bytes.first(std::min(bytes.size(), TEXT_SAMPLE));
    std::size_t controls = 0;
    bool nul = false;
    for (const std::uint8_t b : sample) {
        controls += is_control(b);
        nul |= b == 0;
    }
    if (20 * controls > sample.size() || nul) return UNKNOWN;
    return TEXT;
}

}  // namespace

std::uint8_t sniff(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return UNKNOWN;
    if (bytes.size() == 1) return scan_text(bytes);
    const auto magic = le::u32(bytes, 0);
    if (magic == 0x04034B50u || magic == 0x06054B50u || magic == 0x08074B50u) {
        if (ods::has_mimetype(bytes)) return ODS;
        return xlsb::is_xlsb(bytes) ? XLSB : PACKAGE;
    }
    if (cfb::has_signature(bytes)) {
        // An embedded encrypted object brings its encryption streams into a child
        // storage; the workbook stream at the root decides first.
        if (xls::is_xls(bytes)) return XLS;
        return cfb::is_encrypted(bytes) ? ENCRYPTED : OTHER_COMPOUND;
    }
    if ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)) return TEXT;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return TEXT;
    return scan_text(bytes);
}

}  // namespace orlith_xlsx::sniff
