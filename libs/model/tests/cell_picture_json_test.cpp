/*
 * Pins the JSON form of a cell picture in both directions: a one-entry list is written, compared
 * character by character and read back, then incomplete or malformed texts must fail with an exact
 * message and position.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_core/addr_json.h"
#include "orlith_model/doc/cell_picture.h"

namespace oj = orlith_core::json;
using orlith_core::addr::CellPairs;
using orlith_model::cell::CellPicture;

namespace {

// Five bytes make one full base64 group and one of two bytes, hence "iVBO" and "RwA=" with one
// padding sign. The zero at the end must survive, so the data cannot be treated as a
// zero-terminated string.
const CellPicture logo{{0x89, 'P', 'N', 'G', 0}, "image/png", "Logo"};

TEST(CellPictureJson, WritesDataMimeAltAsMembersOfTheCellPairList) {
    const CellPairs<CellPicture> pictures = {{{1, 2}, logo}};
    std::string out;
    ASSERT_TRUE(oj::to_text(pictures, out));
    EXPECT_EQ(out,
              "[\n"
              "  [\n"
              "    {\n"
              "      \"row\": 1,\n"
              "      \"col\": 2\n"
              "    },\n"
              "    {\n"
              "      \"data\": \"iVBORwA=\",\n"
              "      \"mime\": \"image/png\",\n"
              "      \"alt\": \"Logo\"\n"
              "    }\n"
              "  ]\n"
              "]");
    const auto back = oj::from_text<CellPairs<CellPicture>>(out);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, pictures);
}

TEST(CellPictureJson, RequiresEveryMemberAndValidBase64) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Columns point at where the fault is noticed: 41 is the closing brace, 19 the closing quote
    // of the data string, 25 the closing bracket. The last case shows that a list is read by
    // position, so two elements are one short.
    const Case cases[] = {
        {R"({"data": "iVBORwA=", "mime": "image/png"})", "missing field `alt` at line 1 column 41"},
        {R"({"data": "iVBOR-A=", "mime": "image/png", "alt": ""})", "invalid base64 at line 1 column 19"},
        {R"(["iVBORwA=", "image/png"])", "invalid length 2, expected struct CellPicture with 3 elements at line 1 column 25"},
    };
    for (const auto& c : cases) {
        const auto r = oj::from_text<CellPicture>(c.text);
        ASSERT_FALSE(r) << c.text;
        EXPECT_EQ(r.error(), c.message) << c.text;
    }
}

}  // namespace
