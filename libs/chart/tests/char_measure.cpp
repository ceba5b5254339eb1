/*
 * Measures text by its character count alone and tallies calls, so tests can bound measuring work.
 */
#include "char_measure.h"

#include "orlith_core/utf8.h"

namespace orlith_chart::testing {

float CharMeasure::text_width(std::string_view text, bool, float size) const {
    ++calls;
    return 0.5f * size * static_cast<float>(orlith_core::utf8::count_chars(text));
}

}  // namespace orlith_chart::testing
