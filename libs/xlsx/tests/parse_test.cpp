#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "orlith_xlsx/xml/parse.h"
#include "show_el.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::xml;
using orlith_xlsx::xml::testing::show;

namespace {

// The tree as text, or "error: " and the display text.
std::string parsed(std::string_view bytes, const ParseOptions& options = {}) {
    const auto root = parse(bytes, options);
    return root ? show(*root) : "error: " + root.error().display();
}

std::string repeat(std::string_view part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

struct Case {
    std::string doc;
    std::string want;
};

}  // namespace

TEST(Parse, LenientTrees) {
    const Case cases[] = {
        {"<a>x<b/>y</a>", "a \"xy\" {b}"},
        {"<a>&lt;&#65;&#x42;&foo;</a>", "a \"<AB&foo;\""},
        {"<a>&#X42;&#0;&#xD800;&#1114112;&#;&</a>", "a \"&#X42;&#0;&#xD800;&#1114112;&#;&\""},
        {"<a>fish & chips</a>", "a \"fish & chips\""},
        {"<a><b></c></a>", "a {b}"},
        {"<a><b>", "a {b}"},
        {"</x><a/>", "a"},
        {"<a/><b><c/></b>", "a"},
        {"<a>x</a >", "a \"x\""},
        {"<x:a xmlns:x=\"urn:x\" xmlns=\"urn:d\" x:b=\"1\" c=\"2\"/>", "a(b=\"1\" c=\"2\")"},
        {"<a b=\"1\" b='2'/>", "a(b=\"1\" b=\"2\")"},
        {"<a b c=\"1\" d=2 =\"3\" e=\"4\"/>", "a(c=\"1\" e=\"4\")"},
        {"<a v=\"1&#10;2\" w=\"1\n2\" x=\"1\r\n2\" y=\"&lt;&quot;\"/>", "a(v=\"1\n2\" w=\"1 2\" x=\"1 2\" y=\"<\"\")"},
        {"<a v=\"x&y\" w=\"&bogus;\" u=\"1\n&amp\"/>", "a(v=\"x&y\" w=\"&bogus;\" u=\"1\n&amp\")"},
        {"<a>1\r\n2\r3<![CDATA[4\r\n<b>]]></a>", "a \"1\n2\n34\r\n<b>\""},
        {"<a>1<!--c--><?pi x?>2</a>", "a \"12\""},
        {"<a\xE9 v=\"caf\xE9\" w=\"\xE2\x82x\"><![CDATA[\xFF]]></a\xE9>", "a\uFFFD(v=\"caf\uFFFD\" w=\"\uFFFDx\") \"\uFFFD\""},
        {"\xE9<a/>\xE9", "a"},
        {"<!DOCTYPE a [<!ENTITY x \"a>b\"> <!-- ] > --> ]><a>&x;</a>", "a \"&x;\""},
        {"<?xml version=\"1.0\"?>", "error: the file contains invalid XML: no root element"},
        {"", "error: the file contains invalid XML: no root element"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9s</a>",
         "error: the file contains invalid XML: cannot decode input using UTF-8: invalid byte sequence at byte 49"},
        {"<a><b", "error: the file contains invalid XML: unterminated tag at byte 3"},
        {"<a b=\"1>", "error: the file contains invalid XML: unterminated tag at byte 0"},
        {"<a></b", "error: the file contains invalid XML: unterminated end tag at byte 3"},
        {"<a><!x></a>", "error: the file contains invalid XML: unknown markup after \"<!\" at byte 3"},
        {"<a><!-- x</a>", "error: the file contains invalid XML: unterminated comment at byte 3"},
        {"<a><![CDATA[x</a>", "error: the file contains invalid XML: unterminated CDATA section at byte 3"},
        {"<?xml <a/>", "error: the file contains invalid XML: unterminated processing instruction at byte 0"},
        {"<!DOCTYPE a [ <a/>", "error: the file contains invalid XML: unterminated DOCTYPE at byte 0"},
    };
    for (const auto& [doc, want] : cases) EXPECT_EQ(parsed(doc), want) << doc;
}

TEST(Parse, NestingIsBoundedAt256OpenElements) {
    EXPECT_EQ(parsed(repeat("<a>", 256)).substr(0, 1), "a");
    EXPECT_EQ(parsed(repeat("<a>", 257)), "error: the file contains invalid XML: XML nested too deeply");
    EXPECT_EQ(parsed(repeat("<a>", 256) + "<b/>").substr(0, 1), "a");
}

TEST(Parse, EntityDeclarationsAreNeverExpanded) {
    std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        doc += " <!ENTITY lol" + std::to_string(i) + " \"" +
               repeat("&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";", 10) + "\">\n";
    }
    doc += "]>\n<lolz>&lol9;</lolz>";
    EXPECT_EQ(parsed(doc), "lolz \"&lol9;\"");
}

TEST(Parse, ElementBudgetCountsHeldElementsAndAttributes) {
    const std::string doc = "<a><b/><c x=\"1\"/></a>";  // 3 elements, 1 attribute
    EXPECT_EQ(parsed(doc, {.element_budget = 4}), "a {b, c(x=\"1\")}");
    EXPECT_EQ(parsed(doc, {.part_name = "xl/worksheets/sheet1.xml", .element_budget = 3}),
              "error: the file is too large: xl/worksheets/sheet1.xml holds more than 3 XML elements");
    EXPECT_EQ(parsed("<a>" + repeat("<b/>", 3) + "</a>", {.element_budget = 3}),
              "error: the file is too large: the part holds more than 3 XML elements");
}

TEST(Parse, Utf16InputReadsLikeItsUtf8Form) {
    const std::u16string text = u"<a v=\"\u00e9\">x\U0001F600</a>";
    const auto encode = [&](bool big_endian, bool mark) {
        std::string out;
        if (mark) out += big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t u : text) {
            const char hi = static_cast<char>(u >> 8);
            const char lo = static_cast<char>(u & 0xFF);
            out += big_endian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    const std::string want = "a(v=\"\u00e9\") \"x\U0001F600\"";
    EXPECT_EQ(parsed(encode(false, false)), want);
    EXPECT_EQ(parsed(encode(false, true)), want);
    EXPECT_EQ(parsed(encode(true, false)), want);
    EXPECT_EQ(parsed(encode(true, true) + "\x01"), want);  // an odd last byte is ignored
    EXPECT_EQ(parsed("\xEF\xBB\xBF<a/>"), "a");
    // A lone surrogate becomes U+FFFD.
    EXPECT_EQ(parsed(std::string("<\0a\0>\0\x00\xD8<\0/\0a\0>\0", 16)), "a \"\uFFFD\"");
}

TEST(Parse, ASourceErrorEndsTheParseUnchanged) {
    class Failing : public Source {
    public:
        orlith_core::Result<std::size_t, IoError> read(std::span<char> buf) override {
            if (sent_) return IoError::zip("xl/worksheets/sheet1.xml: corrupt deflate stream");
            sent_ = true;
            const std::string_view head = "<worksheet><sheetData>";
            std::copy(head.begin(), head.end(), buf.begin());
            return head.size();
        }

    private:
        bool sent_ = false;
    };
    Failing source;
    const auto root = parse(source);
    ASSERT_FALSE(root);
    EXPECT_EQ(root.error(), IoError::zip("xl/worksheets/sheet1.xml: corrupt deflate stream"));
}

TEST(ParseStreaming, HandsOutListedElementsInDocumentOrderOfTheirEnds) {
    const std::string doc =
        "<worksheet><sheetData><row r=\"1\"/><row r=\"2\"></row></sheetData><cols><row r=\"3\"><si/></row></cols>"
        "</worksheet>";
    std::vector<std::string> seen;
    const auto root = parse_streaming(doc, {"row", "si"}, [&](El&& el) -> orlith_core::Result<void, IoError> {
        seen.push_back(show(el));
        return {};
    });
    ASSERT_TRUE(root);
    EXPECT_EQ(show(*root), "worksheet {sheetData, cols}");
    EXPECT_EQ(seen, (std::vector<std::string>{"row(r=\"1\")", "row(r=\"2\")", "si", "row(r=\"3\")"}));
}

TEST(ParseStreaming, KeepsARootOfAStreamedName) {
    int calls = 0;
    const auto root = parse_streaming("<row><c/></row>", {"row"}, [&](El&&) -> orlith_core::Result<void, IoError> {
        ++calls;
        return {};
    });
    ASSERT_TRUE(root);
    EXPECT_EQ(show(*root), "row {c}");
    EXPECT_EQ(calls, 0);
}

TEST(ParseStreaming, AHandlerErrorStopsTheParseUnchanged) {
    int calls = 0;
    const auto root = parse_streaming("<s><row/><row/><row/></s>", {"row"}, [&](El&&) -> orlith_core::Result<void, IoError> {
        if (++calls == 2) return IoError::invalid("row 2 refused");
        return {};
    });
    ASSERT_FALSE(root);
    EXPECT_EQ(root.error(), IoError::invalid("row 2 refused"));
    EXPECT_EQ(calls, 2);
}

TEST(ParseStreaming, KeptElementsSurviveTheReuseOfDroppedOnes) {
    std::string doc = "<s>";
    for (int i = 0; i < 50; ++i) {
        doc += "<row r=\"" + std::to_string(i) + "\"><c><v>" + std::to_string(i * 7) + "</v></c><c t=\"s\"/></row>";
    }
    doc += "</s>";
    std::vector<El> kept;
    const auto root = parse_streaming(doc, {"row"}, [&](El&& row) -> orlith_core::Result<void, IoError> {
        if (row.attr_u32("r").value_or(0) % 3 == 0) kept.push_back(std::move(row));
        return {};
    });
    ASSERT_TRUE(root);
    ASSERT_EQ(kept.size(), 17u);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const int r = static_cast<int>(k) * 3;
        EXPECT_EQ(show(kept[k]), "row(r=\"" + std::to_string(r) + "\") {c {v \"" + std::to_string(r * 7) + "\"}, c(t=\"s\")}");
    }
}

// Dropped rows leave their slots for the next ones; rows of changing shapes must not
// keep anything of the row built before them.
TEST(ParseStreaming, RowsOfChangingShapesReuseSlotsCleanly) {
    const std::string doc =
        "<s><row a=\"1\"><c><v>1</v><f>x</f></c><c/><c t=\"s\"><v>2</v></c></row>"
        "<row><c>t</c></row><other><row/></other>"
        "<row b=\"2\"><c><v>3</v></c><c><is><t>u</t></is></c></row><tail k=\"v\">end</tail></s>"
        "<s2><row z=\"9\"/></s2>";
    std::vector<std::string> seen;
    const auto root = parse_streaming(doc, {"row"}, [&](El&& row) -> orlith_core::Result<void, IoError> {
        seen.push_back(show(row));
        return {};
    });
    ASSERT_TRUE(root);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "row(a=\"1\") {c {v \"1\", f \"x\"}, c, c(t=\"s\") {v \"2\"}}",
                        "row {c \"t\"}",
                        "row",
                        "row(b=\"2\") {c {v \"3\"}, c {is {t \"u\"}}}",
                        "row(z=\"9\")",  // inside a dropped second top-level element
                    }));
    EXPECT_EQ(show(*root), "s {other, tail(k=\"v\") \"end\"}");
}

TEST(ParseStreaming, HandedOutElementsGiveBackTheirBudget) {
    const std::string doc = "<s>" + repeat("<row><c x=\"1\"/></row>", 100) + "</s>";
    const auto drop = [](El&&) -> orlith_core::Result<void, IoError> { return {}; };
    EXPECT_TRUE(parse_streaming(doc, {"row"}, drop, {.element_budget = 5}));
    EXPECT_FALSE(parse(doc, {.element_budget = 5}));
}
