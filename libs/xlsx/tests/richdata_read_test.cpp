/*
 * Builds packages whose cell pictures are reached through a chain of parts, breaks one link at a
 * time, and checks which pictures survive and which warnings are reported. A value-metadata block
 * names a future-metadata block, that names a rich value, and the rich value gives a position in
 * the relationship list, which leads to the image part. Most tests run the picture reader directly
 * through read_chain; one calls read_value with its own running total, and the last imports a
 * whole workbook to see how a reader error is turned into a warning.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/richdata/read.h"
#include "picture_bytes.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;

namespace {

// The uri that future() puts on the ext element around each rich-value index; a block whose ext
// has another uri leads to no picture.
constexpr const char* EXT = "{3E2802C4-A4D2-4D8B-9148-E3BE6C30E623}";

std::string bytes_text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The order of the types matters, because value metadata refers to a type by its position, counted
// from 1.
std::string metadata(const std::string& types, const std::string& rest) {
    return R"(<metadata xmlns:rv="urn:rv"><metadataTypes>)" + types + "</metadataTypes>" + rest + "</metadata>";
}

const std::string RICH_TYPE = R"(<metadataType name="XLRICHVALUE"/>)";

// Future-metadata blocks naming rich values 0 to n - 1.
std::string future(int n) {
    // The name ties these blocks to the metadata type of the same name; without them no picture is
    // loaded.
    std::string out = R"(<futureMetadata name="XLRICHVALUE">)";
    for (int i = 0; i < n; ++i) {
        out += std::string("<bk><extLst><ext uri=\"") + EXT + "\"><rv:rvb i=\"" + std::to_string(i) +
               "\"/></ext></extLst></bk>";
    }
    return out + "</futureMetadata>";
}

// Value-metadata blocks of type t naming future blocks 0 to n - 1.
std::string value_metadata(int n, int t = 1) {
    // The default t of 1 fits RICH_TYPE standing alone. While t counts from 1, v counts from 0.
    std::string out = "<valueMetadata>";
    for (int i = 0; i < n; ++i) out += "<bk><rc t=\"" + std::to_string(t) + "\" v=\"" + std::to_string(i) + "\"/></bk>";
    return out + "</valueMetadata>";
}

std::string rv(int rel, const std::string& alt) {
    // The values follow the key order of STRUCTURES: image position, CalcOrigin, alternative text.
    // The text is inserted unescaped, so it must not contain XML special characters.
    return "<rv s=\"0\"><v>" + std::to_string(rel) + "</v><v>5</v><v>" + alt + "</v></rv>";
}

// A rich value has s="0" to name this single structure, and its values are matched to these keys
// by position.
const std::string STRUCTURES = R"(<rvStructures count="1"><s t="_localImage"><k n="_rvRel:LocalImageIdentifier" t="i"/>)"
                               R"(<k n="CalcOrigin" t="i"/><k n="Text" t="s"/></s></rvStructures>)";

// A package with the rich-value chain: by default two cells' blocks leading to one
// picture of image1.png with the alternative text "logo".
struct Chain {
    // One block at each level, all with index 0, so exactly one picture is expected.
    std::string meta = metadata(RICH_TYPE, future(1) + value_metadata(1));
    // The cases edit this list by position, so its order must stay: index 0 is the metadata, index
    // 1 the rich values, and cutting it to three entries removes only the image list.
    std::vector<std::string> workbook_rels = {
        rel("r1", "sheetMetadata", "metadata.xml"),
        rel("r2", "rdRichValue", "richData/rdrichvalue.xml"),
        rel("r3", "rdRichValueStructure", "richData/rdrichvaluestructure.xml"),
        rel("r4", "richValueRel", "richData/richValueRel.xml"),
    };
    std::string values = "<rvData>" + rv(0, "logo") + "</rvData>";
    // The first number of a rich value is a position in this list, counted from 0; the r:id found
    // there is then looked up in image_rels.
    std::string rels_part = R"(<richValueRels><rel r:id="rI1"/></richValueRels>)";
    // The target is relative to xl/richData, so it resolves to xl/media/image1.png, the name used
    // in extra.
    std::vector<std::string> image_rels = {rel("rI1", "image", "../media/image1.png")};
    // Cases replace or clear this to change the image itself, and add further parts to it.
    std::vector<Part> extra = {{"xl/media/image1.png", bytes_text(png_file(2, 2))}};

    std::vector<std::uint8_t> package() const {
        std::vector<Part> parts = {
            {"xl/metadata.xml", meta},
            {"xl/richData/rdrichvalue.xml", values},
            {"xl/richData/rdrichvaluestructure.xml", STRUCTURES},
            {"xl/richData/richValueRel.xml", rels_part},
            {"xl/richData/_rels/richValueRel.xml.rels", rels(image_rels)},
        };
        parts.insert(parts.end(), extra.begin(), extra.end());
        // The workbook has no sheets: value-metadata blocks are read without any cell pointing at
        // them.
        return book("", workbook_rels, parts);
    }
};

struct Outcome {
    std::vector<std::string> pictures;  // "alt:bytes" or "-" per value-metadata block
    std::vector<std::string> warnings;
    std::string error;
    // The pictures themselves, for tests that compare identity or data rather than the summary
    // strings.
    read::CellPictures read;
};

Outcome read_chain(const Chain& chain) {
    const auto bytes = chain.package();
    auto package = package::Package::open(bytes);
    // A package that does not open ends here with only the error set, so a broken fixture fails
    // the check for an empty error instead of looking like a workbook without pictures.
    if (!package) return {{}, {}, package.error().display(), {}};
    read::Ctx ctx(std::move(*package));
    const auto rels = ctx.pkg.rels("xl/workbook.xml");
    if (!rels) return {{}, {}, rels.error().display(), {}};
    Outcome out;
    // The result has one entry per value-metadata block, empty where no picture was found. A
    // problem with a single picture goes to ctx.report, while an error stops the whole read.
    auto pictures = richdata::read(ctx, *rels);
    if (pictures) {
        for (const auto& picture : *pictures) {
            // A picture is summed up as its alternative text and MIME type, such as
            // "logo:image/png".
            out.pictures.push_back(picture ? (*picture)->alt + ":" + (*picture)->mime : "-");
        }
        // Moved only after the summary loop, which still needs the entries.
        out.read = std::move(*pictures);
    } else {
        out.error = pictures.error().display();
    }
    // Copied out before ctx, which owns the report, goes out of scope.
    out.warnings = ctx.report.warnings();
    return out;
}

using Strings = std::vector<std::string>;

// Expected after the specific warning when an image is refused, alone when the rich value itself
// is malformed, and once however many values fail.
const std::string UNSUPPORTED =
    "some rich values are unsupported or malformed; their scalar fallbacks were retained (cell pictures may be "
    "missing)";

}  // namespace

TEST(CellPictureRead, ChainsAndTheirWarnings) {
    const struct {
        const char* name;
        // Edits the default chain in place, so a row shows only what differs from a working
        // package.
        std::function<void(Chain&)> change;
        // An empty list means the read stopped before any block was resolved; a list of "-" means
        // the blocks were walked but led to no picture.
        Strings pictures;
        Strings warnings;
    } cases[] = {
        {"the whole chain", [](Chain&) {}, {"logo:image/png"}, {}},
        {"no sheetMetadata relationship", [](Chain& c) { c.workbook_rels.erase(c.workbook_rels.begin()); }, {}, {}},
        {"no XLRICHVALUE type",
         [](Chain& c) { c.meta = metadata(R"(<metadataType name="XLDAPR"/>)", future(1) + value_metadata(1)); },
         {}, {}},
        {"two XLRICHVALUE types",
         [](Chain& c) { c.meta = metadata(RICH_TYPE + RICH_TYPE, future(1) + value_metadata(1)); }, {},
         {"duplicate XLRICHVALUE metadata types; cell pictures were not loaded"}},
        // T = 2: the rc of type 1 is passed over, and so is a block with only type 1.
        {"XLDAPR then XLRICHVALUE",
         [](Chain& c) {
             // In the first block the rc with t="1" is skipped although it comes first and its
             // v="5" names nothing. The spaces in " 2 " do not stop the match, and v="0" leads to
             // the picture.
             c.meta = metadata(R"(<metadataType name="XLDAPR"/>)" + RICH_TYPE,
                                   future(1) + R"(<valueMetadata><bk><rc t="1" v="5"/><rc t=" 2 " v="0"/></bk>)"
                                               R"(<bk><rc t="1" v="0"/></bk></valueMetadata>)");
         },
         {"logo:image/png", "-"}, {}},
        {"valueMetadata count 3 over two blocks",
         [](Chain& c) {
             // The stated count is only checked, not used: both blocks are still read, and since
             // both name future block 0 they give the same picture.
             c.meta = metadata(RICH_TYPE, future(1) + R"(<valueMetadata count="3"><bk><rc t="1" v="0"/></bk>)"
                                                          R"(<bk><rc t="1" v="0"/></bk></valueMetadata>)");
         },
         {"logo:image/png", "logo:image/png"}, {"cell-picture valueMetadata count does not match its records"}},
        {"blocks naming future blocks and rich values that are not there",
         [](Chain& c) {
             // The four blocks fail in turn: an empty future block, an ext with another uri, rich
             // value 7 where only value 0 exists, and future block 3 where there are three. Such
             // gaps leave an empty entry without a warning.
             c.meta = metadata(RICH_TYPE, R"(<futureMetadata name="XLRICHVALUE"><bk/><bk><extLst><ext uri="x"/>)"
                                              R"(</extLst></bk><bk><extLst><ext uri="{3e2802c4-a4d2-4d8b-9148-)"
                                              R"(e3be6c30e623}"><rv:rvb i="7"/></ext></extLst></bk></futureMetadata>)" +
                                              value_metadata(4));
         },
         {"-", "-", "-", "-"}, {}},
        {"no future metadata", [](Chain& c) { c.meta = metadata(RICH_TYPE, value_metadata(1)); }, {},
         {"missing XLRICHVALUE future metadata; cell pictures were not loaded"}},
        {"no rdRichValue relationship", [](Chain& c) { c.workbook_rels.erase(c.workbook_rels.begin() + 1); }, {},
         {"missing rich-value data relationship; cell pictures were not loaded"}},
        {"external rdRichValue relationship",
         [](Chain& c) { c.workbook_rels[1] = rel("r2", "rdRichValue", "https://x/rv.xml", true); }, {},
         {"external rdRichValue relationship is unsupported; cell pictures may be missing",
          "missing rich-value data relationship; cell pictures were not loaded"}},
        {"conflicting rdRichValue relationships",
         [](Chain& c) { c.workbook_rels.push_back(rel("r9", "rdRichValue", "richData/other.xml")); }, {},
         {"conflicting rdRichValue relationships; cell pictures may be missing",
          "missing rich-value data relationship; cell pictures were not loaded"}},
        {"the same target twice, spelt differently",
         [](Chain& c) { c.workbook_rels.push_back(rel("r9", "rdRichValue", "/XL/richData/RDRICHVALUE.xml")); },
         {"logo:image/png"}, {}},
        // The structure and image parts related from the rich-value part instead.
        {"parts related from the rich-value part",
         [](Chain& c) {
             // Keeps the metadata and rich-value relationships, so the other two parts can be
             // found only through the rich-value part.
             c.workbook_rels.resize(2);
             // Targets are now relative to xl/richData and therefore carry no folder.
             c.extra.emplace_back("xl/richData/_rels/rdrichvalue.xml.rels",
                                  rels({rel("a", "rdRichValueStructure", "rdrichvaluestructure.xml"),
                                        rel("b", "richValueRel", "richValueRel.xml")}));
         },
         {"logo:image/png"}, {}},
        {"no structure relationship", [](Chain& c) { c.workbook_rels.resize(3); }, {},
         {"missing rich-value structure or image relationships; cell pictures were not loaded"}},
        {"a rich-value part with another root", [](Chain& c) { c.values = "<rvStructures/>"; }, {},
         {"invalid cell-picture part xl/richData/rdrichvalue.xml"}},
        {"a missing metadata part", [](Chain& c) { c.workbook_rels[0] = rel("r1", "sheetMetadata", "nothing.xml"); },
         {}, {"missing or damaged cell-picture part xl/nothing.xml: "}},
        {"two rich values, one image, one alt",
         [](Chain& c) {
             // Two separate values that agree in image and text; the second block must reach its
             // own value and not merely repeat the first.
             c.values = "<rvData>" + rv(0, "logo") + rv(0, "logo") + "</rvData>";
             c.meta = metadata(RICH_TYPE, future(2) + value_metadata(2));
         },
         {"logo:image/png", "logo:image/png"}, {}},
        {"two rich values, one image, two alts",
         [](Chain& c) {
             // Only the text differs, so each entry must keep its own although the image bytes are
             // the same.
             c.values = "<rvData>" + rv(0, "logo") + rv(0, "mark") + "</rvData>";
             c.meta = metadata(RICH_TYPE, future(2) + value_metadata(2));
         },
         {"logo:image/png", "mark:image/png"}, {}},
        {"a 300-byte GIF",
         [](Chain& c) {
             std::string gif = "GIF89a";
             gif.resize(300, '\0');
             // The part keeps its .png name, so the refusal rests on the bytes. The JPEG case
             // below works the same way and is reported as image/jpeg.
             c.extra = {{"xl/media/image1.png", gif}};
         },
         {"-"},
         {"a cell picture is not a supported PNG/JPEG or exceeds 8192 pixels per side / 16 million pixels; kept its "
          "scalar fallback",
          UNSUPPORTED}},
        {"a JPEG", [](Chain& c) { c.extra = {{"xl/media/image1.png", bytes_text(jpeg_file(3, 3))}}; },
         {"logo:image/jpeg"}, {}},
        {"a missing image part", [](Chain& c) { c.extra.clear(); }, {"-"},
         {"missing, damaged or oversized cell picture xl/media/image1.png: ; kept its scalar fallback", UNSUPPORTED}},
        {"an external image relationship",
         [](Chain& c) { c.image_rels = {rel("rI1", "image", "https://example.com/a.png", true)}; }, {"-"},
         {"a cell picture has an external or invalid image relationship; kept its scalar fallback", UNSUPPORTED}},
        {"an image relationship id given twice",
         [](Chain& c) { c.image_rels.push_back(rel("rI1", "image", "../media/image1.png")); }, {"-"},
         {"a cell picture has an external or invalid image relationship; kept its scalar fallback", UNSUPPORTED}},
        {"an image relationship of another kind",
         [](Chain& c) { c.image_rels = {rel("rI1", "hyperlink", "../media/image1.png")}; }, {"-"},
         {"a cell picture has an external or invalid image relationship; kept its scalar fallback", UNSUPPORTED}},
        {"malformed rich values",
         [](Chain& c) {
             // One defect per value: structure 1 where only structure 0 exists, one value for
             // three keys, image position 3 in a list of one, and a position that is not a number.
             c.values = R"(<rvData><rv s="1"><v>0</v><v>5</v><v/></rv><rv s="0"><v>0</v></rv><rv s="0"><v>3</v>)"
                        R"(<v>5</v><v/></rv><rv s="0"><v>x</v><v>5</v><v/></rv></rvData>)";
             // Four blocks are needed so that each malformed value is reached by its own.
             c.meta = metadata(RICH_TYPE, future(4) + value_metadata(4));
         },
         {"-", "-", "-", "-"}, {UNSUPPORTED}},
        {"no alternative text", [](Chain& c) { c.values = "<rvData>" + rv(0, "") + "</rvData>"; },
         {":image/png"}, {}},
    };
    for (const auto& c : cases) {
        // A fresh chain for each row, since the change would otherwise carry over into the next.
        Chain chain;
        c.change(chain);
        const Outcome got = read_chain(chain);
        // Every defect in the table must end as a warning at most; an error here would mean the
        // whole read was given up.
        EXPECT_EQ(got.error, "") << c.name;
        EXPECT_EQ(got.pictures, c.pictures) << c.name;
        // Compared in full and in order, so an extra warning fails the row too. For a missing part
        // the expected text has nothing after its colon.
        EXPECT_EQ(got.warnings, c.warnings) << c.name;
    }
}

TEST(CellPictureRead, OneImageIsSharedOnlyUnderOneAlt) {
    Chain chain;
    // All three values name image 0; only the last has another text.
    chain.values = "<rvData>" + rv(0, "logo") + rv(0, "logo") + rv(0, "mark") + "</rvData>";
    chain.meta = metadata(RICH_TYPE, future(3) + value_metadata(3));
    const Outcome got = read_chain(chain);
    // Stops here if an entry is missing, because the next lines index all three.
    ASSERT_EQ(got.read.size(), 3u);
    // The same object is expected here, not merely equal content.
    EXPECT_TRUE(got.read[0]->ptr_eq(*got.read[1]));
    // The text is stored with the picture, so a shared object could not carry both "logo" and
    // "mark".
    EXPECT_FALSE(got.read[0]->ptr_eq(*got.read[2]));
    EXPECT_EQ((*got.read[0])->data, png_file(2, 2));
}

TEST(CellPictureRead, AnImageOver16MiBIsRefusedAlone) {
    Chain chain;
    // The second value has position 1 and so uses rI2, an image that is small enough.
    chain.values = "<rvData>" + rv(0, "big") + rv(1, "small") + "</rvData>";
    chain.meta = metadata(RICH_TYPE, future(2) + value_metadata(2));
    chain.rels_part = R"(<richValueRels><rel r:id="rI1"/><rel r:id="rI2"/></richValueRels>)";
    chain.image_rels.push_back(rel("rI2", "image", "../media/image2.png"));
    // The header describes a valid 4 x 4 picture and the part is one byte over the limit, so only
    // its length can cause the refusal.
    chain.extra = {{"xl/media/image1.png", bytes_text(png_header(4, 4, richdata::MAX_PART_BYTES + 1))},
                   {"xl/media/image2.png", bytes_text(png_file(2, 2))}};
    const Outcome got = read_chain(chain);
    // The refused image leaves its own entry empty and does not stop the one after it.
    EXPECT_EQ(got.pictures, (Strings{"-", "small:image/png"}));
    ASSERT_FALSE(got.warnings.empty());
    // Only the beginning and the end are compared, which leaves the detail of the size error
    // between them free.
    EXPECT_TRUE(got.warnings[0].starts_with("missing, damaged or oversized cell picture xl/media/image1.png: the file "
                                            "is too large"))
        << got.warnings[0];
    EXPECT_TRUE(got.warnings[0].ends_with("; kept its scalar fallback"));
}

// The running total keeps what was taken, so a smaller picture after a refused one fits.
TEST(CellPictureRead, TheWorkbookTotalSkipsOnlyWhatDoesNotFit) {
    Chain chain;
    chain.rels_part = R"(<richValueRels><rel r:id="rI1"/><rel r:id="rI2"/></richValueRels>)";
    chain.image_rels.push_back(rel("rI2", "image", "../media/image2.png"));
    // The two sizes are chosen around the 500 bytes left in the total below: 1000 does not fit,
    // 100 does.
    chain.extra = {{"xl/media/image1.png", bytes_text(png_header(4, 4, 1000))},
                   {"xl/media/image2.png", bytes_text(png_header(4, 4, 100))}};
    const auto bytes = chain.package();
    auto opened = package::Package::open(bytes);
    ASSERT_TRUE(opened);
    // The reader's steps are set up by hand here because read_value takes the total as an
    // argument, so a nearly full workbook needs no large pictures.
    read::Ctx ctx(std::move(*opened));
    xml::El structure_el = *xml::parse(STRUCTURES);
    // Structure points into structure_el, which therefore has to outlive it.
    richdata::Structure structure{&structure_el.children[0], {}};
    // Keys are added in document order, because the values of a rich value are matched to them by
    // position.
    for (const auto& k : structure_el.children[0].kids("k")) structure.keys.push_back(&k);
    const xml::El rels_el = *xml::parse(chain.rels_part);
    // Same order as in the relationship list, so position 0 is the large image and position 1 the
    // small one.
    const std::vector<const xml::El*> records = {&rels_el.children[0], &rels_el.children[1]};
    const auto image_rels = *ctx.pkg.rels("xl/richData/richValueRel.xml");
    const richdata::ImageRels images(image_rels);
    richdata::PictureCache cache;
    // Leaves exactly 500 bytes before the limit.
    std::uint64_t total = richdata::MAX_PICTURE_TOTAL - 500;

    const auto big = *xml::parse(rv(0, "big"));
    const auto small = *xml::parse(rv(1, "small"));
    const std::vector<richdata::Structure> structures = {structure};
    EXPECT_FALSE(richdata::read_value(ctx, big, structures, records, images, cache, total));
    // A refused picture must not be counted, or the 100-byte one after it would no longer fit.
    EXPECT_EQ(total, richdata::MAX_PICTURE_TOTAL - 500);
    EXPECT_TRUE(richdata::read_value(ctx, small, structures, records, images, cache, total));
    // 100 bytes were added, so 500 below the limit becomes 400 below.
    EXPECT_EQ(total, richdata::MAX_PICTURE_TOTAL - 400);
    // Cached: neither read nor counted again.
    EXPECT_TRUE(richdata::read_value(ctx, small, structures, records, images, cache, total));
    EXPECT_EQ(total, richdata::MAX_PICTURE_TOTAL - 400);
    // The refusal is reported once, and the two later reads add no warning.
    EXPECT_EQ(ctx.report.warnings(),
              Strings{"cell pictures exceed the 128 MiB workbook limit; remaining pictures kept their scalar fallbacks"});
}

TEST(CellPictureRead, TooManyRecordsIsTheReadersWarning) {
    Chain chain;
    std::string values = "<rvData>";
    // The bound is inclusive, so this makes 100,001 records. They can be empty because their
    // number alone is enough to stop the read.
    for (int i = 0; i <= 100'000; ++i) values += "<rv/>";
    chain.values = values + "</rvData>";
    // The cell needs vm="1", the first value-metadata block as this attribute counts from 1, and
    // its #VALUE! is the scalar left when no picture is found.
    chain.extra.emplace_back("xl/worksheets/s.xml", worksheet(R"(<sheetData><row r="1"><c r="A1" vm="1" t="e">)"
                                                              R"(<v>#VALUE!</v></c></row></sheetData>)"));
    chain.workbook_rels.push_back(rel("rS", "worksheet", "worksheets/s.xml"));
    // Listed here instead of calling package(), whose workbook has no sheets, while an import
    // needs the sheet to look at its pictures.
    std::vector<Part> parts = {
        {"xl/metadata.xml", chain.meta},
        {"xl/richData/rdrichvalue.xml", chain.values},
        {"xl/richData/rdrichvaluestructure.xml", STRUCTURES},
        {"xl/richData/richValueRel.xml", chain.rels_part},
        {"xl/richData/_rels/richValueRel.xml.rels", rels(chain.image_rels)},
    };
    parts.insert(parts.end(), chain.extra.begin(), chain.extra.end());
    // Goes through the full import, where the error from the picture reader must not make the
    // workbook fail to open.
    const auto read =
        imported(book(R"(<sheets><sheet name="S" sheetId="1" r:id="rS"/></sheets>)", chain.workbook_rels, parts));
    EXPECT_EQ(read.report.warnings().at(0),
              "cell-picture data could not be read (the file is too large: too many cell-picture metadata records); "
              "scalar fallbacks were retained");
    // The sheet itself is still there, with an empty picture table.
    EXPECT_TRUE(read.workbook.sheets.at(0)->cell_pictures->empty());
}
