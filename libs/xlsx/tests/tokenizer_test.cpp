#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/namespaces.h"
#include "orlith_xlsx/xml/parse.h"
#include "orlith_xlsx/xml/tokenizer.h"
#include "show_el.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::xml;
using orlith_xlsx::xml::testing::ChunkSource;
using orlith_xlsx::xml::testing::show;

namespace {

const char* kind_name(EventKind kind) {
    switch (kind) {
        case EventKind::Declaration: return "Declaration";
        case EventKind::Instruction: return "Instruction";
        case EventKind::Comment: return "Comment";
        case EventKind::Doctype: return "Doctype";
        case EventKind::CData: return "CData";
        case EventKind::Text: return "Text";
        case EventKind::Reference: return "Reference";
        case EventKind::Start: return "Start";
        case EventKind::Empty: return "Empty";
        case EventKind::End: return "End";
        case EventKind::Eof: return "Eof";
    }
    return "?";
}

// Every event as "Kind begin-end name|body", up to the end or the error.
std::vector<std::string> events(Tokenizer& tokens) {
    std::vector<std::string> out;
    Event ev;
    for (;;) {
        if (const auto read = tokens.next(ev); !read) {
            out.push_back("error: " + read.error().detail);
            return out;
        }
        out.push_back(std::string(kind_name(ev.kind)) + ' ' + std::to_string(ev.begin) + '-' + std::to_string(ev.end) +
                      ' ' + std::string(ev.name) + '|' + std::string(ev.body));
        if (ev.kind == EventKind::Eof) return out;
    }
}

std::vector<std::string> events(std::string_view text, TokenizerOptions options = {}) {
    Tokenizer tokens(text, options);
    return events(tokens);
}

}  // namespace

TEST(Tokenizer, EventKindsAndOffsets) {
    const std::string doc =
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"]>\">]><!--c--><?pi d?>"
        "<a x='1'><![CDATA[z]]>t&amp;&e;<b/></a >";
    EXPECT_EQ(events(doc), (std::vector<std::string>{
                               "Declaration 0-21 xml|version=\"1.0\"",
                               "Doctype 21-52 a|[<!ENTITY e \"]>\">]",
                               "Comment 52-60 |c",
                               "Instruction 60-68 pi|d",
                               "Start 68-77 a| x='1'",
                               "CData 77-90 |z",
                               "Text 90-91 |t",
                               "Reference 91-96 amp|",
                               "Reference 96-99 e|",
                               "Empty 99-103 b|",
                               "End 103-108 a|",
                               "Eof 108-108 |",
                           }));
}

// The name ends at white space only; the tag at the first ">" outside quotes.
TEST(Tokenizer, TagNamesEndAtWhiteSpaceAndTagsOutsideQuotes) {
    const struct {
        std::string_view text;
        std::string_view event;
    } cases[] = {
        {"<a>", "Start 0-3 a|"},
        {"<a/>", "Empty 0-4 a|"},
        {"<a />", "Empty 0-5 a| "},
        {"<a/ >", "Start 0-5 a/| "},
        {"<a\tb='>'/>", "Empty 0-10 a|\tb='>'"},
        {"<a\"b>c\"d e>", "Start 0-11 a\"b>c\"d| e"},
        {"<a'b'>", "Start 0-6 a'b'|"},
        {"<x:a\nk=\"v\">", "Start 0-11 x:a|\nk=\"v\""},
        {"<a!b#c$d%e&f(g)h*i>", "Start 0-19 a!b#c$d%e&f(g)h*i|"},
        {"<abcdefghij\"k>l\" m>", "Start 0-19 abcdefghij\"k>l\"| m"},
        {"<abcdefghijk/>", "Empty 0-14 abcdefghijk|"},
        {"<\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9x>", "Start 0-11 \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9x|"},
        {"<>", "Start 0-2 |"},
        {"</>", "End 0-3 |"},
    };
    for (const auto& c : cases) EXPECT_EQ(events(c.text).front(), c.event) << c.text;
    EXPECT_EQ(events("<a b='>").front(), "error: unterminated tag at byte 0");
    EXPECT_EQ(events("<a\"b>").front(), "error: unterminated tag at byte 0");
}

TEST(Tokenizer, RawAttributesFlagMalformedOnes) {
    RawAttrs attrs(" a=\"1\" b c = '2' d=3 'e' f=\"x");
    std::vector<std::string> seen;
    RawAttr attr;
    while (attrs.next(attr)) seen.push_back(std::string(attr.key) + "=" + std::string(attr.value) + (attr.malformed ? "!" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "b=!", "c=2", "d=!", "=!", "f=!"}));
}

