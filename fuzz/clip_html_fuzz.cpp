// libFuzzer target: the HTML a paste reads from the system clipboard. Any text gives
// rows no wider than the sheet, of cells side by side, finite numbers and texts already
// collapsed (a decoded "&nbsp;" kept), valid UTF-8 from valid UTF-8.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fail.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/clip_html.h"
#include "orlith_engine/cmd/edit/paste_text.h"

namespace {

// The text with each U+00A0 as a letter: a cell keeps its non-breaking spaces, which
// the normal form would turn into blanks, so only the other blanks must be collapsed.
std::string nbsp_as_letter(std::string_view text) {
    std::string out(text);
    for (std::size_t at = out.find("\u00A0"); at != std::string::npos; at = out.find("\u00A0", at + 1))
        out.replace(at, 2, "_");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using orlith_fuzz::fail;
    namespace clip_html = orlith_engine::clip_html;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool valid = orlith_core::utf8::valid(input);
    for (const auto& row : orlith_engine::cmd::edit::html_rows(input)) {
        if (clip_html::row_width(row) > clip_html::MAX_ROW_CELLS) fail("a row wider than the sheet", input);
        std::size_t next = 0;
        for (const auto& cell : row) {
            if (cell.col != next || cell.colspan == 0) fail("cells not side by side", input);
            next = std::size_t{cell.col} + cell.colspan;
            if (cell.num && !std::isfinite(*cell.num)) fail("a cell number that is not finite", input);
            const std::string letters = nbsp_as_letter(cell.text);
            if (clip_html::normalized(letters) != letters) fail("a cell text not collapsed", cell.text);
            if (valid && !orlith_core::utf8::valid(cell.text)) fail("valid HTML read as invalid UTF-8", input);
        }
    }
    return 0;
}
