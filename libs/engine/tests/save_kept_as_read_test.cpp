#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "orlith_xlsx/package/package.h"

// What a package holds that the model keeps only as read (a header picture, a picture's
// link, a note's formatted runs, a link's display text) comes back from a save through
// file.open and file.saveAs, follows its cells, and is left out once an edit takes its
// place.

namespace {

using namespace orlith_engine;
namespace fs = std::filesystem;

// Sheet Data: "&L&G" header picture, B5 picture linking to https://example.com/logo and
// D5 to Other!A1,
// A1 link to Data!C3 shown as "Go to total" (tooltip "Jump"), A2 note by Ann in three
// runs ("Ann:" bold red, "\nCheck " italic, "this" bold); make_kept_extras.py.
constexpr const char* BOOK = ORLITH_TESTS_DIR "/../../xlsx/tests/fixtures/xlsxwriter_kept_extras.xlsx";

class Saved {
public:
    explicit Saved(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        auto pkg = orlith_xlsx::package::Package::open(bytes_);
        EXPECT_TRUE(pkg) << path;
        if (pkg) pkg_.emplace(std::move(*pkg));
    }

    std::string part(const std::string& name) {
        if (!pkg_) return "";
        auto text = pkg_->read_limited(name, 1 << 24);
        return text && *text ? **text : "(none)";
    }

    // The target of the relationship `id` of `owner`, "(none)" without one.
    std::string target(const std::string& owner, std::string_view id) {
        if (!pkg_) return "";
        auto rels = pkg_->rels(owner);
        if (rels) {
            for (const auto& rel : *rels) {
                if (rel.id == id) return rel.target;
            }
        }
        return "(none)";
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::optional<orlith_xlsx::package::Package> pkg_;
};

// The value of attribute `name` in the first element that begins with `start`.
std::string attr_in(std::string_view xml, std::string_view start, std::string_view name) {
    const auto at = xml.find(start);
    if (at == std::string_view::npos) return "(none)";
    const std::string_view tag = xml.substr(at, xml.find('>', at) - at);
    const std::string key = " " + std::string(name) + "=\"";
    const auto value = tag.find(key);
    if (value == std::string_view::npos) return "(none)";
    const auto from = value + key.size();
    return std::string(tag.substr(from, tag.find('"', from) - from));
}

class SaveKeptAsRead : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlith_kept_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const auto opened = session_.execute("file.open", {{"path", BOOK}});
        ASSERT_TRUE(opened) << opened.error().message();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void run(const std::string& id, const nlohmann::json& params) {
        const auto done = session_.execute(id, params);
        ASSERT_TRUE(done) << id << ": " << done.error().message();
    }

    fs::path save(const std::string& name) {
        const fs::path path = dir_ / name;
        const auto saved = session_.execute("file.saveAs", {{"path", path.string()}});
        EXPECT_TRUE(saved) << saved.error().message();
        return path;
    }

    Session session_;
    fs::path dir_;
};

constexpr std::string_view SHEET = "xl/worksheets/sheet1.xml";
constexpr std::string_view RICH_RUNS =
    "<text><r><rPr><b/><sz val=\"9\"/><color rgb=\"FFFF0000\"/><rFont val=\"Tahoma\"/></rPr><t>Ann:</t></r>"
    "<r><rPr><i/><sz val=\"9\"/><rFont val=\"Tahoma\"/></rPr><t xml:space=\"preserve\">\nCheck </t></r>"
    "<r><rPr><b/><sz val=\"9\"/><color indexed=\"10\"/><rFont val=\"Tahoma\"/></rPr><t>this</t></r></text>";

// The four items as a save writes them; each line "(none)" where the item is missing.
struct Items {
    std::string header_picture;  // the VML part's image target and the image's size
    std::string picture_link;    // the drawing's link targets
    std::string note;            // the note's ref and whether its runs are those read
    std::string link;            // the link's ref, location, display and tooltip
};

Items items_of(Saved& saved) {
    Items items;
    const std::string sheet = saved.part(std::string(SHEET));
    const std::string hf = attr_in(sheet, "<legacyDrawingHF", "r:id");
    const std::string vml = saved.target(std::string(SHEET), hf);
    const std::string image = saved.target(vml, attr_in(saved.part(vml), "<v:imagedata", "o:relid"));
    items.header_picture = hf == "(none)" ? hf : vml + " " + image + " " + std::to_string(saved.part(image).size());
    const std::string drawing = "xl/drawings/drawing1.xml";
    const std::string part = saved.part(drawing);
    for (auto at = part.find("<a:hlinkClick"); at != std::string::npos; at = part.find("<a:hlinkClick", at + 1)) {
        if (!items.picture_link.empty()) items.picture_link += " ";
        const std::string id = attr_in(std::string_view(part).substr(at), "<a:hlinkClick", "r:id");
        items.picture_link += saved.target(drawing, id);
    }
    if (items.picture_link.empty()) items.picture_link = "(none)";
    const std::string comments = saved.part("xl/comments1.xml");
    items.note = attr_in(comments, "<comment ", "ref") +
                 (comments.find(RICH_RUNS) != std::string::npos ? " runs as read" : " plain");
    items.link = attr_in(sheet, "<hyperlink ", "ref") + " " + attr_in(sheet, "<hyperlink ", "location") + " " +
                 attr_in(sheet, "<hyperlink ", "display") + " " + attr_in(sheet, "<hyperlink ", "tooltip");
    return items;
}

void expect_items(const Items& got, const Items& want, const std::string& label) {
    EXPECT_EQ(got.header_picture, want.header_picture) << label;
    EXPECT_EQ(got.picture_link, want.picture_link) << label;
    EXPECT_EQ(got.note, want.note) << label;
    EXPECT_EQ(got.link, want.link) << label;
}

const Items AS_READ = {"xl/drawings/kept1.vml xl/media/kept2.png 70", "https://example.com/logo #Other!A1",
                       "A2 runs as read", "A1 Data!C3 Go to total Jump"};

}  // namespace