TEST(Tokenizer, SkipElementLandsAfterTheMatchingEnd) {
    const std::string doc = "<a><b><c/>t<b>x</b></b><d/></a>";
    Tokenizer tokens(doc);
    Event ev;
    ASSERT_TRUE(tokens.next(ev));
    ASSERT_TRUE(tokens.next(ev));
    ASSERT_EQ(ev.name, "b");
    const auto end = tokens.skip_element();
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, doc.find("<d/>"));
    ASSERT_TRUE(tokens.next(ev));
    EXPECT_EQ(ev.name, "d");

    Tokenizer unclosed("<a><b>text");
    ASSERT_TRUE(unclosed.next(ev));
    EXPECT_EQ(*unclosed.skip_element(), 10u);
}

TEST(Tokenizer, StrictModeRequiresMatchingEndTags) {
    EXPECT_EQ(events("<a></b>", {.match_end_tags = true}).back(), "error: end tag </b> does not match <a> at byte 3");
    EXPECT_EQ(events("</a>", {.match_end_tags = true}).back(), "error: end tag </a> with no element open at byte 0");
    EXPECT_EQ(events("<a><b/></a >", {.match_end_tags = true}).back(), "Eof 12-12 |");
    EXPECT_EQ(events("<a></b>").back(), "Eof 7-7 |");
}

TEST(Namespaces, ResolvePrefixedAndDefaultNamesInScope) {
    const std::string doc = "<r xmlns=\"urn:main\" xmlns:x=\"urn:&amp;x\"><x:a xmlns=\"\" x:k=\"1\" k=\"2\"/><b/></r>";
    Tokenizer tokens(doc);
    Namespaces ns;
    std::vector<std::string> seen;
    const auto text = [](std::optional<std::string_view> uri) { return uri ? std::string(*uri) : std::string("-"); };
    Event ev;
    while (tokens.next(ev) && ev.kind != EventKind::Eof) {
        if (ev.kind == EventKind::End) {
            ns.pop();
            continue;
        }
        ns.push(ev);
        std::string line = std::string(ev.name) + " " + text(ns.element_uri(ev.name));
        RawAttrs attrs = ev.attrs();
        RawAttr attr;
        while (attrs.next(attr)) line += " " + std::string(attr.key) + ":" + text(ns.attribute_uri(attr.key));
        seen.push_back(line);
        if (ev.kind == EventKind::Empty) ns.pop();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "r urn:main xmlns:- xmlns:x:-",
                        "x:a urn:&x xmlns:- x:k:urn:&x k:-",
                        "b urn:main",
                    }));
    EXPECT_EQ(text(ns.element_uri("xml:lang")), "http://www.w3.org/XML/1998/namespace");
}

// Feeding a document whole or a few bytes at a time must not change anything a
// reader sees: events with their offsets, trees, errors.
TEST(Tokenizer, ChunkedInputGivesTheSameEventsTreesAndErrors) {
    const std::string utf16le("<\0a\0 \0v\0=\0\"\0\xE9\0\"\0>\0=\xD8\0\xDE&\0l\0t\0;\0<\0/\0a\0>\0", 38);
    const std::string docs[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"]>\"><!-- ' -->]><a x='1>'>t&amp;&e;&&#;<b/></a>",
        "<w><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>12345.678</v></c></row></sheetData></w>",
        "\xEF\xBB\xBF<a>x<![CDATA[y]]z]]><!----><?p?></a><b/>",
        "<a>" + std::string(200, 'x') + "&lt;" + std::string(100, 'y') + "</a>",
        "<a>fish & chips &amp</a>",
        "<a b=\"1\"",
        "<a><!-- x",
        "<a><!DOCTYP",
        "<a><!x></a>",
        "<a>caf\xE9</a>",
        "<a></b><!DOCTYPE",
        utf16le,
        "\xFF\xFE" + utf16le,
    };
    for (const std::string& doc : docs) {
        const Utf8Text text = to_utf8(doc);
        const auto whole_events = events(text.view());
        const auto whole_tree = parse(doc);
        const std::string tree_text = whole_tree ? show(*whole_tree) : whole_tree.error().display();
        for (std::size_t step = 1; step <= 64; ++step) {
            ChunkSource source(doc, step);
            Tokenizer tokens(source);
            ASSERT_EQ(events(tokens), whole_events) << doc << " in chunks of " << step;
            ChunkSource again(doc, step);
            const auto tree = parse(again);
            ASSERT_EQ(tree ? show(*tree) : tree.error().display(), tree_text) << doc << " in chunks of " << step;
        }
    }
}
