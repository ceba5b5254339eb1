// chart_formulas reads tags and plain text without the tokenizer's events; this
// holds it to a reading of every event, token by token, on parts of every shape.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/passthrough/chart_sheets.h"
#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace {

using namespace orlith_xlsx;
using namespace orlith_xlsx::passthrough;

namespace utf8 = orlith_core::utf8;

// The formulas by the tokenizer's events alone, or none when the part cannot be read.
std::optional<std::vector<std::string>> by_events(std::string_view bytes) {
    // The decoded text stays in a named local because the tokenizer is built on a view of it and
    // reads from it until the return.
    const auto text = xml::to_utf8(bytes);
    xml::Tokenizer tokens(text.view());
    std::vector<std::string> formulas;
    // Slots are indices, not pointers: a nested "f" grows formulas, and that may move the strings
    // already there.
    std::vector<std::optional<std::size_t>> open;  // per open element: its slot when an "f"
    bool has_root = false;
    // Text belongs to the innermost open element. In "<f>outer<f>inner!A1</f>tail</f>" the inner
    // text goes to slot 1, and "tail" goes back to slot 0, which ends as "outertail".
    const auto into = [&]() -> std::string* {
        return !open.empty() && open.back() ? &formulas[*open.back()] : nullptr;
    };
    xml::Event ev;
    for (;;) {
        if (!tokens.next(ev)) return std::nullopt;
        switch (ev.kind) {
            case xml::EventKind::Start:
                has_root = true;
                // The slot number is taken before the string is added on the next line, so
                // formulas come out in the order of their start tags.
                open.push_back(xml::local_name(ev.name) == "f" ? std::optional(formulas.size()) : std::nullopt);
                if (open.back()) formulas.emplace_back();
                break;
            // An empty element counts as a root but is not pushed, since no End event follows to
            // pop it.
            case xml::EventKind::Empty: has_root = true; break;
            case xml::EventKind::End:
                // Popping an empty vector is undefined, so a stray end tag needs this guard. Names
                // are not compared; an End closes the innermost element.
                if (!open.empty()) open.pop_back();
                break;
            case xml::EventKind::Text:
                if (auto* f = into()) {
                    // One bad byte in text rejects the whole part, inside an "f" or, through the
                    // branch below, outside it. CDATA is laxer: its bytes are appended lossily and
                    // cannot reject the part.
                    if (xml::append_text(ev.body, *f)) return std::nullopt;
                } else if (xml::first_invalid_utf8(ev.body)) {
                    return std::nullopt;
                }
                break;
            case xml::EventKind::CData:
                if (auto* f = into()) xml::append_lossy(ev.body, *f);
                break;
            case xml::EventKind::Reference:
                if (auto* f = into()) {
                    // A reference that stands for no character is put back as it was written, with
                    // its "&" and ";".
                    const auto ch = xml::reference_char(ev.name);
                    if (ch) {
                        utf8::encode(*ch, *f);
                    } else {
                        *f += "&" + std::string(ev.name) + ";";
                    }
                }
                break;
            case xml::EventKind::Eof: {
                if (!has_root) return std::nullopt;
                std::vector<std::string> kept;
                for (const auto& f : formulas) {
                    // Trimming waits until the end because one formula may be joined from several
                    // events, and spaces between them must stay. Formulas that are blank after
                    // trimming are dropped.
                    if (const auto trimmed = utf8::trim(f); !trimmed.empty()) kept.emplace_back(trimmed);
                }
                return kept;
            }
            default: break;
        }
    }
}

void expect_same(std::string_view part) {
    // The entry already in the list shows that chart_formulas appends, and that a part it cannot
    // read leaves the list as it was.
    std::vector<std::string> formulas{"before"};
    const bool read = chart_formulas(part, formulas);
    const auto expected = by_events(part);
    // ASSERT returns from this helper alone, so the caller's loop goes on to its next part.
    ASSERT_EQ(read, expected.has_value()) << part;
    std::vector<std::string> want{"before"};
    if (expected) want.insert(want.end(), expected->begin(), expected->end());
    EXPECT_EQ(formulas, want) << part;
}