// Saved, opened again and saved again, each item is what the file held.
TEST_F(SaveKeptAsRead, AnUneditedSaveGivesEveryItemBack) {
    Saved first(save("first.xlsx"));
    expect_items(items_of(first), AS_READ, "first save");
    const std::string types = first.part("[Content_Types].xml");
    EXPECT_NE(types.find("<Default Extension=\"png\""), std::string::npos) << types;
    EXPECT_NE(types.find("PartName=\"/xl/drawings/kept1.vml\" "
                         "ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\""),
              std::string::npos)
        << types;
    const std::string sheet = first.part(std::string(SHEET));
    EXPECT_NE(sheet.find("<legacyDrawing r:id=\""), std::string::npos) << "the note's own drawing stays";
    EXPECT_LT(sheet.find("<legacyDrawing "), sheet.find("<legacyDrawingHF ")) << sheet;

    ASSERT_TRUE(session_.execute("file.open", {{"path", (dir_ / "first.xlsx").string()}}));
    Saved second(save("second.xlsx"));
    expect_items(items_of(second), AS_READ, "saved again");
}

// Rows inserted above take the link, the note and the picture down with their cells;
// an edit that replaces an item leaves the rest as read.
TEST_F(SaveKeptAsRead, ItemsFollowTheirCellsAndGiveWayToEdits) {
    const struct {
        const char* label;
        std::vector<std::pair<std::string, nlohmann::json>> edits;
        Items want;
    } cases[] = {
        {"row inserted above",
         {{"home.insertRows", {{"rows", "1:1"}}}},
         {AS_READ.header_picture, AS_READ.picture_link, "A3 runs as read", "A2 Data!C3 Go to total Jump"}},
        {"header without a picture",
         {{"pageLayout.headerFooter", {{"header", "&LPlain"}}}},
         {"(none)", AS_READ.picture_link, AS_READ.note, AS_READ.link}},
        {"note shown", {{"review.showNote", {{"cell", "A2"}}}}, AS_READ},
        {"note rewritten", {{"review.newNote", {{"cell", "A2"}, {"text", "New"}, {"author", "Ann"}}}},
         {AS_READ.header_picture, AS_READ.picture_link, "A2 plain", AS_READ.link}},
        {"note answered", {{"review.replyComment", {{"cell", "A2"}, {"text", "Done"}, {"author", "Bo"}}}},
         {AS_READ.header_picture, AS_READ.picture_link, "A2 plain", AS_READ.link}},
        {"note made a thread", {{"review.convertToComments", nlohmann::json::object()}},
         {AS_READ.header_picture, AS_READ.picture_link, "A2 plain", AS_READ.link}},
        {"link replaced", {{"insert.link", {{"cell", "A1"}, {"target", "Other!A1"}}}},
         {AS_READ.header_picture, AS_READ.picture_link, AS_READ.note, "A1 Other!A1 Other!A1 (none)"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(session_.execute("file.open", {{"path", BOOK}}));
        for (const auto& [id, params] : c.edits) run(id, params);
        Saved saved(save("edited.xlsx"));
        expect_items(items_of(saved), c.want, c.label);
    }
    // The header picture left out leaves no part or relationship of it behind.
    ASSERT_TRUE(session_.execute("file.open", {{"path", BOOK}}));
    run("pageLayout.headerFooter", {{"header", "&LPlain"}});
    Saved plain(save("plain.xlsx"));
    EXPECT_EQ(plain.part("xl/drawings/kept1.vml"), "(none)");
    EXPECT_EQ(plain.part("xl/media/kept2.png"), "(none)");
    EXPECT_EQ(plain.part("xl/worksheets/_rels/sheet1.xml.rels").find("kept"), std::string::npos);
}

