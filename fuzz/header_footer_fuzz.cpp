// libFuzzer target: header and footer codes. Any text expands without a crash, valid
// UTF-8 to valid UTF-8; its sections joined split into the same sections; and shown as
// the editors' fields and turned back into codes it prints the same (unless it holds "&[").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fail.h"
#include "orlith_core/utf8.h"
#include "orlith_pages/header_footer.h"

namespace {

// Past this the functions read only a prefix, and a text made longer may read less.
constexpr std::size_t WHOLE_TEXT = 9'000;

const orlith_pages::HfContext CONTEXT{.sheet = "Sales & Costs",
                                      .file = "Book.xlsx",
                                      .path = "/home/a/",
                                      .date = "1/2/2025",
                                      .time = "3:04 PM",
                                      .page = 7,
                                      .pages = 12};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using orlith_fuzz::fail;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto expanded = orlith_pages::expand_header_footer(input, CONTEXT);
    if (orlith_core::utf8::valid(input)) {
        for (const auto& section : expanded) {
            if (!orlith_core::utf8::valid(section.text)) fail("valid codes expand to invalid UTF-8", input);
        }
    }
    if (size > WHOLE_TEXT) return 0;

    const auto sections = orlith_pages::split_header_footer(input);
    const std::string joined = orlith_pages::join_header_footer(sections);
    if (orlith_pages::split_header_footer(joined) != sections) fail("joined sections split differently", joined);

    // "&[" is an unknown code that prints nothing, but shown in the editors it cannot be
    // told from a field's start.
    if (input.find("&[") != std::string_view::npos) return 0;
    // A field name is longer than its code, so a text can grow past what is read back.
    const std::string fields = orlith_pages::codes_to_fields(input);
    if (fields.size() > WHOLE_TEXT) return 0;
    const std::string codes = orlith_pages::fields_to_codes(fields);
    if (orlith_pages::expand_header_footer(codes, CONTEXT) != expanded) {
        fail("codes shown as fields and turned back print differently", codes);
    }
    return 0;
}
