#include "orlith_xlsx/xls/records.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "../xml/utf16.h"
#include "orlith_xlsx/le.h"
#include "orlith_xlsx/xls/invalid.h"

namespace orlith_xlsx::xls::records {

orlith_core::Result<std::optional<Raw>, IoError> Records::raw() {
    if (position_ >= data_.size()) return std::optional<Raw>();
    const auto id = le::u16(data_, position_);
    const auto size = le::u16(data_, position_ + 2);
    if (!id || !size) return invalid("truncated record header");
    const std::uint64_t body = position_ + 4;
    if (data_.size() - body < *size) return invalid("truncated record");
    position_ = body + *size;
    return std::optional<Raw>(Raw{*id, data_.subspan(body, *size)});
}

orlith_core::Result<std::optional<Record>, IoError> Records::next_record() {
    auto first = raw();
    if (!first) return first.error();
    if (!*first) return std::optional<Record>();
    Record record((*first)->id, (*first)->body);
    while (record.pieces().size() < MAX_PIECES && le::u16(data_, position_) == CONTINUE) {
        auto piece = raw();
        if (!piece) return piece.error();
        record.append((*piece)->body);
    }
    return std::optional<Record>(std::move(record));
}

void Record::append(Bytes body) {
    if (joined_.empty()) joined_.push_back(first_);
    joined_.push_back(body);
}

namespace {

IoError short_record() { return invalid("record is shorter than its contents"); }

// Bytes taken as code points 0 to 255.
void append_latin1(Bytes bytes, std::string& out) {
    auto at = bytes.begin();
    while (at != bytes.end()) {
        const auto high = std::find_if(at, bytes.end(), [](std::uint8_t b) { return b >= 0x80; });
        out.append(reinterpret_cast<const char*>(&*at), static_cast<std::size_t>(high - at));
        if (high == bytes.end()) break;
        out.push_back(static_cast<char>(0xC0 | *high >> 6));
        out.push_back(static_cast<char>(0x80 | (*high & 0x3F)));
        at = high + 1;
    }
}

}  // namespace

Cursor::Cursor(std::span<const Bytes> pieces) noexcept : pieces_(pieces) {
    for (const auto piece : pieces) remaining_ += piece.size();
}

bool Cursor::next_piece() noexcept {
    for (std::size_t p = piece_ + 1; p < pieces_.size(); ++p) {
        if (!pieces_[p].empty()) {
            piece_ = p;
            offset_ = 0;
            return true;
        }
    }
    return false;
}

Bytes Cursor::here() noexcept {
    if (piece_ < pieces_.size() && offset_ == pieces_[piece_].size()) next_piece();
    if (piece_ >= pieces_.size()) return {};
    return pieces_[piece_].subspan(offset_);
}

orlith_core::Result<void, IoError> Cursor::take(std::span<std::uint8_t> out) {
    if (out.size() > remaining_) return short_record();
    while (!out.empty()) {
        const auto avail = here();
        const auto n = std::min(avail.size(), out.size());
        std::memcpy(out.data(), avail.data(), n);
        offset_ += n;
        remaining_ -= n;
        out = out.subspan(n);
    }
    return {};
}

orlith_core::Result<std::uint8_t, IoError> Cursor::u8() {
    std::uint8_t v = 0;
    if (auto r = take({&v, 1}); !r) return r.error();
    return v;
}

orlith_core::Result<std::uint16_t, IoError> Cursor::u16() {
    std::uint8_t b[2];
    if (auto r = take(b); !r) return r.error();
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

orlith_core::Result<std::uint32_t, IoError> Cursor::u32() {
    std::uint8_t b[4];
    if (auto r = take(b); !r) return r.error();
    return *le::u32(b, 0);
}

orlith_core::Result<double, IoError> Cursor::f64() {
    std::uint8_t b[8];
    if (auto r = take(b); !r) return r.error();
    return std::bit_cast<double>(*le::u64(b, 0));
}

orlith_core::Result<void, IoError> Cursor::skip(std::uint64_t count) {
    if (count > remaining_) return short_record();
    while (count > 0) {
        const auto n = std::min<std::uint64_t>(here().size(), count);
        offset_ += n;
        remaining_ -= n;
        count -= n;
    }
    return {};
}

std::vector<std::uint8_t> Cursor::rest() {
    std::vector<std::uint8_t> out(remaining_);
    (void)take(out);
    return out;
}

orlith_core::Result<std::string, IoError> Cursor::chars(std::uint32_t count, bool high) {
    std::string out;
    if (auto r = append_chars(count, high, out); !r) return r.error();
    return out;
}

orlith_core::Result<void, IoError> Cursor::append_chars(std::uint32_t count, bool high, std::string& out) {
    out.reserve(out.size() + std::min<std::uint64_t>(count, remaining_));
    xml::Utf16Decoder wide(false);
    while (count > 0) {
        if (piece_ < pieces_.size() && offset_ == pieces_[piece_].size() && piece_ + 1 < pieces_.size()) {
            if (!next_piece()) return short_record();
            high = (pieces_[piece_][0] & 1) != 0;
            ++offset_;
            --remaining_;
        }
        const auto avail = piece_ < pieces_.size() ? pieces_[piece_].subspan(offset_) : Bytes();
        if (high) {
            // A unit split between pieces is read byte by byte like any number.
            if (avail.size() < 2) {
                const auto unit = u16();
                if (!unit) return unit.error();
                const std::uint8_t b[2] = {static_cast<std::uint8_t>(*unit), static_cast<std::uint8_t>(*unit >> 8)};
                wide.feed({reinterpret_cast<const char*>(b), 2}, out);
                --count;
                continue;
            }
            const auto n = std::min<std::uint64_t>(count, avail.size() / 2);
            wide.feed({reinterpret_cast<const char*>(avail.data()), n * 2}, out);
            offset_ += n * 2;
            remaining_ -= n * 2;
            count -= static_cast<std::uint32_t>(n);
        } else {
            if (avail.empty()) return short_record();
            wide.finish(out);
            const auto n = std::min<std::uint64_t>(count, avail.size());
            append_latin1(avail.first(n), out);
            offset_ += n;
            remaining_ -= n;
            count -= static_cast<std::uint32_t>(n);
        }
    }
    wide.finish(out);
    return {};
}

orlith_core::Result<std::string, IoError> Cursor::string() {
    const auto count = u16();
    if (!count) return count.error();
    const auto flags = u8();
    if (!flags) return flags.error();
    return chars(*count, (*flags & 1) != 0);
}

orlith_core::Result<std::string, IoError> Cursor::short_string() {
    const auto count = u8();
    if (!count) return count.error();
    const auto flags = u8();
    if (!flags) return flags.error();
    return chars(*count, (*flags & 1) != 0);
}

}  // namespace orlith_xlsx::xls::records
