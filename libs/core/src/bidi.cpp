/*
 * Finds the direction of UTF-8 text and puts mixed left-to-right and right-to-left text into
 * visual order with ICU. Text without right-to-left characters returns early and never reaches the
 * reordering. The rest goes to UTF-16, gets its levels from one shared paragraph step, and comes
 * back either as runs cut from the source bytes or as one reordered string. When ICU fails, both
 * fall back to the text in its given order.
 */
#include "orlith_core/bidi.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>

#include "orlith_core/utf8.h"

namespace orlith_core::bidi {

namespace {

struct BidiClose {
    void operator()(UBiDi* bidi) const noexcept { ubidi_close(bidi); }
};
using BidiHandle = std::unique_ptr<UBiDi, BidiClose>;

bool ascii_only(std::string_view text) noexcept {
    return std::none_of(text.begin(), text.end(), [](char b) { return (static_cast<unsigned char>(b) & 0x80) != 0; });
}

// Explicit embedding, override and isolate controls count too, since they can reorder text that
// holds no right-to-left letter.
bool rtl_class(UCharDirection d) noexcept {
    return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC || d == U_RIGHT_TO_LEFT_EMBEDDING ||
           d == U_RIGHT_TO_LEFT_OVERRIDE || d == U_RIGHT_TO_LEFT_ISOLATE;
}

// The text in UTF-16 with, per UTF-16 unit and one past the end, the byte it starts at.
struct Utf16Text {
    std::u16string units;
    std::vector<std::size_t> byte_at;
};

// Both halves of a surrogate pair map to the same byte: "a" followed by a four-byte character
// gives {0, 1, 1, 5}. The offsets hold only while utf8::to_utf16 and utf8::decode split the text
// into the same characters.
Utf16Text utf16_with_bytes(std::string_view text) {
    Utf16Text out{utf8::to_utf16(text), {}};
    out.byte_at.reserve(out.units.size() + 1);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t begin = pos;
        if (utf8::decode(text, pos) >= 0x10000) out.byte_at.push_back(begin);
        out.byte_at.push_back(begin);
    }
    out.byte_at.push_back(text.size());
    return out;
}

// The line's levels with the paragraph direction from its first strong character; null when ICU refuses.
BidiHandle paragraph(const std::u16string& units) {
    // ICU takes lengths as signed 32-bit numbers.
    if (units.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    BidiHandle bidi(ubidi_openSized(static_cast<std::int32_t>(units.size()), 0, &status));
    if (U_FAILURE(status)) return nullptr;
    // ICU keeps a pointer to the units instead of copying them, so the caller's string must stay
    // alive and unchanged as long as the handle is used.
    ubidi_setPara(bidi.get(), units.data(), static_cast<std::int32_t>(units.size()), UBIDI_DEFAULT_LTR, nullptr,
                  &status);
    return U_FAILURE(status) ? nullptr : std::move(bidi);
}

std::string utf8_of(const char16_t* units, std::int32_t length) {
    std::string out;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // U16_NEXT moves i past one unit or a surrogate pair, so the loop has no step of its own.
        U16_NEXT(units, i, length, c);
        utf8::encode(static_cast<char32_t>(c), out);
    }
    return out;
}

// Arabic letters in the presentation form their neighbours call for, lam-alef as one ligature.
std::u16string arabic_joined(const std::u16string& logical) {
    const auto length = static_cast<std::int32_t>(logical.size());
    std::u16string out(logical.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    // Shaping works on logical order, so it has to run before reordering. Lam-alef turns two units
    // into one, so the result may be shorter than the buffer and is trimmed to the written length.
    const std::int32_t written =
        u_shapeArabic(logical.data(), length, out.data(), length,
                      U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK, &status);
    // Unshaped letters are still readable, so a failure here does not stop the reordering.
    if (U_FAILURE(status)) return logical;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace

bool has_rtl(std::string_view text) noexcept {
    if (ascii_only(text)) return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = utf8::decode(text, pos);
        if (c >= 0x80 && rtl_class(u_charDirection(static_cast<UChar32>(c)))) return true;
    }
    return false;
}

// Digits, spaces and punctuation before the first strong character are passed over: "12" followed
// by a Hebrew letter is Rtl. Text with no strong character is Ltr.
Direction paragraph_direction(std::string_view text) noexcept {
    if (ascii_only(text)) return Direction::Ltr;
    for (std::size_t pos = 0; pos < text.size();) {
        const UCharDirection d = u_charDirection(static_cast<UChar32>(utf8::decode(text, pos)));
        if (d == U_LEFT_TO_RIGHT) return Direction::Ltr;
        if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return Direction::Rtl;
    }
    return Direction::Ltr;
}

// Runs come in order from left to right on screen, while the text inside each run stays in logical
// order. Empty text has no runs.
std::vector<VisualRun> visual_runs(std::string_view text) {
    std::vector<VisualRun> runs;
    if (text.empty()) return runs;
    const VisualRun whole{Direction::Ltr, 0, text};
    if (!has_rtl(text)) return {whole};
    const Utf16Text utf16 = utf16_with_bytes(text);
    const BidiHandle bidi = paragraph(utf16.units);
    if (!bidi) return {whole};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t count = ubidi_countRuns(bidi.get(), &status);
    if (U_FAILURE(status)) return {whole};
    runs.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t start = 0, length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), i, &start, &length);
        const std::size_t begin = utf16.byte_at[static_cast<std::size_t>(start)];
        // For a run that reaches the end of the text, start + length is the unit count, which is
        // why byte_at has one extra entry.
        const std::size_t end = utf16.byte_at[static_cast<std::size_t>(start + length)];
        runs.push_back({direction == UBIDI_RTL ? Direction::Rtl : Direction::Ltr,
                        ubidi_getLevelAt(bidi.get(), start), text.substr(begin, end - begin)});
    }
    return runs;
}

// Shaping and reordering change the text's length and order, so the result's byte offsets do not
// match the source; visual_runs keeps that link.
std::string visual_text(std::string_view text) {
    if (!has_rtl(text)) return std::string(text);
    const std::u16string joined = arabic_joined(utf8::to_utf16(text));
    const BidiHandle bidi = paragraph(joined);
    if (!bidi) return std::string(text);
    std::u16string out(joined.size() * 2 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    // Mirroring swaps paired characters such as brackets inside right-to-left runs, so they still
    // open and close the right way.
    const std::int32_t written = ubidi_writeReordered(bidi.get(), out.data(), static_cast<std::int32_t>(out.size()),
                                                      UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &status);
    if (U_FAILURE(status)) return std::string(text);
    return utf8_of(out.data(), written);
}

}  // namespace orlith_core::bidi
