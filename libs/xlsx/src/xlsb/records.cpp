/*
 * Splits an XLSB part into records and reads the fields inside their payloads. Records walks the
 * part and hands out one record at a time, dropping extension blocks and their contents on the
 * way; Bytes is then a cursor over one payload. Each successful read moves its cursor forward, so
 * fields must be read in file order, and a final done call proves that nothing is left over.
 * Payloads are views into the part, whose bytes must stay alive while records are in use.
 */
#include "orlith_xlsx/xlsb/records.h"

#include "../xml/utf16.h"
#include "orlith_xlsx/le.h"
#include "orlith_xlsx/xlsb/metadata.h"

namespace orlith_xlsx::xlsb {

using orlith_core::Result;

namespace {

// Each end type is its begin type plus one, which is how the reader works out the end it must wait
// for.
constexpr std::uint16_t FUTURE_BEGIN = 35;
constexpr std::uint16_t FUTURE_END = 36;
constexpr std::uint16_t ALTERNATE_BEGIN = 37;
constexpr std::uint16_t ALTERNATE_END = 38;
// Caps rich-text and phonetic runs alike, so the largest run list skipped is 32767 * 6 = 196602
// bytes.
constexpr std::uint32_t MAX_RUNS = 32'767;
// A phonetic run as Excel writes it: first phonetic character, first base character and
// base character count. The string's phonetic font and properties follow the runs.
constexpr std::size_t PHONETIC_RUN_BYTES = 6;

IoError truncated() { return invalid("truncated record or string"); }

// Checks a block begin's payload: a product version, or a non-empty list of versions.
Result<void, IoError> check_begin(const Record& record) {
    Bytes bytes(record.payload);
    if (record.type == FUTURE_BEGIN) {
        if (auto r = bytes.take(4); !r) return r.error();
    } else {
        auto count = bytes.take(2);
        if (!count) return count.error();
        const std::uint16_t n = *le::u16(*count, 0);
        if (n == 0) return invalid("empty alternate-content version list");
        if (auto r = bytes.take(std::size_t(n) * 4); !r) return r.error();
    }
    return bytes.done();
}

}  // namespace

// Loops until it has a record outside any extension block. An empty optional means a clean end of
// the part, which is an error while a block is still open.
Result<std::optional<Record>, IoError> Records::next(ReadReport& report) {
    for (;;) {
        if (data_.empty()) {
            if (!ends_.empty()) return invalid("unterminated extension block");
            return std::optional<Record>();
        }
        // Skipped records count too, so a part made up of extension blocks is still bounded.
        if (++count_ > MAX_RECORDS) return IoError::too_large("XLSB part contains too many records");

        std::size_t at = 0;
        const std::uint8_t first = data_[at++];
        std::uint16_t type = first;
        // The high bit of the first byte announces a second one, which carries the upper seven
        // bits. Bytes 0x9F 0x01 give 1 * 128 + 31 = 159. A zero upper half is refused, since one
        // byte would have been enough.
        if (first & 0x80) {
            if (at == data_.size()) return truncated();
            const std::uint8_t second = data_[at++];
            if ((second & 0x7F) == 0) return invalid("invalid two-byte record type");
            type = static_cast<std::uint16_t>((second & 0x7F) * 128 + (first & 0x7F));
        }
        std::uint32_t size = 0;
        // The size has up to four bytes of seven bits, lowest first, and a clear high bit ends it
        // early. Bytes 0x80 0x01 give 0 + (1 << 7) = 128.
        for (int i = 0; i < 4; ++i) {
            if (at == data_.size()) return truncated();
            const std::uint8_t b = data_[at++];
            size |= std::uint32_t(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Comparing with what is left, rather than adding size to at, keeps the check free of
        // overflow.
        if (data_.size() - at < size) return truncated();
        const Record record{type, data_.subspan(at, size)};
        data_ = data_.subspan(at + size);

        if (type == FUTURE_BEGIN || type == ALTERNATE_BEGIN) {
            if (auto r = check_begin(record); !r) return r.error();
            if (ends_.size() >= MAX_BLOCK_DEPTH) return invalid("extension blocks nested too deeply");
            // The stack holds the end types still owed, innermost last, so blocks must close in
            // reverse order of opening.
            ends_.push_back(static_cast<std::uint16_t>(type + 1));
            report.warn(std::string(BLOCKS_SKIPPED_WARNING));
            continue;
        }
        if (type == FUTURE_END || type == ALTERNATE_END) {
            if (ends_.empty() || !record.payload.empty() || ends_.back() != type) {
                return invalid("mismatched extension block end");
            }
            ends_.pop_back();
            continue;
        }
        // Inside a block the record is dropped and the loop goes on.
        if (ends_.empty()) return std::optional<Record>(record);
    }
}

// Called on a part's end record, which must be empty and last. Complete extension blocks may still
// follow, because next skips them.
Result<void, IoError> Records::end(std::size_t payload_size, ReadReport& report) {
    if (payload_size != 0) return invalid("records after part end");
    auto more = next(report);
    if (!more) return more.error();
    if (*more) return invalid("records after part end");
    return {};
}

// The reads below all go through here, so this is the one bounds check. A failed take leaves the
// cursor where it was.
Result<Span, IoError> Bytes::take(std::size_t count) {
    if (data_.size() < count) return truncated();
    const Span out = data_.first(count);
    data_ = data_.subspan(count);
    return out;
}

Result<std::uint8_t, IoError> Bytes::byte() {
    auto b = take(1);
    if (!b) return b.error();
    return (*b)[0];
}

Result<std::uint32_t, IoError> Bytes::u32() {
    auto b = take(4);
    if (!b) return b.error();
    return *le::u32(*b, 0);
}

Result<std::optional<std::string>, IoError> Bytes::string(std::uint32_t max_chars, bool nullable) {
    auto count = u32();
    if (!count) return count.error();
    // Tested before the length limit, which would otherwise refuse the null marker as an oversized
    // string.
    if (nullable && *count == 0xFFFFFFFF) return std::optional<std::string>();
    if (*count > max_chars) return IoError::too_large("XLSB string length exceeds its limit");
    // The count is in UTF-16 units of two bytes: a count of 3 takes 6 bytes. The check against the
    // limit comes first, so a huge count is refused before any text is reserved.
    auto units = take(std::size_t(*count) * 2);
    if (!units) return units.error();
    std::string text;
    text.reserve(units->size() / 2);
    xml::Utf16Decoder decoder(false, true);
    decoder.feed({reinterpret_cast<const char*>(units->data()), units->size()}, text);
    decoder.finish(text);
    if (decoder.failed()) return invalid("invalid UTF-16 string");
    return std::optional<std::string>(std::move(text));
}

Result<void, IoError> Bytes::done() const {
    if (!data_.empty()) return invalid("unexpected bytes after record payload");
    return {};
}

// Returns the plain text only. Runs and phonetic data are still stepped over in file order, so
// that the caller's done call finds the payload used up.
Result<std::string, IoError> rich_string(Bytes& bytes) {
    auto flags = bytes.byte();
    if (!flags) return flags.error();
    auto text = bytes.string(MAX_TEXT_CHARS, false);
    if (!text) return text.error();
    if (*flags & 1) {
        auto runs = bytes.u32();
        if (!runs) return runs.error();
        if (*runs > MAX_RUNS) return invalid("too many rich-text runs");
        if (auto r = bytes.take(std::size_t(*runs) * 4); !r) return r.error();
    }
    // Once the phonetic runs have been checked, whatever remains of the payload is dropped, so
    // nothing can be read after such a string.
    if (*flags & 2) {
        if (auto phonetic = bytes.string(MAX_TEXT_CHARS, false); !phonetic) return phonetic.error();
        auto runs = bytes.u32();
        if (!runs) return runs.error();
        if (*runs > MAX_RUNS) return invalid("too many phonetic runs");
        if (auto r = bytes.take(std::size_t(*runs) * PHONETIC_RUN_BYTES); !r) return r.error();
        (void)bytes.take(bytes.left());
    }
    return std::move(**text);
}

}  // namespace orlith_xlsx::xlsb
