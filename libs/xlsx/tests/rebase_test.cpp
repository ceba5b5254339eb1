/*
 * Checks how a workbook's external links are rewritten when it is saved to another folder. A
 * fixture builds a workbook with one kept part holding one relationship, hands it with a new
 * folder to rebase_links, and reads the target out of the copy that comes back. Further tests
 * cover splitting a folder path into segments and percent-encoding a name.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/passthrough/kept_reader.h"
#include "orlith_xlsx/passthrough/rebase.h"
#include "orlith_xlsx/preserved.h"

namespace {

using namespace orlith_xlsx;
using namespace orlith_xlsx::passthrough;

using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;
using orlith_model::workbook::Workbook;

constexpr std::string_view LINK_PATH =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath";

// Without a source, source_dir stays as Workbook::make leaves it, which stands for a workbook that
// was not opened from a folder.
Workbook linking(std::optional<std::string> source, std::string target, std::string type = std::string(LINK_PATH)) {
    auto book = Workbook::make();
    if (source) book.source_dir = *source;
    auto kept = std::make_shared<Preserved>();
    kept->parts = {PreservedPart{"xl/externalLinks/externalLink1.xml", "application/x",
                                 {{"rId1", std::move(type), std::move(target), true}}, shared_bytes("<e/>")}};
    book.preserved = kept;
    return book;
}

std::optional<std::string> rebased_target(const Workbook& book, std::string_view folder) {
    const auto copy = rebase_links(book, folder);
    if (!copy) return std::nullopt;
    // Index 0 is enough because linking puts exactly one part with one relationship in the book.
    return copy->preserved->parts[0].rels[0].target;
}

TEST(RebaseLinks, RelativeTargetsNameTheSameFileFromTheNewFolder) {
    struct Case {
        std::string target;
        std::string folder;
        // No value means no copy is made: the folder is the same, the target is already absolute,
        // it climbs above the root, or the new folder is relative.
        std::optional<std::string> rebased;
    };
    // The source folder is /data/team/Reports for every row. There "../Shared/My%20Data.xlsx" is
    // /data/team/Shared/My%20Data.xlsx; /data/other shares only /data with it, so the result is
    // one ".." and then team/Shared/My%20Data.xlsx.
    const Case cases[] = {
        {"Data.xlsx", "/data/team/Reports/Archive", "../Data.xlsx"},
        {"Data.xlsx", "/data/team", "Reports/Data.xlsx"},
        {"Data.xlsx", "/data/other", "../team/Reports/Data.xlsx"},
        {"Data.xlsx", "/data/./team//x/../Reports/", std::nullopt},  // the same folder
        {"../Shared/My%20Data.xlsx", "/data/other", "../team/Shared/My%20Data.xlsx"},
        {"../Shared/My%20Data.xlsx", "/data/team/Shared/Old", "../My%20Data.xlsx"},
        {"..\\Shared\\Data.xlsx", "/data/other", "../team/Shared/Data.xlsx"},
        {"./sub//Data.xlsx", "/data/team", "Reports/sub/Data.xlsx"},
        // "%+F" is a byte; a lone "%", or "%+" before a non-hex character, stays.
        {"../%+Fx/a.xlsx", "/data/team/\x0Fx", "a.xlsx"},
        {"../100%/a.xlsx", "/data/team/100%", "a.xlsx"},
        {"../%+z/a.xlsx", "/data/team/%+z", "a.xlsx"},
        // Decoded bytes that are not UTF-8 are compared as written.
        {"../%FF/a.xlsx", "/data/team/%FF", "a.xlsx"},
        {"C:\\Data.xlsx", "/data/other", std::nullopt},
        {"file:///x.xlsx", "/data/other", std::nullopt},
        {"/abs.xlsx", "/data/other", std::nullopt},
        {"\\abs.xlsx", "/data/other", std::nullopt},
        {"../../../../Data.xlsx", "/data/other", std::nullopt},  // above the root
        {"..", "/data/other", "../team"},
        {"Data.xlsx", "relative/folder", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rebased_target(linking("/data/team/Reports", c.target), c.folder), c.rebased)
            << c.target << " into " << c.folder;
    }
    // A folder name from the source is written encoded.
    EXPECT_EQ(rebased_target(linking("/data/team/Q1 Reports", "a.xlsx"), "/data"), "team/Q1%20Reports/a.xlsx");
}

TEST(RebaseLinks, OnlyWorkbookLinksOfOpenedWorkbooksChange) {
    EXPECT_EQ(rebase_links(linking(std::nullopt, "Data.xlsx"), "/other"), std::nullopt);
    EXPECT_EQ(rebase_links(linking("/data", "Data.xlsx", "urn:t/hyperlink"), "/other"), std::nullopt);
    // The last segment of the type decides, whatever its case, so this type counts although its
    // beginning differs from LINK_PATH.
    EXPECT_EQ(rebased_target(linking("/data", "Data.xlsx", "urn:t/EXTERNALLINKPATH"), "/other"), "../data/Data.xlsx");
    auto no_kept = Workbook::make();
    no_kept.source_dir = "/data";
    EXPECT_EQ(rebase_links(no_kept, "/other"), std::nullopt);
}

TEST(RebaseLinks, EverySaveRebasesFromTheOpeningFolder) {
    const Workbook book = linking("/data/team/Reports", "Data.xlsx");
    EXPECT_EQ(rebased_target(book, "/data/other"), "../team/Reports/Data.xlsx");
    // If the first call had changed the book, its "../team/Reports/Data.xlsx" would now be
    // resolved against /data/team/Reports again and name a file under /data/team/team.
    EXPECT_EQ(rebased_target(book, "/data/team"), "Reports/Data.xlsx");
    EXPECT_EQ(book.preserved->parts[0].rels[0].target, "Data.xlsx");
    EXPECT_EQ(book.source_dir, "/data/team/Reports");
}

TEST(RebaseLinks, NamesAreEncodedAsTargetSegments) {
    EXPECT_EQ(encode_name("a-Z_0.~!$&'()+,;=@"), "a-Z_0.~!$&'()+,;=@");
    // A slash or backslash inside a name must be encoded, or it would split the name into two
    // segments; "%" must be too, or it would read as an escape.
    EXPECT_EQ(encode_name("a b/c\\d:%#?\x01\x7F"), "a%20b%2Fc%5Cd%3A%25%23%3F%01%7F");
    // Bytes above ASCII are left as they are.
    EXPECT_EQ(encode_name("Übersicht"), "Übersicht");
}

TEST(RebaseLinks, FoldersAreTakenApartAsText) {
    // In "/a//b/./c/../d/" the empty and "." segments drop out and ".." removes c, leaving a, b,
    // d. At the root ".." has nothing to remove and is ignored. Paths without a leading slash give
    // no folder.
    const std::pair<std::string, std::optional<std::vector<std::string>>> cases[] = {
        {"/", std::vector<std::string>{}},
        {"/a//b/./c/../d/", std::vector<std::string>{"a", "b", "d"}},
        {"/../a", std::vector<std::string>{"a"}},
        {"", std::nullopt},
        {"a/b", std::nullopt},
    };
    for (const auto& [path, segments] : cases) {
        const auto folder = Folder::of(path);
        // Stops the test on a mismatch, so segments is known to hold a list when it is
        // dereferenced below.
        ASSERT_EQ(folder.has_value(), segments.has_value()) << path;
        if (folder) {
            EXPECT_EQ(folder->segments, *segments) << path;
        }
    }
}

}  // namespace