TEST(ChartFormulasScan, AgreesWithTheTokenizersEvents) {
    using namespace std::string_literals;
    // The UTF-16 part holds zero bytes, hence std::string and the s suffix. Its literal is split
    // before "1" because "\01" would be read as a single octal escape.
    const std::string parts[] = {
        "<c:chart xmlns:c=\"urn:c\"><c:f>Data!$B$2</c:f><c:v>1</c:v></c:chart>",
        "<x:f>A!B1</x:f><f>C!D1</f><a:b:f>E!F1</a:b:f><ff>G!H1</ff><f:x>I!J1</f:x>",
        "<f> 'Q1 &apos;&apos;24'!A1 &amp; B!C1 &bogus; &#x42;&#0; & </f>",
        "<f><![CDATA[B!C1 <&>]]>X!Y1</f><f>\xff<![CDATA[\xfe]]></f>",
        "<f>A<!-- B!C1 -->!D1</f><?pi f?><f>\r\nE!F1\r</f>",
        "<!DOCTYPE c [<!ENTITY e \"<f>\">]><c><f>A!B1</f></c>",
        "<f>outer<f>inner!A1</f>tail</f><f/><f></f><f>  </f>",
        "<f>never closed!A1",
        "<c></c></c></f><f>after!A1</f>",
        "<a b=\"x>y\" c='<f>'><f q=\"1\" >A!B1</f ></a>",
        "<f\"q\">A!B1</f\"q\"><f'x y'>C!D1</f>",
        "<f/ ><f\t/>text<f\n>A!B1</f>",
        "<a>\xff</a>",
        "<a>&\xff;</a><f>A!B1</f>",
        "<a>caf\xc3\xa9</a><f>caf\xc3\xa9!A1</f><f>\xc3</f>",
        "\xef\xbb\xbf<f>bom!A1</f>",
        "\xff\xfe<\0f\0>\0A\0!\0B\0" "1\0<\0/\0f\0>\0"s,  // UTF-16 with its byte order mark
        "<f>A!B1</f><",
        "<f>A!B1</f><!x>",
        "<f>A!B1</f><!-- open",
        "<f><![CDATA[open</f>",
        "<f>A!B1</f><?pi",
        "<f>A!B1</f><a b=\"open>",
        "<f>A!B1</f></f",
        "<f>A!B1</f><!DOCTYPE x [",
        "<f>A!B1</f>&amp",
        "text only",
        "",
        "  \n",
        "<?xml version=\"1.0\"?><!-- no root -->",
        "<a/>",
        "<>A!B1</><f>C!D1</f>",
        "<x!y#z$w%v&u:f>A!B1</x!y#z$w%v&u:f><long-name:f\tk='>'>C!D1</long-name:f  >",
    };
    for (const auto& part : parts) expect_same(part);
}

TEST(ChartFormulasScan, AgreesOnEveryCutOfAPart) {
    const std::string part =
        "<?xml version=\"1.0\"?>\r\n<c:chartSpace xmlns:c=\"urn:c\"><!-- x --><c:ser a='1' b=\"2\">"
        "<c:f> Data!$A$1 &amp;&#65;</c:f><c:f><![CDATA[B!C1]]></c:f><c:v>caf\xc3\xa9</c:v><c:f/></c:ser>"
        "</c:chartSpace>";
    // The cuts run from the empty text to the whole part, and so fall inside tags, references, the
    // CDATA section and between the two bytes of "é".
    for (std::size_t cut = 0; cut <= part.size(); ++cut) expect_same(part.substr(0, cut));
}

TEST(ChartFormulasScan, AgreesOnALargePart) {
    std::string part = "<c:chartSpace xmlns:c=\"urn:c\"><c:chart>";
    for (int i = 0; i < 20'000; ++i) {
        const std::string n = std::to_string(i);
        part += "<c:ser><c:idx val=\"" + n + "\"/><c:tx><c:strRef><c:f>'Q" + n + "'!$B$1</c:f></c:strRef></c:tx>";
        // For i = 7 the formula is "D&7!A1" once resolved and trimmed; for i = 8 it is
        // "Data!$B$2:$B$8".
        part += i % 7 == 0 ? "<!-- c --><c:f> D&amp;" + n + "!A1 </c:f>" : "<c:f>Data!$B$2:$B$" + n + "</c:f>";
        part += "<c:pt idx=\"" + n + "\">\n  <c:v>" + n + ".5</c:v></c:pt></c:ser>";
    }
    part += "</c:chart></c:chartSpace>";
    expect_same(part);
    // Without its last three characters the part ends in "</c:chartSpa", so the damage comes after
    // all 40,000 formulas.
    expect_same(part.substr(0, part.size() - 3) + "<!x>");
}

}  // namespace
