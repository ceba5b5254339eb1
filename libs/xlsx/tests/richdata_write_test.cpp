/*
 * Checks how cell pictures are written into a package and read back. One test hands picture lists
 * straight to richdata::write to probe its limits; the others build a workbook, save it, look at
 * the raw parts and then open the bytes again. A workbook goes through saved() to bytes, which
 * part_of() and metadata_shape() turn into text to compare and reopened() turns back into a
 * workbook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/richdata/format.h"
#include "orlith_xlsx/richdata/write.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "orlith_xlsx/xml/parse.h"
#include "picture_bytes.h"

using namespace orlith_xlsx;
using orlith_xlsx::testing::Bytes;
using orlith_xlsx::testing::png_file;
using orlith_xlsx::testing::png_header;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::CellPicture;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;
using Picture = orlith_core::Shared<CellPicture>;

namespace {

// The mime is only what the caller claims, and some tests pass a wrong one on purpose. Each call
// makes a separate picture object, so cells share a picture only when a test gives them the same
// Picture.
Picture picture(Bytes data, std::string alt, std::string mime = "image/png") {
    return Picture(CellPicture{std::move(data), std::move(mime), std::move(alt)});
}

richdata::PicturesOut list_of(std::vector<Picture> pictures) {
    richdata::PicturesOut out;
    out.pictures = std::move(pictures);
    return out;
}

// The part's text from a saved package, or "(none)".
std::string part_of(const std::vector<std::uint8_t>& package, std::string_view name) {
    auto opened = package::Package::open(package);
    if (!opened) return "(not a package)";
    auto bytes = opened->read_limited(name, 1u << 30);
    // The outer result is the read and the inner one the part, so a failed read and a missing part
    // both give "(none)".
    return bytes && *bytes ? **bytes : "(none)";
}

std::vector<std::uint8_t> saved(const Workbook& book) {
    auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    // EXPECT and not ASSERT, because ASSERT can only return from a void function. After a failure
    // the caller goes on with empty bytes.
    EXPECT_TRUE(bytes) << bytes.error().display();
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

Workbook reopened(const std::vector<std::uint8_t>& bytes) {
    auto read = read::read_xlsx(bytes);
    EXPECT_TRUE(read) << read.error().display();
    if (!read) return Workbook::make();
    // A warning fails the test even though the workbook was read, so a package the reader
    // complains about does not count as a round trip.
    EXPECT_EQ(read->report.warnings(), std::vector<std::string>{});
    return std::move(read->workbook);
}

// The metadata part's types in order, and each value block's rc type.
std::string metadata_shape(const std::string& text) {
    auto root = xml::parse(text);
    if (!root) return "(invalid)";
    std::string out;
    for (const auto& type : root->child("metadataTypes")->kids("metadataType")) out += std::string(*type.attr("name")) + " ";
    out += root->child("cellMetadata") ? "cellMetadata " : "";
    for (const auto& bk : root->child("valueMetadata")->kids("bk")) {
        // In rc, t counts the metadata types from one and v counts the records from zero: "t2v0"
        // is the first record of the second type.
        out += "t" + std::string(*bk.child("rc")->attr("t")) + "v" + std::string(*bk.child("rc")->attr("v")) + " ";
    }
    return out;
}

}  // namespace

// A refusal must leave the parts, the content type defaults and the relationships untouched. The
// BMP case puts a valid picture ahead of the bad one, so it also fails if the first picture was
// added before the second was checked.
TEST(CellPictureWrite, RefusedSavesAddNothing) {
    const Picture small = picture(png_file(2, 2), "");
    // Below the 16 MiB limit for one image, so that only the workbook total can refuse a list of
    // these.
    const Picture fifteen_mib = picture(png_header(4, 4, 15 << 20), "");
    std::vector<Picture> too_many;
    // The <= makes one picture more than MAX_RECORDS. Their bytes are equal, but each is its own
    // object and counts as a record.
    for (std::size_t i = 0; i <= richdata::MAX_RECORDS; ++i) too_many.push_back(picture(png_header(1, 1), ""));
    // The bytes start as a BMP while the case below declares image/png, so the refusal has to come
    // from the bytes.
    Bytes bmp = {'B', 'M'};
    bmp.resize(100, 0);
    const struct {
        const char* name;
        richdata::PicturesOut pictures;
        const char* expected;
    } cases[] = {
        {"100,001 distinct pictures", list_of(too_many), "the file is too large: too many cell pictures"},
        {"a BMP stored as PNG", list_of({small, picture(bmp, "", "image/png")}),
         "the file is not a valid spreadsheet: cell pictures must be PNG/JPEG with at most 8192 pixels per side and "
         "16 million pixels"},
        {"a PNG too large to measure", list_of({picture(png_header(9000, 1), "")}),
         "the file is not a valid spreadsheet: cell pictures must be PNG/JPEG with at most 8192 pixels per side and "
         "16 million pixels"},
        {"a 17 MiB PNG", list_of({picture(png_header(4, 4, 17 << 20), "")}),
         "the file is too large: cell pictures exceed the 16 MiB image or 128 MiB workbook limit"},
        // Nine entries of 15 MiB pass 128 MiB on the ninth.
        {"over 128 MiB in all", list_of(std::vector<Picture>(9, fifteen_mib)),
         "the file is too large: cell pictures exceed the 16 MiB image or 128 MiB workbook limit"},
    };
    for (const auto& c : cases) {
        write::Out out;
        write::Rels rels;
        const auto written = richdata::write(c.pictures, out, rels);
        // ASSERT, since the next check reads the error, which exists only when the write failed.
        ASSERT_FALSE(written) << c.name;
        EXPECT_EQ(written.error().display(), c.expected) << c.name;
        EXPECT_TRUE(out.parts.empty()) << c.name;
        EXPECT_TRUE(out.defaults.empty()) << c.name;
        EXPECT_TRUE(rels.empty()) << c.name;
    }
    write::Out out;
    write::Rels rels;
    // Eight times 15 MiB is 120 MiB and passes, where nine make 135 MiB and are refused above. The
    // same picture counts again for each entry in the list.
    EXPECT_TRUE(richdata::write(list_of(std::vector<Picture>(8, fifteen_mib)), out, rels));
}

// One picture in three cells on two sheets and another in one cell: two media files,
// the cells' value metadata, and the same pictures with their alternative texts back.
TEST(CellPictureWrite, RoundTripSharesEachPictureOnce) {
    // The odd mime must not survive: the part is saved as .png and reads back as image/png. The
    // alternative text holds characters that XML has to escape.
    const Picture logo = picture(png_file(3, 2), "Logo & <mark>", "image/x-whatever");
    const Picture photo = picture(orlith_xlsx::testing::jpeg_file(4, 4), "");
    Workbook book = Workbook::make();
    book.sheets.push_back(SheetHandle(orlith_model::sheet::Sheet::make("Two")));
    book.sheet_mut(0)->set_picture(0, 0, logo);
    book.sheet_mut(0)->set_picture(2, 1, photo);
    book.sheet_mut(0)->set_picture(3, 3, logo);
    book.sheet_mut(1)->set_picture(0, 0, logo);
    book.sheet_mut(1)->cells.set(1, 0, Cell{Value::number(7), {}, 0});
    const auto bytes = saved(book);

    EXPECT_EQ(part_of(bytes, "xl/media/cellImage1.png"), std::string(logo->data.begin(), logo->data.end()));
    EXPECT_EQ(part_of(bytes, "xl/media/cellImage2.jpeg"), std::string(photo->data.begin(), photo->data.end()));
    // A third file would mean that a repeated use of the logo was stored again.
    EXPECT_EQ(part_of(bytes, "xl/media/cellImage3.png"), "(none)");
    const std::string sheet1 = part_of(bytes, "xl/worksheets/sheet1.xml");
    // vm counts the value metadata blocks from one, so vm="1" leads to the block shown as t1v0
    // below and vm="2" to t1v1.
    EXPECT_NE(sheet1.find(R"(<c r="A1" t="e" vm="1"><v>#VALUE!</v></c>)"), std::string::npos) << sheet1;
    EXPECT_NE(sheet1.find(R"(<c r="B3" t="e" vm="2"><v>#VALUE!</v></c>)"), std::string::npos) << sheet1;
    EXPECT_EQ(metadata_shape(part_of(bytes, "xl/metadata.xml")), "XLRICHVALUE t1v0 t1v1 ");
    const std::string types = part_of(bytes, "[Content_Types].xml");
    EXPECT_NE(types.find(R"(<Default Extension="jpeg" ContentType="image/jpeg"/>)"), std::string::npos) << types;

    const Workbook back = reopened(bytes);
    const auto& first = *back.sheets[0]->cell_pictures;
    const auto& second = *back.sheets[1]->cell_pictures;
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 1u);
    const Picture& a1 = first.at({0, 0});
    EXPECT_EQ(*a1, (CellPicture{logo->data, "image/png", "Logo & <mark>"}));
    EXPECT_EQ(*first.at({2, 1}), (CellPicture{photo->data, "image/jpeg", ""}));
    // Compares identity and not content: after reading, cells on the same sheet and on another one
    // must still hold one shared object.
    EXPECT_TRUE(a1.ptr_eq(first.at({3, 3})));
    EXPECT_TRUE(a1.ptr_eq(second.at({0, 0})));
    EXPECT_EQ(back.sheets[1]->cells.get(1, 0)->value, Value::number(7));

    // Saved again: the same bytes under the same names.
    const auto again = saved(back);
    // This holds only if the reopened workbook numbers its pictures in the same order as the first
    // save.
    for (const char* name : {"xl/media/cellImage1.png", "xl/media/cellImage2.jpeg", "xl/richData/rdrichvalue.xml",
                             "xl/richData/richValueRel.xml", "xl/metadata.xml"}) {
        EXPECT_EQ(part_of(again, name), part_of(bytes, name)) << name;
    }
}

// With a dynamic array formula in the book, XLDAPR takes the first place among the types and the
// picture's block moves from t1 to t2, while its record stays v0. A writer that kept t1 would tie
// the picture to the wrong type.
TEST(CellPictureWrite, DynamicArraysComeFirstInTheMetadata) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_picture(0, 0, picture(png_file(2, 2), "p"));
    book.sheet_mut(0)->cells.set(1, 1, Cell{Value::number(6), FormulaRef(Formula::make("SUM(A2:A3*2)")), 0});
    const auto bytes = saved(book);
    EXPECT_EQ(metadata_shape(part_of(bytes, "xl/metadata.xml")), "XLDAPR XLRICHVALUE cellMetadata t2v0 ");
    const std::string sheet = part_of(bytes, "xl/worksheets/sheet1.xml");
    // cm points into the cell metadata and vm into the value metadata, so both can be 1 in one
    // sheet without clashing.
    EXPECT_NE(sheet.find(R"(<c r="B2" cm="1">)"), std::string::npos) << sheet;

    const Workbook back = reopened(bytes);
    ASSERT_EQ(back.sheets[0]->cell_pictures->size(), 1u);
    EXPECT_EQ(back.sheets[0]->cell_pictures->at({0, 0})->alt, "p");
    // Stops here if the cell is missing, because the next line dereferences it.
    ASSERT_NE(back.sheets[0]->cells.get(1, 1), nullptr);
    EXPECT_TRUE(back.sheets[0]->cells.get(1, 1)->formula);
}
