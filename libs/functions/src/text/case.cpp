/*
 * Changes the case of UTF-8 text with ICU. lower and upper map the whole argument in one call,
 * while proper walks it character by character and picks the mapping from whether a letter came
 * just before. ICU mappings run through map_case, which appends to the caller's string and uses
 * one case map shared by all calls.
 */
#include "orlith_functions/text/case.h"

#include <unicode/uchar.h>
#include <unicode/ucasemap.h>

#include <memory>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_functions/util.h"

namespace orlith_functions::text {

using orlith_core::SharedStr;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

namespace {

using Mapper = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

// The root locale's case map, made once; ICU only reads it, so threads may share it.
const UCaseMap* root_case_map() {
    // A local static is initialised once even when threads arrive together. A failed open is kept
    // as null and not tried again, so map_case then returns false on each call.
    static const std::unique_ptr<UCaseMap, void (*)(UCaseMap*)> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCaseMap* made = ucasemap_open("", 0, &status);
        return std::unique_ptr<UCaseMap, void (*)(UCaseMap*)>(U_SUCCESS(status) ? made : nullptr, ucasemap_close);
    }();
    return map.get();
}

// The mapped text appended to out; false when ICU cannot map it.
bool map_case(Mapper mapper, std::string_view text, std::string& out) {
    const UCaseMap* map = root_case_map();
    if (!map) return false;
    // ICU takes lengths as int32_t; a quarter of the maximum keeps three times the size plus 8
    // within that type.
    if (text.size() > static_cast<std::size_t>(INT32_MAX / 4)) return false;
    const std::size_t base = out.size();
    // Three bytes out for each byte in covers nearly every text; ICU says when not.
    std::size_t room = text.size() * 3 + 8;
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.resize(base + room);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t written = mapper(map, out.data() + base, static_cast<int32_t>(room), text.data(),
                                       static_cast<int32_t>(text.size()), &status);
        // On overflow ICU returns the full length it needs, so the second attempt has exactly
        // enough room. The missing terminator at an exact fit is only a warning, which U_FAILURE
        // does not count.
        if (status == U_BUFFER_OVERFLOW_ERROR && written > 0) {
            room = static_cast<std::size_t>(written);
            continue;
        }
        if (U_FAILURE(status) || written < 0) break;
        out.resize(base + static_cast<std::size_t>(written));
        return true;
    }
    // Puts out back to its length on entry, so a failure leaves no partial text behind.
    out.resize(base);
    return false;
}

Result whole_text_case(std::span<const Arg> args, Mapper mapper) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    std::string out;
    if (!map_case(mapper, text.value(), out)) return CellError::Value;
    return Value::from(out);
}

bool is_letter(char32_t c) noexcept {
    // No character from U+0080 to U+00A9 is alphabetic, so ICU is asked only from U+00AA on.
    if (c < 0x80) return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    return c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

}  // namespace

Result lower(std::span<const Arg> args) { return whole_text_case(args, ucasemap_utf8ToLower); }

Result upper(std::span<const Arg> args) { return whole_text_case(args, ucasemap_utf8ToUpper); }

Result proper(std::span<const Arg> args) {
    const ErrorOr<SharedStr> text = util::text(args, 0);
    if (!text) return text.error();
    const std::string_view t = text.value();
    std::string out;
    out.reserve(t.size());
    // True while inside a run of letters. Any other character ends the run, so "o'neil 2nd"
    // becomes "O'Neil 2Nd".
    bool after_letter = false;
    for (std::size_t pos = 0; pos < t.size();) {
        const std::size_t begin = pos;
        const char32_t c = orlith_core::utf8::decode(t, pos);
        if (!is_letter(c)) {
            out.append(t.substr(begin, pos - begin));
            after_letter = false;
            continue;
        }
        // ASCII letters map byte for byte without ICU. Other letters go through map_case because
        // their mapping may change length, as ß becomes SS.
        if (c < 0x80) {
            const char ch = static_cast<char>(c);
            out.push_back(after_letter ? orlith_core::utf8::ascii_lower(ch) : orlith_core::utf8::ascii_upper(ch));
        } else if (!map_case(after_letter ? ucasemap_utf8ToLower : ucasemap_utf8ToUpper, t.substr(begin, pos - begin),
                             out)) {
            return CellError::Value;
        }
        after_letter = true;
    }
    return Value::from(out);
}

}  // namespace orlith_functions::text
