/*
 * Checks how classify sorts a link's text into an External link, a Place in the workbook or a
 * Refused reason. Each table row pairs one target with its expected LinkTarget, and one loop
 * compares them all.
 */
#include <gtest/gtest.h>

#include "orlith_engine/links.h"

namespace {

using namespace orlith_engine::links;

std::string refused_type(const char* scheme) {
    return "Links of type \"" + std::string(scheme) + ":\" aren't opened. Only http, https and mailto links are allowed.";
}

// Outer whitespace goes first, so a final newline is no control character but the tab in "a\tb"
// is, and "http:" followed only by spaces is refused as empty. "1http:x" and "a b:c" have no valid
// scheme before the colon and stay places.
TEST(ClassifyTest, SortsTargetsIntoPlacesOutsideLinksAndRefusals) {
    const std::string network = "Links to network locations aren't opened.";
    const std::string control = "The link contains control characters.";
    struct Case {
        const char* target;
        LinkTarget want;
    } cases[] = {
        {"  https://Host/P  ", External{"https://Host/P"}},
        {"HTTPS://x", External{"HTTPS://x"}},
        {"mailto:ann@example.com\n", External{"mailto:ann@example.com"}},
        {"mailto:", Refused{refused_type("mailto")}},
        {"http:  \u3000", Refused{refused_type("http")}},
        {"file:///etc", Refused{refused_type("file")}},
        {"javascript:alert(1)", Refused{refused_type("javascript")}},
        {"C:\\x", Refused{refused_type("c")}},
        {"Ftp.X+1-y:z", Refused{refused_type("ftp.x+1-y")}},
        {"\\\\srv\\share", Refused{network}},
        {"//srv/share", Refused{network}},
        {"/srv/x", Place{"/srv/x"}},
        {"a\tb", Refused{control}},
        {"a\u0085b", Refused{control}},
        {"http://x/\x7f", Refused{control}},
        {"\\\\srv\x01", Refused{control}},  // control characters come first
        {"a\xff:b", Place{"a\xff:b"}},  // an invalid byte is U+FFFD, no control
        {"A1", Place{"A1"}},
        {" B2:D4 ", Place{"B2:D4"}},
        {"Sheet2!C3", Place{"Sheet2!C3"}},
        {"#Sheet2!C3", Place{"#Sheet2!C3"}},
        {"Sheet1!A1:B2", Place{"Sheet1!A1:B2"}},
        {"Budget_2024", Place{"Budget_2024"}},
        {"example.com", Place{"example.com"}},
        {"1http:x", Place{"1http:x"}},
        {"a b:c", Place{"a b:c"}},
        {"", Place{""}},
    };
    for (const Case& c : cases) EXPECT_EQ(classify(c.target), c.want) << c.target;
}

}  // namespace
