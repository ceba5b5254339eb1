// libFuzzer target: any bytes parse into a tree or an IoError, never a crash or a
// sanitizer report, and feeding them in chunks changes nothing a reader sees.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/xstring.h"

namespace ox = orlith_xlsx::xml;

namespace {

// Hands out the bytes at most step at a time, so names, entities and multi-byte characters get
// split between reads.
class ChunkSource : public ox::Source {
public:
    ChunkSource(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
    orlith_core::Result<std::size_t, orlith_xlsx::IoError> read(std::span<char> buf) override {
        // The position never passes the end, so the subtraction cannot wrap. Ten bytes with a step
        // of 4 and a larger buffer come as 4, 4, 2 and then 0.
        const std::size_t n = std::min({step_, buf.size(), bytes_.size() - pos_});
        std::memcpy(buf.data(), bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t step_;
    std::size_t pos_ = 0;
};

// Flattens a tree so that two can be compared as strings: an element a with x=1 and an empty child
// b gives a|x=1""{b""{}}.
void describe(const ox::El& el, std::string& out) {
    out += el.name;
    for (const auto& a : el.attrs) out += "|" + a.name + "=" + a.value;
    out += "\"" + el.text + "\"{";
    for (const auto& child : el.children) describe(child, out);
    out += "}";
    // The result is dropped; the call only puts each element through the rich text code.
    ox::rich_text(el);
}

// On failure the message alone counts, without the elements handed over before it.
std::string outcome(const orlith_core::Result<ox::El, orlith_xlsx::IoError>& root, const std::string& handed) {
    if (!root) return "error " + root.error().display();
    std::string out = handed;
    describe(*root, out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte sets the step, from 1 to 61, and is not parsed: 200 gives 18.
    const std::size_t step = 1 + data[0] % 61;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const ox::ParseOptions options{.element_budget = 4096};

    const auto whole = ox::parse(bytes, options);
    std::string whole_handed;
    const auto streamed = ox::parse_streaming(
        bytes, {"row", "si", "a"},
        [&](ox::El&& el) -> orlith_core::Result<void, orlith_xlsx::IoError> {
            describe(el, whole_handed);
            // Lets the input make the handler fail midway; both handlers must do this alike, or
            // the outcomes would differ.
            if (el.attr("stop")) return orlith_xlsx::IoError::invalid("stopped");
            return {};
        },
        options);

    ChunkSource source(bytes, step);
    std::string chunk_handed;
    const auto chunked = ox::parse_streaming(
        source, {"row", "si", "a"},
        [&](ox::El&& el) -> orlith_core::Result<void, orlith_xlsx::IoError> {
            describe(el, chunk_handed);
            if (el.attr("stop")) return orlith_xlsx::IoError::invalid("stopped");
            return {};
        },
        options);
    if (outcome(streamed, whole_handed) != outcome(chunked, chunk_handed)) __builtin_trap();

    // The first source has been read from and cannot rewind, so the tree parse needs its own.
    ChunkSource again(bytes, step);
    if (outcome(whole, "") != outcome(ox::parse(again, options), "")) __builtin_trap();
    return 0;
}
