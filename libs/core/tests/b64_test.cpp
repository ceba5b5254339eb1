/*
 * Checks Base64 encoding, the lenient decoder and the reader for an optional JSON field. Encoding
 * is strict and padded; decoding skips whitespace and "=", drops leftover bits and refuses other
 * foreign bytes. Null means no bytes, which differs from an empty string.
 */
#include <gtest/gtest.h>

#include "orlith_core/b64.h"
#include "orlith_core/json/reader.h"

namespace b64 = orlith_core::b64;

namespace {

b64::Bytes bytes_of(std::string_view s) { return b64::Bytes(s.begin(), s.end()); }

TEST(Base64, EncodesRfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(b64::encode(bytes_of(plain)), coded);
        EXPECT_EQ(b64::decode(coded), bytes_of(plain)) << coded;
    }
    // The 24 bits split into 62, 63, 62, 63, covering the last two symbols of the alphabet.
    EXPECT_EQ(b64::encode(b64::Bytes{0xfb, 0xff, 0xbf}), "+/+/");
}

TEST(Base64, DecodingSkipsWhitespaceAndPaddingAnywhere) {
    // Padding does not restart a group: Zg==Zm8= is read as ZgZm8, whose 30 bits give three bytes
    // and six dropped bits. A lone Z has too few bits for a byte.
    const std::pair<const char*, b64::Bytes> cases[] = {
        {"Zm9v=YmFy", bytes_of("foobar")},
        {"Zm 9v\nYm\tFy\r\f", bytes_of("foobar")},
        {"Zg==Zm8=", b64::Bytes{0x66, 0x06, 0x66}},
        {"Zh", bytes_of("f")},
        {"Zm9", bytes_of("fo")},
        {"Z", b64::Bytes{}},
        {" = \n", b64::Bytes{}},
        {"Zm9vYmFy", bytes_of("foobar")},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(b64::decode(text), bytes) << text;
}

TEST(Base64, DecodingRefusesBytesOutsideTheAlphabet) {
    // The URL-safe symbols - and _ are refused, and so is a vertical tab, though other whitespace
    // is skipped.
    for (const char* text : {"Zm-9", "Zm_9", "Zm\v9", "Zm\xc3\xa9" "9", "Zm9v!"}) EXPECT_FALSE(b64::decode(text)) << text;
}

TEST(Base64, OptionalFieldReadsNullEmptyAndFailsOnBadText) {
    const struct {
        const char* text;
        std::optional<b64::Bytes> bytes;
        const char* error;
    } cases[] = {
        {"null", std::nullopt, ""},
        {"\"\"", b64::Bytes{}, ""},
        {"\"Zm8=\"", bytes_of("fo"), ""},
        {"\"Zm-8\"", std::nullopt, "invalid base64 at line 1 column 6"},
        {"nul", std::nullopt, "EOF while parsing a value at line 1 column 3"},
        {"5", std::nullopt, "invalid type: integer `5`, expected a string at line 1 column 1"},
    };
    for (const auto& c : cases) {
        std::optional<b64::Bytes> got;
        const auto r = orlith_core::json::read_text(c.text, [&](auto& s) { got = b64::opt::deserialize(s); });
        // Positions are compared too: bad Base64 is reported at the closing quote, column 6.
        EXPECT_EQ(r ? "" : r.error(), c.error) << c.text;
        if (r) {
            EXPECT_EQ(got, c.bytes) << c.text;
        }
    }
}

}  // namespace
