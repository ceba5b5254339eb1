#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/preserved.h"

namespace {

using namespace orlith_xlsx;
using namespace orlith_xlsx::passthrough;

using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;

const std::string NOTE_TYPE = "<v:shapetype id=\"_x0000_t202\"><v:path/></v:shapetype>";

// The system's own drawing of `n` notes, numbered in its own block.
std::string own_drawing(std::size_t n) {
    std::string out = "<xml><o:shapelayout><o:idmap data=\"1\"/></o:shapelayout>" + NOTE_TYPE;
    for (std::size_t k = 1; k <= n; ++k) {
        out += "<v:shape id=\"_x0000_s" + std::to_string(1024 + k) + "\" type=\"#_x0000_t202\"><x:Row>" +
               std::to_string(k) + "</x:Row></v:shape>";
    }
    return out + "</xml>";
}

std::string shape(std::uint64_t id) { return "<v:shape id=\"_x0000_s" + std::to_string(id) + "\"/>"; }

Preserved with_drawing(std::string vml) {
    Preserved kept;
    kept.vml = PreservedPart{"xl/drawings/vmlDrawing1.vml", "application/vml",
                             {{"rI", "urn:t/image", "xl/media/i.png", false}}, shared_bytes(vml)};
    kept.parts = {{"xl/media/i.png", "image/png", {}, shared_bytes("P")}};
    return kept;
}

std::string text_of(const write::Out& out, std::string_view name) {
    for (const auto& p : out.parts) {
        if (p.name == name) return std::string(p.view());
    }
    return "(none)";
}

TEST(NotesVml, NotesMoveIntoABlockAboveTheKeptShapes) {
    struct Case {
        std::string kept;
        std::size_t notes;
        std::string merged;
    };
    const std::string head = "<xml><o:shapelayout><o:idmap v:ext=\"edit\" data=\"";
    const Case cases[] = {
        {head + "1\"/></o:shapelayout>" + shape(1025) + shape(1026) + shape(1027) + "</xml>", 3,
         head + "1,2\"/></o:shapelayout>" + shape(1025) + shape(1026) + shape(1027) + NOTE_TYPE +
             "<v:shape id=\"_x0000_s2049\" type=\"#_x0000_t202\"><x:Row>1</x:Row></v:shape>"
             "<v:shape id=\"_x0000_s2050\" type=\"#_x0000_t202\"><x:Row>2</x:Row></v:shape>"
             "<v:shape id=\"_x0000_s2051\" type=\"#_x0000_t202\"><x:Row>3</x:Row></v:shape></xml>"},
        // The note type is there already; the highest number decides the block.
        {head + "2\"/></o:shapelayout>" + NOTE_TYPE + shape(2048) + "</xml>", 1,
         head + "2,3\"/></o:shapelayout>" + NOTE_TYPE + shape(2048) +
             "<v:shape id=\"_x0000_s3073\" type=\"#_x0000_t202\"><x:Row>1</x:Row></v:shape></xml>"},
        // No idmap data: the notes are renumbered all the same; only the first 18 digits count.
        {"<xml><o:idmap/>" + shape(1234567890123456789ull) + "</xml>", 1,
         "<xml><o:idmap/>" + shape(1234567890123456789ull) + NOTE_TYPE +
             "<v:shape id=\"_x0000_s123456789012345857\" type=\"#_x0000_t202\"><x:Row>1</x:Row></v:shape></xml>"},
        // Without "</xml>" the system's own drawing takes its place.
        {"<xml>" + shape(1025), 1, own_drawing(1)},
    };
    for (const Case& c : cases) {
        write::Out out;
        const Preserved kept = with_drawing(c.kept);
        SheetKept sheet{{{"xl/media/i.png", "xl/media/i.png"}}, {}, &kept};
        EXPECT_EQ(sheet.notes_vml(own_drawing(c.notes), "xl/drawings/vmlDrawing3.vml", out), c.merged);
        EXPECT_NE(text_of(out, "xl/drawings/_rels/vmlDrawing3.vml.rels").find("Target=\"/xl/media/i.png\""),
                  std::string::npos);
    }
}

TEST(NotesVml, EveryBlockTheNotesReachIsListed) {
    write::Out out;
    const Preserved kept = with_drawing("<xml><o:idmap data=\"1\"/>" + shape(1025) + "</xml>");
    const SheetKept sheet{{}, {}, &kept};
    const std::string merged = sheet.notes_vml(own_drawing(2100), "v.vml", out);
    EXPECT_NE(merged.find("data=\"1,2,3,4\""), std::string::npos);
    EXPECT_NE(merged.find("_x0000_s4148\""), std::string::npos);  // 2 × 1,024 + 2,100
    EXPECT_EQ(out.last_vml_block, 4u);  // later note drawings start above
}

TEST(NotesVml, WithoutAKeptDrawingTheNotesStayAsTheyAre) {
    write::Out out;
    const SheetKept sheet;
    EXPECT_EQ(sheet.notes_vml(own_drawing(2), "v.vml", out), own_drawing(2));
    write::Rels rels;
    EXPECT_EQ(sheet.lone_vml(rels, out), std::nullopt);
    EXPECT_TRUE(out.parts.empty() && rels.empty());
}

TEST(NotesVml, AKeptDrawingWithoutNotesIsWrittenAlone) {
    write::Out out;
    const Preserved kept = with_drawing("<xml>" + shape(3073) + "</xml>");
    const SheetKept sheet{{{"xl/media/i.png", "xl/media/i.png"}}, {}, &kept};
    write::Rels rels;
    rels.add("hyperlink", "x");
    EXPECT_EQ(sheet.lone_vml(rels, out), "rId2");
    EXPECT_EQ(text_of(out, "xl/drawings/kept1.vml"), "<xml>" + shape(3073) + "</xml>");
    EXPECT_NE(text_of(out, "xl/drawings/_rels/kept1.vml.rels").find("Target=\"/xl/media/i.png\""), std::string::npos);
    EXPECT_NE(rels.xml().find("/relationships/vmlDrawing\" Target=\"/xl/drawings/kept1.vml\""), std::string::npos);
    EXPECT_EQ(out.last_vml_block, 3u);  // note drawings of later sheets stay clear of its shapes
}

}  // namespace
