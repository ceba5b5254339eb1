#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/write/write_xlsx.h"

// What the model keeps only as read, in damaged or edited forms of the fixture: a header
// picture or picture link that cannot be kept is dropped with a warning naming it, and
// a note's runs are written only over the text they were read with.

namespace {

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;

// make_kept_extras.py: a header picture, linked pictures, a note in three runs.
std::vector<Part> fixture_parts() {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/fixtures/xlsxwriter_kept_extras.xlsx", std::ios::binary);
    return unpack(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

// The fixture with `edit` applied to its entries.
std::vector<std::uint8_t> edited(const std::function<void(std::vector<Part>&)>& edit) {
    std::vector<Part> parts = fixture_parts();
    edit(parts);
    return package_of(parts);
}

std::string& entry(std::vector<Part>& parts, const std::string& name) {
    const auto it = std::ranges::find_if(parts, [&](const Part& p) { return p.first == name; });
    EXPECT_NE(it, parts.end()) << name;
    return it->second;
}

void replace(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

std::string saved_entry(const orlith_model::workbook::Workbook& book, const std::string& name) {
    const auto bytes = write::write_xlsx(book, {});
    EXPECT_TRUE(bytes);
    if (!bytes) return "";
    for (const auto& [n, data] : unpack(*bytes)) {
        if (n == name) return data;
    }
    return "(none)";
}

bool has(const std::vector<std::string>& warnings, const std::string& text) {
    return std::ranges::find(warnings, text) != warnings.end();
}

}  // namespace

TEST(KeptExtras, WhatCannotBeKeptIsDroppedWithAWarningNamingIt) {
    const struct {
        const char* label;
        std::function<void(std::vector<Part>&)> edit;
        std::string warning;
    } cases[] = {
        {"as made", [](std::vector<Part>&) {},
         "sheet \"Data\": header and footer pictures are not printed; they are kept for saving"},
        {"header drawing missing",
         [](std::vector<Part>& parts) {
             std::erase_if(parts, [](const Part& p) { return p.first == "xl/drawings/vmlDrawing2.vml"; });
         },
         "sheet \"Data\": the header and footer pictures were dropped: xl/drawings/vmlDrawing2.vml is missing"},
        {"picture link to no hyperlink",
         [](std::vector<Part>& parts) {
             replace(entry(parts, "xl/drawings/drawing1.xml"), "r:id=\"rId1\"", "r:id=\"rId9\"");
         },
         "a picture's link was dropped: it refers to no hyperlink"},
        {"picture link with a sound",
         [](std::vector<Part>& parts) {
             replace(entry(parts, "xl/drawings/drawing1.xml"), "r:id=\"rId1\"/>",
                     "r:id=\"rId1\"><a:snd r:embed=\"rId2\"/></a:hlinkClick>");
         },
         "a picture's link was kept without its sound and extensions"},
    };
    for (const auto& c : cases) {
        const auto read = imported(edited(c.edit));
        EXPECT_TRUE(has(read.report.warnings(), c.warning))
            << c.label << ": " << ::testing::PrintToString(read.report.warnings());
        const auto& sheet = *read.workbook.sheets[0];
        EXPECT_EQ(sheet.images.size(), 2u) << c.label;
    }
}

// Runs are written again only while the note has the author and text they were read
// with; runs that do not cover the text (an escape split between two) are not kept.
TEST(KeptExtras, NoteRunsOnlyOverTheTextTheyWereReadWith) {
    constexpr std::string_view RICH = "<rPr><b/><sz val=\"9\"/><color rgb=\"FFFF0000\"/>";
    const struct {
        const char* label;
        std::function<void(std::vector<Part>&)> edit;
        std::function<void(orlith_model::features::Comment&)> change;
        bool runs;
    } cases[] = {
        {"as read", [](std::vector<Part>&) {}, [](auto&) {}, true},
        {"text changed", [](std::vector<Part>&) {}, [](auto& note) { note.text = "Check that"; }, false},
        {"author changed", [](std::vector<Part>&) {}, [](auto& note) { note.author = "Bo"; }, false},
        {"escape split between runs",
         [](std::vector<Part>& parts) {
             replace(entry(parts, "xl/comments1.xml"), "<t>this</t>", "<t>_x00</t></r><r><t>41_</t>");
         },
         [](auto&) {}, false},
    };
    for (const auto& c : cases) {
        auto read = imported(edited(c.edit));
        auto& notes = read.workbook.sheets.front().make_mut().comments.make_mut();
        ASSERT_EQ(notes.size(), 1u) << c.label;
        c.change(notes.begin()->second);
        const std::string comments = saved_entry(read.workbook, "xl/comments1.xml");
        EXPECT_EQ(comments.find(RICH) != std::string::npos, c.runs) << c.label << ": " << comments;
    }
}
