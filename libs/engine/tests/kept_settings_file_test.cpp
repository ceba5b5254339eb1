// Sheet settings read from other programs' files that a save must put back as it
// found them: icon-set "greater than" thresholds, sparkline group settings and
// scenarios.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_engine/session.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/xml/parse.h"

namespace {

using namespace orlith_engine;
namespace fs = std::filesystem;
namespace xml = orlith_xlsx::xml;

fs::path fixture(std::string_view name) { return fs::path(ORLITH_TESTS_DIR) / "../../xlsx/tests/fixtures" / name; }

std::string part_xml(const fs::path& path, const std::string& part_name) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto opened = orlith_xlsx::package::Package::open(bytes);
    if (!opened) return "not a package";
    auto part = opened->read_limited(part_name, 1 << 20);
    return part && *part ? **part : "no part " + part_name;
}

std::string sheet_xml(const fs::path& path, int sheet = 1) {
    return part_xml(path, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
}

// An element as text with its attributes sorted, so that their order does not count.
std::string canonical(const xml::El& el) {
    std::vector<std::pair<std::string, std::string>> attrs;
    for (const auto& a : el.attrs) attrs.emplace_back(a.name, a.value);
    std::sort(attrs.begin(), attrs.end());
    std::string out = "<" + el.name;
    for (const auto& [name, value] : attrs) out += " " + name + "=" + value;
    out += ">" + el.text;
    for (const auto& child : el.children) out += canonical(child);
    return out + "</" + el.name + ">";
}

// The canonical text of every element called `name` in the sheet.
std::vector<std::string> elements(const std::string& sheet, std::string_view name) {
    std::vector<std::string> found;
    const auto root = xml::parse(sheet);
    if (!root) return {"unparsed"};
    const auto walk = [&](const auto& self, const xml::El& el) -> void {
        if (el.name == name) found.push_back(canonical(el));
        for (const auto& child : el.children) self(self, child);
    };
    walk(walk, *root);
    return found;
}

struct SavedBook {
    Session session;
    fs::path saved;

    explicit SavedBook(std::string_view name) {
        saved = fs::temp_directory_path() / ("kept_settings_" + std::to_string(::getpid()) + "_" + std::string(name));
        const auto opened = session.execute("file.open", {{"path", fixture(name).string()}});
        EXPECT_TRUE(opened) << name << ": " << opened.error().message();
    }
    ~SavedBook() { fs::remove(saved); }
    SavedBook(const SavedBook&) = delete;
    SavedBook& operator=(const SavedBook&) = delete;

    void save() {
        const auto done = session.execute("file.saveAs", {{"path", saved.string()}});
        ASSERT_TRUE(done) << done.error().message();
    }
};

std::uint32_t icon_at(const orlith_model::workbook::Workbook& book, std::uint32_t row) {
    cf::CfCache cache;
    const auto look = cache.look(book, 0, row, 0);
    return look && look->icon ? look->icon->index : 99;
}

// The scenarios element of a sheet, less the input cells' flags at their default.
std::vector<std::string> scenario_elements(const std::string& sheet) {
    std::vector<std::string> found = elements(sheet, "scenario");
    for (std::string& text : found) {
        for (const std::string_view flag : {" deleted=0", " undone=0"}) {
            for (auto at = text.find(flag); at != std::string::npos; at = text.find(flag)) text.erase(at, flag.size());
        }
    }
    return found;
}

// Icons of 1, 5 and 9 over thresholds 0, above 5 and from 9: the value at the
// strict threshold keeps the lower icon, before and after a save.
TEST(KeptSettingsFile, IconSetGreaterThanThresholdSurvivesASave) {
    SavedBook book("openpyxl_icon_gte.xlsx");
    const auto icons = [](const Session& session) {
        const auto& wb = *session.docs.at(0).wb;
        return std::vector<std::uint32_t>{icon_at(wb, 0), icon_at(wb, 1), icon_at(wb, 2)};
    };
    const std::vector<std::uint32_t> expected = {0, 0, 2};
    EXPECT_EQ(icons(book.session), expected);
    book.save();
    EXPECT_EQ(elements(sheet_xml(book.saved), "cfvo"), elements(sheet_xml(fixture("openpyxl_icon_gte.xlsx")), "cfvo"));
    Session again;
    ASSERT_TRUE(again.execute("file.open", {{"path", book.saved.string()}}));
    EXPECT_EQ(icons(again), expected);
}

// Every setting and colour of both groups, the two-sparkline group still one group,
// and the date axis's cells following a rename of their sheet.
TEST(KeptSettingsFile, SparklineGroupsComeBackAsRead) {
    SavedBook book("xlsxwriter_sparkline_groups.xlsx");
    const auto read = book.session.docs[0].wb->sheets[0]->sparklines;
    book.save();
    const auto groups = elements(sheet_xml(fixture("xlsxwriter_sparkline_groups.xlsx")), "sparklineGroup");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(elements(sheet_xml(book.saved), "sparklineGroup"), groups);

    Session again;
    ASSERT_TRUE(again.execute("file.open", {{"path", book.saved.string()}}));
    EXPECT_EQ(again.docs[0].wb->sheets[0]->sparklines, read);

    ASSERT_TRUE(book.session.execute("sheet.rename", {{"sheet", 0}, {"name", "Figures"}}));
    book.save();
    const auto renamed = elements(sheet_xml(book.saved), "sparklineGroup");
    ASSERT_EQ(renamed.size(), 2u);
    EXPECT_NE(renamed[1].find("<f>Figures!A3:D3</f><sparklines>"), std::string::npos) << renamed[1];
    EXPECT_EQ(renamed[1].find("Data!"), std::string::npos) << renamed[1];
}

// Scenarios read from the sheets are the program's own: listed, saved on their
// sheets as read, and kept in the workbook when their sheet's name changes.
TEST(KeptSettingsFile, ScenariosAreListedAndSavedOnTheirSheets) {
    SavedBook book("openpyxl_scenarios.xlsx");
    const auto expected = nlohmann::json::parse(R"({"scenarios": [
        {"changing": "B2,B3", "comment": "best case", "name": "High", "sheet": "Plan", "values": [10.0, 2.5]},
        {"changing": "B2", "comment": "", "name": "Low", "sheet": "Plan", "values": [1.0]},
        {"changing": "A1", "comment": "", "name": "Words", "sheet": "Other", "values": ["a & b"]}]})");
    const auto listed = [](Session& session) {
        const auto got = session.execute("data.scenarioManager", {{"sheet", "*"}});
        return got ? *got : nlohmann::json(got.error().message());
    };
    EXPECT_EQ(listed(book.session), expected);
    book.save();
    for (const int sheet : {1, 2}) {
        EXPECT_EQ(scenario_elements(sheet_xml(book.saved, sheet)),
                  scenario_elements(sheet_xml(fixture("openpyxl_scenarios.xlsx"), sheet)))
            << "sheet " << sheet;
    }
    EXPECT_EQ(part_xml(book.saved, "xl/workbook.xml").find("_vq_scenarios"), std::string::npos);
    {
        Session again;
        ASSERT_TRUE(again.execute("file.open", {{"path", book.saved.string()}}));
        EXPECT_EQ(listed(again), expected);
    }

    ASSERT_TRUE(book.session.execute("sheet.rename", {{"sheet", 0}, {"name", "Budget"}}));
    book.save();
    EXPECT_TRUE(scenario_elements(sheet_xml(book.saved, 1)).empty());
    Session renamed;
    ASSERT_TRUE(renamed.execute("file.open", {{"path", book.saved.string()}}));
    EXPECT_EQ(listed(renamed), expected);
}

}  // namespace
