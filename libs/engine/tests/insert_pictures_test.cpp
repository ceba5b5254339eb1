/*
 * Covers insert.picture from the raw bytes up to the finished session: recognising a format by its
 * signature, checking a picture meant for a cell, choosing between base64, path and a dialog
 * request, and placing the result over the cells or inside one. Pictures are built in memory or
 * written to the temporary folder, then named or passed in the JSON parameters given to exec. The
 * two placements follow different rules: a picture in a cell must be a PNG or JPEG that decodes
 * and is at most 16 MiB, while a floating one may be of unknown format and up to 64 MiB.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/io/base64.h"
#include "orlith_engine/json_text.h"
#include "picture_files.h"
#include "png_fixture.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

namespace insert = orlith_engine::cmd::insert;
using insert::PictureFormat;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::UiRequest;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::grey_png;
using orlith_testing::jpeg_file;
using orlith_testing::jpeg_file_with_fill;
using orlith_testing::png_file;
using orlith_engine::testing::png_header;
using orlith_engine::testing::range;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Image;
using orlith_model::style::Style;
using Bytes = std::vector<std::uint8_t>;

using namespace std::string_literals;
using namespace std::string_view_literals;

constexpr const char* BAD_PARAMS = "error: invalid parameters for `insert.picture`: ";
constexpr std::size_t MIB = std::size_t{1} << 20;

Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }
std::string b64(const Bytes& bytes) { return orlith_engine::io::base64_encode(bytes); }

Session two_sheets() { return session_with(book_of({"Sheet1", "Sheet2"})); }

// Requests other than OpenDialog are passed over, so an empty result means that no dialog was
// asked for, not that the session holds no requests.
std::string requests_text(const Session& session) {
    std::string out;
    for (const UiRequest& request : session.requests)
        if (const auto* dialog = std::get_if<UiRequest::OpenDialog>(&request))
            out += dialog->kind + " " + orlith_engine::json_text(dialog->params) + ";";
    return out;
}

// A file in the test's temporary folder holding `bytes`, or `size` zero bytes
// without writing them.
std::string temp_file(std::string_view name, const Bytes& bytes, std::optional<std::uintmax_t> size = {}) {
    const std::string path = ::testing::TempDir() + std::string(name);
    {
        // The inner block closes the stream, and so flushes it, before resize_file changes the
        // length; trunc drops what an earlier run left under the same name.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    if (size) std::filesystem::resize_file(path, *size);
    return path;
}

std::string image_text(const Image& image) {
    const auto whole = [](float x) {
        std::ostringstream out;
        out << x;
        return out.str();
    };
    const char* modes[] = {"MoveAndSize", "MoveOnly", "Absolute"};
    // The byte count comes last, after a space, so that a test can cut it off at the last space
    // even when the alternative text has spaces of its own.
    return std::to_string(image.id) + " " + image.anchor.cell.a1() + " " + whole(image.anchor.dx) + "," +
           whole(image.anchor.dy) + " " + whole(image.anchor.width) + "x" + whole(image.anchor.height) + " " +
           modes[static_cast<int>(image.anchor.mode)] + " " + image.mime + " '" + image.alt + "' " +
           std::to_string(image.data.size());
}

// picture_format wants a whole signature and gives nullopt for a cut or unknown one, but
// floating_media_type answers in these cases too: unless the start looks like PNG it falls back to
// image/jpeg, even for no bytes at all. RIFF alone is not enough for WebP, since WAVE files open
// the same way; the WEBP tag at byte 8 decides.
TEST(PictureProbe, SignaturesNameTheFormatAndTheFloatingMediaType) {
    // The s suffix on literals with a zero inside builds the string from its full length; without
    // it the text would end at the first zero and the TIFF and RIFF cases would be cut.
    const struct {
        std::string bytes;
        std::optional<PictureFormat> format;
        std::string_view floating;
    } cases[] = {
        {"\x89PNG\r\n\x1A\nrest"s, PictureFormat::Png, "image/png"},
        {"\x89PNG", std::nullopt, "image/png"},  // a cut signature still reads as PNG over cells
        {"\xFF\xD8\xFF\xE0", PictureFormat::Jpeg, "image/jpeg"},
        {"\xFF\xD8", std::nullopt, "image/jpeg"},
        {"GIF87a..", PictureFormat::Gif, "image/gif"},
        {"GIF89a..", PictureFormat::Gif, "image/gif"},
        {"GIF88a..", std::nullopt, "image/jpeg"},
        {"BM......", PictureFormat::Bmp, "image/bmp"},
        {"II*\0...."s, PictureFormat::Tiff, "image/tiff"},
        {"MM\0*...."s, PictureFormat::Tiff, "image/tiff"},
        {"RIFF\x10\0\0\0WEBPVP8 "s, PictureFormat::WebP, "image/webp"},
        {"RIFF\x10\0\0\0WAVEfmt "s, std::nullopt, "image/jpeg"},
        {"RIFF\x10\0\0\0WEB"s, std::nullopt, "image/jpeg"},
        {"", std::nullopt, "image/jpeg"},
    };
    for (const auto& c : cases) {
        const Bytes bytes = bytes_of(c.bytes);
        EXPECT_EQ(insert::picture_format(bytes), c.format) << c.bytes;
        EXPECT_EQ(insert::floating_media_type(bytes), c.floating) << c.bytes;
    }
}

// A case has to pass the earlier tests to show a later one. The pixel limit counts decimal
// millions: 8192 x 1953 gives 15,998,976 and passes, 4096 x 4096 gives 16,777,216 and fails
// although both sides are below 8192. At 16 bits, 4096 x 3000 has only 12,288,000 pixels, so it is
// the memory limit that refuses it, while 2000 x 2000 at that depth fits.
TEST(CellPictureCheck, RefusesBySizeFormatHeaderPixelsAndDecodeInThatOrder) {
    const std::string limited = "cell pictures are limited to 8192 pixels per side and 16 million pixels";
    const std::string undecodable = "picture cannot be decoded within the 64 MiB limit";
    Bytes cut = grey_png(40, 40);
    // Takes away more than the 12-byte IEND chunk that ends a PNG, so data before it is lost too,
    // while the header at the front still gives valid dimensions.
    cut.resize(cut.size() - 30);
    // Zero bytes carry no known signature: at exactly 16 MiB the answer is about the format, and
    // one byte more turns it into the one about size.
    Bytes exactly_16_mib(16 * MIB, 0);
    Bytes over_16_mib(16 * MIB + 1, 0);
    Bytes png_sig_only = bytes_of("\x89PNG\r\n\x1A\n\0\0\0\x0dIHDR"sv);
    const struct {
        const char* name;
        Bytes bytes;
        std::string expected;  // the media type, or the refusal
    } cases[] = {
        {"8192 x 1953, 15,998,976 pixels", grey_png(8192, 1953), "image/png"},
        {"jpeg", jpeg_file(16, 8), "image/jpeg"},
        {"jpeg with fill bytes before its markers", jpeg_file_with_fill(16, 8), "image/jpeg"},
        {"16-bit within the budget", grey_png(2000, 2000, 16), "image/png"},
        {"4096 x 4096", png_header(4096, 4096), limited},
        {"8193 x 1", png_header(8193, 1), limited},
        {"no rows", png_header(5, 0), limited},
        {"gif", bytes_of("GIF89a\x01\0\x01\0"sv), "cell pictures support PNG and JPEG"},
        {"webp", bytes_of("RIFF\x10\0\0\0WEBPVP8 "sv), "cell pictures support PNG and JPEG"},
        {"random bytes", bytes_of("not a picture at all"), "choose a valid PNG or JPEG picture"},
        {"16 MiB passes the size test", exactly_16_mib, "choose a valid PNG or JPEG picture"},
        {"one byte more", over_16_mib, "cell pictures must be at most 16 MiB"},
        {"png signature, header cut", png_sig_only, "invalid image dimensions"},
        {"jpeg signature, no frame", bytes_of("\xFF\xD8\xFF\xE0\0\x04.."sv), "invalid image dimensions"},
        {"png data cut short", cut, undecodable},
        {"16-bit over the budget before any decode", png_header(4096, 3000, 16), undecodable},
    };
    for (const auto& c : cases) {
        const auto checked = insert::check_cell_picture(c.bytes);
        // Folds both outcomes into one string, the media type on success and the refusal text
        // otherwise, so one expected column serves both.
        EXPECT_EQ(checked ? std::string(*checked) : checked.error(), c.expected) << c.name;
    }
}

TEST(InsertPicture, WithoutASourceAsksForTheDialog) {
    const std::string png = b64(png_file(300, 200));
    // This picture is 20 pixels wide against 300 for the base64 one, so the stored width tells
    // which of the two sources was read.
    const std::string file = temp_file("picture_source.png", png_file(20, 10));
    // A placement that is not a string counts as absent and gives overCells, but an unknown string
    // is refused, and the spelling is exact: "Cell" is not "cell".
    const struct {
        json params;
        std::string result;
        std::string requests;
    } cases[] = {
        {json::object(), "null", R"(insertPicture {"placement":"overCells"};)"},
        {{{"placement", "cell"}}, "null", R"(insertPicture {"placement":"cell"};)"},
        {{{"placement", 5}}, "null", R"(insertPicture {"placement":"overCells"};)"},
        {{{"placement", "Cell"}, {"base64", png}}, std::string(BAD_PARAMS) + "placement must be cell or overCells", ""},
        {{{"base64", "iVBOR*w0"}}, std::string(BAD_PARAMS) + "invalid base64", ""},
        {{{"base64", png}, {"path", file}}, R"({"image":1})", ""},
        {{{"base64", 5}, {"path", file}}, R"({"image":1})", ""},
        {{{"path", "/nonexistent/picture.png"}}, "error: /nonexistent/picture.png: No such file or directory", ""},
    };
    for (const auto& c : cases) {
        Session session = two_sheets();
        EXPECT_EQ(exec(session, "insert.picture", c.params), c.result) << c.params.dump().substr(0, 80);
        EXPECT_EQ(requests_text(session), c.requests) << c.params.dump().substr(0, 80);
    }
    // "base64" wins over "path"; a "base64" of another type leaves "path" to be read.
    Session both = two_sheets();
    exec(both, "insert.picture", {{"base64", png}, {"path", file}});
    EXPECT_EQ(sheet_at(both).images.at(0).anchor.width, 300);
    Session from_file = two_sheets();
    exec(from_file, "insert.picture", {{"base64", 5}, {"path", file}});
    EXPECT_EQ(sheet_at(from_file).images.at(0).anchor.width, 20);
}

TEST(InsertPicture, FilesOverThePlacementLimitAreRefusedBySize) {
    const std::string cell_file = temp_file("picture_16.bin", {}, 16 * MIB + 1);
    const std::string floating_file = temp_file("picture_64.bin", {}, 64 * MIB + 1);
    Session session = two_sheets();
    EXPECT_EQ(exec(session, "insert.picture", {{"path", cell_file}, {"placement", "cell"}}),
              std::string(BAD_PARAMS) + "cell pictures must be at most 16 MiB");
    EXPECT_EQ(exec(session, "insert.picture", {{"path", floating_file}}),
              std::string(BAD_PARAMS) + "image larger than 64 MB");
    // Under its own limit, the same file is a floating picture of unknown format.
    EXPECT_EQ(exec(session, "insert.picture", {{"path", cell_file}}), R"({"image":1})");
    // The bytes are all zero, so neither a format nor a size can be read from them, and the
    // defaults image/jpeg and 320 x 240 apply.
    EXPECT_EQ(image_text(sheet_at(session).images.at(0)), "1 A1 0,0 320x240 MoveOnly image/jpeg '' 16777217");
}

// A picture wider than 640 is scaled down to that width with its proportions kept: 1280 x 720 is
// halved to 640 x 360, and 800 x 100 times 0.8 gives 640 x 80. A 300 x 200 one stays as it is.
// Width or height in the parameters replaces just that side after the scaling, so 500 goes with
// 360, and even -3 is stored. The GIF gets the default size, and a given mime wins over the
// signature.
TEST(InsertPicture, OverCellsSizesFromTheHeaderAndStoresTheBytesAsGiven) {
    const std::string wide = b64(png_file(1280, 720));
    const std::string gif = b64(bytes_of("GIF89a\x01\0\x01\0"sv));
    const struct {
        json params;
        std::string image;
    } cases[] = {
        {{{"base64", wide}}, "1 A1 0,0 640x360 MoveOnly image/png ''"},
        {{{"base64", b64(png_file(300, 200))}}, "1 A1 0,0 300x200 MoveOnly image/png ''"},
        {{{"base64", b64(jpeg_file(800, 100))}}, "1 A1 0,0 640x80 MoveOnly image/jpeg ''"},
        {{{"base64", b64(bytes_of("no header here"))}}, "1 A1 0,0 320x240 MoveOnly image/jpeg ''"},
        {{{"base64", wide}, {"width", 500}}, "1 A1 0,0 500x360 MoveOnly image/png ''"},
        {{{"base64", wide}, {"height", 1e300}, {"width", -3}}, "1 A1 0,0 -3x3.40282e+38 MoveOnly image/png ''"},
        {{{"base64", gif}}, "1 A1 0,0 320x240 MoveOnly image/gif ''"},
        {{{"base64", gif}, {"mime", "image/x-own"}}, "1 A1 0,0 320x240 MoveOnly image/x-own ''"},
        {{{"base64", wide}, {"at", "C3"}, {"anchorMode", "absolute"}, {"alt", "Logo"}},
         "1 C3 0,0 640x360 Absolute image/png 'Logo'"},
        {{{"base64", wide}, {"at", "Sheet1!D4"}, {"mode", "oneCell"}}, "1 D4 0,0 640x360 MoveOnly image/png ''"},
    };
    for (const auto& c : cases) {
        Session session = two_sheets();
        EXPECT_EQ(exec(session, "insert.picture", c.params), R"({"image":1})") << c.image;
        const Image& image = sheet_at(session).images.at(0);
        const std::string text = image_text(image);
        EXPECT_EQ(text.substr(0, text.rfind(' ')), c.image);
        EXPECT_TRUE(std::ranges::equal(image.data.view(), *orlith_engine::io::base64_decode(c.params["base64"].get<std::string>())));
    }

    Session session = two_sheets();
    // A sheet prefix is accepted only for the sheet being worked on: Sheet1!D4 above passes,
    // Sheet2!A1 fails.
    EXPECT_EQ(exec(session, "insert.picture", {{"base64", wide}, {"at", "Sheet2!A1"}}),
              "error: invalid parameters for `cell`: `Sheet2!A1` for `at` names a sheet other than the one this "
              "command works on");
    EXPECT_EQ(exec(session, "insert.picture", {{"base64", b64(Bytes(64 * MIB + 1, 0))}}),
              std::string(BAD_PARAMS) + "image larger than 64 MB");
    // Neither refusal may leave a picture or an undo entry behind.
    EXPECT_TRUE(sheet_at(session).images.empty());
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

// The next id is one above the highest in the whole workbook, whatever the kind of object: chart 5
// on the first sheet makes the picture on the second one 6, and the next picture 7.
TEST(InsertPicture, IdsCountOverEverySheet) {
    auto book = book_of({"Sheet1", "Sheet2"});
    orlith_model::features::Chart chart;
    chart.id = 5;
    book.sheet_mut(0)->charts.push_back(chart);
    book.active_sheet = 1;
    Session session = session_with(std::move(book));
    EXPECT_EQ(exec(session, "insert.picture", {{"base64", b64(png_file(4, 4))}}), R"({"image":6})");
    EXPECT_EQ(sheet_at(session, 1).images.size(), 1u);
    EXPECT_EQ(exec(session, "insert.picture", {{"base64", b64(png_file(4, 4))}}), R"({"image":7})");
}

TEST(InsertPicture, InACellTakesTheMergedAreasCornerAndRespectsProtection) {
    const std::string png = b64(png_file(30, 20));
    auto book = book_of({"Sheet1"});
    book.sheet_mut(0)->merges.push_back(range("B2:D4"));
    Session session = session_with(std::move(book));
    // C3 lies inside the merged area B2:D4, so the picture lands in its top-left cell, B2. The
    // mime and width given here have no effect: cell.get below reports image/png, as found from
    // the bytes.
    const json params = {{"base64", png}, {"placement", "cell"}, {"at", "C3"}, {"alt", "Chart"},
                         {"mime", "image/gif"}, {"width", 9}};
    EXPECT_EQ(exec(session, "insert.picture", params), R"({"cell":"B2","placement":"cell"})");
    const json got = json::parse(exec(session, "cell.get", {{"cell", "B2"}}));
    EXPECT_EQ(got["type"], "picture");
    EXPECT_EQ(got["value"], (json{{"error", "#VALUE!"}}));
    EXPECT_EQ(got["picture"], (json{{"alt", "Chart"}, {"bytes", png_file(30, 20).size()}, {"mime", "image/png"}}));
    EXPECT_TRUE(sheet_at(session).images.empty());
    EXPECT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Picture");

    // Unlike a floating picture, one for a cell takes no sheet prefix, not even that of the active
    // sheet.
    EXPECT_EQ(exec(session, "insert.picture", {{"base64", png}, {"placement", "cell"}, {"at", "Sheet1!B2"}}),
              std::string(BAD_PARAMS) + "invalid cell address");

    auto locked = book_of({"Sheet1"});
    Style unlocked_style;
    unlocked_style.protection.locked = false;
    const auto unlocked = locked.styles.intern(unlocked_style);
    locked.sheet_mut(0)->set_style(4, 4, unlocked);  // E5
    // A default SheetProtection is enough to protect the sheet. Cells are locked unless their
    // style says otherwise, so A1 is refused and E5 is accepted.
    locked.sheet_mut(0)->protection = orlith_model::features::SheetProtection{};
    Session guarded = session_with(std::move(locked));
    EXPECT_EQ(exec(guarded, "insert.picture", {{"base64", png}, {"placement", "cell"}, {"at", "A1"}}),
              "error: The cell you're trying to change is on a protected sheet.");
    EXPECT_EQ(exec(guarded, "insert.picture", {{"base64", png}, {"placement", "cell"}, {"at", "E5"}}),
              R"({"cell":"E5","placement":"cell"})");
}

}  // namespace
